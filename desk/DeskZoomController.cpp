/*
 * Runs zoom writing. An overlay on the page holds the target rectangle being magnified, and a
 * panel at the bottom of the desk shows it through a GL zoom view and carries the zoom keys.
 * initiateZoomMode builds both views and moves wrist protection to the panel; dismissZoomMode
 * saves the target's place for the page and hands everything back to the surface. Target math is
 * ZoomTargetGeometry's; after each move the surface learns the new zoom rectangle, the desktop
 * scrolls to it and the record of writing since the move is reset. Zoom settings live on the
 * notebook and the three pen-key colors on the application defaults, and each change is committed
 * at once.
 */
#include "desk/DeskZoomController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskViewController.h"
#include "desk/DesktopView.h"
#include "desk/InkPalette.h"
#include "desk/LeavesView.h"
#include "desk/WristProtectionMarkerView.h"
#include "desk/ZoomBordersView.h"
#include "desk/ZoomManagerView.h"
#include "desk/ZoomPanel.h"
#include "desk/ZoomTargetGeometry.h"
#include "ink/WritingSurfaceView.h"
#include "ink/ZoomGLView.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {
// Stored panel heights are clamped into 150 to 400; the panel frame is 50 taller than this height.
constexpr int kZoomWindowHeightDefault = 250;
constexpr int kMinZoomWindowHeight = 150;
constexpr int kMaxZoomWindowHeight = 400;
constexpr int kAutoscrollWidthDefault = 100;
// A stored margin is raised to at least this.
constexpr float kMinZoomMargin = 10;
constexpr float kZoomMarginDefault = 40;
// Stored pen-key colors are clamped to the range 0 up to this last palette index.
constexpr int kLastPenColorIndex = InkPalette::kPenColorCount - 1;
} // namespace

// Both references are kept, so the desk and the services must outlive the controller.
DeskZoomController::DeskZoomController(DeskViewController& desk, DataServices& services)
    : m_desk(desk)
    , m_services(services)
{
}

// The autoscroll timer's callback captures this, so the timer is stopped before the controller
// goes.
DeskZoomController::~DeskZoomController()
{
    cancelAutoscroll();
}

// Null without a panel; most callers check for that.
ZoomGLView* DeskZoomController::zoomGLView() const
{
    return m_zoomPanel ? m_zoomPanel->zoomGLView().get() : nullptr;
}

View* DeskZoomController::zoomWritingView() const
{
    return zoomGLView();
}

// nullopt without an overlay, so no position is saved then.
std::optional<QPointF> DeskZoomController::targetOrigin() const
{
    if (!m_zoomManagerView)
        return std::nullopt;
    return target().topLeft();
}

bool DeskZoomController::autoscrollPending() const
{
    return m_autoscrollTimer && m_autoscrollTimer->isValid();
}

// ---------------------------------------------------------------- stored values

float DeskZoomController::zoomFactor() const
{
    // The live view's factor wins; otherwise the notebook's stored factor or the default is used,
    // clamped to the geometry's range.
    if (ZoomGLView* view = zoomGLView())
        return view->zoomFactor();
    const float f = m_notebook ? m_notebook->zoomFactor().value_or(ZoomGLView::kDefaultZoomFactor) : ZoomGLView::kDefaultZoomFactor;
    return std::clamp(f, ZoomTargetGeometry::kMinFactor, ZoomTargetGeometry::kMaxFactor);
}

int DeskZoomController::lineHeight() const
{
    return m_zoomManagerView ? m_zoomManagerView->lineHeight() : 0;
}

void DeskZoomController::commit()
{
    if (StoreStack* stack = m_services.storeStack())
        stack->commitDataChanges();
}

int DeskZoomController::penKeyColor(int key) const
{
    ApplicationDefaults* d = m_services.appDefaultsManageObject();
    if (!d)
        return 0;
    // Any key but 1 or 2 reads the third slot. An unset color reads 0, and a stored 99 reads
    // kLastPenColorIndex.
    const std::optional<int> v = key == 1 ? d->zoomPenColor1() : key == 2 ? d->zoomPenColor2() : d->zoomPenColor3();
    return std::clamp(v.value_or(0), 0, kLastPenColorIndex);
}

