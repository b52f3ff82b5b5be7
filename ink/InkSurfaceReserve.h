#pragma once
// The GL context and page-sized layers of the last writing surface, kept a while after it went, so
// that the next surface (the next notebook opened) takes them instead of making a context and
// allocating and clearing its layers again, the costliest part of opening a notebook. At most one
// set is kept, and only for kKeepSeconds on the run loop's clock. Main thread only.
#include <memory>

class GLContext;
class InkLayers;
class PageGeometry;

class InkSurfaceReserve {
public:
    static constexpr double kKeepSeconds = 30;

    struct Parts {
        Parts() = default;
        Parts(std::shared_ptr<GLContext> context, std::shared_ptr<InkLayers> layers);
        Parts(Parts&&) = default;
        Parts& operator=(Parts&&) = default;
        // The last owner deletes the layers on their context.
        ~Parts();
        explicit operator bool() const { return context && layers; }

        std::shared_ptr<GLContext> context;
        std::shared_ptr<InkLayers> layers;
    };

    // Keeps the parts of a surface that goes, instead of any kept before.
    static void keep(Parts parts);
    // The parts kept, their context current, when their layers are of `page`'s size and scale;
    // else nothing, and the parts kept are dropped.
    static Parts take(const PageGeometry& page);
    static bool holdsParts();
    static void drop();
};
