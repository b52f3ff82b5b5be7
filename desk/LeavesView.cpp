/*
 * Draws a page-turning leaf with layers. The bottom page fills the view, the top page is cut to
 * the left fraction e of the width (m_leafEdge), and the mirrored back of the top page lies
 * between the fold and its turned-over edge, with its own overlay and shading. setLeafEdge sets
 * the shadow opacities and lays every layer out from e. A touch in the left or right seventh
 * starts a backward or forward drag, each move animates e, and lifting the finger locks
 * interaction, animates e to 1 or 0, and finishes the turn and unlocks once that animation's time
 * has passed. jumpToNextPage and jumpToPreviousPage run the same sequence without a touch.
 */
#include "desk/LeavesView.h"

#include "core/themes/PaperThemes.h"
#include "desk/LeavesViewDelegate.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Transaction.h"

#include <algorithm>

namespace {

const QColor kShadow = QColor::fromRgbF(0, 0, 0, 0.6);
const QColor kClear = QColor::fromRgbF(0, 0, 0, 0);
// The top-page shadow is 50 wide and starts 40 left of the reverse's left edge.
constexpr double kTopShadowWidth = 50;
constexpr double kTopShadowOverlap = 40;
constexpr double kReverseShadingWidth = 51;
constexpr double kBottomShadowWidth = 40;

// A gradient from 60% black at `dark` to clear at `clear`, in the layer's unit coordinates.
std::shared_ptr<GradientLayer> shadowFrom(const QPointF& dark, const QPointF& clear)
{
    auto layer = std::make_shared<GradientLayer>();
    layer->setColors({ kShadow, kClear });
    layer->setStartPoint(dark);
    layer->setEndPoint(clear);
    return layer;
}

// The platform's rectangle test: the far edges are outside.
bool containsPoint(const QRectF& r, const QPointF& p)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

// Applies the changes made in `change` at once, without implicit animation.
template <class F> void withoutActions(F&& change)
{
    Transaction::begin();
    Transaction::setDisableActions(true);
    change();
    Transaction::commit();
}

} // namespace

LeavesView::LeavesView(const QRectF& frame)
    : View(frame)
{
    setUpLayers();
}

LeavesView::~LeavesView() = default;

void LeavesView::setUpLayers()
{
    const double scale = Screen::mainScale();
    setClipsToBounds(true);
    // Turning starts out allowed; once this is cleared, beginTouchAt only tells the delegate.
    m_canTurnPage = true;

    m_topPage = std::make_shared<Layer>();
    m_topPage->setMasksToBounds(true);
    m_topPage->setContentsGravity(Layer::ContentsGravity::Left);
    m_topPage->setContentsScale(scale);

    m_topPageOverlay = std::make_shared<Layer>();
    m_topPageOverlay->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.2));
    m_topPageOverlay->setContentsScale(scale);

    m_topPageShadow = shadowFrom(QPointF(1, 0.5), QPointF(0, 0.5));

    m_topPageReverse = std::make_shared<Layer>();
    m_topPageReverse->setBackgroundColor(Qt::transparent);
    m_topPageReverse->setMasksToBounds(true);
    m_topPageReverse->setContentsScale(scale);

    m_topPageReverseImage = std::make_shared<Layer>();
    m_topPageReverseImage->setMasksToBounds(true);
    m_topPageReverseImage->setContentsGravity(Layer::ContentsGravity::Right);
    m_topPageReverseImage->setContentsScale(scale);
    // Mirrored horizontally so that the page image shows reversed, as the leaf's back.
    m_topPageReverseImage->setTransform(Transform3D::MakeScale(-1, 1, 1));

    m_topPageReverseOverlay = std::make_shared<Layer>();
    m_topPageReverseOverlay->setMasksToBounds(true);
    m_topPageReverseOverlay->setCornerRadius(9);
    m_topPageReverseOverlay->setContentsGravity(Layer::ContentsGravity::Left);
    m_topPageReverseOverlay->setContentsScale(scale);

    m_topPageReverseShading = shadowFrom(QPointF(1, 0.5), QPointF(0, 0.5));

    m_bottomPage = std::make_shared<Layer>();
    m_bottomPage->setBackgroundColor(Qt::transparent);
    m_bottomPage->setMasksToBounds(true);

    m_bottomPageShadow = shadowFrom(QPointF(0, 0.5), QPointF(1, 0.5));

    m_topPage->addSublayer(m_topPageShadow);
    m_topPage->addSublayer(m_topPageOverlay);
    m_topPageReverse->addSublayer(m_topPageReverseImage);
    m_topPageReverse->addSublayer(m_topPageReverseOverlay);
    m_topPageReverse->addSublayer(m_topPageReverseShading);
    m_bottomPage->addSublayer(m_bottomPageShadow);
    // The order of these calls sets the stacking: the bottom page lowest, then the top page, then
    // the reverse over both.
    layer()->addSublayer(m_bottomPage);
    layer()->addSublayer(m_topPage);
    layer()->addSublayer(m_topPageReverse);

    // Starts flat: e = 1 shows the whole top page and a reverse of zero width.
    setLeafEdge(1);
}

