/*
 * A black toolbar for editing a text box's style. It shows the current family, size, colour and
 * alignment, sends each change to its delegate, and opens the font and colour pickers in popovers
 * with itself as their delegate. Each opener closes all popovers first, so at most one is open at
 * a time. Size and caret buttons repeat while held through a single one-shot timer that
 * reschedules itself: press handlers start it, and release events or the destructor stop it.
 */
#include "page_objects/text/TextInputAccessoryView.h"

#include "core/ui_common/ColorAdditions.h"
#include "core/ui_common/ImageAdditions.h"
#include "page_objects/text/ColorPickerViewController.h"
#include "page_objects/text/FontOptionsViewController.h"
#include "page_objects/text/FontPickerViewController.h"
#include "page_objects/text/TextBoxFont.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/foundation/Timer.h"

namespace {

// White, bold, 12-point centred text on a clear background, for labels laid over the bar's
// buttons.
std::shared_ptr<Label> barLabel(const QRectF& frame)
{
    auto label = std::make_shared<Label>(frame);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(Font::boldSystemFontOfSize(12));
    label->setTextColor(Qt::white);
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

} // namespace

TextInputAccessoryView::TextInputAccessoryView(const QRectF& frame)
    : Toolbar(frame)
{
    setBarStyle(BarStyle::Black);
    buildItems();
}

TextInputAccessoryView::~TextInputAccessoryView()
{
    // The repeat timer stops and both popovers close without animation. Their pickers' delegates
    // are cleared, so none calls into a destroyed bar.
    stopRepeat();
    dismissPopover(m_fontsPopover, false);
    dismissPopover(m_colorsPopover, false);
}

std::shared_ptr<Button> TextInputAccessoryView::makeButton(double width, const QString& image)
{
    // Every button is 40 points high. The width passed in matches the width of its toolbar item.
    auto button = std::make_shared<Button>(QRectF(0, 0, width, 40));
    if (!image.isEmpty())
        button->setImage(Bundle::imageNamed(image), ControlStateNormal);
    return button;
}

void TextInputAccessoryView::buildItems()
{
    // 1: colour, the swatch under a gloss.
    m_colorButton = makeButton(29, QStringLiteral("color.png"));
    m_colorButton->setImage(Bundle::imageNamed(QStringLiteral("color-sel.png")), ControlStateSelected);
    // The swatch is a plain view whose background shows the current colour, with the gloss image
    // added over it. It takes no touches, so taps reach the button.
    m_colorView = std::make_shared<View>(QRectF(5, 11, 19, 18));
    m_colorView->setUserInteractionEnabled(false);
    m_colorButton->addSubview(m_colorView);
    auto gloss = std::make_shared<ImageView>(Bundle::imageNamed(QStringLiteral("color-gloss.png")));
    gloss->setFrame(QRectF(1, 6, 27, 28));
    m_colorButton->addSubview(gloss);
    m_colorButton->addTarget(this, &TextInputAccessoryView::colorButtonAction, ControlEventTouchUpInside);

    // 2: line height.
    m_lineButton = makeButton(30, QStringLiteral("line.png"));
    m_lineButton->addTarget(this, &TextInputAccessoryView::lineButtonAction, ControlEventTouchUpInside);

    // 3: font family on a stretched plate.
    m_fontButton = makeButton(200, QString());
    // The plate is stretched to 200 x 30, keeping 20-point end caps on the left and right.
    m_fontButton->setImage(ImageAdditions::stretchImageToSize(Bundle::imageNamed(QStringLiteral("font.png")),
                               QSizeF(200, 30), QMarginsF(20, 0, 20, 0)),
        ControlStateNormal);
    // The family name is inset 10 points from each end of the plate.
    m_fontNameLabel = barLabel(QRectF(10, 0, 180, 40));
    m_fontButton->addSubview(m_fontNameLabel);
    m_fontButton->addTarget(this, &TextInputAccessoryView::fontButtonAction, ControlEventTouchUpInside);

    // 4-6: size steps around the size.
    const int release = ControlEventTouchUpInside | ControlEventTouchDragExit | ControlEventTouchCancel;
    m_smallerButton = makeButton(30, QStringLiteral("minus.png"));
    // Tags carry the step, -1 for smaller and +1 for larger, and sizeButtonPressed reads them as
    // the size delta.
    m_smallerButton->setTag(-1);
    m_largerButton = makeButton(30, QStringLiteral("plus.png"));
    m_largerButton->setTag(1);
    for (const auto& button : { m_smallerButton, m_largerButton }) {
        // The first step happens on touch down; repeats follow only while the button is held.
        button->addTarget(this, &TextInputAccessoryView::sizeButtonPressed, ControlEventTouchDown);
        // The release mask covers lifting inside, dragging out and cancellation, so any way a
        // touch ends stops the repeat.
        button->addTarget(this, &TextInputAccessoryView::buttonReleased, release);
    }
    // The size label is its own 25-point item, placed between the two step buttons.
    m_fontSizeLabel = barLabel(QRectF(0, 0, 25, 40));

    // 8: alignment.
    m_alignmentControl = std::make_shared<SegmentedControl>(
        QList<QVariant> { Bundle::imageNamed(QStringLiteral("align-left.png")),
            Bundle::imageNamed(QStringLiteral("align-center.png")),
            Bundle::imageNamed(QStringLiteral("align-right.png")) });
    m_alignmentControl->setSegmentedControlStyle(SegmentedControl::Style::Bar);
    m_alignmentControl->sizeToFit();
    // Shows the stored alignment index before any refresh.
    m_alignmentControl->setSelectedSegmentIndex(m_currentTextAlignment);
    m_alignmentControl->addTarget(this, &TextInputAccessoryView::alignmentChanged, ControlEventValueChanged);

    // 10-11: caret keys.
    m_leftButton = makeButton(30, QStringLiteral("left.png"));
    // Here -1 and +1 choose the previous or next key.
    m_leftButton->setTag(-1);
    m_rightButton = makeButton(30, QStringLiteral("right.png"));
    m_rightButton->setTag(1);
    for (const auto& button : { m_leftButton, m_rightButton }) {
        button->addTarget(this, &TextInputAccessoryView::caretKeyPressed, ControlEventTouchDown);
        button->addTarget(this, &TextInputAccessoryView::buttonReleased, release);
    }

    m_doneItem = BarButtonItem::withSystemItem(
        BarButtonItem::SystemItem::Done, Guard(this), [this](BarButtonItem*) { doneAction(); });

    auto item = [](const std::shared_ptr<View>& view, double width) {
        auto barItem = BarButtonItem::withCustomView(view);
        barItem->setWidth(width);
        return barItem;
    };
    // The fixed 30-point gap and the two flexible spaces fill positions 7, 9 and 12, so the caret
    // keys sit between the alignment control and Done.
    setItems({ item(m_colorButton, 29), item(m_lineButton, 30), item(m_fontButton, 200),
        item(m_smallerButton, 30), item(m_fontSizeLabel, 25), item(m_largerButton, 30),
        BarButtonItem::fixedSpace(30), item(m_alignmentControl, m_alignmentControl->frame().width()),
        BarButtonItem::flexibleSpace(), item(m_leftButton, 30), item(m_rightButton, 30),
        BarButtonItem::flexibleSpace(), m_doneItem });
}

// ---------------------------------------------------------------------------------------------
// Showing the current values

void TextInputAccessoryView::refresh()
{
    // The family comes from the font resolved by name, so a stored name that is not known shows
    // the fallback face's family.
    m_fontNameLabel->setText(TextBoxFont::fontNamed(m_currentFontName, 12).familyName());
    m_alignmentControl->setSelectedSegmentIndex(m_currentTextAlignment);
    showColor(m_currentTextColorHex);
    m_fontSizeLabel->setText(QString::number(m_currentFontSize));
}

void TextInputAccessoryView::showColor(int hex)
{
    m_colorView->setBackgroundColor(ColorAdditions::colorWithHexValue(hex));
}

// ---------------------------------------------------------------------------------------------
// Commands

void TextInputAccessoryView::doneAction()
{
    // Popovers close before the delegate hears Done, so no picker stays open after the edit ends.
    closeAllPopovers();
    if (m_delegate)
        m_delegate->textInputAccessoryDoneAction();
}

void TextInputAccessoryView::lineButtonAction()
{
    closeAllPopovers();
    if (m_delegate)
        m_delegate->textInputAccessoryFontLineSizeAction();
}

void TextInputAccessoryView::alignmentChanged()
{
    const int segment = m_alignmentControl->selectedSegmentIndex();
    // A segment index outside 0 to 2 sends nothing.
    if (segment < 0 || segment > 2)
        return;
    if (m_delegate)
        m_delegate->textInputAccessoryTextAlignmentChangedAction(segment);
}

void TextInputAccessoryView::adjustFontSize(int delta)
{
    // Clamped to the size range. At a limit, the delegate still receives the same size again.
    const int size = std::clamp(m_currentFontSize + delta, kMinimumFontSize, kMaximumFontSize);
    m_currentFontSize = size;
    m_fontSizeLabel->setText(QString::number(size));
    if (m_delegate)
        m_delegate->textInputAccessoryFontSizeChangedAction(size);
}

void TextInputAccessoryView::sizeButtonPressed(Control* sender)
{
    // m_offset keeps the direction for the repeat step, which moves kRepeatStepFactor times as
    // far. With a factor of 2, for example, plus steps +1 on press and then +2 on each repeat.
    m_offset = sender->tag();
    m_buttonDepressed = true;
    adjustFontSize(m_offset);
    // The step reads m_offset each time it fires, and buttonReleased sets it to zero.
    startRepeat([this] { adjustFontSize(kRepeatStepFactor * m_offset); });
}

void TextInputAccessoryView::caretKeyPressed(Control* sender)
{
    m_buttonDepressed = true;
    const bool left = sender->tag() < 0;
    auto step = [this, left] {
        if (!m_delegate)
            return;
        if (left)
            m_delegate->previousKeyPressed();
        else
            m_delegate->nextKeyPressed();
    };
    // One step happens at once, and the same closure then repeats.
    step();
    startRepeat(step);
}

void TextInputAccessoryView::buttonReleased()
{
    // Clearing the flag as well as the timer means a timer that is already due finds the hold over
    // and does nothing.
    m_offset = 0;
    m_buttonDepressed = false;
    stopRepeat();
}

// ---------------------------------------------------------------------------------------------
// Hold to repeat: one timer, restarted by each press and stopped by the release

void TextInputAccessoryView::startRepeat(std::function<void()> step)
{
    // Any earlier repeat, from either pair of buttons, is cancelled first, so only one step runs.
    stopRepeat();
    m_repeatStep = std::move(step);
    // A one-shot timer for the first delay; repeatFired schedules each following one at
    // kRepeatInterval.
    m_repeatTimer = Timer::scheduled(Guard(this), kFirstRepeatDelay, false, [this](Timer&) { repeatFired(); });
}

void TextInputAccessoryView::repeatFired()
{
    // A release between firings, or a cleared step, ends the chain here.
    if (!m_buttonDepressed || !m_repeatStep) {
        stopRepeat();
        return;
    }
    m_repeatStep();
    // Checked again because the step calls the delegate, and code run from there could end the
    // hold.
    if (m_buttonDepressed && m_repeatStep)
        m_repeatTimer = Timer::scheduled(Guard(this), kRepeatInterval, false, [this](Timer&) { repeatFired(); });
}

void TextInputAccessoryView::stopRepeat()
{
    // The timer is invalidated before it is dropped, so a pending fire is cancelled.
    if (m_repeatTimer)
        m_repeatTimer->invalidate();
    m_repeatTimer.reset();
    m_repeatStep = nullptr;
}

bool TextInputAccessoryView::isRepeating() const
{
    return m_repeatTimer && m_repeatTimer->isValid();
}

// ---------------------------------------------------------------------------------------------
// Popovers

std::shared_ptr<PopoverController> TextInputAccessoryView::presentPopover(
    std::shared_ptr<ViewController> picker, double anchorX)
{
    // The picker is wrapped in a navigation controller so that the font list can push its style
    // list.
    auto popover = std::make_shared<PopoverController>(std::make_shared<NavigationController>(std::move(picker)));
    popover->setDelegate(this);
    // Anchored in the delegate's view when it is one (the text layer), else in the bar.
    View* anchor = dynamic_cast<View*>(m_delegate);
    if (!anchor)
        anchor = this;
    // anchorX is in bar coordinates. A 1 x 1 rect on the bar's top edge is converted into the
    // anchor's coordinates, and the arrow points down at the bar.
    popover->presentPopoverFromRect(
        convertRectToView(QRectF(anchorX, 0, 1, 1), anchor), anchor, PopoverArrowDirectionDown, true);
    return popover;
}

void TextInputAccessoryView::dismissPopover(std::shared_ptr<PopoverController>& popover, bool animated)
{
    if (!popover)
        return;
    // The popover's delegate is cleared first, so the popover reports nothing more to the bar.
    popover->setDelegate(nullptr);
    // The pickers may outlive the bar while they fade out: they must not call back into it.
    if (auto* navigation = dynamic_cast<NavigationController*>(popover->contentViewController())) {
        for (const auto& controller : navigation->viewControllers()) {
            if (auto* fonts = dynamic_cast<FontPickerViewController*>(controller.get()))
                fonts->setDelegate(nullptr);
            else if (auto* styles = dynamic_cast<FontOptionsViewController*>(controller.get()))
                styles->setDelegate(nullptr);
            else if (auto* colors = dynamic_cast<ColorPickerViewController*>(controller.get()))
                colors->setDelegate(nullptr);
        }
    }
    popover->dismissPopoverAnimated(animated);
    // Resetting the member, which the caller passes by reference, marks that popover as closed for
    // the visibility checks.
    popover.reset();
}

void TextInputAccessoryView::closeAllPopovers()
{
    dismissPopover(m_fontsPopover);
    dismissPopover(m_colorsPopover);
}

void TextInputAccessoryView::fontButtonAction()
{
    // A second tap while the font popover is showing does nothing rather than opening another.
    if (m_fontsPopover && m_fontsPopover->isPopoverVisible())
        return;
    closeAllPopovers();
    auto picker = std::make_shared<FontPickerViewController>();
    picker->setDelegate(this);
    picker->setCurrentFont(m_currentFontName);
    // The same 300 x 500 as the family list's frame.
    picker->setContentSizeForViewInPopover(QSizeF(300, 500));
    m_fontsPopover = presentPopover(picker, 165);
}

void TextInputAccessoryView::colorButtonAction()
{
    if (m_colorsPopover && m_colorsPopover->isPopoverVisible())
        return;
    closeAllPopovers();
    auto picker = std::make_shared<ColorPickerViewController>();
    picker->setDelegate(this);
    picker->setSelectedColorHex(m_currentTextColorHex);
    picker->setTitle(localized(QStringLiteral("SelectColor")));
    m_colorsPopover = presentPopover(picker, 35);
}

void TextInputAccessoryView::fontPickerViewControllerDidSelectFont(ViewController* picker, const Font& font)
{
    Q_UNUSED(picker);
    // The label shows the family, while the stored PostScript name is what refresh and the next
    // picker read.
    m_fontNameLabel->setText(font.familyName());
    m_currentFontName = font.fontName();
    if (m_delegate)
        m_delegate->textInputAccessoryFontChangedAction(font);
    // The popover closes after the delegate has the new font, whichever list sent it.
    dismissPopover(m_fontsPopover);
}

void TextInputAccessoryView::fontPickerViewControllerDismiss(ViewController* picker)
{
    Q_UNUSED(picker);
    dismissPopover(m_fontsPopover);
}

void TextInputAccessoryView::colorPickerColorSelected(const QColor& color)
{
    // Kept as a hex value, the same form refresh shows and the colour picker is opened with.
    showColor(ColorAdditions::hexValue(color));
    m_currentTextColorHex = ColorAdditions::hexValue(color);
    if (m_delegate)
        m_delegate->textInputAccessoryColorChangedAction(color);
    dismissPopover(m_colorsPopover);
}

void TextInputAccessoryView::popoverControllerDidDismissPopover(PopoverController* popoverController)
{
    Q_UNUSED(popoverController);
    // A popover closed from outside the bar still clears both members and every picker's delegate.
    closeAllPopovers();
}
