#pragma once
// View animations: begin/commit blocks (and a one-call block form) with duration, delay, curve
// and a completion that runs exactly once. Inside a block the model value changes at once and
// getters return it; only the shown (presentation) value moves, from its current value.
//
// Views and layers call propertyChanged() from every setter of an animatable property and read
// presentationValue() when they draw. Values are QVariants of double, QPointF, QSizeF, QRectF,
// QColor, QTransform or Transform3D.
#include "platform/ui/Animatable.h"
#include "platform/ui/Guard.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <functional>

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

class ViewAnimation {
public:
    using Completion = std::function<void(bool finished)>;
    using DidStop = std::function<void(const QString& animationId, bool finished, const QVariant& context)>;

    static constexpr double kDefaultDuration = 0.2;

    // Block form. Blocks nest; the innermost open block governs properties set inside it.
    static void beginAnimations(const QString& animationId = {}, const QVariant& context = {});
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationBeginsFromCurrentState(bool fromCurrent);
    static void setAnimationDidStop(Guard delegate, DidStop didStop);
    static void commitAnimations();

    // One-call form.
    static void animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
                        Completion completion = {}, Guard guard = {});
    static void animate(double duration, const std::function<void()>& changes, Completion completion = {},
                        Guard guard = {});

    // Outside any block, or with animations disabled, changes apply at once.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static bool isInsideBlock();

    // Hooks for animated objects.
    static void propertyChanged(Animatable* target, const QByteArray& property, const QVariant& from,
                                const QVariant& to);
    static QVariant presentationValue(const Animatable* target, const QByteArray& property, const QVariant& model);
    static bool isAnimating(const Animatable* target, const QByteArray& property = {});
    // The object left its window or is being destroyed: its animations stop with finished = false.
    static void stopAnimations(Animatable* target);

    // Tests: every animation ends at once (completions still run on a later turn, in order).
    static void setInstantForTesting(bool instant);
};