Layer* LeavesView::topPage() const { return m_topPage.get(); }
Layer* LeavesView::topPageReverseImage() const { return m_topPageReverseImage.get(); }
Layer* LeavesView::bottomPage() const { return m_bottomPage.get(); }
Layer* LeavesView::topPageReverseOverlay() const { return m_topPageReverseOverlay.get(); }
GradientLayer* LeavesView::topPageReverseShading() const { return m_topPageReverseShading.get(); }

void LeavesView::setLeafEdge(float edge)
{
    // A finger past either edge of the page holds the leaf there.
    m_leafEdge = std::clamp(edge, 0.0f, 1.0f);
    const float e = m_leafEdge;
    // The shadows change only near the ends of the turn: at e = 0.9 the top shadow and overlay are
    // at (1 - 0.9) * 4 = 0.4, and the bottom shadow is capped at 1.
    m_topPageShadow->setOpacity(std::min(1.0f, (1 - e) * 4));
    m_bottomPageShadow->setOpacity(std::min(1.0f, e * 4));
    m_topPageOverlay->setOpacity(std::min(1.0f, (1 - e) * 4));
    setLayerFrames();
}

void LeavesView::setLayerFrames()
{
    const QRectF l = layer()->bounds();
    const double w = bounds().width();
    const double e = m_leafEdge;
    m_topPage->setFrame(QRectF(l.x(), l.y(), e * w, l.height()));
    // The reverse is as wide as the turned part, 1 - e, and starts at (2e - 1)w. With w 768 and e
    // 0.75 the top page is 576 wide and the reverse runs from 384 to 576, ending at the fold.
    m_topPageReverse->setFrame(QRectF(l.x() + (2 * e - 1) * w, l.y(), (1 - e) * w, l.height()));
    m_bottomPage->setFrame(l);
    const double pageHeight = m_bottomPage->frame().height();
    m_topPageShadow->setFrame(
        QRectF(m_topPageReverse->frame().x() - kTopShadowOverlap, 0, kTopShadowWidth, pageHeight));
    const QRectF reverse = m_topPageReverse->bounds();
    m_topPageReverseImage->setFrame(reverse);
    m_topPageReverseOverlay->setFrame(reverse);
    m_topPageReverseShading->setFrame(
        QRectF(reverse.width() - 50, 0, kReverseShadingWidth, reverse.height()));
    // The bottom page's shadow starts at the fold, e * w.
    m_bottomPageShadow->setFrame(QRectF(e * w, 0, kBottomShadowWidth, pageHeight));
    m_topPageOverlay->setFrame(m_topPage->bounds());
}

void LeavesView::setLeafEdgeAtOnce(float edge)
{
    withoutActions([&] { setLeafEdge(edge); });
}

void LeavesView::animateLeafEdge(float edge, double duration)
{
    Transaction::begin();
    Transaction::setAnimationDuration(duration);
    setLeafEdge(edge);
    Transaction::commit();
}

void LeavesView::setCurrentPageIndex(uint32_t index)
{
    m_currentPageIndex = index;
    withoutActions([&] {
        // A new index clears the top page's image and lays the leaf flat, both without animation.
        m_topPage->setContents(QImage());
        setLeafEdge(1);
    });
}

void LeavesView::layoutSubviews()
{
    const QSizeF size = bounds().size();
    // Only a change of size recomputes the frames and the turn strips, which are the outer
    // sevenths: 112 points in a view 784 wide.
    if (size == m_pageSize)
        return;
    m_pageSize = size;
    withoutActions([&] { setLayerFrames(); });
    const double w = size.width();
    const double h = size.height();
    m_nextPageRect = QRectF(w - w / 7, 0, w / 7, h);
    m_prevPageRect = QRectF(0, 0, w / 7, h);
}