void DeskZoomController::setPenKeyColor(int key, int color)
{
    ApplicationDefaults* d = m_services.appDefaultsManageObject();
    if (!d)
        return;
    // Keys outside 1 to 3 are ignored; the caller commits.
    if (key == 1)
        d->setZoomPenColor1(color);
    else if (key == 2)
        d->setZoomPenColor2(color);
    else if (key == 3)
        d->setZoomPenColor3(color);
}

// ---------------------------------------------------------------- on and off

void DeskZoomController::zoomButtonAction()
{
    m_desk.normalizeDeskMode();
    // on stays false when zoom is switched off, or when initiateZoomMode gives up for want of a
    // surface or notebook, so the stored flag matches what is on screen.
    bool on = false;
    if (isZoomModeOn()) {
        dismissZoomMode();
    } else {
        // Modes ordered after the eraser in the enum are replaced by the pen before zooming.
        if (m_desk.deskMode() > DeskViewController::DeskModeEraser)
            m_desk.switchMode(DeskViewController::DeskModePen);
        initiateZoomMode();
        on = isZoomModeOn();
    }
    if (m_notebook) {
        m_notebook->setZoomModeActive(on);
        commit();
    }
}

void DeskZoomController::buildOverlay()
{
    WritingSurfaceView* surface = m_desk.writingView();
    // A previous overlay is removed first, so repeated builds never leave two.
    if (m_zoomManagerView)
        m_zoomManagerView->removeFromSuperview();
    m_zoomManagerView = std::make_shared<ZoomManagerView>(surface->frame());
    m_desk.coverContainerView()->addSubview(m_zoomManagerView);
    m_zoomManagerView->setDelegate(this);
    const double paperLine = PaperThemes::sharedPaperThemes().defaultLineHeight();
    // Line height comes from the notebook, else the paper's default; the margin is never below
    // kMinZoomMargin.
    m_zoomManagerView->setLineHeight(int(m_notebook ? m_notebook->zoomLineHeight().value_or(paperLine) : paperLine));
    m_zoomManagerView->setZoomMargin(
        std::max(kMinZoomMargin, m_notebook ? m_notebook->zoomMargin().value_or(kZoomMarginDefault) : kZoomMarginDefault));
}

void DeskZoomController::buildPanel()
{
    if (m_zoomPanel)
        m_zoomPanel->removeFromSuperview();
    // A stored 500 becomes 400. With h at 250 on a view 1024 high, the panel spans y 724 to 1024,
    // 300 tall, and sits under the toolbar image in stacking order.
    const int h = std::clamp(m_notebook ? m_notebook->zoomWindowHeight().value_or(kZoomWindowHeightDefault) : kZoomWindowHeightDefault,
        kMinZoomWindowHeight, kMaxZoomWindowHeight);
    const QRectF v = m_desk.view()->bounds();
    m_zoomPanel = std::make_shared<ZoomPanel>(QRectF(0, v.height() - (h + 50), v.width(), h + 50), m_services);
    m_desk.view()->insertSubviewBelowSubview(m_zoomPanel, m_desk.toolbarImageView());
}

