/*
 * Runs each request's work on a shared pool of two threads and posts the result back to the main
 * run loop. A State object shared by the loader and every queued task holds a cancelled flag, set
 * by the destructor, and a count of undelivered answers. Tasks keep the State alive by shared
 * pointer, so it outlives the loader. A task that starts after cancellation does no work, and a
 * finished task delivers only when the loader is alive and the receiver still is.
 */
#include "platform/ui/PictureLoader.h"

#include "platform/ui/PhotoLibrary.h"
#include "platform/foundation/RunLoop.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <atomic>

namespace {

// Two workers: thumbnails keep coming while a large picture decodes.
QThreadPool& workers()
{
    // The pool is created on first use and never deleted; the post routine drains it when the
    // application shuts down.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(2);
        // Reading stops with the application: queued work is dropped, running work finishes.
        qAddPostRoutine([] {
            // clear drops queued tasks that have not yet started, and waitForDone blocks until the
            // running ones return.
            workers().clear();
            workers().waitForDone();
        });
        return p;
    }();
    return *pool;
}

} // namespace

struct PictureLoader::State {
    std::atomic<bool> cancelled { false };
    std::atomic<int> pending { 0 };
};

PictureLoader::PictureLoader()
    : m_state(std::make_shared<State>())
{
}

PictureLoader::~PictureLoader()
{
    m_state->cancelled = true;
}

int PictureLoader::pendingCount() const
{
    return m_state->pending;
}

template <class T>
void PictureLoader::run(std::function<T()> work, Guard receiver, std::function<void(T)> done)
{
    std::shared_ptr<State> state = m_state;
    // The count goes up before queuing and comes down on either path below: a cancelled start, or
    // the main-thread callback.
    ++state->pending;
    workers().start([state, work = std::move(work), receiver, done = std::move(done)]() mutable {
        if (state->cancelled) {
            --state->pending;
            return;
        }
        // The result is held by shared pointer, so the posted lambda carries only the pointer and
        // done can move the value out.
        auto result = std::make_shared<T>(work());
        RunLoop::main().runOnMain(
            [state, receiver, done = std::move(done), result] {
                --state->pending;
                // Runs as a turn of its own (cross-thread calls are turns).
                if (!state->cancelled && receiver.alive())
                    done(std::move(*result));
            },
            false);
    });
}

void PictureLoader::listPictures(const QString& folder, Guard receiver, std::function<void(QStringList)> done)
{
    // No limit is passed, so the listing uses the default of PhotoLibrary::kMaxListed.
    run<QStringList>([folder] { return PhotoLibrary::listPictures(folder); }, receiver, std::move(done));
}

void PictureLoader::loadThumbnail(
    const QString& path, int side, Guard receiver, std::function<void(PictureReader::Result)> done)
{
    run<PictureReader::Result>(
        [path, side] { return PictureReader::squareThumbnail(path, side); }, receiver, std::move(done));
}

void PictureLoader::loadPicture(
    const QString& path, Guard receiver, std::function<void(PictureReader::Result)> done)
{
    run<PictureReader::Result>([path] { return PictureReader::read(path); }, receiver, std::move(done));
}
