/*
 * Builds the zoom panel's subviews once in the constructor with empty frames, then places them all
 * in layoutSubviews from the current width and the buttons-left setting. Keys forward straight to
 * the delegate through lambdas. The height drag and autoscroll drag are tracked with two flags
 * from touchesBegan to endTouch, which reports the final value once. The settings popover is
 * created per opening, and the panel is its delegate and the settings controller's delegate. Its
 * release is always deferred to a later run-loop turn.
 */
#include "desk/ZoomPanel.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "desk/ZoomBordersView.h"
#include "desk/ZoomPanelViewDelegate.h"
#include "desk/ZoomSettingsViewController.h"
#include "ink/ZoomGLView.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewController.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Equals writingViewFrame for a 1024x450 panel with the buttons on the right: x 10, width 1024 -
// 70 = 954, height 450 - 50 = 400. layoutSubviews replaces it.
const QRectF kZoomViewCreationFrame(10, 40, 954, 400);
const QColor kEngravedGrey = QColor::fromRgbF(0.8, 0.8, 0.8);
// Initial swatch colours for pen keys 1, 2 and 3, in that order.
const QColor kSwatchDefaults[3] = { Qt::red, Qt::blue, Qt::green };
} // namespace

ZoomPanel::ZoomPanel(const QRectF& frame, DataServices& services)
    : View(frame)
    , m_services(services)
{
    // Only the width follows the superview. Height changes come from the drag handle.
    setAutoresizingMask(FlexibleWidth);
    // Read before any layout, because writingViewFrame and layoutSubviews depend on it.
    m_buttonsToLeft = readButtonsToLeft();

    m_heightChangerImageView = std::make_shared<ImageView>(Bundle::imageNamed("icon-drag.png"));
    m_heightChangerImageView->setFrame(QRectF());
    m_heightChangerImageView->setUserInteractionEnabled(true);
    addSubview(m_heightChangerImageView);

    // The borders view is added after the GL view so its marks lie on top. It takes no touches, so
    // strokes still reach the GL view.
    m_zoomGLView = std::make_shared<ZoomGLView>(kZoomViewCreationFrame);
    addSubview(m_zoomGLView);
    m_zoomBordersView = std::make_shared<ZoomBordersView>(QRectF());
    addSubview(m_zoomBordersView);

    buildKeyRow();
    buildPanKeys();
    buildPageKeys();

    // Added last, so the autoscroll pointer lies above the writing area and borders and can be hit
    // first.
    m_autoscrollSlider = std::make_shared<ImageView>(Bundle::imageNamed("zoompointer.png"));
    m_autoscrollSlider->setFrame(QRectF(0, 0, 27, 21));
    m_autoscrollSlider->setUserInteractionEnabled(true);
    addSubview(m_autoscrollSlider);
}

ZoomPanel::~ZoomPanel()
{
    // A popover that outlives the panel would otherwise call back into a destroyed object.
    if (m_zoomSettingsPopover)
        m_zoomSettingsPopover->setDelegate(nullptr);
}

bool ZoomPanel::readButtonsToLeft() const
{
    // False when there is no defaults object or the value was never set.
    ApplicationDefaults* defaults = m_services.appDefaultsManageObject();
    return defaults && defaults->zoomButtonPositionLeft().value_or(false);
}

std::shared_ptr<Button> ZoomPanel::makeKey(const QRectF& frame, const char* image, const char* selectedImage)
{
    auto key = std::make_shared<Button>(frame, ButtonType::Custom);
    key->setImage(Bundle::imageNamed(image), ControlStateNormal);
    if (selectedImage)
        key->setImage(Bundle::imageNamed(selectedImage), ControlStateSelected);
    return key;
}

