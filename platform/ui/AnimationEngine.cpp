#include "platform/ui/AnimationEngine.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/ValueInterpolator.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kFrameInterval = 1.0 / 60.0;

double sanitized(double seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}
} // namespace

AnimationEngine& AnimationEngine::shared()
{
    static AnimationEngine* engine = [] {
        auto* e = new AnimationEngine; // lives for the process, like the run loop
        e->m_epoch = RunLoop::main().clockEpoch();
        return e;
    }();
    return *engine;
}

void AnimationEngine::sync()
{
    Q_ASSERT(RunLoop::main().isMainThread());
    const quint64 epoch = RunLoop::main().clockEpoch();
    if (epoch == m_epoch)
        return;
    // The clock was replaced and with it every pending call: the ends of running groups are
    // gone, so the groups go too, silently, as the run loop's other pending calls did.
    m_epoch = epoch;
    m_animations.clear();
    m_open.clear();
    m_transactions.clear();
    m_token = std::make_shared<int>(0);
    m_frameTime = -std::numeric_limits<double>::infinity();
    if (m_frameTimer)
        m_frameTimer->invalidate();
    m_frameTimer.reset();
}

// --- blocks ---------------------------------------------------------------------------------

void AnimationEngine::beginBlock(const QString& animationId, const QVariant& context)
{
    sync();
    auto group = std::make_shared<Group>();
    group->id = animationId;
    group->context = context;
    m_open.push_back(std::move(group));
}

void AnimationEngine::setBlockDuration(double seconds)
{
    sync();
    if (!m_open.empty())
        m_open.back()->duration = sanitized(seconds);
}

void AnimationEngine::setBlockDelay(double seconds)
{
    sync();
    if (!m_open.empty())
        m_open.back()->delay = sanitized(seconds);
}

void AnimationEngine::setBlockCurve(AnimationCurve curve)
{
    sync();
    if (!m_open.empty())
        m_open.back()->timing = TimingFunction::forCurve(curve);
}

void AnimationEngine::setBlockBeginsFromCurrentState(bool fromCurrent)
{
    sync();
    if (!m_open.empty())
        m_open.back()->beginsFromCurrentState = fromCurrent;
}

void AnimationEngine::setBlockDidStop(Guard delegate, ViewAnimation::DidStop didStop)
{
    sync();
    if (m_open.empty())
        return;
    m_open.back()->delegate = std::move(delegate);
    m_open.back()->didStop = std::move(didStop);
}

bool AnimationEngine::insideBlock()
{
    sync();
    return !m_open.empty();
}

void AnimationEngine::commitBlock()
{
    sync();
    if (m_open.empty()) {
        qWarning("ViewAnimation: commitAnimations without beginAnimations");
        return;
    }
    GroupPtr group = std::move(m_open.back());
    m_open.pop_back();
    group->open = false;
    group->start = RunLoop::main().now();

    if (group->duration <= 0 || m_instant) {
        // Everything shows its end at once; the completion still waits for the next turn.
        group->ending = true;
        finishAnimationsOf(group);
        group->ending = false;
        scheduleEnd(group, 0);
    } else if (group->live == 0) {
        scheduleEnd(group, 0);
    } else {
        scheduleEnd(group, group->delay + group->duration);
        ensureFrameTimer();
    }
}

// --- transactions ---------------------------------------------------------------------------

void AnimationEngine::beginTransaction()
{
    sync();
    m_transactions.push_back({});
}

void AnimationEngine::commitTransaction()
{
    sync();
    if (m_transactions.empty()) {
        qWarning("Transaction: commit without begin");
        return;
    }
    m_transactions.pop_back();
}

void AnimationEngine::setTransactionDuration(double seconds)
{
    sync();
    if (m_transactions.empty()) {
        qWarning("Transaction: setAnimationDuration outside a transaction has no effect");
        return;
    }
    m_transactions.back().duration = sanitized(seconds);
}

double AnimationEngine::transactionDuration()
{
    sync();
    for (auto it = m_transactions.rbegin(); it != m_transactions.rend(); ++it)
        if (it->duration)
            return *it->duration;
    return Transaction::kDefaultDuration;
}

void AnimationEngine::setTransactionDisablesActions(bool disable)
{
    sync();
    if (m_transactions.empty()) {
        qWarning("Transaction: setDisableActions outside a transaction has no effect");
        return;
    }
    m_transactions.back().disableActions = disable;
}

bool AnimationEngine::transactionDisablesActions()
{
    sync();
    for (auto it = m_transactions.rbegin(); it != m_transactions.rend(); ++it)
        if (it->disableActions)
            return *it->disableActions;
    return false;
}

bool AnimationEngine::insideTransaction()
{
    sync();
    return !m_transactions.empty();
}

AnimationEngine::PaintingAtFrame::PaintingAtFrame()
    : m_was(shared().m_paintingAtFrame)
{
    shared().m_paintingAtFrame = true;
}

AnimationEngine::PaintingAtFrame::~PaintingAtFrame()
{
    shared().m_paintingAtFrame = m_was;
}

// --- targets --------------------------------------------------------------------------------

QVariant AnimationEngine::shownValue(const Animation& animation, const QVariant& model) const
{
    const Group& group = *animation.group;
    const QVariant& end = model.isValid() ? model : animation.to;
    if (group.open)
        return animation.from;
    const double at = m_paintingAtFrame ? std::min(m_frameTime, RunLoop::main().now()) : RunLoop::main().now();
    const double elapsed = at - group.start - group.delay;
    if (elapsed <= 0)
        return animation.from;
    if (elapsed >= group.duration)
        return end;
    return ValueInterpolator::interpolate(
        animation.from, end, group.timing.valueAt(elapsed / group.duration));
}

