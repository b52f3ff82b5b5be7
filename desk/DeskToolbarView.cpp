/*
 * Builds the desk toolbar as three groups of 40 x 44 image buttons. Each button is wired through
 * addButton to a DeskToolbarTarget member function, under the target's lifetime guard. The groups
 * start transparent and fade in on a later run-loop turn. The selected images of the pen and
 * highlighter buttons are redrawn from the stored ink colours whenever those change.
 * renderForOrientation turns each button for landscape, hideEditButtons hides the editing tools,
 * and layoutSubviews re-centres the groups when the width changes.
 */
#include "desk/DeskToolbarView.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/ui_common/ImageAdditions.h"
#include "desk/DeskToolbarTarget.h"
#include "desk/InkPalette.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/ImageCanvas.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ViewAnimation.h"

#include <cmath>

namespace {

using Action = void (DeskToolbarTarget::*)();

// One 40 x 44 custom button at x in its group: its normal image, optionally an image for one
// other state, the glow while touched, and the action to the target on touch-up-inside.
std::shared_ptr<Button> addButton(View* group, double x, const QString& normalImage, int otherState,
    const QString& otherImage, DeskToolbarTarget* target, Action action)
{
    // The size is fixed; callers place buttons only by x within the group.
    auto button = std::make_shared<Button>(QRectF(x, 0, 40, 44), ButtonType::Custom);
    button->setImage(ImageAdditions::imageFromFile(normalImage), ControlStateNormal);
    // The second state gets an image only when one is named; otherwise `otherState` is ignored.
    if (!otherImage.isEmpty())
        button->setImage(ImageAdditions::imageFromFile(otherImage), otherState);
    button->setShowsTouchWhenHighlighted(true);
    // Without a target the button has no action. With one, the call goes through the target's
    // guard, so once the target is gone a touch does nothing.
    if (target)
        button->addTarget(
            target->toolbarTargetGuard(), [target, action] { (target->*action)(); }, ControlEventTouchUpInside);
    group->addSubview(button);
    return button;
}

std::shared_ptr<View> addGroup(View* toolbar, const QRectF& frame)
{
    auto group = std::make_shared<View>(frame);
    toolbar->addSubview(group);
    return group;
}

ApplicationDefaults* storedSettings()
{
    // May be null when no defaults record exists; callers then fall back to the palette's default
    // colours.
    return DataServices::sharedDataServices().appDefaultsManageObject();
}

} // namespace

DeskToolbarView::DeskToolbarView(const QRectF& frame, DeskToolbarTarget* target)
    : View(frame)
{
    buildLeftPanel(target);
    buildCenterPanel(target);
    buildRightPanel(target);
    // The groups start invisible; animateShow fades them in after the constructor has returned.
    for (View* group : { m_leftPanelView.get(), m_centerPanelView.get(), m_rightPanelView.get() })
        group->setAlpha(0);
    refreshSelectedPenColor();
    refreshSelectedMarkerColor();
    // A zero delay runs the fade on a later turn of the main run loop, under a guard on this view.
    RunLoop::main().performAfterDelay(Guard(this), 0, [this] { animateShow(); }, "animateShow");
}

DeskToolbarView::~DeskToolbarView() = default;

void DeskToolbarView::buildLeftPanel(DeskToolbarTarget* target)
{
    m_leftPanelView = addGroup(this, QRectF(10, 0, 220, 44));
    View* g = m_leftPanelView.get();
    m_backToShelfButton = addButton(g, 0, "shelf-sel.png", ControlStateHighlighted, "shelf.png", target,
        &DeskToolbarTarget::backToShelfButtonAction);
    m_undoButton = addButton(
        g, 70, "undo-sel.png", ControlStateDisabled, "undo.png", target, &DeskToolbarTarget::undoButtonAction);
    m_redoButton = addButton(
        g, 110, "redo-sel.png", ControlStateDisabled, "redo.png", target, &DeskToolbarTarget::redoButtonAction);
    // Disabled undo and redo show only their own disabled images, without the button dimming them
    // further.
    m_undoButton->setAdjustsImageWhenDisabled(false);
    m_redoButton->setAdjustsImageWhenDisabled(false);
    m_debuggingButton1 = addButton(
        g, 120, "copy_page.png", ControlStateNormal, {}, target, &DeskToolbarTarget::debuggingButtonAction1);
}

void DeskToolbarView::buildCenterPanel(DeskToolbarTarget* target)
{
    const double w = bounds().width();
    // Six 40-point buttons fill the 240 width. On a width of 768 the group starts at x 264;
    // layoutSubviews keeps it centred later.
    m_centerPanelView = addGroup(this, QRectF(w / 2 - 120, 0, 240, 44));
    View* g = m_centerPanelView.get();
    m_penButton = addButton(g, 0, "pen.png", ControlStateSelected, {}, target, &DeskToolbarTarget::penButtonAction);
    m_markerButton = addButton(
        g, 40, "highlight.png", ControlStateSelected, {}, target, &DeskToolbarTarget::markerButtonAction);
    m_eraserButton = addButton(g, 80, "eraser.png", ControlStateSelected, "eraser-sel.png", target,
        &DeskToolbarTarget::eraserButtonAction);
    m_textButton = addButton(
        g, 120, "text.png", ControlStateSelected, "text-sel.png", target, &DeskToolbarTarget::textButtonAction);
    m_iconsButton = addButton(
        g, 160, "icons.png", ControlStateSelected, "icons-sel.png", target, &DeskToolbarTarget::iconsButtonAction);
    m_photoButton = addButton(g, 200, "photos.png", ControlStateSelected, "photos-sel.png", target,
        &DeskToolbarTarget::photoButtonAction);
}

