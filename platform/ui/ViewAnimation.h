#pragma once
// View animations: begin/commit blocks (and a one-call block form) with duration, delay, curve
// and a completion that runs exactly once. Inside a block the model value changes at once and
// getters return it; only the shown (presentation) value moves, from its current value.
//
// Views and layers call propertyChanged() from every setter of an animatable property and read
// presentationValue() when they draw. Values are QVariants of double, QPointF, QSizeF, QRectF,
// QColor, QTransform or Transform3D.
//
// How animated objects take part:
// - A View (and the layer that backs it) calls propertyChanged(this, name, old, new) from every
//   setter of center, bounds, transform (the 3-D transform too), alpha and backgroundColor,
//   after storing the new model value, also when the value is unchanged. The innermost open
//   block decides; outside blocks the change shows at once. `hidden` and content sizes are not
//   reported: they always apply at once.
// - An added Layer calls layerPropertyChanged() instead: it animates implicitly as the open
//   Transaction says (see Transaction.h), never by view blocks.
// - Drawing reads presentationValue(this, name, modelValue). While an animation runs, the engine
//   calls presentationDidChange() on its target about 60 times a second and once at the end.
//   presentationDidChange() must only request a repaint (or mirror geometry); it must not
//   destroy objects.
// - A target calls stopAnimations(this) when it leaves its window and in its destructor.
//
// Completion: each block's did-stop runs once, in its own run-loop turn: at the end time with
// finished = true, or, once all its animations are gone, with finished = false if any was
// replaced by a later block, set to a new value outside a block (it then shows at once), or
// stopped. Re-setting the value an animation heads for outside a block (a layout pass) leaves
// it running. Blocks that animate nothing (zero duration, animations disabled, targets outside
// a window, instant mode) complete on the next turn; a zero-duration block still replaces the
// running animations of what it sets. Completions due at the same time run in commit order. A
// completion whose guard died is dropped; the animations still end.
#include "platform/ui/Animatable.h"
#include "platform/foundation/Guard.h"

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

    // Block form. Blocks nest; the innermost open block governs properties set inside it, and
    // each block starts with the defaults (0.2 s, no delay, ease-in-out), not its parent's.
    // The settings may be made anywhere before commitAnimations(); the block's animations start
    // at the commit.
    static void beginAnimations(const QString& animationId = {}, const QVariant& context = {});
    static void setAnimationDuration(double seconds);
    // The shown value holds until the delay has passed; the model is already the new value.
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(AnimationCurve curve);
    // Accepted; every animation starts from the current shown value anyway.
    static void setAnimationBeginsFromCurrentState(bool fromCurrent);
    static void setAnimationDidStop(Guard delegate, DidStop didStop);
    static void commitAnimations();

    // One-call form.
    static void animate(double duration, double delay, AnimationCurve curve,
        const std::function<void()>& changes, Completion completion = {}, Guard guard = {});
    static void animate(
        double duration, const std::function<void()>& changes, Completion completion = {}, Guard guard = {});

    // Outside any block, or with animations disabled, changes apply at once.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static bool isInsideBlock();
    // Runs changes at once, even inside a caller's animation block.
    template <class F> static void performWithoutAnimation(F&& changes)
    {
        const bool enabled = areAnimationsEnabled();
        setAnimationsEnabled(false);
        changes();
        setAnimationsEnabled(enabled);
    }

    // Hooks for animated objects.
    static void propertyChanged(
        Animatable* target, const QByteArray& property, const QVariant& from, const QVariant& to);
    static void layerPropertyChanged(
        Animatable* target, const QByteArray& property, const QVariant& from, const QVariant& to);
    static QVariant presentationValue(
        const Animatable* target, const QByteArray& property, const QVariant& model);
    static bool isAnimating(const Animatable* target, const QByteArray& property = {});
    // The object left its window or is being destroyed: its animations stop with finished = false.
    static void stopAnimations(Animatable* target);

private:
    friend class TestAccess; // tests/support: every animation ends at once
    static void setInstantForTesting(bool instant);
};