void AnimationEngine::viewPropertyChanged(
    Animatable* target, const QByteArray& property, const QVariant& from, const QVariant& to)
{
    sync();
    const Key key { target, property };
    auto it = m_animations.find(key);
    const QVariant shown = it != m_animations.end() ? shownValue(it->second, from) : from;
    const GroupPtr block = m_open.empty() ? nullptr : m_open.back();
    const bool animate = block && m_enabled && !m_instant && target->isInWindow()
        && ValueInterpolator::canInterpolate(shown, to);
    // Layout passes re-set unchanged values: that must not cut a running animation short.
    if (!animate && it != m_animations.end() && from == to)
        return;
    if (it != m_animations.end())
        removeAnimation(it, it->second.group != block);
    if (animate) {
        m_animations[key] = Animation { shown, to, block };
        ++block->live;
    }
    target->presentationDidChange();
}

void AnimationEngine::layerPropertyChanged(
    Animatable* target, const QByteArray& property, const QVariant& from, const QVariant& to)
{
    sync();
    const Key key { target, property };
    auto it = m_animations.find(key);
    const QVariant shown = it != m_animations.end() ? shownValue(it->second, from) : from;
    const double duration = transactionDuration();
    const bool animate = !transactionDisablesActions() && !m_instant && duration > 0 && target->isInWindow()
        && ValueInterpolator::canInterpolate(shown, to);
    // An unchanged value starts nothing and leaves a running animation alone.
    if (from == to)
        return;
    if (it != m_animations.end())
        removeAnimation(it, true);
    if (animate) {
        auto group = std::make_shared<Group>();
        group->duration = duration;
        group->timing = TimingFunction::layerDefault();
        group->open = false;
        group->start = RunLoop::main().now();
        group->live = 1;
        m_animations[key] = Animation { shown, to, group };
        scheduleEnd(group, duration);
        ensureFrameTimer();
    }
    target->presentationDidChange();
}

QVariant AnimationEngine::presentationValue(
    const Animatable* target, const QByteArray& property, const QVariant& model)
{
    sync();
    auto it = m_animations.find(Key { target, property });
    if (it == m_animations.end())
        return model;
    return shownValue(it->second, model);
}

bool AnimationEngine::isAnimating(const Animatable* target, const QByteArray& property)
{
    sync();
    if (!property.isEmpty())
        return m_animations.count(Key { target, property }) != 0;
    auto it = m_animations.lower_bound(Key { target, QByteArray() });
    return it != m_animations.end() && it->first.first == target;
}

void AnimationEngine::stopAnimations(Animatable* target)
{
    sync();
    for (auto it = m_animations.lower_bound(Key { target, QByteArray() });
         it != m_animations.end() && it->first.first == target;)
        removeAnimation(it++, true);
}

void AnimationEngine::removeAnimation(Animations::iterator it, bool interrupted)
{
    GroupPtr group = it->second.group;
    m_animations.erase(it);
    --group->live;
    if (group->ending)
        return;
    if (interrupted)
        group->finished = false;
    if (!group->open && group->live == 0) {
        // Nothing left to wait for: complete on the next turn instead of at the end time.
        RunLoop::main().cancel(group->endCall);
        scheduleEnd(group, 0);
    }
}

void AnimationEngine::scheduleEnd(const GroupPtr& group, double delay)
{
    group->endCall
        = RunLoop::main().performAfterDelay(Guard(m_token), delay, [this, group] { endGroup(group); });
}

void AnimationEngine::finishAnimationsOf(const GroupPtr& group)
{
    // One at a time and looked up afresh: a repaint may destroy another target of the group,
    // which then leaves the map through stopAnimations.
    for (;;) {
        auto it = m_animations.begin();
        while (it != m_animations.end() && it->second.group != group)
            ++it;
        if (it == m_animations.end())
            return;
        Animatable* target = const_cast<Animatable*>(it->first.first);
        m_animations.erase(it);
        --group->live;
        target->presentationDidChange();
    }
}

void AnimationEngine::endGroup(const GroupPtr& group)
{
    group->ending = true;
    group->endCall = 0;
    finishAnimationsOf(group);
    if (group->delivered)
        return;
    group->delivered = true;
    if (group->didStop && group->delegate.alive())
        group->didStop(group->id, group->finished, group->context);
}

void AnimationEngine::ensureFrameTimer()
{
    if (m_frameTimer && m_frameTimer->isValid())
        return;
    m_frameTimer = Timer::scheduled(Guard(m_token), kFrameInterval, true, [this](Timer&) { frameTick(); });
}

void AnimationEngine::frameTick()
{
    sync();
    const double now = RunLoop::main().now();
    m_frameTime = now;
    std::vector<const Animatable*> moving;
    bool running = false;
    for (const auto& [key, animation] : m_animations) {
        const Group& group = *animation.group;
        if (group.open)
            continue;
        running = true;
        const double begin = group.start + group.delay;
        if (now >= begin && (moving.empty() || moving.back() != key.first))
            moving.push_back(key.first);
    }
    if (!running) {
        if (m_frameTimer)
            m_frameTimer->invalidate();
        m_frameTimer.reset();
        return;
    }
    for (const Animatable* target : moving) {
        // Still animated, hence still alive (a destroyed target stops its animations).
        if (isAnimating(target, {}))
            const_cast<Animatable*>(target)->presentationDidChange();
    }
}
