/*
 * Turns smart-pen engine events into ink on the desk, sending each stroke either to the zoom GL
 * view or to the writing surface. A down opens a stroke unless it is swallowed, either by a footer
 * tap that turns the page or by landing outside the zoom writing view. Moves add interim vertices
 * and the lift closes the stroke. m_penStrokeOpen and m_penLastPoint let a stroke be closed later
 * when a second down arrives or the pen disconnects. Connecting and disconnecting switch the
 * surface, the page curl, the page's pen mark and the zoom controller between finger and pen.
 * Events arrive only after listen().
 */
#include "desk/DeskPenInput.h"

#include "desk/DeskViewController.h"
#include "desk/DeskZoomController.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "ink/WritingSurfaceView.h"
#include "ink/ZoomGLView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/foundation/Geometry.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"

DeskPenInput::DeskPenInput(DeskViewController& desk, SmartPenEngine& pens)
    : m_desk(desk)
    , m_pens(pens)
{
}

DeskPenInput::~DeskPenInput()
{
    stopListening();
}

void DeskPenInput::listen()
{
    m_pens.setDelegate(this);
}

void DeskPenInput::stopListening()
{
    // A delegate set by someone else since listen() is left in place.
    if (m_pens.delegate() == this)
        m_pens.setDelegate(nullptr);
}

void DeskPenInput::penOutOfRange()
{
    m_desk.smartPenHoverIndicator()->setHidden(true);
}

void DeskPenInput::penHoverEvent(QPointF point)
{
    if (!m_desk.auxInputCanPushPoints())
        return;
    View* zoomView = m_desk.zoomController().zoomWritingView();
    View* area = zoomView ? zoomView : m_desk.onScreenPageView();
    // Pen points are in the desk's root view coordinates, so the writing area's frame is converted
    // there before the hit test.
    const QRectF rect = area->superview()->convertRectToView(area->frame(), m_desk.view().get());
    ImageView* dot = m_desk.smartPenHoverIndicator();
    if (!Geometry::contains(rect, point)) {
        dot->setHidden(true);
        return;
    }
    // Raised on every shown hover so that views added to the root later do not cover the dot.
    m_desk.view()->bringSubviewToFront(dot);
    dot->setHidden(false);
    dot->setCenter(point);
}

void DeskPenInput::penDownEvent(QPointF point)
{
    // During a turn the surface is hidden under the leaf: a stroke there would be lost.
    WritingSurfaceView* surface = m_desk.writingView();
    if (!m_desk.auxInputCanPushPoints() || !surface || m_desk.turnInProgress())
        return;
    m_desk.smartPenHoverIndicator()->setHidden(true);
    // A down without a lift in between (a lost packet) ends the earlier stroke first.
    endOpenPenStroke();
    if (View* zoomView = m_desk.zoomController().zoomWritingView()) {
        // In zoom mode only a down inside the zoom writing view draws.
        m_penSwallow = !Geometry::contains(zoomView->bounds(), m_desk.view()->convertPointToView(point, zoomView));
        m_penStrokeOpen = !m_penSwallow;
        if (m_penStrokeOpen)
            sendPenVertex(point, kFirstVertex);
        return;
    }
    // The footer test works in surface coordinates and runs only outside zoom mode.
    const QPointF surfacePoint = m_desk.view()->convertPointToView(point, surface);
    if (penTapTurnsPage(surfacePoint)) {
        m_penSwallow = true;
        return;
    }
    m_penSwallow = false;
    m_penStrokeOpen = true;
    sendPenVertex(point, kFirstVertex);
}

// A tap in the footer's left half turns back, in its right half forward.
bool DeskPenInput::penTapTurnsPage(QPointF p)
{
    // The bounds are strict, so a tap exactly on a footer edge, or at x == kFooterMiddle, turns
    // nothing and starts a stroke instead.
    if (!(p.y() > DeskViewController::kFooterTop && p.y() < DeskViewController::kFooterBottom))
        return false;
    if (p.x() > 0 && p.x() < DeskViewController::kFooterMiddle) {
        m_desk.pageCurlView()->jumpToPreviousPage();
        return true;
    }
    if (p.x() > DeskViewController::kFooterMiddle && p.x() < DeskViewController::kPageWidth) {
        m_desk.pageCurlView()->jumpToNextPage();
        return true;
    }
    return false;
}

void DeskPenInput::penMoveEvent(QPointF point)
{
    if (!m_desk.auxInputCanPushPoints())
        return;
    m_desk.smartPenHoverIndicator()->setHidden(true);
    // Moves of a swallowed down, or moves with no stroke open, draw nothing.
    if (m_penSwallow || !m_penStrokeOpen)
        return;
    sendPenVertex(point, kInterimVertex);
}

void DeskPenInput::penUpEvent(QPointF point)
{
    // A stroke that was begun is always ended, even when the tool changed meanwhile.
    if (!m_penStrokeOpen)
        return;
    m_penStrokeOpen = false;
    sendPenVertex(point, kLastVertex);
}

void DeskPenInput::sendPenVertex(QPointF rootPoint, VertexType type)
{
    // The point is kept in root coordinates so that endOpenPenStroke can close the stroke where
    // the pen was last seen.
    m_penLastPoint = rootPoint;
    // A zoom GL view takes the vertex in place of the surface, so each vertex reaches one target
    // only.
    if (ZoomGLView* zoomView = m_desk.zoomController().zoomGLView()) {
        zoomView->processVertex(m_desk.view()->convertPointToView(rootPoint, zoomView), type);
        return;
    }
    WritingSurfaceView* surface = m_desk.writingView();
    if (!surface)
        return;
    surface->processVertex(m_desk.view()->convertPointToView(rootPoint, surface), type);
}

void DeskPenInput::endOpenPenStroke()
{
    if (!m_penStrokeOpen)
        return;
    m_penStrokeOpen = false;
    // The last vertex reuses the last point, so the stroke ends where it stood and gains no extra
    // segment.
    sendPenVertex(m_penLastPoint, kLastVertex);
}

void DeskPenInput::applyPenState(bool connected)
{
    if (WritingSurfaceView* surface = m_desk.writingView())
        surface->setAuxiliaryInputAvailable(connected);
    m_desk.pageCurlView()->setSmartPenPageTurnMode(connected);
    m_desk.onScreenPageView()->smartPenIndicator()->setHidden(!connected);
    m_desk.zoomController().setPenConnected(connected);
}

void DeskPenInput::penConnected()
{
    applyPenState(true);
    // Calibration is reloaded before it is checked, so a pen calibrated elsewhere raises no alert.
    m_pens.reloadCalibrationData();
    if (!m_pens.isPenCalibrated())
        showCalibrationSuggestionMessage();
}

void DeskPenInput::penDisconnected()
{
    // The open stroke is closed while the surface still takes auxiliary input, before
    // applyPenState(false) turns that off.
    endOpenPenStroke();
    applyPenState(false);
    m_desk.smartPenHoverIndicator()->setHidden(true);
}

int DeskPenInput::getCurrentOrientation()
{
    return m_desk.interfaceOrientation();
}

void DeskPenInput::showCalibrationSuggestionMessage()
{
    // The alert has no delegate and only an OK button, so it asks nothing back.
    auto alert = std::make_shared<AlertView>(
        localized("CalibrateSmartPen"), localized("CalibrateSmartPenAlert"), nullptr, localized("OK"), QStringList());
    alert->show();
}
