#include "desk/DeskZoomController.h"

#include "core/store/ShelfItem.h"
#include "platform/ui/View.h"

#include <QDebug>

namespace {
// The zoom writing view's factor until the notebook gives its own.
constexpr double kDefaultZoomFactor = 3.0;
} // namespace

DeskZoomController::DeskZoomController() = default;

DeskZoomController::~DeskZoomController() = default;

void DeskZoomController::zoomButtonAction()
{
    qInfo("DeskViewController: zoom mode is not available yet");
}

void DeskZoomController::dismissZoomMode()
{
    m_zoomPanel.reset();
}

void DeskZoomController::resumeAfterReadonly()
{
    // Reopening on ShelfItem.zoomModeActive needs the panel, which comes with the zoom feature.
}

void DeskZoomController::zoomPanelAdjustToOrientationChange()
{
}

void DeskZoomController::refreshZoomButtonStates()
{
}

bool DeskZoomController::takeWristProtection(bool)
{
    return isZoomModeOn();
}

double DeskZoomController::eraserBrushWidth(double size) const
{
    if (!isZoomModeOn())
        return size;
    const double factor = m_notebook ? m_notebook->zoomFactor().value_or(kDefaultZoomFactor) : kDefaultZoomFactor;
    return factor > 0 ? size / factor : size;
}

void DeskZoomController::pointRegistered(VertexType)
{
}