void DeskZoomController::initiateZoomMode()
{
    WritingSurfaceView* surface = m_desk.writingView();
    if (!surface || !m_notebook)
        return; // without a writing surface there is nothing to write through
    m_desk.deskToolbarView()->zoomButton()->setSelected(true);
    // Overlay and panel exist before the orientation pass, which sizes, rotates and re-fits them;
    // the panel's delegate and notebook are set after it.
    buildOverlay();
    buildPanel();
    zoomPanelAdjustToOrientationChange();
    m_zoomPanel->setDelegate(this);
    m_zoomPanel->setShelfItemManagedObject(m_notebook);
    ZoomGLView* zoomView = zoomGLView();
    zoomView->setZoomFactor(std::clamp(m_notebook->zoomFactor().value_or(ZoomGLView::kDefaultZoomFactor),
        ZoomTargetGeometry::kMinFactor, ZoomTargetGeometry::kMaxFactor));
    m_zoomPanel->zoomBordersView()->setAutoscrollWidth(std::clamp(
        m_notebook->zoomAutoscrollWidth().value_or(kAutoscrollWidthDefault), ZoomPanel::kMinAutoscrollWidth, ZoomPanel::kMaxAutoscrollWidth));
    m_desk.refreshPageNumbers();
    surface->setZoomGLView(m_zoomPanel->zoomGLView());
    applyLineHeightToBorders();
    // Wrist protection moves to the panel: the surface's is switched off and its marker hidden,
    // and the panel takes the notebook's setting.
    surface->ink().setWristProtectionOn(false);
    m_desk.wristProtectionMarker()->setHidden(true);
    m_desk.refreshAuxNavigatorDisplay();
    if (m_notebook->wristProtectionOn().value_or(false))
        m_zoomPanel->setWristProtection(true);
    if (m_desk.deskMode() == DeskViewController::DeskModeEraser) {
        ApplicationDefaults* d = m_services.appDefaultsManageObject();
        // The eraser is sized for the zoomed view: size 20 at factor 2 gives 10 on the page,
        // before wholePoints.
        surface->ink().setBrushWidth(DeskViewController::wholePoints(eraserBrushWidth(d ? d->currentEraserSize().value_or(0) : 0)));
    }
    // Layout comes first, so the target is placed with the GL view's real size.
    m_zoomPanel->layoutIfNeeded();
    setZoomAreaPosition(getZoomAreaPositionForPage(int(m_desk.pageCurlView()->currentPageIndex())));
    refreshZoomButtonStates();
    zoomView->setAuxiliaryInputAvailable(m_desk.penConnected());
}

void DeskZoomController::dismissZoomMode()
{
    // The timer is stopped even when no panel exists.
    cancelAutoscroll();
    if (!m_zoomPanel)
        return;
    if (ZoomGLView* zoomView = zoomGLView())
        zoomView->endOpenStroke();
    m_zoomPanel->dismissZoomSettingsPopover();
    // The target's place is saved while the overlay still exists; targetOrigin returns nothing
    // without it.
    saveZoomPanelPosition();
    m_desk.deskToolbarView()->zoomButton()->setSelected(false);
    m_desk.desktopView()->setAccessoryHeight(0);
    WritingSurfaceView* surface = m_desk.writingView();
    // Wrist protection goes back to the surface and its marker only if the notebook has it on.
    if (m_notebook && m_notebook->wristProtectionOn().value_or(false)) {
        if (surface)
            surface->ink().setWristProtectionOn(true);
        m_desk.wristProtectionMarker()->setHidden(false);
    }
    // The members are emptied first, while the locals keep both views alive until their delegates
    // are cleared and they leave the view tree.
    std::shared_ptr<ZoomPanel> panel = std::move(m_zoomPanel);
    std::shared_ptr<ZoomManagerView> overlay = std::move(m_zoomManagerView);
    if (m_desk.deskMode() == DeskViewController::DeskModeEraser && surface) {
        ApplicationDefaults* d = m_services.appDefaultsManageObject();
        // Here the eraser width is the stored size itself, not divided by a factor.
        surface->ink().setBrushWidth(DeskViewController::wholePoints(d ? d->currentEraserSize().value_or(0) : 0));
    }
    if (surface) {
        // The surface drops the zoom view and redraws its screen.
        surface->setZoomGLView(nullptr);
        surface->ink().redrawScreen();
    }
    panel->setDelegate(nullptr);
    overlay->setDelegate(nullptr);
    overlay->removeFromSuperview();
    panel->removeFromSuperview();
    m_desk.refreshAuxNavigatorDisplay();
}

