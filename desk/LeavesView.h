#pragma once
// Turns pages: a leaf folds back along a vertical line that moves across the page, with shadows
// on both sides of the fold, drawn by a small tree of layers. A finger in the strip at the right
// or left edge (a seventh of the width each), or a jump asked for by the owner, moves the fold.
// The view keeps a page index and a page count only; its delegate fills the layers with pictures
// of the pages involved when a turn begins.
//
// leafEdge is the fold's place as a fraction of the width: 1 the page lies flat, 0 it is turned
// over. It stays within 0..1 (a finger dragged past either edge holds the leaf at that edge), so
// completion times and shadow opacities never go negative. A turn, once begun, completes in the
// direction of the strip where it began; touches and jumps are refused until it has.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class GradientLayer;
class Layer;
class LeavesViewDelegate;

class LeavesView : public View {
    Q_OBJECT
public:
    // Seconds for the fold to cross the whole width.
    static constexpr double kTurnDuration = 0.7;
    static constexpr double kDragStepDuration = 0.07;
    // Jumps run their completion this long after the animation's end.
    static constexpr double kJumpCompletionDelay = 0.01;

    explicit LeavesView(const QRectF& frame = QRectF());
    ~LeavesView() override;

    LeavesViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(LeavesViewDelegate* delegate) { m_delegate = delegate; }

    float leafEdge() const { return m_leafEdge; }
    // Clamped to 0..1. Frames and opacities change inside the caller's transaction.
    void setLeafEdge(float edge);

    uint32_t currentPageIndex() const { return m_currentPageIndex; }
    // Shows the page without a turn: the leaf lies flat again and topPage is emptied, at once.
    void setCurrentPageIndex(uint32_t index);
    uint32_t numberOfPages() const { return m_numberOfPages; }
    void setNumberOfPages(uint32_t count) { m_numberOfPages = count; }

    // A tap in the right (forward) or left strip, as a finger gives it: refused, or answered
    // with the first or last page message, exactly as the tap would be (the desktop's page keys).
    void tapStrip(bool forward);
    // The desktop's page keys, for the screens that turn this view: Page Down, Right and Down
    // forward, Page Up, Left and Up back, pressed without modifiers (the keypad's aside).
    static QList<Qt::Key> pageKeys();
    // Forward or back for a page key; none for any other key or with modifiers.
    static std::optional<bool> pageKeyTurnsForward(int key, Qt::KeyboardModifiers modifiers);
    // Animated turns started by the owner; they ignore canTurnPage and smartPenPageTurnMode.
    void jumpToNextPage();
    void jumpToPreviousPage();

    // Makes the paper current and gives the back of the leaf that paper's back colour.
    void applyTheme(const QString& paperGUID);
    QString lastAppliedTheme() const { return m_lastAppliedTheme; }
    void setLastAppliedTheme(const QString& guid) { m_lastAppliedTheme = guid; }

    bool canTurnPage() const { return m_canTurnPage; }
    void setCanTurnPage(bool can) { m_canTurnPage = can; }
    bool smartPenPageTurnMode() const { return m_smartPenPageTurnMode; }
    void setSmartPenPageTurnMode(bool on) { m_smartPenPageTurnMode = on; }

    // The layers the delegate fills.
    Layer* topPage() const;
    Layer* topPageReverseImage() const;
    Layer* bottomPage() const;
    Layer* topPageReverseOverlay() const;
    GradientLayer* topPageReverseShading() const;

    // State, for the owner and tests.
    bool isInteractionLocked() const { return m_interactionLocked; }
    bool isTouchActive() const { return m_touchIsActive; }
    QRectF nextPageRect() const { return m_nextPageRect; }
    QRectF prevPageRect() const { return m_prevPageRect; }
    QSizeF pageSize() const { return m_pageSize; }

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;

private:
    // A touch beginning or ending in the strips; whether a turn began.
    bool beginTouchAt(const QPointF& point);
    void endTouch();
    void setUpLayers();
    void setLayerFrames();
    void setLeafEdgeAtOnce(float edge);
    void animateLeafEdge(float edge, double duration);
    bool hasPreviousPage() const;
    bool hasNextPage() const;
    void beginBackwardDrag();
    void beginForwardDrag();
    void completeForward();
    void completeBackward();
    void finishForwardTurn();
    void finishBackwardTurn();

    std::shared_ptr<Layer> m_topPageOverlay;
    std::shared_ptr<GradientLayer> m_topPageShadow;
    std::shared_ptr<Layer> m_topPageReverse;
    std::shared_ptr<GradientLayer> m_bottomPageShadow;
    QSizeF m_pageSize;
    QPointF m_touchBeganPoint;
    bool m_touchIsActive = false;
    QRectF m_nextPageRect;
    QRectF m_prevPageRect;
    bool m_interactionLocked = false;
    DelegatePointer<LeavesViewDelegate> m_delegate;
    float m_leafEdge = 1;
    uint32_t m_currentPageIndex = 0;
    uint32_t m_numberOfPages = 0;
    std::shared_ptr<Layer> m_topPage;
    std::shared_ptr<Layer> m_topPageReverseImage;
    std::shared_ptr<Layer> m_bottomPage;
    std::shared_ptr<Layer> m_topPageReverseOverlay;
    std::shared_ptr<GradientLayer> m_topPageReverseShading;
    bool m_canTurnPage = true;
    QString m_lastAppliedTheme; // null: nothing sets it, so every applyTheme applies
    bool m_smartPenPageTurnMode = false;
};