void ZoomPanel::buildKeyRow()
{
    const QRectF key(0, 0, 40, 40);
    m_undoButton = makeKey(key, "icon-undo.png", nullptr);
    // Key-row and pan keys fire on touch down, not on release, so they react at once.
    m_undoButton->addTarget(this, [this] { if (m_delegate) m_delegate->zoomPanelUndoTapped(); }, ControlEventTouchDown);
    addSubview(m_undoButton);
    m_redoButton = makeKey(key, "icon-redo.png", nullptr);
    m_redoButton->addTarget(this, [this] { if (m_delegate) m_delegate->zoomPanelRedoTapped(); }, ControlEventTouchDown);
    addSubview(m_redoButton);
    // Each swatch is added just before its key, so it lies beneath that key. layoutSubviews insets
    // it 12 points inside the key's frame.
    for (int i = 0; i < 3; ++i) {
        m_penColorSwatch[i] = std::make_shared<View>(QRectF());
        m_penColorSwatch[i]->setBackgroundColor(kSwatchDefaults[i]);
        addSubview(m_penColorSwatch[i]);
        m_penColorButton[i] = makeKey(key, "icon-pen.png", "icon-pen-sel.png");
        // Pen key 1 starts selected; nothing else here changes the selection.
        m_penColorButton[i]->setSelected(i == 0);
        m_penColorButton[i]->addTarget(
            this, [this, i] { if (m_delegate) m_delegate->zoomPanelPenTapped(i + 1); }, ControlEventTouchDown);
        addSubview(m_penColorButton[i]);
    }
    m_erasorButton = makeKey(key, "icon-erase.png", "icon-erase-sel.png");
    m_erasorButton->addTarget(this, [this] { if (m_delegate) m_delegate->zoomPanelEraserTapped(); }, ControlEventTouchDown);
    addSubview(m_erasorButton);
    m_highlighterButton = makeKey(key, "icon-highlight.png", "icon-highlight-sel.png");
    m_highlighterButton->addTarget(
        this, [this] { if (m_delegate) m_delegate->zoomPanelHighlighterTapped(); }, ControlEventTouchDown);
    addSubview(m_highlighterButton);
}

void ZoomPanel::buildPanKeys()
{
    // A 49x153 column holding three 49-point keys at y 0, 52 and 104, with 3-point gaps. Only the
    // column is placed in layoutSubviews.
    m_zoomButtonsView = std::make_shared<View>(QRectF(0, 0, 49, 153));
    m_zoomButtonsView->setBackgroundColor(Qt::transparent);
    m_backButton = makeKey(QRectF(0, 0, 49, 49), "button-previous.png", nullptr);
    m_backButton->addTarget(this, [this] { if (m_delegate) m_delegate->zoomPanelPanLeft(); }, ControlEventTouchDown);
    m_forwardButton = makeKey(QRectF(0, 52, 49, 49), "button-next.png", nullptr);
    m_forwardButton->addTarget(this, [this] { if (m_delegate) m_delegate->zoomPanelPanRight(); }, ControlEventTouchDown);
    m_enterButton = makeKey(QRectF(0, 104, 49, 49), "button-enter.png", nullptr);
    m_enterButton->addTarget(this, [this] { if (m_delegate) m_delegate->zoomPanelPanNewLine(); }, ControlEventTouchDown);
    m_zoomButtonsView->addSubview(m_backButton);
    m_zoomButtonsView->addSubview(m_forwardButton);
    m_zoomButtonsView->addSubview(m_enterButton);
    addSubview(m_zoomButtonsView);
}

void ZoomPanel::buildPageKeys()
{
    m_prevPageKey = makeKey(QRectF(), "icon-previouspage.png", nullptr);
    m_prevPageKey->addTarget(
        this, [this] { if (m_delegate) m_delegate->zoomPanelPrevPageRequested(); }, ControlEventTouchDown);
    addSubview(m_prevPageKey);
    m_nextPageKey = makeKey(QRectF(), "icon-nextpage.png", nullptr);
    m_nextPageKey->addTarget(
        this, [this] { if (m_delegate) m_delegate->zoomPanelNextPageRequested(); }, ControlEventTouchDown);
    addSubview(m_nextPageKey);

    m_pageNumberLabel = std::make_shared<Label>(QRectF());
    m_pageNumberLabel->setText("10 of 36");
    m_pageNumberLabel->setFont(Font::boldSystemFontOfSize(12));
    m_pageNumberLabel->setTextColor(QColor::fromRgbF(0.3, 0.3, 0.3));
    m_pageNumberLabel->setTextAlignment(TextAlignment::Center);
    m_pageNumberLabel->setNumberOfLines(0);
    m_pageNumberLabel->setAdjustsFontSizeToFitWidth(true);
    m_pageNumberLabel->setMinimumFontSize(8);
    m_pageNumberLabel->setBaselineAdjustment(Label::BaselineAdjustment::AlignCenters);
    m_pageNumberLabel->setBackgroundColor(Qt::transparent);
    addSubview(m_pageNumberLabel);

    m_pagesPopoverButton = std::make_shared<Button>(QRectF(), ButtonType::Custom);
    // The page button carries tag 333 and is handed to the delegate itself, unlike the other keys.
    m_pagesPopoverButton->setTag(kPageButtonTag);
    m_pagesPopoverButton->addTarget(
        this, [this] { if (m_delegate) m_delegate->quickLookButtonAction(m_pagesPopoverButton.get()); },
        ControlEventTouchUpInside);
    addSubview(m_pagesPopoverButton);

    m_settingsButton = makeKey(QRectF(), "icon-setting.png", nullptr);
    // Settings is the one key the panel handles itself; it opens the popover rather than calling
    // the delegate.
    m_settingsButton->addTarget(this, [this] { settingsButtonAction(); }, ControlEventTouchUpInside);
    addSubview(m_settingsButton);
    m_closeButton = makeKey(QRectF(), "zoom-close.png", nullptr);
    m_closeButton->addTarget(
        this, [this] { if (m_delegate) m_delegate->zoomPanelCloseButtonTapped(); }, ControlEventTouchUpInside);
    addSubview(m_closeButton);
    // Help stands apart from the page keys, in the free stretch right of the drag handle.
    m_helpButton = makeKey(QRectF(), "icon-help.png", nullptr);
    m_helpButton->addTarget(this, [this] { if (m_delegate) m_delegate->zoomPanelHelpRequested(); }, ControlEventTouchUpInside);
    addSubview(m_helpButton);
}

