#include "platform/ui/FrameAnimation.h"

#include "platform/foundation/Timer.h"

#include <cmath>

namespace {
// Frame boundaries fall on exact multiples of the interval; do not let rounding show the
// previous frame at the boundary.
constexpr double kSlack = 1e-9;
} // namespace

FrameAnimation::FrameAnimation(std::function<void()> frameChanged)
    : m_frameChanged(std::move(frameChanged))
{
}

FrameAnimation::~FrameAnimation()
{
    stop();
}

void FrameAnimation::setImages(const QList<QImage>& images)
{
    m_images = images;
    if (isAnimating()) {
        stop();
        start();
    }
}

void FrameAnimation::setDuration(double seconds)
{
    m_duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    if (isAnimating()) {
        stop();
        start();
    }
}

void FrameAnimation::setRepeatCount(int count)
{
    m_repeatCount = std::max(0, count);
}

double FrameAnimation::cycle() const
{
    return m_duration > 0 ? m_duration : m_images.size() / 30.0;
}

void FrameAnimation::start()
{
    if (m_images.isEmpty() || isAnimating())
        return;
    m_start = RunLoop::main().now();
    m_epoch = RunLoop::main().clockEpoch();
    m_timer = Timer::scheduled(Guard(m_token), cycle() / m_images.size(), true, [this](Timer&) { tick(); });
}

void FrameAnimation::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

bool FrameAnimation::isAnimating() const
{
    // A replaced clock dropped the timer's pending tick.
    if (!m_timer || !m_timer->isValid() || m_epoch != RunLoop::main().clockEpoch())
        return false;
    return m_repeatCount == 0 || RunLoop::main().now() - m_start + kSlack < cycle() * m_repeatCount;
}

int FrameAnimation::currentIndex() const
{
    if (!isAnimating())
        return -1;
    const double frame = cycle() / m_images.size();
    const auto step = qint64(std::floor((RunLoop::main().now() - m_start) / frame + kSlack));
    return int(step % m_images.size());
}

QImage FrameAnimation::currentImage() const
{
    const int index = currentIndex();
    return index < 0 ? QImage() : m_images.at(index);
}

void FrameAnimation::tick()
{
    if (!isAnimating())
        stop();
    if (m_frameChanged)
        m_frameChanged();
}
