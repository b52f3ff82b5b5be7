// The desk's layout for the four interface orientations. An always-upright notebook keeps its
// page unrotated and only widens the desktop in landscape; otherwise in landscape the page
// container turns a quarter, one way or the other (the "inverted" landscape), and the toolbar and
// the navigator run down the left edge. Laid out in two halves: one inside the platform's rotation
// animation, one after it that fades the controls back in.
#include "desk/DeskViewController.h"

#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/ShelfThemes.h"
#include "desk/AuxiliaryPageNavigatorView.h"
#include "desk/DeskHost.h"
#include "desk/DeskPlacement.h"
#include "desk/DeskRacks.h"
#include "desk/DeskTextLayer.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskZoomController.h"
#include "desk/DesktopView.h"
#include "desk/WristProtectionMarkerView.h"
#include "desk/ZoomPanel.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ViewAnimation.h"

#include <cmath>

namespace {

bool isLandscape(int orientation)
{
    return orientation == 3 || orientation == 4;
}

bool isPortrait(int orientation)
{
    return orientation == 1 || orientation == 2;
}

constexpr double kFadeInDuration = 0.1;

} // namespace

bool DeskViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    if (m_alwaysInPortrait || !m_shelfItem)
        return true;
    if (!m_shelfItem->orientationLock().value_or(false))
        return true;
    const int locked = m_shelfItem->lockedOrientation().value_or(0);
    if (isLandscape(orientation) && locked == 1)
        return true;
    if (!isPortrait(orientation))
        return false;
    return locked == 0;
}

// Which way a landscape page turns. A locked notebook and the first layout after load keep the
// notebook's own flag; so does a layout run again without a change of orientation (coming back
// from the finder): the flag then still describes how the page is held.
DeskViewController::InvertedDecision DeskViewController::invertedDecision(int orientation) const
{
    const bool stored = m_shelfItem->isInverted().value_or(false);
    if (m_shelfItem->orientationLock().value_or(false) || m_firstTimeAnimation
        || orientation == m_currentInterfaceOrientation)
        return { stored, false };
    const bool inverted = (orientation == 3 && m_currentInterfaceOrientation == 1)
        || (orientation == 4 && m_currentInterfaceOrientation == 2);
    return { inverted, true };
}

void DeskViewController::willAnimateRotationToInterfaceOrientation(int, double)
{
    animatePreRotation(interfaceOrientation());
}

void DeskViewController::animatePreRotation(int orientation)
{
    if (m_alwaysInPortrait)
        preRotationUpright(orientation);
    else
        preRotationTurned(orientation);
}

void DeskViewController::preRotationUpright(int orientation)
{
    const double rootWidth = view()->bounds().width();
    ShelfThemes& themes = ShelfThemes::sharedShelfThemes();
    if (isLandscape(orientation)) {
        m_auxNavigator->setFrame(QRectF(rootWidth - 250, 44, 116, 40));
        m_desktopView->setFrame(QRectF(0, 44, 1024, 960));
        m_toolbarImageView->setFrame(QRectF(0, 0, 1024, 60));
        m_toolbarImageView->setImage(themes.shelfToolbarImage());
        m_desktopView->scrollBy(0);
    } else {
        m_auxNavigator->setFrame(QRectF(rootWidth - 150, 44, 116, 40));
        m_desktopView->setFrame(QRectF(0, 44, 768, 960));
        m_toolbarImageView->setFrame(QRectF(0, 0, 768, 60));
        m_toolbarImageView->setImage(themes.deskToolbarImage());
    }
    refreshAuxNavigatorDisplay();
    if (m_writingView) {
        m_writingView->setIsInverted(false);
        m_writingView->setIsLandscape(false);
    }
    if (m_zoom->isZoomModeOn())
        m_zoom->zoomPanelAdjustToOrientationChange();
}

void DeskViewController::preRotationTurned(int orientation)
{
    setControlsAlpha(0);
    if (isLandscape(orientation)) {
        const bool inverted = invertedDecision(orientation).inverted;
        m_desktopView->setTransform(Geometry::makeRotation(inverted ? -M_PI_2 : M_PI_2));
        m_desktopView->setFrame(QRectF(44, 0, 980, 748));
        m_coverContainerView->setFrame(QRectF(0, 10, 768, 960));
    } else {
        m_desktopView->setTransform(QTransform());
        m_desktopView->setFrame(QRectF(0, 44, 768, 960));
        m_coverContainerView->setFrame(QRectF(0, 0, 768, 960));
    }
    m_racks->applyOrientation();
}

