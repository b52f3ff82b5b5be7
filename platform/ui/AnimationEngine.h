#pragma once
// The one engine behind ViewAnimation (explicit blocks) and Transaction (implicit layer
// animations). Callers use those two classes; this header is theirs.
//
// An animation belongs to one (target, property). It moves the shown value from where it was
// when the property was set to the model value, over its group's delay and duration. A group is
// one committed block (or one implicit layer change); it ends by a run-loop call at its end time,
// so groups ending at the same instant end in commit order, each in its own turn. Replacing or
// stopping an animation before its end marks its group unfinished; the group completes when its
// last animation is gone.
#include "platform/ui/Animatable.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TimingFunction.h"
#include "platform/ui/ViewAnimation.h"

#include <QByteArray>
#include <QVariant>
#include <map>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class Timer;

class AnimationEngine {
public:
    static AnimationEngine& shared();

    // Explicit blocks.
    void beginBlock(const QString& animationId, const QVariant& context);
    void commitBlock();
    void setBlockDuration(double seconds);
    void setBlockDelay(double seconds);
    void setBlockCurve(AnimationCurve curve);
    void setBlockBeginsFromCurrentState(bool fromCurrent);
    void setBlockDidStop(Guard delegate, ViewAnimation::DidStop didStop);
    bool insideBlock();
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }

    // Transactions.
    void beginTransaction();
    void commitTransaction();
    void setTransactionDuration(double seconds);
    double transactionDuration();
    void setTransactionDisablesActions(bool disable);
    bool transactionDisablesActions();
    bool insideTransaction();

    // Targets.
    void viewPropertyChanged(
        Animatable* target, const QByteArray& property, const QVariant& from, const QVariant& to);
    void layerPropertyChanged(
        Animatable* target, const QByteArray& property, const QVariant& from, const QVariant& to);
    QVariant presentationValue(const Animatable* target, const QByteArray& property, const QVariant& model);
    bool isAnimating(const Animatable* target, const QByteArray& property);
    void stopAnimations(Animatable* target);

    // Layers are placed at a frame tick and painted some time later. While one lives, animated
    // values are read at the last tick, so a layer's picture agrees with where it was placed
    // (a turning page's picture ends where its shadow begins).
    class PaintingAtFrame {
    public:
        PaintingAtFrame();
        ~PaintingAtFrame();
        PaintingAtFrame(const PaintingAtFrame&) = delete;
        PaintingAtFrame& operator=(const PaintingAtFrame&) = delete;

    private:
        bool m_was;
    };

    void setInstant(bool instant) { m_instant = instant; }
    bool instant() const { return m_instant; }

private:
    AnimationEngine() = default;

    struct Group {
        QString id;
        QVariant context;
        double duration = ViewAnimation::kDefaultDuration;
        double delay = 0;
        TimingFunction timing = TimingFunction::forCurve(AnimationCurve::EaseInOut);
        bool beginsFromCurrentState = false;
        Guard delegate;
        ViewAnimation::DidStop didStop;
        bool open = true; // block not yet committed
        double start = 0; // commit time
        int live = 0; // animations still running
        bool finished = true; // none was interrupted
        bool ending = false; // its end is running
        bool delivered = false; // completion ran or was dropped
        RunLoop::CallId endCall = 0;
    };
    using GroupPtr = std::shared_ptr<Group>;
    struct Animation {
        QVariant from;
        QVariant to;
        GroupPtr group;
    };
    using Key = std::pair<const Animatable*, QByteArray>;
    using Animations = std::map<Key, Animation>;

    struct TransactionFrame {
        std::optional<double> duration;
        std::optional<bool> disableActions;
    };

    // Drops everything that depended on calls of a replaced clock.
    void sync();
    QVariant shownValue(const Animation& animation, const QVariant& model) const;
    void removeAnimation(Animations::iterator it, bool interrupted);
    void scheduleEnd(const GroupPtr& group, double delay);
    void finishAnimationsOf(const GroupPtr& group);
    void endGroup(const GroupPtr& group);
    void ensureFrameTimer();
    void frameTick();

    Animations m_animations;
    std::vector<GroupPtr> m_open;
    std::vector<TransactionFrame> m_transactions;
    bool m_enabled = true;
    bool m_instant = false;
    quint64 m_epoch = 0;
    // The clock's time at the last frame tick (before any: none), and whether painting reads it.
    double m_frameTime = -std::numeric_limits<double>::infinity();
    bool m_paintingAtFrame = false;
    // Binds the engine's run-loop calls; replaced on a clock change so stale calls never run.
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
    std::shared_ptr<Timer> m_frameTimer;
};
