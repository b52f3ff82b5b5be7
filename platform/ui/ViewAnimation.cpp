#include "platform/ui/ViewAnimation.h"

#include "platform/ui/RunLoop.h"

// Changes apply at once; completions run on the next turn. The animation engine replaces this.
namespace {
struct Block {
    QString id;
    QVariant context;
    Guard guard;
    ViewAnimation::DidStop didStop;
};
std::vector<Block> g_blocks;
bool g_enabled = true;
} // namespace

void ViewAnimation::beginAnimations(const QString& animationId, const QVariant& context)
{
    g_blocks.push_back({ animationId, context, {}, {} });
}
void ViewAnimation::setAnimationDuration(double) { }
void ViewAnimation::setAnimationDelay(double) { }
void ViewAnimation::setAnimationCurve(AnimationCurve) { }
void ViewAnimation::setAnimationBeginsFromCurrentState(bool) { }
void ViewAnimation::setAnimationDidStop(Guard delegate, DidStop didStop)
{
    if (!g_blocks.empty()) {
        g_blocks.back().guard = std::move(delegate);
        g_blocks.back().didStop = std::move(didStop);
    }
}
void ViewAnimation::commitAnimations()
{
    if (g_blocks.empty())
        return;
    Block b = std::move(g_blocks.back());
    g_blocks.pop_back();
    if (b.didStop)
        RunLoop::main().performAfterDelay(b.guard, 0, [b] { b.didStop(b.id, true, b.context); });
}
void ViewAnimation::animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
                            Completion completion, Guard guard)
{
    beginAnimations();
    changes();
    if (completion)
        setAnimationDidStop(guard, [completion](const QString&, bool finished, const QVariant&) { completion(finished); });
    commitAnimations();
}
void ViewAnimation::animate(double duration, const std::function<void()>& changes, Completion completion, Guard guard)
{
    animate(duration, 0, AnimationCurve::EaseInOut, changes, std::move(completion), std::move(guard));
}
void ViewAnimation::setAnimationsEnabled(bool enabled) { g_enabled = enabled; }
bool ViewAnimation::areAnimationsEnabled() { return g_enabled; }
bool ViewAnimation::isInsideBlock() { return !g_blocks.empty(); }
void ViewAnimation::propertyChanged(Animatable* target, const QByteArray&, const QVariant&, const QVariant&)
{
    target->presentationDidChange();
}
QVariant ViewAnimation::presentationValue(const Animatable*, const QByteArray&, const QVariant& model) { return model; }
bool ViewAnimation::isAnimating(const Animatable*, const QByteArray&) { return false; }
void ViewAnimation::stopAnimations(Animatable*) { }
void ViewAnimation::setInstantForTesting(bool) { }
