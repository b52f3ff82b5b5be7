/*
 * Builds the whole keypad panel in code in one constructor pass. There is a root view with the
 * grouped-table background, a scroll view that fills it and resizes with it, and a 320 by 464
 * content view that holds the indicators, labels, OK button and keys. The content view is not
 * placed in the scroller here; PINController::viewDidLoad does that. Owners reach the parts
 * through the public fields, and restoreDoneTexts puts the OK button and message label back to
 * their starting texts.
 */
#include "shelf/PINControllerInterface.h"

#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

namespace {

const QColor kPromptColour(62, 72, 92);
const QColor kMessageColour(42, 50, 66);
const QColor kAttemptColour(96, 104, 118);

constexpr double kSlotSize = 58;
constexpr double kSlotGap = 12;
constexpr double kSlotTop = 50;
constexpr double kKeyWidth = 96;
constexpr double kKeyHeight = 52;
constexpr double kKeyGap = 6;
constexpr double kKeysTop = 226;

std::shared_ptr<Label> makePINLabel(const QRectF& frame, const Font& font, const QColor& colour)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    label->setShadowColor(QColor(255, 255, 255, 200));
    label->setShadowOffset(QSizeF(0, 1));
    return label;
}

} // namespace

PINControllerInterface::PINControllerInterface()
{
    const QRectF bounds(0, 0, kWidth, kHeight);
    view = std::make_shared<View>(bounds);
    view->setBackgroundColor(TableView::groupTableViewBackgroundColor());
    scroller = std::make_shared<ScrollView>(bounds);
    scroller->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view->addSubview(scroller);
    content = std::make_shared<View>(bounds);
    buildIndicators();
    buildLabels();
    buildKeys();
}

void PINControllerInterface::buildIndicators()
{
    // The four slots are centred: (320 - 4 * 58 - 3 * 12) / 2 = 26, so they sit at x = 26, 96, 166
    // and 236.
    const double left = (kWidth - 4 * kSlotSize - 3 * kSlotGap) / 2;
    for (int i = 0; i < 4; ++i) {
        const QRectF frame(left + i * (kSlotSize + kSlotGap), kSlotTop, kSlotSize, kSlotSize);
        auto slot = std::make_shared<ImageView>(frame);
        slot->setImage(Bundle::imageNamed(kSlotImage));
        content->addSubview(slot);
        // Each bolus shares its slot's frame and is added after it, so it lies on top. It stays
        // hidden until a digit fills that slot.
        bolus[i] = std::make_shared<ImageView>(frame);
        bolus[i]->setImage(Bundle::imageNamed(kBolusImage));
        bolus[i]->setHidden(true);
        content->addSubview(bolus[i]);
    }
}

void PINControllerInterface::buildLabels()
{
    prompt = makePINLabel(QRectF(10, 14, 300, 26), Font::boldSystemFontOfSize(18), kPromptColour);
    prompt->setText(localized(kPromptText));
    content->addSubview(prompt);

    // The panel stacks top to bottom: prompt 14-40, slots 50-108, this label 114-154, attempt
    // label 154-172, OK button 178-218, keys from 226.
    doneLabel = makePINLabel(QRectF(10, 114, 300, 40), Font::boldSystemFontOfSize(14), kMessageColour);
    doneLabel->setNumberOfLines(2);
    doneLabel->setHidden(true);
    content->addSubview(doneLabel);

    attemptLabel = makePINLabel(QRectF(10, 154, 300, 18), Font::systemFontOfSize(13), kAttemptColour);
    attemptLabel->setHidden(true);
    content->addSubview(attemptLabel);

    doneBtn = std::make_shared<Button>(QRectF(70, 178, 180, 40));
    doneBtn->titleLabel()->setFont(Font::boldSystemFontOfSize(17));
    doneBtn->setTitleShadowColor(QColor(0, 0, 0, 90), ControlStateNormal);
    doneBtn->setTitleShadowOffset(QSizeF(0, -1));
    doneBtn->setHidden(true);
    content->addSubview(doneBtn);
    // Gives the label and button their starting texts. The same call restores them after a
    // mismatch.
    restoreDoneTexts();
}

void PINControllerInterface::restoreDoneTexts()
{
    doneLabel->setText(localized(kDoneLabelText));
    doneLabel->setTextColor(kMessageColour);
    doneBtn->setTitle(localized(kDoneButtonTitle), ControlStateNormal);
}

void PINControllerInterface::buildKeys()
{
    // 1 2 3 / 4 5 6 / 7 8 9 / _ 0 delete
    auto frameAt = [](int row, int column) {
        // Keys sit 102 points apart across and 58 down. Column 2 starts at x = 214 and ends at
        // 310, and row 3 starts at y = 400 and ends at 452, inside the 464 height.
        return QRectF(10 + column * (kKeyWidth + kKeyGap), kKeysTop + row * (kKeyHeight + kKeyGap), kKeyWidth,
            kKeyHeight);
    };
    for (int d = 1; d <= 9; ++d)
        keys[d] = makeKey(frameAt((d - 1) / 3, (d - 1) % 3), -d);
    // Zero takes the bottom middle with tag 0, and the bottom-left position stays empty.
    keys[0] = makeKey(frameAt(3, 1), 0);
    keys[10] = makeKey(frameAt(3, 2), kDeleteKeyTag);
    keys[10]->setImage(Bundle::imageNamed(kDeleteImage), ControlStateNormal);
    // Only the ten digit keys get titles; the delete key shows its image instead.
    for (int d = 0; d <= 9; ++d)
        keys[d]->setTitle(QString::number(d), ControlStateNormal);
    for (const auto& key : keys)
        content->addSubview(key);
}

std::shared_ptr<Button> PINControllerInterface::makeKey(const QRectF& frame, int tag)
{
    auto key = std::make_shared<Button>(frame);
    key->setTag(tag);
    key->setBackgroundImage(Bundle::imageNamed(kKeyImage), ControlStateNormal);
    key->setBackgroundImage(Bundle::imageNamed(kKeyHighlightedImage), ControlStateHighlighted);
    // The pressed look comes only from the highlighted background image set above.
    key->setAdjustsImageWhenHighlighted(false);
    key->titleLabel()->setFont(Font::boldSystemFontOfSize(26));
    key->setTitleColor(QColor(38, 44, 56), ControlStateNormal);
    key->setTitleShadowColor(QColor(255, 255, 255), ControlStateNormal);
    key->setTitleShadowOffset(QSizeF(0, 1));
    return key;
}