Button* ZoomPanel::penColorButton(int key) const
{
    // Keys outside 1..3 give null rather than indexing out of range.
    return key >= 1 && key <= 3 ? m_penColorButton[key - 1].get() : nullptr;
}

View* ZoomPanel::penColorSwatch(int key) const
{
    return key >= 1 && key <= 3 ? m_penColorSwatch[key - 1].get() : nullptr;
}

QRectF ZoomPanel::writingViewFrame() const
{
    const QRectF b = bounds();
    // Leaves 40 points for the key row above and a 10-point strip below. The left inset is 60 when
    // the pan column is on the left, else 10; width loses 70 either way. Example: a 1024x300 panel
    // with buttons right gives (10, 40, 954, 250).
    return QRectF(m_buttonsToLeft ? 60 : 10, 40, b.width() - 70, b.height() - 50);
}

QRectF ZoomPanel::wristBlockerFrame() const
{
    const QRectF g = writingViewFrame();
    const double l = m_zoomBordersView->lineHeight();
    // The blocker covers the writing view from one line height plus 50 points below its top. Its
    // height floors at 0. Example: height 250 and line height 40 give y = 40 + 90 = 130 and height
    // 160.
    const double h = g.height() - l - 50;
    return QRectF(g.x(), g.y() + l + 50, g.width(), h > 0 ? h : 0);
}

void ZoomPanel::layoutSubviews()
{
    const double w = bounds().width();
    // With the pan column on the left, occupying x 5..54, the key row starts at 65 to clear it.
    const double u = m_buttonsToLeft ? 65 : 5;
    // The drag handle is centred on the panel's width, and Geometry::integral snaps it to whole
    // points.
    m_heightChangerImageView->setFrame(Geometry::integral(QRectF(w / 2 - 8, 11, 17, 18)));
    const QRectF g = writingViewFrame();
    m_zoomGLView->setFrame(g);
    // Only present while wrist protection is on; its frame must follow height and line-height
    // changes.
    if (m_wristBlockerView)
        m_wristBlockerView->setFrame(wristBlockerFrame());
    m_zoomBordersView->setFrame(g);
    m_undoButton->setFrame(QRectF(u, 0, 40, 40));
    m_redoButton->setFrame(QRectF(u + 40, 0, 40, 40));
    for (int i = 0; i < 3; ++i) {
        // Pen keys start 10 points after redo: undo u, redo u+40, pens u+90, u+130 and u+170,
        // highlighter u+210, eraser u+250.
        m_penColorButton[i]->setFrame(QRectF(u + 90 + 40 * i, 0, 40, 40));
        m_penColorSwatch[i]->setFrame(m_penColorButton[i]->frame().adjusted(12, 12, -12, -12));
    }
    m_highlighterButton->setFrame(QRectF(u + 210, 0, 40, 40));
    m_erasorButton->setFrame(QRectF(u + 250, 0, 40, 40));
    const double a = m_zoomBordersView->autoscrollWidth();
    // The 27-point pointer is placed about 13 points left of the autoscroll zone's left edge, so
    // it sits roughly centred on that edge. touchesMoved repeats this formula when the width is
    // dragged.
    m_autoscrollSlider->setFrame(QRectF(QPointF(g.x() + g.width() - a - 13, 32), m_autoscrollSlider->bounds().size()));
    m_zoomButtonsView->setFrame(QRectF(QPointF(m_buttonsToLeft ? 5 : w - 53, 40), m_zoomButtonsView->bounds().size()));
    // The page group is laid out from the right edge. With w = 1024 the label spans 804..874,
    // previous is at 774, next at 874..904, settings at 914 and close at 974. Help is at 728..758.
    const QRectF label(w - 220, 0, 70, 40);
    m_pageNumberLabel->setFrame(label);
    m_pagesPopoverButton->setFrame(label.adjusted(10, 0, -10, 0));
    m_prevPageKey->setFrame(QRectF(label.x() - 30, 0, 30, 40));
    m_nextPageKey->setFrame(QRectF(label.x() + label.width(), 0, 30, 40));
    m_settingsButton->setFrame(QRectF(w - 110, 0, 40, 40));
    m_closeButton->setFrame(QRectF(w - 50, 0, 40, 40));
    m_helpButton->setFrame(QRectF(w - 296, 0, 30, 40));
    // Every layout pass tells the delegate the writing area may have moved or changed size.
    if (m_delegate)
        m_delegate->zoomPanelZoomAreaChanged();
    setNeedsDisplay();
}