bool LeavesView::hasPreviousPage() const
{
    return m_currentPageIndex != 0 && m_numberOfPages != 0;
}

bool LeavesView::hasNextPage() const
{
    // In 64 bits: with no pages there is no next page (0 - 1 would wrap to the largest index).
    return uint64_t(m_currentPageIndex) + 1 < uint64_t(m_numberOfPages);
}

void LeavesView::applyTheme(const QString& paperGUID)
{
    // The same paper as last time is skipped; a null last theme means that none has been applied
    // yet.
    if (!m_lastAppliedTheme.isNull() && paperGUID == m_lastAppliedTheme)
        return;
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    papers.setCurrentPaperTheme(paperGUID);
    // At once: a back that faded in over the first quarter second would show the leaf's front
    // through it.
    const QColor back = papers.paperBackColor();
    withoutActions([&] { m_topPageReverseOverlay->setBackgroundColor(back); });
}

// Touches.

void LeavesView::touchesBegan(const TouchSet& touches, Event*)
{
    if (!touches.isEmpty())
        beginTouchAt(touches.first()->locationInView(this));
}

void LeavesView::tapStrip(bool forward)
{
    // A tap is a touch at the strip's centre lifted at once, so it completes the turn from the
    // current e.
    if (beginTouchAt((forward ? m_nextPageRect : m_prevPageRect).center()))
        endTouch();
}

QList<Qt::Key> LeavesView::pageKeys()
{
    return { Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Up };
}

std::optional<bool> LeavesView::pageKeyTurnsForward(int key, Qt::KeyboardModifiers modifiers)
{
    // Any modifier other than the keypad's makes the key no page key.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return std::nullopt;
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
        return false;
    default:
        return std::nullopt;
    }
}

bool LeavesView::beginTouchAt(const QPointF& point)
{
    // Refused while the smart pen turns pages, while a turn is finishing, or while a drag is
    // already under way.
    if (m_smartPenPageTurnMode || m_interactionLocked || m_touchIsActive)
        return false;
    if (!m_canTurnPage) {
        if (m_delegate)
            m_delegate->leavesViewCannotTurnPage(this);
        return false;
    }
    m_touchBeganPoint = point;
    if (containsPoint(m_prevPageRect, m_touchBeganPoint)) {
        if (hasPreviousPage())
            beginBackwardDrag();
        else if (m_delegate)
            m_delegate->leavesViewNoPreviousPageTriggered(this);
    } else if (containsPoint(m_nextPageRect, m_touchBeganPoint)) {
        if (hasNextPage())
            beginForwardDrag();
        else if (m_delegate)
            m_delegate->leavesViewNoNextPageTriggered(this);
    } else {
        // A touch between the strips starts nothing.
        m_touchIsActive = false;
    }
    return m_touchIsActive;
}

void LeavesView::beginBackwardDrag()
{
    // The previous page lies fully turned over, ready to be pulled back.
    setLeafEdgeAtOnce(0);
    m_touchIsActive = true;
    if (m_delegate)
        m_delegate->leavesViewInitiatedTurnToPageAtIndex(this, m_currentPageIndex - 1);
    // From here the index names the previous page, and completeBackward reports it as the page
    // reached.
    m_currentPageIndex -= 1;
}

void LeavesView::beginForwardDrag()
{
    if (m_delegate)
        m_delegate->leavesViewInitiatedTurnToPageAtIndex(this, m_currentPageIndex + 1);
    m_touchIsActive = true;
}

void LeavesView::touchesMoved(const TouchSet& touches, Event*)
{
    if (m_smartPenPageTurnMode || m_interactionLocked || !m_touchIsActive || touches.isEmpty())
        return;
    const double w = bounds().width();
    if (w <= 0)
        return;
    // The finger's x as a fraction of the width becomes e, clamped in setLeafEdge, over a short
    // animation step.
    animateLeafEdge(float(touches.first()->locationInView(this).x() / w), kDragStepDuration);
}

void LeavesView::touchesEnded(const TouchSet&, Event*)
{
    endTouch();
}