// The controls fade out while the page turns and back in afterwards. The toolbar's background
// stays as it is until the first layout has run.
void DeskViewController::setControlsAlpha(double alpha)
{
    View* controls[] = { m_deskToolbarView.get(), m_auxNavigator.get(), m_wristProtectionMarker.get(),
        m_zoom->zoomPanel() };
    for (View* control : controls) {
        if (control)
            control->setAlpha(alpha);
    }
    m_placement->setControlsAlpha(alpha);
    m_racks->setAlpha(alpha);
    if (!m_firstTimeAnimation)
        m_toolbarImageView->setAlpha(alpha);
}

void DeskViewController::didRotateFromInterfaceOrientation(int)
{
    if (m_pens->isPenConnected())
        m_pens->reloadCalibrationData();
    if (!m_alwaysInPortrait)
        animatePostRotation();
    dismissWhatHangsOnGeometry();
    m_text->orientTextLayer();
}

// Popovers and the action sheet point at places that have moved: those on screen go.
void DeskViewController::dismissWhatHangsOnGeometry()
{
    if (m_host)
        m_host->dismissVisibleActionSheet();
    for (std::shared_ptr<PopoverController>* popover : { &m_photosPopover, &m_settingsPopover, &m_pageListPopover }) {
        if (*popover && (*popover)->isPopoverVisible()) {
            (*popover)->dismissPopoverAnimated(true);
            popover->reset();
        }
    }
    m_text->dismissTextKeyboard();
}

void DeskViewController::animatePostRotation()
{
    if (m_alwaysInPortrait)
        return;
    const int orientation = interfaceOrientation();
    layoutControlsForOrientation(orientation);
    writingPositionChanged();
    if (m_zoom->isZoomModeOn())
        m_zoom->zoomPanelAdjustToOrientationChange();
    // The sticker panel and layer, and a photo or region overlay, follow the new layout.
    m_placement->applyOrientations();
    view()->setNeedsLayout();
    ViewAnimation::beginAnimations();
    ViewAnimation::setAnimationDuration(kFadeInDuration);
    setControlsAlpha(1);
    m_deskToolbarView->renderForOrientation(orientation);
    ViewAnimation::commitAnimations();
    m_currentInterfaceOrientation = orientation;
    m_firstTimeAnimation = false;
}

// The toolbar, its background, the navigator and the wrist marker run down the left edge in
// landscape; the writing surface learns how the page is held, and a turn stores it.
void DeskViewController::layoutControlsForOrientation(int orientation)
{
    const double rootWidth = view()->bounds().width();
    if (isPortrait(orientation)) {
        m_toolbarImageView->setTransform(QTransform());
        m_toolbarImageView->setFrame(QRectF(0, 0, 768, 60));
        m_auxNavigator->setTransform(QTransform());
        m_auxNavigator->setFrame(QRectF(rootWidth - 150, 44, 116, 40));
        m_deskToolbarView->setTransform(QTransform());
        m_deskToolbarView->setFrame(QRectF(0, 0, 768, 44));
        const QRectF w = m_writingView ? m_writingView->frame() : QRectF(0, 18, 736, 864);
        m_wristProtectionMarker->setTransform(QTransform());
        m_wristProtectionMarker->setFrame(QRectF(w.x() + w.width(), w.y(), 30, w.height() + 24));
        m_coverContainerView->setFrame(QRectF(0, 0, 768, 960));
        if (m_writingView)
            m_writingView->setIsLandscape(false);
        return;
    }
    const QTransform quarterBack = Geometry::makeRotation(-M_PI_2);
    m_toolbarImageView->setTransform(quarterBack);
    m_toolbarImageView->setFrame(QRectF(0, 0, 60, 768));
    m_auxNavigator->setTransform(quarterBack);
    m_auxNavigator->setFrame(QRectF(44, 34, 40, 116));
    m_deskToolbarView->setTransform(quarterBack);
    m_deskToolbarView->setFrame(QRectF(0, -10, 44, 768));
    const InvertedDecision decision = invertedDecision(orientation);
    if (decision.inverted) {
        m_wristProtectionMarker->setTransform(Geometry::makeRotation(M_PI_2));
        m_wristProtectionMarker->setFrame(QRectF(-24, 930, 760, 30));
    } else {
        m_wristProtectionMarker->setTransform(quarterBack);
        m_wristProtectionMarker->setFrame(QRectF(0, 0, 760, 30));
    }
    if (m_writingView) {
        m_writingView->setIsLandscape(true);
        m_writingView->setIsInverted(decision.inverted);
    }
    if (decision.fromTurn) {
        m_shelfItem->setIsInverted(decision.inverted);
        commitStore();
    }
}