void ZoomPanel::drawRect(QPainter& p, const QRectF&)
{
    const QRectF b = bounds();
    QLinearGradient gradient(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.bottom()));
    gradient.setColorAt(0, QColor(153, 151, 162));
    gradient.setColorAt(1, QColor(74, 73, 78));
    p.fillRect(b, gradient);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(0, 0.5), QPointF(b.width(), 0.5));
    p.setPen(QPen(kEngravedGrey, 1));
    p.drawLine(QPointF(0, 1.5), QPointF(b.width(), 1.5));
    const QRectF g = writingViewFrame();
    p.setPen(QPen(kEngravedGrey, 1));
    p.drawRect(g.adjusted(-1.5, -1.5, 1.5, 1.5));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(g.adjusted(-0.5, -0.5, 0.5, 0.5));
    if (m_delegate) {
        // Edge flags are refreshed from the delegate on each panel redraw. The borders view is
        // marked for redraw at the end to show them.
        for (int edge = 0; edge < 4; ++edge)
            m_zoomBordersView->setShowBorder(edge, m_delegate->zoomPanelTouches(edge));
    }
    auto engraved = [&p](double blackX, double greyX) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(blackX, 1), QPointF(blackX, 39));
        p.setPen(QPen(kEngravedGrey, 1));
        p.drawLine(QPointF(greyX, 1), QPointF(greyX, 39));
    };
    engraved(b.width() - 59.5, b.width() - 58.5);
    const double redoRight = m_redoButton->frame().right();
    engraved(redoRight + 6.5, redoRight + 5.5);
    if (m_buttonsToLeft)
        engraved(59.5, 58.5);
    m_zoomBordersView->setNeedsDisplay();
}

void ZoomPanel::touchesBegan(const TouchSet& touches, Event*)
{
    if (touches.isEmpty())
        return;
    const QPointF p = touches.first()->locationInView(this);
    // The handle's hit area grows 7 points left and right and 8 above and below, so the 17x18
    // image takes touches over 31x34. The two flags are computed independently.
    m_isResizing = Geometry::contains(m_heightChangerImageView->frame().adjusted(-7, -8, 7, 8), p);
    m_isAdjustingAutoscrollWidth = Geometry::contains(m_autoscrollSlider->frame(), p);
}

void ZoomPanel::touchesMoved(const TouchSet& touches, Event*)
{
    if (touches.isEmpty())
        return;
    Touch* touch = touches.first();
    const QPointF p = touch->locationInView(this);
    const QPointF previous = touch->previousLocationInView(this);
    if (m_isResizing) {
        const QRectF f = frame();
        // Dragging up grows the panel. The new height is clamped to 200..450, and y moves by the
        // same amount so the bottom edge stays put. Example: height 300 at y 400, dragged up 20,
        // gives height 320 at y 380.
        const double n = std::clamp(bounds().height() + (previous.y() - p.y()), kMinHeight, kMaxHeight);
        setFrame(QRectF(f.x(), f.y() + f.height() - n, f.width(), n));
        setNeedsDisplay();
    }
    if (m_isAdjustingAutoscrollWidth) {
        // The zoom lies at the right end, so moving left widens it. The result is clamped to
        // 10..300 and otherwise truncated to whole points. The delegate hears the value only at
        // lift, in endTouch.
        const double w = m_zoomBordersView->autoscrollWidth() + (previous.x() - p.x());
        const int width = w > kMaxAutoscrollWidth ? kMaxAutoscrollWidth : w < kMinAutoscrollWidth ? kMinAutoscrollWidth : int(w);
        m_zoomBordersView->setAutoscrollWidth(width);
        m_zoomBordersView->setNeedsDisplay();
        const QRectF g = writingViewFrame();
        m_autoscrollSlider->setFrame(QRectF(QPointF(g.x() + g.width() - width - 13, 32), m_autoscrollSlider->bounds().size()));
    }
}

