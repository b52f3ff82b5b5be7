#pragma once
// The GL context and page-sized layers of the last writing surface, kept a while after it went, so
// that the next surface (the next notebook opened) takes them instead of making a context and
// allocating and clearing its layers again, the costliest part of opening a notebook. At most one
// set is kept, and only for kKeepSeconds on the run loop's clock. While a notebook opens, a set
// can be made on a worker thread (prepareInBackground), so that the first surface, or one made
// after the kept set went, does not make it on the main thread. Main thread only.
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
    // Makes a context and layers of `page`'s size on a worker thread, to be kept when done,
    // unless parts of that size are kept or being made already. take() waits for them.
    static void prepareInBackground(const PageGeometry& page);
    // The parts kept, their context current, when their layers are of `page`'s size and scale;
    // else nothing, and the parts kept are dropped.
    static Parts take(const PageGeometry& page);
    static bool holdsParts();
    // Drops the parts kept and any being made (waiting for the worker).
    static void drop();

private:
    // Waits for the parts being made and keeps them.
    static void finishPreparing();
};