void DeskZoomController::resumeAfterReadonly()
{
    // Resumes only when the notebook's flag says zoom was active and no panel is up. The check
    // runs again on the next turn, and a notebook that is still read-only then stays unzoomed.
    if (!m_notebook || !m_notebook->zoomModeActive().value_or(false) || m_zoomPanel)
        return;
    RunLoop::main().performAfterDelay(this, 0, [this] {
        if (!m_zoomPanel && m_notebook && m_notebook->zoomModeActive().value_or(false)
            && !m_notebook->readOnly().value_or(false))
            initiateZoomMode();
    });
}

void DeskZoomController::deskWillGo()
{
    // Unlike the zoom key, this leaves the notebook's active flag as stored.
    cancelAutoscroll();
    dismissZoomMode();
}

// ---------------------------------------------------------------- geometry

QSizeF DeskZoomController::zoomViewSize() const
{
    ZoomGLView* view = zoomGLView();
    return view ? view->frame().size() : QSizeF();
}

QSizeF DeskZoomController::overlayBounds() const
{
    return m_zoomManagerView ? m_zoomManagerView->bounds().size() : QSizeF();
}

QRectF DeskZoomController::target() const
{
    return m_zoomManagerView ? m_zoomManagerView->targetRect() : QRectF();
}

void DeskZoomController::setTarget(const QRectF& t)
{
    if (m_zoomManagerView)
        m_zoomManagerView->setTargetRect(t);
}

// The overlay may carry a landscape rotation, so the rectangle is converted to the surface's
// coordinates.
QRectF DeskZoomController::targetInWritingView() const
{
    WritingSurfaceView* surface = m_desk.writingView();
    if (!surface || !m_zoomManagerView)
        return QRectF();
    return m_zoomManagerView->convertRectToView(target(), surface);
}

// Gives the right edge, in overlay coordinates, of the ink written since the last move, because
// afterTargetMoved clears the impacted rect; it is 0 when nothing was written.
double DeskZoomController::writtenRightEdge() const
{
    WritingSurfaceView* surface = m_desk.writingView();
    if (!surface || !m_zoomManagerView)
        return 0;
    const QRectF impacted = surface->ink().impactedRect();
    if (impacted.isNull())
        return 0;
    return m_zoomManagerView->convertRectFromView(impacted, surface).right();
}

void DeskZoomController::scrollToTarget()
{
    // The 10-point pad above and below keeps the line's edges in view.
    m_desk.desktopView()->scrollRectToVisible(target().adjusted(0, -10, 0, 10));
}

void DeskZoomController::rederive()
{
    if (!m_zoomManagerView || !m_zoomPanel)
        return;
    // The target is re-fitted to the current overlay, line height, view size and factor, and the
    // desktop's accessory height follows the panel's height.
    setTarget(ZoomTargetGeometry::rederive(target(), overlayBounds(), lineHeight(), zoomViewSize(), zoomFactor()));
    if (WritingSurfaceView* surface = m_desk.writingView()) {
        surface->setCurrentZoomRect(targetInWritingView());
        surface->ink().publishCanvas();
    }
    m_desk.desktopView()->setAccessoryHeight(float(m_zoomPanel->frame().height()));
    scrollToTarget();
}

void DeskZoomController::afterTargetMoved()
{
    // Resetting the written flag and the impacted rect makes the next pan step and autoscroll test
    // measure only writing after this move.
    if (ZoomGLView* view = zoomGLView())
        view->setDidWriteAfterLastMove(false);
    if (WritingSurfaceView* surface = m_desk.writingView())
        surface->ink().setImpactedRect(QRectF());
}

// This is the shared tail of the programmatic moves; it needs both the overlay and the panel to
// exist.
void DeskZoomController::moveTail()
{
    if (WritingSurfaceView* surface = m_desk.writingView()) {
        surface->setCurrentZoomRect(targetInWritingView());
        surface->ink().publishCanvas();
    }
    m_zoomManagerView->setNeedsDisplay();
    m_zoomPanel->setNeedsDisplay();
    scrollToTarget();
    afterTargetMoved();
}

