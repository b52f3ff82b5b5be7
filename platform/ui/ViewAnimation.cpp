#include "platform/ui/ViewAnimation.h"

#include "platform/ui/AnimationEngine.h"

namespace {
AnimationEngine& engine()
{
    return AnimationEngine::shared();
}
} // namespace

void ViewAnimation::beginAnimations(const QString& animationId, const QVariant& context)
{
    engine().beginBlock(animationId, context);
}
void ViewAnimation::setAnimationDuration(double seconds)
{
    engine().setBlockDuration(seconds);
}
void ViewAnimation::setAnimationDelay(double seconds)
{
    engine().setBlockDelay(seconds);
}
void ViewAnimation::setAnimationCurve(AnimationCurve curve)
{
    engine().setBlockCurve(curve);
}
void ViewAnimation::setAnimationBeginsFromCurrentState(bool fromCurrent)
{
    engine().setBlockBeginsFromCurrentState(fromCurrent);
}
void ViewAnimation::setAnimationDidStop(Guard delegate, DidStop didStop)
{
    engine().setBlockDidStop(std::move(delegate), std::move(didStop));
}
void ViewAnimation::commitAnimations()
{
    engine().commitBlock();
}

void ViewAnimation::animate(double duration, double delay, AnimationCurve curve,
    const std::function<void()>& changes, Completion completion, Guard guard)
{
    beginAnimations();
    setAnimationDuration(duration);
    setAnimationDelay(delay);
    setAnimationCurve(curve);
    if (completion)
        setAnimationDidStop(std::move(guard),
            [completion = std::move(completion)](
                const QString&, bool finished, const QVariant&) { completion(finished); });
    if (changes)
        changes();
    commitAnimations();
}

void ViewAnimation::animate(
    double duration, const std::function<void()>& changes, Completion completion, Guard guard)
{
    animate(duration, 0, AnimationCurve::EaseInOut, changes, std::move(completion), std::move(guard));
}

void ViewAnimation::setAnimationsEnabled(bool enabled)
{
    engine().setEnabled(enabled);
}
bool ViewAnimation::areAnimationsEnabled()
{
    return engine().enabled();
}
bool ViewAnimation::isInsideBlock()
{
    return engine().insideBlock();
}

void ViewAnimation::propertyChanged(
    Animatable* target, const QByteArray& property, const QVariant& from, const QVariant& to)
{
    engine().viewPropertyChanged(target, property, from, to);
}

void ViewAnimation::layerPropertyChanged(
    Animatable* target, const QByteArray& property, const QVariant& from, const QVariant& to)
{
    engine().layerPropertyChanged(target, property, from, to);
}

QVariant ViewAnimation::presentationValue(
    const Animatable* target, const QByteArray& property, const QVariant& model)
{
    return engine().presentationValue(target, property, model);
}

bool ViewAnimation::isAnimating(const Animatable* target, const QByteArray& property)
{
    return engine().isAnimating(target, property);
}

void ViewAnimation::stopAnimations(Animatable* target)
{
    engine().stopAnimations(target);
}

void ViewAnimation::setInstantForTesting(bool instant)
{
    engine().setInstant(instant);
}
