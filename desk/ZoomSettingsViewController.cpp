/*
 * The popover builds its three rows once, in the constructor, and hands those same cells back to
 * the table on every request. Each key or segment action reads the current value from the notebook
 * or the settings record, writes the new one, commits through the store stack and tells the
 * delegate. The line-spacing repeat lives in three shared fields (the pressed flag, the ±1 offset
 * and the timer). A press sets all three, each timer firing reads them, and stopRepeat is the only
 * place that clears them.
 */
#include "desk/ZoomSettingsViewController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "platform/foundation/Timer.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

namespace {

// Text colour of both value labels.
constexpr QColor kZoomSettingsValueColor(77, 77, 77); // grey 0.3
// The factor assumed when the notebook stores none; it is a rung of the ladder, so a first step
// from it gives 1.5 or 2.5.
constexpr float kDefaultStoredZoomFactor = 2.0f;

QString zoomFactorText(float factor)
{
    // One decimal and a trailing x: 2.5 shows as "2.5x" and 3 as "3.0x".
    return StringFormat::format(QStringLiteral("%.1fx"), double(factor));
}

} // namespace

ZoomSettingsViewController::ZoomSettingsViewController(DataServices& services, ShelfItem* shelfItem)
    : TableViewController(TableViewStyle::Plain)
    , m_services(services)
    , m_shelfItem(shelfItem)
{
    // 300 wide and 3 × 50 = 150 high, so the rows fill the popover exactly.
    setContentSizeForViewInPopover(QSizeF(kWidth, kRowHeight * 3));
    buildCells();
}

ZoomSettingsViewController::~ZoomSettingsViewController()
{
    stopRepeat();
}

// Traced: down from 2.2 gives 2.0, down from 2.0 gives 1.5, and down from 1.5 stays at 1.5. Up
// from 1.7 gives 2.0, and up from 3.0 stays at 3.0. A direction of 0 counts as up.
float ZoomSettingsViewController::steppedZoomFactor(float factor, int direction)
{
    if (direction < 0) {
        if (factor <= 2.0f)
            return 1.5f;
        return factor <= 2.5f ? 2.0f : 2.5f;
    }
    if (factor < 2.0f)
        return 2.0f;
    return factor < 2.5f ? 2.5f : 3.0f;
}

// ---------------------------------------------------------------- rows

std::shared_ptr<TableViewCell> ZoomSettingsViewController::makeRow(const char* titleKey)
{
    // Each cell is built once and kept, so it gets no reuse identifier.
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, QString());
    // The rows only host controls, so tapping a row must not highlight it.
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->textLabel()->setText(localized(QString::fromLatin1(titleKey)));
    return cell;
}

// The tag is the step direction the actions read back: −1 shows the left arrow, +1 the right.
std::shared_ptr<Button> ZoomSettingsViewController::makeKey(TableViewCell* cell, double x, int tag)
{
    auto key = Button::buttonWithType(ButtonType::Custom);
    key->setFrame(QRectF(x, 10, 30, 30));
    key->setImage(Bundle::imageNamed(tag < 0 ? QStringLiteral("arrow-left.png") : QStringLiteral("arrow-right.png")),
        ControlStateNormal);
    key->setTag(tag);
    cell->contentView()->addSubview(key);
    return key;
}

std::shared_ptr<Label> ZoomSettingsViewController::makeValueLabel(TableViewCell* cell)
{
    // Keys are 30 wide at x 185 and 265, so this label spans exactly the 215–265 gap between them.
    auto label = std::make_shared<Label>(QRectF(215, 13, 50, 24));
    label->setFont(Font::boldSystemFontOfSize(15));
    label->setTextColor(kZoomSettingsValueColor);
    label->setTextAlignment(TextAlignment::Center);
    // Long text shrinks to as little as 8 pt instead of being cut off.
    label->setNumberOfLines(0);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(8);
    label->setBaselineAdjustment(Label::BaselineAdjustment::AlignCenters);
    label->setBackgroundColor(Qt::transparent);
    cell->contentView()->addSubview(label);
    return label;
}

