// Smart-pen input on the desk: strokes on the writing surface, the hover dot, page turns by a
// tap in the page footer, and the switch between finger and pen input.
#include "desk/DeskViewController.h"

#include "desk/DeskZoomController.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"

void DeskViewController::penOutOfRange()
{
    m_smartPenHoverIndicator->setHidden(true);
}

void DeskViewController::penHoverEvent(QPointF point)
{
    if (!auxInputCanPushPoints())
        return;
    View* zoomView = m_zoom->zoomWritingView();
    View* area = zoomView ? zoomView : m_onScreenPageView.get();
    const QRectF rect = area->superview()->convertRectToView(area->frame(), view().get());
    if (!rect.contains(point)) {
        m_smartPenHoverIndicator->setHidden(true);
        return;
    }
    view()->bringSubviewToFront(m_smartPenHoverIndicator.get());
    m_smartPenHoverIndicator->setHidden(false);
    m_smartPenHoverIndicator->setCenter(point);
}

void DeskViewController::penDownEvent(QPointF point)
{
    // During a turn the surface is hidden under the leaf: a stroke there would be lost.
    if (!auxInputCanPushPoints() || !m_writingView || m_turnInProgress)
        return;
    m_smartPenHoverIndicator->setHidden(true);
    // A down without a lift in between (a lost packet) ends the earlier stroke first.
    endOpenPenStroke();
    const QPointF surfacePoint = view()->convertPointToView(point, m_writingView.get());
    if (penTapTurnsPage(surfacePoint)) {
        m_penSwallow = true;
        return;
    }
    m_penSwallow = false;
    m_penStrokeOpen = true;
    sendPenVertex(point, kFirstVertex);
}

// A tap in the footer's left half turns back, in its right half forward.
bool DeskViewController::penTapTurnsPage(QPointF p)
{
    if (!(p.y() > kFooterTop && p.y() < kFooterBottom))
        return false;
    if (p.x() > 0 && p.x() < kFooterMiddle) {
        m_pageCurlView->jumpToPreviousPage();
        return true;
    }
    if (p.x() > kFooterMiddle && p.x() < kPageWidth) {
        m_pageCurlView->jumpToNextPage();
        return true;
    }
    return false;
}

void DeskViewController::penMoveEvent(QPointF point)
{
    if (!auxInputCanPushPoints())
        return;
    m_smartPenHoverIndicator->setHidden(true);
    if (m_penSwallow || !m_penStrokeOpen)
        return;
    sendPenVertex(point, kInterimVertex);
}

void DeskViewController::penUpEvent(QPointF point)
{
    // A stroke that was begun is always ended, even when the tool changed meanwhile.
    if (!m_penStrokeOpen)
        return;
    m_penStrokeOpen = false;
    sendPenVertex(point, kLastVertex);
}

void DeskViewController::sendPenVertex(QPointF rootPoint, VertexType type)
{
    m_penLastPoint = rootPoint;
    if (!m_writingView)
        return;
    m_writingView->processVertex(view()->convertPointToView(rootPoint, m_writingView.get()), type);
}

// Ends a pen stroke still open where the pen was last seen, so that the ink stays and page
// turning is not left blocked.
void DeskViewController::endOpenPenStroke()
{
    if (!m_penStrokeOpen)
        return;
    m_penStrokeOpen = false;
    sendPenVertex(m_penLastPoint, kLastVertex);
}

void DeskViewController::penConnected()
{
    applyPenState(true);
    m_pens->reloadCalibrationData();
    if (!m_pens->isPenCalibrated())
        showCalibrationSuggestionMessage();
}

void DeskViewController::penDisconnected()
{
    endOpenPenStroke();
    applyPenState(false);
    m_smartPenHoverIndicator->setHidden(true);
}

int DeskViewController::getCurrentOrientation()
{
    return interfaceOrientation();
}

void DeskViewController::showCalibrationSuggestionMessage()
{
    auto alert = std::make_shared<AlertView>(
        localized("CalibrateSmartPen"), localized("CalibrateSmartPenAlert"), nullptr, localized("OK"), QStringList());
    alert->show();
}