void LeavesView::endTouch()
{
    if (m_smartPenPageTurnMode || m_interactionLocked || !m_touchIsActive)
        return;
    m_touchIsActive = false;
    // Stays locked until a finish method runs, so touches and jumps are ignored during the closing
    // animation.
    m_interactionLocked = true;
    // The direction comes from where the touch began, so a release always completes the turn that
    // was started.
    if (containsPoint(m_nextPageRect, m_touchBeganPoint))
        completeForward();
    else
        completeBackward();
}

void LeavesView::completeForward()
{
    if (m_delegate)
        m_delegate->leavesViewWillTurnToPageAtIndex(this, m_currentPageIndex + 1);
    // The leaf keeps the speed of a full turn: from e = 0.4 it takes 0.4 of kTurnDuration.
    const double duration = kTurnDuration * m_leafEdge;
    animateLeafEdge(0, duration);
    RunLoop::main().performAfterDelay(this, duration, [this] { finishForwardTurn(); }, "finishTurn");
}

void LeavesView::completeBackward()
{
    if (m_delegate)
        m_delegate->leavesViewWillTurnToPageAtIndex(this, m_currentPageIndex);
    // From e = 0.4 a backward completion takes 0.6 of kTurnDuration.
    const double duration = kTurnDuration * (1 - m_leafEdge);
    animateLeafEdge(1, duration);
    RunLoop::main().performAfterDelay(this, duration, [this] { finishBackwardTurn(); }, "finishTurn");
}

void LeavesView::finishForwardTurn()
{
    // The leaf is laid flat on the new page before the delegate hears that the turn is done.
    setCurrentPageIndex(m_currentPageIndex + 1);
    if (m_delegate)
        m_delegate->leavesViewDidTurnToPageAtIndex(this, m_currentPageIndex);
    m_interactionLocked = false;
}

void LeavesView::finishBackwardTurn()
{
    // The index is left alone, since a backward drag or jump has already taken one off.
    if (m_delegate)
        m_delegate->leavesViewDidTurnToPageAtIndex(this, m_currentPageIndex);
    m_interactionLocked = false;
}

// Turns asked for by the owner.

void LeavesView::jumpToNextPage()
{
    if (m_interactionLocked)
        return;
    if (!hasNextPage()) {
        if (m_delegate)
            m_delegate->leavesViewNoNextPageTriggered(this);
        return;
    }
    m_interactionLocked = true;
    const uint32_t next = m_currentPageIndex + 1;
    if (m_delegate)
        m_delegate->leavesViewInitiatedTurnToPageAtIndex(this, next);
    // The duration is e times kTurnDuration, and the finish waits kJumpCompletionDelay longer than
    // the animation.
    const double duration = kTurnDuration * m_leafEdge;
    Transaction::begin();
    Transaction::setAnimationDuration(duration);
    // Sent inside the same animation transaction as the leaf's move.
    if (m_delegate)
        m_delegate->leavesViewWillTurnToPageAtIndex(this, next);
    setLeafEdge(0);
    Transaction::commit();
    RunLoop::main().performAfterDelay(
        this, duration + kJumpCompletionDelay, [this] { finishForwardTurn(); }, "finishTurn");
}

void LeavesView::jumpToPreviousPage()
{
    if (m_interactionLocked)
        return;
    if (!hasPreviousPage()) {
        if (m_delegate)
            m_delegate->leavesViewNoPreviousPageTriggered(this);
        return;
    }
    m_interactionLocked = true;
    // Laid fully turned over without animation, so the flattening below starts from e = 0.
    setLeafEdgeAtOnce(0);
    if (m_delegate)
        m_delegate->leavesViewInitiatedTurnToPageAtIndex(this, m_currentPageIndex - 1);
    m_currentPageIndex -= 1;
    // On the next turn, once the turned-over leaf is drawn.
    RunLoop::main().performAfterDelay(this, 0, [this] {
        Transaction::begin();
        Transaction::setAnimationDuration(kTurnDuration);
        if (m_delegate)
            m_delegate->leavesViewWillTurnToPageAtIndex(this, m_currentPageIndex);
        // Flattening from 0 takes a full kTurnDuration.
        setLeafEdge(1);
        Transaction::commit();
        RunLoop::main().performAfterDelay(this, kTurnDuration + kJumpCompletionDelay,
            [this] { finishBackwardTurn(); }, "finishTurn");
    }, "animateBackwardJump");
}