void DeskZoomController::setZoomAreaPosition(QPointF p)
{
    if (!m_zoomManagerView || !m_zoomPanel)
        return;
    setTarget(ZoomTargetGeometry::placeAt(p, overlayBounds(), lineHeight(), zoomViewSize(), zoomFactor()));
    moveTail();
}

QPointF DeskZoomController::getZoomAreaPositionForPage(int index)
{
    DeskPageStore* pages = m_desk.pageStore();
    // Without a page store the target goes to x equal to the margin and y 0.
    const QPointF fallback(m_zoomManagerView ? m_zoomManagerView->zoomMargin() : kZoomMarginDefault, 0);
    return pages ? pages->getZoomAreaPositionForPage(index) : fallback;
}

void DeskZoomController::saveZoomPanelPosition()
{
    const std::optional<QPointF> origin = targetOrigin();
    if (origin && m_desk.pageStore())
        m_desk.pageStore()->saveZoomPanelPosition(int(m_desk.pageCurlView()->currentPageIndex()), *origin);
}

void DeskZoomController::applyLineHeightToBorders()
{
    // Borders draw lines in zoomed points: a line height of 30 at factor 2 gives 60.
    if (m_zoomPanel)
        m_zoomPanel->zoomBordersView()->setLineHeight(int(zoomFactor() * lineHeight()));
}

// ---------------------------------------------------------------- orientation

void DeskZoomController::zoomPanelAdjustToOrientationChange()
{
    if (!m_zoomPanel)
        return;
    m_zoomPanel->dismissZoomSettingsPopover();
    const QRectF v = m_desk.view()->bounds();
    const double p = m_zoomPanel->frame().height();
    WritingSurfaceView* surface = m_desk.writingView();
    ZoomGLView* zoomView = zoomGLView();
    const int orientation = m_desk.interfaceOrientation();
    // Orientation values 3 and 4 count as landscape.
    const bool landscape = orientation == 3 || orientation == 4;
    // Always-in-portrait only places the panel at the bottom and scrolls; transforms and the
    // target are left as they are.
    if (m_desk.alwaysInPortrait()) {
        m_zoomPanel->setFrame(QRectF(0, v.height() - p, v.width(), p));
        scrollToTarget();
        return;
    }
    if (!landscape) {
        m_zoomPanel->setFrame(QRectF(0, v.height() - p, v.width(), p));
        zoomView->setTransform(QTransform());
        m_zoomManagerView->setTransform(QTransform());
    } else {
        // Landscape leaves 44 points at the panel's left and turns the zoom view and the overlay a
        // quarter turn in opposite directions, both swapped when the surface is inverted.
        m_zoomPanel->setFrame(QRectF(44, v.height() - p, v.width() - 44, p));
        const bool inverted = surface && surface->isInverted();
        zoomView->setTransform(Geometry::makeRotation(inverted ? -M_PI_2 : M_PI_2));
        m_zoomManagerView->setTransform(Geometry::makeRotation(inverted ? M_PI_2 : -M_PI_2));
    }
    if (surface) {
        m_zoomManagerView->setFrame(surface->frame());
        zoomView->setIsLandscape(surface->isLandscape());
        zoomView->setIsInverted(surface->isInverted());
    }
    // Layout is forced so rederive sees the new GL view size.
    m_zoomPanel->setNeedsLayout();
    m_zoomPanel->layoutIfNeeded();
    rederive();
}

// ---------------------------------------------------------------- desk hooks