void ZoomPanel::endTouch()
{
    // Ended and cancelled touches both report each drag once, with its final value, and clear its
    // flag.
    if (m_isResizing) {
        m_isResizing = false;
        if (m_delegate)
            m_delegate->zoomPanelHeightChanged();
    }
    if (m_isAdjustingAutoscrollWidth) {
        m_isAdjustingAutoscrollWidth = false;
        if (m_delegate)
            m_delegate->zoomPanelAutoscrollWidthChanged(m_zoomBordersView->autoscrollWidth());
    }
}

void ZoomPanel::touchesEnded(const TouchSet&, Event*)
{
    endTouch();
}

void ZoomPanel::touchesCancelled(const TouchSet&, Event*)
{
    endTouch();
}

void ZoomPanel::setWristProtection(bool on)
{
    // The old blocker is always removed first, so repeated calls never stack layers; off just
    // removes it.
    if (m_wristBlockerView) {
        m_wristBlockerView->removeFromSuperview();
        m_wristBlockerView.reset();
    }
    if (!on)
        return;
    // A translucent layer over the lower part of the writing view. layoutSubviews keeps its frame
    // current.
    m_wristBlockerView = std::make_shared<View>(wristBlockerFrame());
    m_wristBlockerView->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.2));
    addSubview(m_wristBlockerView);
}

std::shared_ptr<ViewController> ZoomPanel::makeSettingsContent()
{
    auto settings = std::make_shared<ZoomSettingsViewController>(m_services, m_shelfItem);
    // The panel receives the settings controller's zoomSettings* callbacks below.
    settings->setDelegate(this);
    return settings;
}

void ZoomPanel::settingsButtonAction()
{
    // A second tap while the popover shows does nothing. Otherwise a new controller replaces any
    // earlier one.
    if (m_zoomSettingsPopover && m_zoomSettingsPopover->isPopoverVisible())
        return;
    std::shared_ptr<ViewController> content = makeSettingsContent();
    if (!content)
        return;
    m_zoomSettingsPopover = std::make_shared<PopoverController>(content);
    m_zoomSettingsPopover->setDelegate(this);
    showZoomSettingsPopover();
}

void ZoomPanel::showZoomSettingsPopover()
{
    if (!m_zoomSettingsPopover)
        return;
    // Anchored to the settings key's bounds inset 10 points, with any arrow direction allowed.
    m_zoomSettingsPopover->presentPopoverFromRect(
        m_settingsButton->bounds().adjusted(10, 10, -10, -10), m_settingsButton.get(), PopoverArrowDirectionAny, true);
}

void ZoomPanel::dismissZoomSettingsPopover()
{
    if (m_zoomSettingsPopover && m_zoomSettingsPopover->isPopoverVisible())
        m_zoomSettingsPopover->dismissPopoverAnimated(false);
    if (m_zoomSettingsPopover) {
        // After clearing the delegate, the controller is moved into a zero-delay task on the main
        // run loop. It is released on a later turn rather than inside a call that may still be on
        // its stack. The member is empty once moved from.
        m_zoomSettingsPopover->setDelegate(nullptr);
        RunLoop::main().performAfterDelay(Guard(), 0, [gone = std::move(m_zoomSettingsPopover)] { });
    }
}

void ZoomPanel::popoverControllerDidDismissPopover(PopoverController* popover)
{
    // The popover is still on the stack that tells us: it goes at the end of the turn.
    if (popover == m_zoomSettingsPopover.get())
        RunLoop::main().performAfterDelay(Guard(), 0, [gone = std::move(m_zoomSettingsPopover)] { });
}

void ZoomPanel::zoomSettingsZoomFactorChanged()
{
    // Nothing is sent without a shelf item. An unset zoom factor falls back to ZoomGLView's
    // default.
    if (m_delegate && m_shelfItem)
        m_delegate->zoomPanelZoomFactorChangeRequested(m_shelfItem->zoomFactor().value_or(ZoomGLView::kDefaultZoomFactor));
}

void ZoomPanel::zoomSettingsLineHeightChanged()
{
    if (m_delegate)
        m_delegate->zoomPanelLineHeightChanged();
}

void ZoomPanel::zoomSettingsButtonsPositionChangedAction()
{
    // The setting is re-read from the defaults and a layout is scheduled. layoutSubviews then
    // moves the key row, the pan column and the writing view together.
    m_buttonsToLeft = readButtonsToLeft();
    setNeedsLayout();
}