void ZoomSettingsViewController::buildCells()
{
    auto factor = makeRow("ZoomFactor");
    for (int i = 0; i < 2; ++i) {
        m_factorKeys[i] = makeKey(factor.get(), i == 0 ? 185 : 265, i == 0 ? -1 : 1);
        // The factor steps once per completed tap, unlike the spacing keys, which act on touch
        // down so that holding counts from the press.
        m_factorKeys[i]->addTarget(this, &ZoomSettingsViewController::zoomFactorButtonAction, ControlEventTouchUpInside);
    }
    m_zoomFactorLabel = makeValueLabel(factor.get());

    auto spacing = makeRow("LineSpacing");
    for (int i = 0; i < 2; ++i) {
        m_lineKeys[i] = makeKey(spacing.get(), i == 0 ? 185 : 265, i == 0 ? -1 : 1);
        m_lineKeys[i]->addTarget(this, &ZoomSettingsViewController::lineHeightButtonAction, ControlEventTouchDown);
        // A cancelled touch lets go of the key as well: the repeat must not outlive it.
        m_lineKeys[i]->addTarget(this, &ZoomSettingsViewController::lineHeightButtonReleasedAction,
            ControlEventTouchUpInside | ControlEventTouchUpOutside | ControlEventTouchCancel);
    }
    m_lineHeightLabel = makeValueLabel(spacing.get());

    auto position = makeRow("ButtonsPosition");
    m_positionControl = std::make_shared<SegmentedControl>(
        QRectF(190, 13, 100, 24), QList<QVariant> { localized(QStringLiteral("Left")), localized(QStringLiteral("Right")) });
    m_positionControl->setSegmentedControlStyle(SegmentedControl::Style::Bar);
    ApplicationDefaults* defaults = m_services.appDefaultsManageObject();
    // With no settings record, or no stored side, the right segment is selected.
    const bool left = defaults && defaults->zoomButtonPositionLeft().value_or(false);
    m_positionControl->setSelectedSegmentIndex(left ? 0 : 1);
    m_positionControl->addTarget(this, &ZoomSettingsViewController::zoomButtonPositionChangedAction, ControlEventValueChanged);
    position->contentView()->addSubview(m_positionControl);

    // This order must match the Row enum, since rows are looked up by index.
    m_cells = { factor, spacing, position };
}

TableViewCell* ZoomSettingsViewController::cellAt(int row) const
{
    // A row outside 0–2 yields null rather than indexing past the vector.
    return row >= 0 && row < int(m_cells.size()) ? m_cells[size_t(row)].get() : nullptr;
}

void ZoomSettingsViewController::loadView()
{
    TableViewController::loadView();
    // The three rows fill the popover: nothing scrolls, so a key hears its touch at once (a held
    // key counts from its press).
    tableView()->setScrollEnabled(false);
    tableView()->setDelaysContentTouches(false);
}

std::optional<double> ZoomSettingsViewController::tableViewHeightForRowAtIndexPath(TableView*, const IndexPath&)
{
    return kRowHeight;
}

int ZoomSettingsViewController::tableViewNumberOfRowsInSection(TableView*, int)
{
    return int(m_cells.size());
}

std::shared_ptr<TableViewCell> ZoomSettingsViewController::tableViewCellForRowAtIndexPath(
    TableView*, const IndexPath& indexPath)
{
    if (!cellAt(indexPath.row))
        return nullptr;
    return m_cells[size_t(indexPath.row)];
}

// ---------------------------------------------------------------- appearing

void ZoomSettingsViewController::viewWillAppear(bool animated)
{
    TableViewController::viewWillAppear(animated);
    // The notebook may have been set or changed since construction, so both labels are reread from
    // it each time the popover appears.
    refreshLabels();
}

void ZoomSettingsViewController::viewWillDisappear(bool animated)
{
    // Stopped before the base class hides the view, so no repeat fires while the popover is off
    // screen.
    stopRepeat();
    TableViewController::viewWillDisappear(animated);
}

void ZoomSettingsViewController::refreshLabels()
{
    // With no notebook, the labels keep whatever they showed before.
    if (!m_shelfItem)
        return;
    m_lineHeightLabel->setText(QString::number(storedLineHeight()));
    m_zoomFactorLabel->setText(zoomFactorText(m_shelfItem->zoomFactor().value_or(kDefaultStoredZoomFactor)));
}

// Every step in adjustLineHeight starts from this stored value, not from the label's text.
int ZoomSettingsViewController::storedLineHeight() const
{
    const std::optional<double> stored = m_shelfItem ? m_shelfItem->zoomLineHeight() : std::nullopt;
    // A notebook without one writes on its paper's lines, as zoom mode does.
    if (!stored || !std::isfinite(*stored))
        return int(PaperThemes::sharedPaperThemes().defaultLineHeight());
    // Far outside the range a step can leave it anyway; kept within int.
    return int(std::clamp(*stored, -1e6, 1e6));
}