void DeskZoomController::refreshZoomButtonStates()
{
    if (!m_zoomPanel)
        return;
    DeskToolbarView* bar = m_desk.deskToolbarView();
    ZoomPanel* panel = m_zoomPanel.get();
    panel->undoButton()->setEnabled(bar->undoButton()->isEnabled());
    panel->redoButton()->setEnabled(bar->redoButton()->isEnabled());
    panel->erasorButton()->setSelected(bar->eraserButton()->isSelected());
    panel->highlighterButton()->setSelected(bar->markerButton()->isSelected());
    ApplicationDefaults* d = m_services.appDefaultsManageObject();
    const int g = d ? d->currentPenColor().value_or(InkPalette::kDefaultPenColorIndex) : InkPalette::kDefaultPenColorIndex;
    const int w = panel->penWaitingForColor();
    // A pen key waiting for a color takes the current pen color unless another key already holds
    // it, and the wait ends either way. With key colors 2, 5 and 7 and key 1 waiting, current
    // color 4 sets key 1 to 4; current color 5 leaves key 1 as it is, since key 2 has that color.
    if (w >= 1) {
        if (w <= 3) {
            bool elsewhere = false;
            for (int key = 1; key <= 3; ++key)
                elsewhere = elsewhere || (key != w && penKeyColor(key) == g);
            if (!elsewhere) {
                setPenKeyColor(w, g);
                commit();
            }
        }
        panel->setPenWaitingForColor(-1);
    }
    // A key is shown selected only when its color is the current one and the pen tool is on.
    for (int key = 1; key <= 3; ++key) {
        const int c = penKeyColor(key);
        panel->penColorSwatch(key)->setBackgroundColor(InkPalette::colorAtEntry(InkPalette::kFirstPenEntry + c));
        panel->penColorButton(key)->setSelected(g == c && bar->penButton()->isSelected());
    }
}

bool DeskZoomController::takeWristProtection(bool on)
{
    // Returns false without a panel and then changes nothing.
    if (!m_zoomPanel)
        return false;
    m_zoomPanel->setWristProtection(on);
    m_desk.wristProtectionMarker()->setHidden(true);
    if (WritingSurfaceView* surface = m_desk.writingView())
        surface->ink().setWristProtectionOn(false);
    return true;
}

double DeskZoomController::eraserBrushWidth(double size) const
{
    if (!isZoomModeOn())
        return size;
    // Size 30 at factor 1.5 gives 20; a factor of 0 or less leaves the size as it is.
    const double factor = zoomFactor();
    return factor > 0 ? size / factor : size;
}

void DeskZoomController::pointRegistered(VertexType vertexType)
{
    if (!m_zoomManagerView)
        return;
    // A new stroke stops a pending pan but keeps the armed flag, so the next stroke end restarts
    // the timer: writing keeps postponing the pan until a pause of kAutoscrollDelay.
    if (vertexType == kFirstVertex) {
        if (m_autoscrollTimerSet && m_autoscrollTimer) {
            m_autoscrollTimer->invalidate();
            m_autoscrollTimer.reset();
        }
        return;
    }
    if (vertexType != kLastVertex)
        return;
    // Once armed, the flag stays set until cancelAutoscroll, which the pan itself calls, so arming
    // is tested again only after a pan or a cancel.
    if (m_autoscrollTimerSet) {
        startAutoscrollTimer();
        return;
    }
    const int a = m_zoomPanel->zoomBordersView()->autoscrollWidth();
    if (ZoomTargetGeometry::armsAutoscroll(writtenRightEdge(), target(), a, zoomFactor())) {
        startAutoscrollTimer();
        m_autoscrollTimerSet = true;
    }
}

void DeskZoomController::startAutoscrollTimer()
{
    if (m_autoscrollTimer)
        m_autoscrollTimer->invalidate();
    // Any earlier timer is invalidated, so at most one pan is pending.
    m_autoscrollTimer = Timer::scheduled(this, kAutoscrollDelay, false, [this](Timer&) { zoomPanelPanRight(); });
}

void DeskZoomController::cancelAutoscroll()
{
    if (m_autoscrollTimer)
        m_autoscrollTimer->invalidate();
    m_autoscrollTimer.reset();
    m_autoscrollTimerSet = false;
}

void DeskZoomController::pageTurnBegins()
{
    // A page turn drops the pending pan and ends the zoom view's open stroke.
    cancelAutoscroll();
    if (ZoomGLView* view = zoomGLView())
        view->endOpenStroke();
}

