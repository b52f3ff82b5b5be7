#pragma once
// View transitions: a container view's content is replaced under one animation of the whole view.
// The flips turn the view about its vertical axis, in perspective, over the duration (ease in and
// out): the old content turns from flat to edge-on over the first half, the new content from
// edge-on to flat over the second. From the left, the left side comes forward; from the right,
// the right side.
//
// transitionWithView draws the view's old content into a picture, runs `changes` (with view
// animations off), lays the view out, and with `cache` draws the new content into a picture too;
// without it the new content is drawn from the live view tree at every frame of the second
// half where a view or layer asked for a repaint since the last drawing. While the flip
// runs, the view itself is not shown (its model values, the hidden flag included, stay as they
// are): a layer in the superview, just above the view and placed like it, shows the turning
// picture. The view and everything in it take no new touches until the end; touches already
// down go on as usual. Starting a second transition of the same view ends the first at once.
//
// Completion: once, in its own run-loop turn: at the end time (run-loop clock) with finished
// true, or with finished false when the flip was cut short (a second transition, the view left
// its window). Nothing flips when the view is in no window or has no superview, the duration is
// not positive, the transition is None or view animations are off (or instant): the changes
// apply and the completion runs on the next turn.
#include "platform/foundation/Guard.h"
#include "platform/ui/Animatable.h"
#include "platform/ui/Transform3D.h"
#include "platform/ui/ViewAnimation.h"

#include <QImage>
#include <QPointer>
#include <QTransform>
#include <functional>
#include <memory>

class Layer;
class QGraphicsItem;
class View;

// The platform's numbers of the view transitions.
enum class ViewAnimationTransition { None = 0, FlipFromLeft = 1, FlipFromRight = 2 };

class ViewTransition : public Animatable {
public:
    // The eye's distance from the view's plane, in points (the perspective of the flip).
    static constexpr double kEyeDistance = 1800;

    static void transitionWithView(View* view, double duration, ViewAnimationTransition transition, bool cache,
        const std::function<void()>& changes, ViewAnimation::Completion completion = {}, Guard guard = {});

    // The transition running on `view`, or null.
    static ViewTransition* transitionForView(const View* view);
    // The view and its subtree take no touches meanwhile (View's hit testing asks).
    static bool isTransitioning(const View* view) { return transitionForView(view) != nullptr; }
    // Ends the transition of `view` at once, if one runs (the view leaves its window or dies).
    static void endTransitionOfView(const View* view);

    ~ViewTransition() override;
    ViewTransition(const ViewTransition&) = delete;
    ViewTransition& operator=(const ViewTransition&) = delete;

    View* view() const { return m_view; }
    ViewAnimationTransition transition() const { return m_transition; }
    bool cachesContent() const { return m_cache; }
    // Eased progress shown now, 0 (old content flat) to 1 (new content flat).
    double progress() const;
    // The turn shown now about the vertical axis, in radians: 0 to pi (edge-on at pi / 2).
    double angle() const;
    bool showsNewContent() const;
    // What the flip shows now, in the view's bounds coordinates: where each point of the shown
    // content appears (the identity when flat).
    QTransform cardTransform() const;
    // The 3-D turn shown now about the view's anchor point, perspective included.
    Transform3D cardTransform3D() const;
    QImage oldContent() const { return m_oldContent; }
    // Null without caching.
    QImage newContent() const { return m_newContent; }
    // Without caching: how often the live view was drawn so far.
    int liveDrawings() const { return m_liveDrawings; }
    // The layer that shows the flip.
    Layer* layer() const { return m_layer.get(); }

    // Animatable.
    void presentationDidChange() override;
    bool isInWindow() const override;

private:
    ViewTransition(View* view, ViewAnimationTransition transition, bool cache);

    static bool canFlip(View* view, double duration, ViewAnimationTransition transition);
    static void completeNextTurn(ViewAnimation::Completion completion, Guard guard);
    void capture(bool before);
    static void start(const std::shared_ptr<ViewTransition>& self, double duration,
        ViewAnimation::Completion completion, Guard guard);
    // Puts the view back on screen and takes the layer away; the completion still follows.
    void tearDown();
    void endNow();
    void placeLayer();
    // Without caching: the live view's picture still shows it while no view or layer asked for a
    // repaint since it was drawn, and the view holds no item that may repaint without telling.
    bool liveContentIsCurrent() const;
    QImage drawLiveContent();
    static bool holdsOtherItems(const QGraphicsItem* item);
    static bool drawsOnlyWhenTelling(const QGraphicsItem* item);

    View* m_view;
    QPointer<View> m_watch;
    View* m_superview = nullptr;
    ViewAnimationTransition m_transition;
    bool m_cache;
    double m_scale = 1;
    QImage m_oldContent;
    QImage m_newContent;
    QImage m_liveContent;
    int m_liveDrawings = 0;
    quint64 m_drawingChangesSeen = 0;
    std::shared_ptr<Layer> m_layer;
    bool m_running = false;
};
