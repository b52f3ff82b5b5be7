/*
 * Opens the pen, highlighter and eraser racks as views just below the toolbar image, frames and
 * rotates them for the interface orientation, and passes their colour, width and size choices on
 * to the writing surface's ink and the toolbar. Each rack's open flag is set in open() and cleared
 * only when that rack reports it has closed, so a rack counts as open while its close animation
 * runs. Each closed report commits the stored choices first, and then drops the rack only when it
 * is still the one held here. The destructor detaches any racks still held and commits for them.
 */
#include "desk/DeskRacks.h"

#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskViewController.h"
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

// Portrait: the rack starts 44 points down, the height of the toolbar buttons. Landscape: it
// starts 44 points in from the left, where the toolbar lies when turned.
const QRectF kPortraitRackFrame(0, 44, 768, 960);
const QRectF kLandscapeRackFrame(44, 0, 980, 748);

// Removes a rack whose close has ended from the view tree and lets it go. It may be inside its
// own callback: dropping it is the last thing done with it.
template <class R> void dropClosedRack(std::shared_ptr<R>& rack)
{
    // Moving first empties the member before the view leaves the tree, so any re-entrant look at
    // it finds no rack, while the local keeps the rack alive until removeFromSuperview returns.
    std::shared_ptr<R> closed = std::move(rack);
    closed->removeFromSuperview();
}

} // namespace

DeskRacks::DeskRacks(DeskViewController& desk, DataServices& services)
    : m_desk(desk)
    , m_services(services)
{
}

DeskRacks::~DeskRacks()
{
    // Racks may still be closing; without a delegate their closed report can no longer reach this
    // object, so their commit is done here instead.
    if (m_penRackView)
        m_penRackView->setDelegate(nullptr);
    if (m_markerRackView)
        m_markerRackView->setDelegate(nullptr);
    if (m_eraserRackView)
        m_eraserRackView->setDelegate(nullptr);
    if (m_penRackView || m_markerRackView || m_eraserRackView)
        commitRackChoices();
}

bool DeskRacks::isOpen(int32_t mode) const
{
    // Any mode that is not a tool mode has no rack and counts as closed.
    switch (mode) {
    case DeskViewController::DeskModePen:
        return m_penRackOpen;
    case DeskViewController::DeskModeHighlighter:
        return m_markerRackOpen;
    case DeskViewController::DeskModeEraser:
        return m_eraserPickerOpen;
    default:
        return false;
    }
}

void DeskRacks::open(int32_t mode)
{
    const bool upright = m_desk.alwaysInPortrait();
    // An upright desk keeps this frame for good, because applyOrientationForRack returns early for
    // it; otherwise the frame is only a start until orientation is applied.
    const QRectF frame = upright ? QRectF(0, 44, m_desk.desktopView()->bounds().width(), 960) : m_desk.view()->bounds();
    if (mode == DeskViewController::DeskModePen) {
        m_penRackView = std::make_shared<PenRackView>(frame);
        m_penRackView->setAlwaysInPortrait(upright);
        insertRack(m_penRackView);
        m_penRackView->setDelegate(this);
        applyOrientationForRack(m_penRackView.get());
        // The flag is set as the open animation starts and stays true until penRackClosed, not
        // just until close() is called.
        m_penRackView->openPenRack();
        m_penRackOpen = true;
    } else if (mode == DeskViewController::DeskModeHighlighter) {
        m_markerRackView = std::make_shared<MarkerRackView>(frame);
        m_markerRackView->setAlwaysInPortrait(upright);
        insertRack(m_markerRackView);
        applyOrientationForRack(m_markerRackView.get());
        m_markerRackView->setDelegate(this);
        m_markerRackView->openMarkerRack();
        m_markerRackOpen = true;
    } else if (mode == DeskViewController::DeskModeEraser) {
        m_eraserRackView = std::make_shared<EraserRackView>(frame);
        insertRack(m_eraserRackView);
        m_eraserRackView->setDelegate(this);
        applyOrientationForRack(m_eraserRackView.get());
        m_eraserRackView->openEraserRack();
        m_eraserPickerOpen = true;
    }
}

void DeskRacks::close(int32_t mode)
{
    // Nothing happens for a rack that is not open or not held. The flag stays true here; only the
    // rack's closed report clears it.
    if (mode == DeskViewController::DeskModePen && m_penRackOpen && m_penRackView)
        m_penRackView->closePenRack();
    else if (mode == DeskViewController::DeskModeHighlighter && m_markerRackOpen && m_markerRackView)
        m_markerRackView->closeMarkerRack();
    else if (mode == DeskViewController::DeskModeEraser && m_eraserPickerOpen && m_eraserRackView)
        m_eraserRackView->closeEraserRack();
}