void DeskToolbarView::buildRightPanel(DeskToolbarTarget* target)
{
    const double w = bounds().width();
    // Five 40-point buttons fill the 200 width, leaving 10 points at the right edge. On a width of
    // 768 the group starts at x 558.
    m_rightPanelView = addGroup(this, QRectF(w - 210, 0, 200, 44));
    View* g = m_rightPanelView.get();
    m_theCopyPasteButton = addButton(
        g, 0, "cut.png", ControlStateSelected, "cut-sel.png", target, &DeskToolbarTarget::copyPasteButtonAction);
    m_wristProtectionButton = addButton(g, 40, "wrist.png", ControlStateSelected, "wrist-sel.png", target,
        &DeskToolbarTarget::wristProtectionButtonAction);
    m_zoomButton = addButton(
        g, 80, "zoom.png", ControlStateSelected, "zoom-sel.png", target, &DeskToolbarTarget::zoomButtonAction);
    m_settingsButton = addButton(g, 120, "studio-sel.png", ControlStateHighlighted, "studio.png", target,
        &DeskToolbarTarget::settingsButtonAction);
    m_thumbnailsButton = addButton(g, 160, "finder-sel.png", ControlStateHighlighted, "finder.png", target,
        &DeskToolbarTarget::finderButtonAction);
}

void DeskToolbarView::refreshSelectedPenColor()
{
    ApplicationDefaults* settings = storedSettings();
    // A missing record passes nullopt, so the palette supplies its default pen colour.
    const QColor color = InkPalette::penColor(settings ? settings->currentPenColor() : std::nullopt);
    const QRectF window(kPenIconWindowX, kPenIconWindowY, kPenIconWindowW, kPenIconWindowH);
    // Only the selected-state image carries the colour; the normal pen image stays as built.
    m_penButton->setImage(
        generatePenIcon(ImageAdditions::imageFromFile("pen-sel.png"), window, color), ControlStateSelected);
}

void DeskToolbarView::refreshSelectedMarkerColor()
{
    ApplicationDefaults* settings = storedSettings();
    const QColor color = InkPalette::highlighterColor(settings ? settings->currentHighlighterColor() : std::nullopt);
    const QRectF window(kPenIconWindowX, kPenIconWindowY, kPenIconWindowW, kPenIconWindowH);
    m_markerButton->setImage(
        generatePenIcon(ImageAdditions::imageFromFile("highlight-sel.png"), window, color), ControlStateSelected);
}

// Returns a null image when the base is missing or no canvas can be made.
QImage DeskToolbarView::generatePenIcon(const QImage& base, const QRectF& fillRect, const QColor& color)
{
    if (base.isNull())
        return {};
    const QSizeF size = Image::pointSize(base);
    // The canvas is sized in points at the base image's pixel ratio, so the icon keeps the base's
    // sharpness.
    ImageCanvas canvas(size, false, base.devicePixelRatio());
    if (!canvas.isValid())
        return {};
    QPainter& p = canvas.painter();
    // The colour is painted first and the base is drawn over it, so the colour shows only where
    // the base lets it through.
    p.fillRect(fillRect, color);
    Image::drawImage(p, base, QRectF(QPointF(0, 0), size));
    return canvas.image();
}

void DeskToolbarView::animateShow()
{
    ViewAnimation::animate(0.5, [this] {
        m_leftPanelView->setAlpha(1);
        m_centerPanelView->setAlpha(1);
        m_rightPanelView->setAlpha(1);
    });
}

QList<Button*> DeskToolbarView::allButtons() const
{
    QList<Button*> buttons;
    // Collects only Button views that are direct children of the three groups.
    for (View* group : { m_leftPanelView.get(), m_centerPanelView.get(), m_rightPanelView.get() })
        for (const std::shared_ptr<View>& child : group->subviews())
            if (auto* button = dynamic_cast<Button*>(child.get()))
                buttons << button;
    return buttons;
}

void DeskToolbarView::renderForOrientation(int orientation)
{
    // Orientations 3 and 4 turn each button by +π/2; any other value resets them to no rotation.
    // The groups themselves are not turned.
    const bool landscape = orientation == 3 || orientation == 4;
    const QTransform turn = Geometry::makeRotation(landscape ? M_PI / 2 : 0);
    for (Button* button : allButtons())
        button->setTransform(turn);
}

void DeskToolbarView::setEditButtonsHidden(bool hidden)
{
    // The centre group is hidden as a whole; the shelf, settings, finder and debugging buttons
    // stay visible.
    for (View* v : { static_cast<View*>(m_undoButton.get()), static_cast<View*>(m_redoButton.get()),
             m_centerPanelView.get(), static_cast<View*>(m_theCopyPasteButton.get()),
             static_cast<View*>(m_wristProtectionButton.get()), static_cast<View*>(m_zoomButton.get()) })
        v->setHidden(hidden);
}

void DeskToolbarView::hideEditButtons()
{
    setEditButtonsHidden(true);
}

void DeskToolbarView::unhideEditButtons()
{
    setEditButtonsHidden(false);
}

void DeskToolbarView::layoutSubviews()
{
    const double w = bounds().width();
    const QSizeF centre = m_centerPanelView->frame().size();
    // The groups keep their sizes; the centre group is centred again and the right group is pinned
    // 10 points from the right edge. For example, a width of 1024 puts them at x 392 and x 814.
    m_centerPanelView->setFrame(QRectF(QPointF(w / 2 - centre.width() / 2, 0), centre));
    const QSizeF right = m_rightPanelView->frame().size();
    m_rightPanelView->setFrame(QRectF(QPointF(w - right.width() - 10, 0), right));
}