void DeskZoomController::pageShown(int index)
{
    if (m_zoomManagerView)
        setZoomAreaPosition(getZoomAreaPositionForPage(index));
}

void DeskZoomController::setPageNumberText(const QString& text)
{
    if (m_zoomPanel)
        m_zoomPanel->pageNumberLabel()->setText(text);
}

void DeskZoomController::setPenConnected(bool connected)
{
    if (ZoomGLView* view = zoomGLView())
        view->setAuxiliaryInputAvailable(connected);
}

// ---------------------------------------------------------------- the panel's keys

void DeskZoomController::zoomPanelZoomAreaChanged()
{
    rederive();
}

void DeskZoomController::zoomPanelLineHeightChanged()
{
    if (!m_zoomManagerView || !m_notebook)
        return;
    const double paperLine = PaperThemes::sharedPaperThemes().defaultLineHeight();
    m_zoomManagerView->setLineHeight(int(m_notebook->zoomLineHeight().value_or(paperLine)));
    applyLineHeightToBorders();
    rederive();
    m_zoomPanel->setWristProtection(m_notebook->wristProtectionOn().value_or(false));
}

void DeskZoomController::zoomPanelZoomFactorChangeRequested(float factor)
{
    ZoomGLView* view = zoomGLView();
    if (!view)
        return;
    // A request above kMaxFactor becomes kMaxFactor; the notebook stores the factor the view ends
    // up with.
    view->setZoomFactor(std::clamp(factor, ZoomTargetGeometry::kMinFactor, ZoomTargetGeometry::kMaxFactor));
    applyLineHeightToBorders();
    m_zoomPanel->setNeedsLayout();
    if (m_notebook) {
        m_notebook->setZoomFactor(view->zoomFactor());
        commit();
    }
    rederive();
}

bool DeskZoomController::zoomPanelTouches(int32_t edge)
{
    // False without an overlay.
    return m_zoomManagerView && ZoomTargetGeometry::touches(edge, target(), overlayBounds());
}

void DeskZoomController::zoomPanelPrevPageRequested()
{
    m_desk.pageCurlView()->jumpToPreviousPage();
}

void DeskZoomController::zoomPanelNextPageRequested()
{
    m_desk.pageCurlView()->jumpToNextPage();
}

void DeskZoomController::zoomPanelPanLeft()
{
    if (!m_zoomManagerView)
        return;
    setTarget(ZoomTargetGeometry::panLeft(target(), overlayBounds(), m_zoomManagerView->zoomMargin(), lineHeight()));
    moveTail();
}

void DeskZoomController::zoomPanelPanRight()
{
    // Cancelling first lets a tap and a timed pan share this path, and it clears the armed flag.
    cancelAutoscroll();
    if (!m_zoomManagerView)
        return; // a late autoscroll finds no target: nothing on the page changes
    const QRectF t = target();
    // The step depends on whether anything was written since the last move and on how far right
    // that writing reaches.
    const double step = ZoomTargetGeometry::panRightStep(t, zoomGLView()->didWriteAfterLastMove(), writtenRightEdge());
    setTarget(ZoomTargetGeometry::panRight(t, overlayBounds(), m_zoomManagerView->zoomMargin(), lineHeight(), step));
    moveTail();
}

void DeskZoomController::zoomPanelPanNewLine()
{
    if (!m_zoomManagerView)
        return;
    setTarget(ZoomTargetGeometry::newLine(target(), overlayBounds(), m_zoomManagerView->zoomMargin(), lineHeight()));
    moveTail();
}

void DeskZoomController::zoomPanelUndoTapped()
{
    m_desk.undoButtonAction();
    refreshZoomButtonStates();
}

void DeskZoomController::zoomPanelRedoTapped()
{
    m_desk.redoButtonAction();
    refreshZoomButtonStates();
}

void DeskZoomController::zoomPanelEraserTapped()
{
    m_desk.eraserButtonAction();
    refreshZoomButtonStates();
}