// The toolbar and its background stay above the rack.
void DeskRacks::insertRack(const std::shared_ptr<RackView>& rack)
{
    rack->setAutoresizingMask(View::FlexibleWidth);
    // Inserting below the toolbar image keeps the toolbar drawn over the rack; the flexible width
    // lets the rack follow the desk view's width.
    m_desk.view()->insertSubviewBelowSubview(rack, m_desk.toolbarImageView());
}

void DeskRacks::applyOrientation()
{
    applyOrientationForRack(m_penRackView.get());
    applyOrientationForRack(m_eraserRackView.get());
    applyOrientationForRack(m_markerRackView.get());
}

// In landscape the rack hangs from the toolbar at the left edge.
void DeskRacks::applyOrientationForRack(RackView* rack)
{
    if (!rack || m_desk.alwaysInPortrait())
        return;
    const int orientation = m_desk.interfaceOrientation();
    // Orientations 1 and 2 are upright. Every other value is laid out sideways: for example, 3
    // gives a rotation of -π/2 and the frame (44, 0, 980, 748).
    if (orientation == 1 || orientation == 2) {
        rack->setTransform(QTransform());
        rack->setFrame(kPortraitRackFrame);
    } else {
        rack->setTransform(Geometry::makeRotation(-M_PI_2));
        rack->setFrame(kLandscapeRackFrame);
    }
    // Lays out the rack's contents now, under the new frame, rather than on a later pass.
    rack->layoutIfNeeded();
}

void DeskRacks::setAlpha(double alpha)
{
    for (View* rack : { static_cast<View*>(m_penRackView.get()), static_cast<View*>(m_eraserRackView.get()),
             static_cast<View*>(m_markerRackView.get()) }) {
        // Racks that are not open are skipped.
        if (rack)
            rack->setAlpha(alpha);
    }
}

void DeskRacks::setBrushWidth(double width)
{
    // The width is rounded through the desk's wholePoints before it reaches the ink; without a
    // writing surface the choice is lost.
    if (WritingSurfaceView* surface = m_desk.writingView())
        surface->ink().setBrushWidth(DeskViewController::wholePoints(width));
}

void DeskRacks::penColorSelected(const QColor& color)
{
    if (WritingSurfaceView* surface = m_desk.writingView())
        surface->ink().setColor(color);
    // The toolbar redraws the pen icon from the stored setting, not from `color`, so it depends on
    // the rack having stored the choice already.
    m_desk.deskToolbarView()->refreshSelectedPenColor();
    m_desk.zoomController().refreshZoomButtonStates();
}

void DeskRacks::brushWidthChanged(float width)
{
    setBrushWidth(width);
}

void DeskRacks::markerColorSelected(const QColor& color)
{
    if (WritingSurfaceView* surface = m_desk.writingView())
        surface->ink().setColor(color);
    m_desk.deskToolbarView()->refreshSelectedMarkerColor();
}

void DeskRacks::markerWidthChanged(float width)
{
    setBrushWidth(width);
}

void DeskRacks::eraserSizeSelected(float size)
{
    // The zoom controller turns the rack's size into a brush width, which then goes through the
    // same rounding as pen widths.
    setBrushWidth(m_desk.zoomController().eraserBrushWidth(size));
}

// A rack stores its choices as they are made; they are committed when its drawer is up.
void DeskRacks::commitRackChoices()
{
    if (StoreStack* stack = m_services.storeStack())
        stack->commitDataChanges();
}

// A "closed" from a rack the desk no longer holds (one replaced meanwhile) changes nothing else.
void DeskRacks::penRackClosed(PenRackView* rack)
{
    // The commit comes before the identity check, so even a rack that has been replaced gets its
    // choices saved.
    commitRackChoices();
    if (!rack || rack != m_penRackView.get())
        return;
    m_penRackOpen = false;
    dropClosedRack(m_penRackView);
}

void DeskRacks::markerRackClosed(MarkerRackView* rack)
{
    commitRackChoices();
    if (!rack || rack != m_markerRackView.get())
        return;
    m_markerRackOpen = false;
    dropClosedRack(m_markerRackView);
}

void DeskRacks::eraserRackClosed(EraserRackView* rack)
{
    commitRackChoices();
    if (!rack || rack != m_eraserRackView.get())
        return;
    m_eraserPickerOpen = false;
    dropClosedRack(m_eraserRackView);
}
