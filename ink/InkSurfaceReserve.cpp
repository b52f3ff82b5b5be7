#include "ink/InkSurfaceReserve.h"

#include "ink/InkLayers.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gl/GLContext.h"

#include <QCoreApplication>

namespace {
std::shared_ptr<InkSurfaceReserve::Parts>& keptInkParts()
{
    static std::shared_ptr<InkSurfaceReserve::Parts> kept;
    return kept;
}
} // namespace

InkSurfaceReserve::Parts::Parts(std::shared_ptr<GLContext> context, std::shared_ptr<InkLayers> layers)
    : context(std::move(context))
    , layers(std::move(layers))
{
}

InkSurfaceReserve::Parts::~Parts()
{
    if (context && layers && layers.use_count() == 1)
        context->makeCurrent();
    layers.reset();
    context.reset();
}

void InkSurfaceReserve::keep(Parts parts)
{
    drop();
    if (!parts || !parts.layers->isValid())
        return;
    // The context goes with the application, before the display it was made on.
    static const bool dropOnQuit = [] {
        qAddPostRoutine(drop);
        return true;
    }();
    Q_UNUSED(dropOnQuit);
    parts.layers->retire();
    auto held = std::make_shared<Parts>(std::move(parts));
    keptInkParts() = held;
    std::weak_ptr<Parts> weak = held;
    RunLoop::main().performAfterDelay(held, kKeepSeconds, [weak] {
        if (keptInkParts() && keptInkParts() == weak.lock())
            drop();
    }, QStringLiteral("dropKeptInkParts"));
}

InkSurfaceReserve::Parts InkSurfaceReserve::take(const PageGeometry& page)
{
    std::shared_ptr<Parts> held = std::exchange(keptInkParts(), nullptr);
    if (!held)
        return {};
    const PageGeometry& kept = held->layers->page();
    if (kept.width() != page.width() || kept.height() != page.height() || kept.scale() != page.scale())
        return {};
    // The taker draws on the context at once.
    if (!held->context->makeCurrent())
        return {};
    return std::move(*held);
}

bool InkSurfaceReserve::holdsParts()
{
    return keptInkParts() != nullptr;
}

void InkSurfaceReserve::drop()
{
    keptInkParts().reset();
}
