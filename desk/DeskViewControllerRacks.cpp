// The desk's side of the pen, highlighter and eraser racks: opening one under the toolbar, placing
// it for the interface orientation, applying its choices to the writing surface and the toolbar,
// and dropping it when its close has ended.
#include "desk/DeskViewController.h"

#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskZoomController.h"
#include "desk/DesktopView.h"
#include "desk/EraserRackView.h"
#include "desk/MarkerRackView.h"
#include "desk/PenRackView.h"
#include "ink/WritingSurfaceView.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/ImageView.h"

#include <cmath>

namespace {

const QRectF kPortraitRackFrame(0, 44, 768, 960);
const QRectF kLandscapeRackFrame(44, 0, 980, 748);

// Removes a rack whose close has ended from the view tree and lets it go. It may be inside its
// own callback: dropping it is the last thing done with it.
template <class R> void dropClosedRack(std::shared_ptr<R>& rack)
{
    std::shared_ptr<R> closed = std::move(rack);
    closed->removeFromSuperview();
}

} // namespace

uint32_t DeskViewController::wholePoints(double width)
{
    return width > 0 ? uint32_t(width) : 0;
}

void DeskViewController::openRackForMode(int32_t mode)
{
    const QRectF frame
        = m_alwaysInPortrait ? QRectF(0, 44, m_desktopView->bounds().width(), 960) : view()->bounds();
    if (mode == DeskModePen) {
        m_penRackView = std::make_shared<PenRackView>(frame);
        m_penRackView->setAlwaysInPortrait(m_alwaysInPortrait);
        insertRack(m_penRackView);
        m_penRackView->setDelegate(this);
        applyOrientationForPenRack();
        m_penRackView->openPenRack();
        m_penRackOpen = true;
    } else if (mode == DeskModeHighlighter) {
        m_markerRackView = std::make_shared<MarkerRackView>(frame);
        m_markerRackView->setAlwaysInPortrait(m_alwaysInPortrait);
        insertRack(m_markerRackView);
        applyOrientationForMarkerRack();
        m_markerRackView->setDelegate(this);
        m_markerRackView->openMarkerRack();
        m_markerRackOpen = true;
    } else if (mode == DeskModeEraser) {
        m_eraserRackView = std::make_shared<EraserRackView>(frame);
        insertRack(m_eraserRackView);
        m_eraserRackView->setDelegate(this);
        applyOrientationForEraserRack();
        m_eraserRackView->openEraserRack();
        m_eraserPickerOpen = true;
    }
}

// The toolbar and its background stay above the rack.
void DeskViewController::insertRack(const std::shared_ptr<RackView>& rack)
{
    rack->setAutoresizingMask(View::FlexibleWidth);
    view()->insertSubviewBelowSubview(rack, m_toolbarImageView.get());
}

void DeskViewController::applyOrientationForPenRack()
{
    applyOrientationForRack(m_penRackView.get());
}

void DeskViewController::applyOrientationForMarkerRack()
{
    applyOrientationForRack(m_markerRackView.get());
}

void DeskViewController::applyOrientationForEraserRack()
{
    applyOrientationForRack(m_eraserRackView.get());
}

// In landscape the rack hangs from the toolbar at the left edge.
void DeskViewController::applyOrientationForRack(RackView* rack)
{
    if (!rack || m_alwaysInPortrait)
        return;
    const int orientation = interfaceOrientation();
    if (orientation == 1 || orientation == 2) {
        rack->setTransform(QTransform());
        rack->setFrame(kPortraitRackFrame);
    } else {
        rack->setTransform(Geometry::makeRotation(-M_PI_2));
        rack->setFrame(kLandscapeRackFrame);
    }
    rack->layoutIfNeeded();
}

void DeskViewController::penColorSelected(const QColor& color)
{
    if (m_writingView)
        m_writingView->ink().setColor(color);
    m_deskToolbarView->refreshSelectedPenColor();
    m_zoom->refreshZoomButtonStates();
}

void DeskViewController::brushWidthChanged(float width)
{
    if (m_writingView)
        m_writingView->ink().setBrushWidth(wholePoints(width));
}

void DeskViewController::markerColorSelected(const QColor& color)
{
    if (m_writingView)
        m_writingView->ink().setColor(color);
    m_deskToolbarView->refreshSelectedMarkerColor();
}

void DeskViewController::markerWidthChanged(float width)
{
    if (m_writingView)
        m_writingView->ink().setBrushWidth(wholePoints(width));
}

void DeskViewController::eraserSizeSelected(float size)
{
    if (m_writingView)
        m_writingView->ink().setBrushWidth(wholePoints(m_zoom->eraserBrushWidth(size)));
}

// A rack stores its choices as they are made; they are committed when its drawer is up.
void DeskViewController::commitRackChoices()
{
    if (StoreStack* stack = DataServices::sharedDataServices().storeStack())
        stack->commitDataChanges();
}

// A "closed" from a rack the desk no longer holds (one replaced meanwhile) changes nothing else.
void DeskViewController::penRackClosed(PenRackView* rack)
{
    commitRackChoices();
    if (!rack || rack != m_penRackView.get())
        return;
    m_penRackOpen = false;
    dropClosedRack(m_penRackView);
}

void DeskViewController::markerRackClosed(MarkerRackView* rack)
{
    commitRackChoices();
    if (!rack || rack != m_markerRackView.get())
        return;
    m_markerRackOpen = false;
    dropClosedRack(m_markerRackView);
}

void DeskViewController::eraserRackClosed(EraserRackView* rack)
{
    commitRackChoices();
    if (!rack || rack != m_eraserRackView.get())
        return;
    m_eraserPickerOpen = false;
    dropClosedRack(m_eraserRackView);
}

void DeskViewController::dropRacks()
{
    // A rack still closing reports to nobody: what it stored is committed now.
    if (m_penRackView || m_markerRackView || m_eraserRackView)
        commitRackChoices();
    if (m_penRackView)
        m_penRackView->setDelegate(nullptr);
    if (m_markerRackView)
        m_markerRackView->setDelegate(nullptr);
    if (m_eraserRackView)
        m_eraserRackView->setDelegate(nullptr);
}