void DeskZoomController::zoomPanelHighlighterTapped()
{
    m_desk.markerButtonAction();
    refreshZoomButtonStates();
}

void DeskZoomController::zoomPanelPenTapped(int32_t key)
{
    if (!m_zoomPanel)
        return;
    bool modeChanged = false;
    if (m_desk.deskMode() != DeskViewController::DeskModePen) {
        m_desk.switchMode(DeskViewController::DeskModePen);
        modeChanged = true;
    }
    // Switching mode may take the panel down, so it is checked again.
    if (!m_zoomPanel)
        return;
    m_zoomPanel->setPenWaitingForColor(-1);
    if (key < 1 || key > 3)
        return;
    // Tapping the already selected key in pen mode waits for a color instead of using the key's
    // own.
    if (m_zoomPanel->penColorButton(key)->isSelected() && !modeChanged) {
        m_desk.switchMode(DeskViewController::DeskModePen); // opens or closes the pen rack
        m_zoomPanel->setPenWaitingForColor(key);
        return;
    }
    // Otherwise the key's color becomes the global pen color, is committed, and reaches the ink
    // and the toolbar.
    const int color = penKeyColor(key);
    if (ApplicationDefaults* d = m_services.appDefaultsManageObject())
        d->setCurrentPenColor(color);
    commit();
    if (WritingSurfaceView* surface = m_desk.writingView())
        surface->ink().setColor(InkPalette::colorAtEntry(InkPalette::kFirstPenEntry + color));
    m_desk.deskToolbarView()->refreshSelectedPenColor();
    refreshZoomButtonStates();
}

void DeskZoomController::zoomPanelCloseButtonTapped()
{
    // Closing goes through the toggle, so the notebook stores zoom as inactive.
    zoomButtonAction();
}

void DeskZoomController::zoomPanelHeightChanged()
{
    if (!m_notebook || !zoomGLView())
        return;
    // The GL view's height is stored, not the panel's.
    m_notebook->setZoomWindowHeight(int(zoomGLView()->frame().height()));
    commit();
}

void DeskZoomController::zoomPanelAutoscrollWidthChanged(int32_t width)
{
    if (!m_notebook)
        return;
    m_notebook->setZoomAutoscrollWidth(width);
    commit();
}

void DeskZoomController::quickLookButtonAction(Control* sender)
{
    m_desk.quickLookButtonAction(sender);
}

void DeskZoomController::zoomPanelHelpRequested()
{
    m_desk.zoomPanelHelpRequested();
}

// ---------------------------------------------------------------- the overlay

void DeskZoomController::zoomManagerRectMoved()
{
    if (WritingSurfaceView* surface = m_desk.writingView()) {
        surface->setCurrentZoomRect(targetInWritingView());
        surface->ink().publishCanvas();
    }
    scrollToTarget();
    m_zoomPanel->setNeedsDisplay();
    afterTargetMoved();
}

void DeskZoomController::zoomManagerRectSized()
{
    ZoomGLView* view = zoomGLView();
    if (!view)
        return;
    // Resizing the target sets the factor from the GL view's width and the target's width, then
    // stores it and re-fits the target.
    const float f = ZoomTargetGeometry::factorForWidth(zoomViewSize().width(), target().width());
    view->setZoomFactor(f);
    if (m_notebook) {
        m_notebook->setZoomFactor(f);
        commit();
    }
    applyLineHeightToBorders();
    m_zoomPanel->setNeedsLayout();
    rederive();
    afterTargetMoved();
}

void DeskZoomController::zoomManagerMarginAdjusted()
{
    if (!m_notebook || !m_zoomManagerView)
        return;
    // The overlay's margin after the adjustment is stored on the notebook.
    m_notebook->setZoomMargin(m_zoomManagerView->zoomMargin());
    commit();
}

void DeskZoomController::zoomManagerRequestsScroll(float dy)
{
    m_desk.desktopView()->scrollBy(dy);
}