void ZoomSettingsViewController::commit()
{
    // Without a store stack the new value is set on the objects but not committed.
    if (StoreStack* store = m_services.storeStack())
        store->commitDataChanges();
}

// ---------------------------------------------------------------- the factor

void ZoomSettingsViewController::zoomFactorButtonAction(Control* sender)
{
    if (!m_shelfItem || !sender)
        return;
    // The sender's tag gives the direction: the left key (−1) steps down.
    const float factor = steppedZoomFactor(m_shelfItem->zoomFactor().value_or(kDefaultStoredZoomFactor), sender->tag());
    m_zoomFactorLabel->setText(zoomFactorText(factor));
    m_shelfItem->setZoomFactor(factor);
    commit();
    if (m_delegate)
        m_delegate->zoomSettingsZoomFactorChanged();
}

// ---------------------------------------------------------------- the line spacing

void ZoomSettingsViewController::lineHeightButtonAction(Control* sender)
{
    if (!sender)
        return;
    // One timer: a press restarts it, so an earlier press's pending repeat never runs beside it.
    stopRepeat();
    // Only the sign of the tag is kept, so the offset is always −1 or +1.
    m_offset = sender->tag() < 0 ? -1 : 1;
    m_buttonDepressed = true;
    // The first step applies at the press itself, before any timer fires.
    adjustLineHeight(m_offset);
    // A one-shot timer for the initial delay; its first firing swaps in the repeating timer.
    m_repeatTimer = Timer::scheduled(Guard(this), kRepeatDelay, false, [this](Timer&) { autoLineHeightChangeTimerFired(); });
}

void ZoomSettingsViewController::lineHeightButtonReleasedAction(Control*)
{
    stopRepeat();
}

void ZoomSettingsViewController::autoLineHeightChangeTimerFired()
{
    if (!m_buttonDepressed) {
        stopRepeat();
        return;
    }
    // Traced while held from 30: the press gives 31, after 1 s it is 36, then 41, 46 and so on
    // every 0.1 s.
    adjustLineHeight(m_offset * kRepeatFactor);
    // Only the one-shot delay timer is replaced; a repeating timer keeps running. The flag is
    // checked again because the delegate call inside adjustLineHeight runs before this line.
    if (m_buttonDepressed && (!m_repeatTimer || !m_repeatTimer->repeats()))
        m_repeatTimer = Timer::scheduled(Guard(this), kRepeatInterval, true, [this](Timer&) { autoLineHeightChangeTimerFired(); });
}

void ZoomSettingsViewController::stopRepeat()
{
    m_offset = 0;
    m_buttonDepressed = false;
    // Invalidated before the pointer is dropped, so the scheduled timer cannot fire even if other
    // code still holds it.
    if (m_repeatTimer)
        m_repeatTimer->invalidate();
    m_repeatTimer.reset();
}

bool ZoomSettingsViewController::repeatScheduled() const
{
    return m_repeatTimer && m_repeatTimer->isValid();
}

void ZoomSettingsViewController::adjustLineHeight(int32_t step)
{
    if (!m_shelfItem)
        return;
    // Traced: 498 + 5 clamps to 500, and 16 − 5 clamps to 15.
    const int value = std::clamp(storedLineHeight() + step, kMinLineHeight, kMaxLineHeight);
    m_lineHeightLabel->setText(QString::number(value));
    m_shelfItem->setZoomLineHeight(value);
    commit();
    if (m_delegate)
        m_delegate->zoomSettingsLineHeightChanged();
}

// ---------------------------------------------------------------- the key side

void ZoomSettingsViewController::zoomButtonPositionChangedAction(Control*)
{
    // With no settings record, nothing is stored and the delegate is not told.
    ApplicationDefaults* defaults = m_services.appDefaultsManageObject();
    if (!defaults)
        return;
    // Segment 0 is Left, matching how buildCells selects it.
    defaults->setZoomButtonPositionLeft(m_positionControl->selectedSegmentIndex() == 0);
    commit();
    if (m_delegate)
        m_delegate->zoomSettingsButtonsPositionChangedAction();
}
