#include "ink/InkSurfaceReserve.h"

#include "ink/InkCompositor.h"
#include "ink/InkLayers.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/SerialQueue.h"
#include "platform/gl/GLContext.h"

#include <QCoreApplication>

namespace {
std::shared_ptr<InkSurfaceReserve::Parts>& keptInkParts()
{
    static std::shared_ptr<InkSurfaceReserve::Parts> kept;
    return kept;
}

// Parts being made on the worker; `parts` is the worker's until its queue is idle.
struct Preparation {
    explicit Preparation(const PageGeometry& page)
        : page(page)
    {
    }
    PageGeometry page;
    InkSurfaceReserve::Parts parts;
};

std::shared_ptr<Preparation>& preparation()
{
    static std::shared_ptr<Preparation> running;
    return running;
}

SerialQueue& preparingQueue()
{
    static SerialQueue queue;
    return queue;
}

// Waits for the worker; the caller then holds the only reference to `job`.
std::shared_ptr<Preparation> finishedPreparation()
{
    std::shared_ptr<Preparation> job = std::exchange(preparation(), nullptr);
    if (job)
        preparingQueue().waitUntilIdle();
    return job;
}

bool sameSize(const PageGeometry& a, const PageGeometry& b)
{
    return a.width() == b.width() && a.height() == b.height() && a.scale() == b.scale();
}

// On the worker: the context, current there until released for the main thread.
void makeParts(Preparation& job)
{
    std::shared_ptr<GLContext> context = GLContext::create();
    if (!context)
        return;
    auto layers = std::make_shared<InkLayers>(job.page, nullptr);
    layers->create(*context);
    // A first composite here compiles the rasteriser's code for the page's passes and maps the
    // screen's picture, which the desk's first frame would do otherwise.
    InkCompositor compositor(job.page, *layers);
    compositor.setOpenGLState();
    compositor.drawScreen({});
    context->release();
    job.parts = InkSurfaceReserve::Parts(std::move(context), std::move(layers));
}

void dropOnQuit()
{
    // The context goes with the application, before the display it was made on.
    static const bool registered = [] {
        qAddPostRoutine(InkSurfaceReserve::drop);
        return true;
    }();
    Q_UNUSED(registered);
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
    dropOnQuit();
    parts.layers->retire();
    auto held = std::make_shared<Parts>(std::move(parts));
    keptInkParts() = held;
    std::weak_ptr<Parts> weak = held;
    RunLoop::main().performAfterDelay(held, kKeepSeconds, [weak] {
        if (keptInkParts() && keptInkParts() == weak.lock())
            drop();
    }, QStringLiteral("dropKeptInkParts"));
}

void InkSurfaceReserve::prepareInBackground(const PageGeometry& page)
{
    if (preparation() || (keptInkParts() && sameSize(keptInkParts()->layers->page(), page)))
        return;
    if (!QCoreApplication::instance())
        return;
    GLContext::prepareForOtherThreads();
    dropOnQuit();
    auto job = std::make_shared<Preparation>(page);
    if (preparingQueue().enqueue([job] { makeParts(*job); }))
        preparation() = std::move(job);
}

void InkSurfaceReserve::finishPreparing()
{
    std::shared_ptr<Preparation> job = finishedPreparation();
    if (job && job->parts)
        keep(std::move(job->parts));
}

InkSurfaceReserve::Parts InkSurfaceReserve::take(const PageGeometry& page)
{
    finishPreparing();
    std::shared_ptr<Parts> held = std::exchange(keptInkParts(), nullptr);
    if (!held)
        return {};
    if (!sameSize(held->layers->page(), page))
        return {};
    // The taker draws on the context at once.
    if (!held->context->makeCurrent())
        return {};
    return std::move(*held);
}

bool InkSurfaceReserve::holdsParts()
{
    return keptInkParts() != nullptr || preparation() != nullptr;
}

void InkSurfaceReserve::drop()
{
    finishedPreparation();
    keptInkParts().reset();
}
