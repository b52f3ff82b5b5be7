/*
 * Shows the settings for one notebook page and its shelf item as a table whose cells are all built
 * up front and kept in m_cells by section and row: a page section, a notebook section, and a pen
 * section that exists only if a pen was connected at construction. Taps either push screens or
 * show action sheets. Some screens come from injected makers (paper categories, orientation, tags)
 * and others are built here (font picker, paper picker, send). Read-only and the default font name
 * and size are written straight to the shelf item, and the store is committed after each edit.
 * Clearing, paper changes, read-only changes, sending and pen calibration are reported to the
 * delegate. The font-size arrows keep stepping while held, driven by a timer.
 */
#include "desk/NotebookSettingsViewController.h"

#include "desk/PaperPickerViewController.h"
#include "desk/SendViewController.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/Tag.h"
#include "core/store/TextEntry.h"
#include "core/ui_common/StoredFont.h"
#include "page_objects/text/FontPickerViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/foundation/RunLoop.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

// The page section's header is 10 points taller than every other header.
constexpr double kPageHeaderHeight = 45, kHeaderHeight = 35;
constexpr QColor kValueColor(77, 77, 77);
// Indexed by section number; any section past 2 gets no title.
const char* const kHeaderKeys[] = { "PageLevelSettings", "NotebookLevelSettings", "GlobalSettings" };

QString tr_(const char* key)
{
    return localized(QString::fromLatin1(key));
}

} // namespace

// Cells are built here, before the view loads, so penConnected decides at construction whether the
// pen section exists at all.
NotebookSettingsViewController::NotebookSettingsViewController(
    TableViewStyle style, bool penConnected, NotebookSettingsScreens screens)
    : m_style(style)
    , m_screens(std::move(screens))
{
    navigationItem()->setBackBarButtonItem(BarButtonItem::withTitle(tr_("Back"), BarButtonItem::Style::Plain));
    setTitle(tr_("NotebookSettings"));
    setContentSizeForViewInPopover(QSizeF(kWidth, kHeight));
    buildCells(penConnected);
}

// Stops the repeat timer and detaches this controller from the sheet and the table so they no
// longer call into it. Only a loaded view has a table to detach.
NotebookSettingsViewController::~NotebookSettingsViewController()
{
    stopRepeat();
    if (m_sheet)
        m_sheet->setDelegate(nullptr);
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

// Rows that push another screen get a disclosure indicator; every row shows no selection
// highlight.
std::shared_ptr<TableViewCell> NotebookSettingsViewController::makeRow(const char* textKey, const char* image, bool disclosure)
{
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, QString());
    cell->textLabel()->setText(tr_(textKey));
    cell->imageView()->setImage(Bundle::imageNamed(QString::fromLatin1(image)));
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    if (disclosure)
        cell->setAccessoryType(TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}

// The alignment arrives as an int and is cast back. The text shrinks down to 10 points to fit its
// frame.
std::shared_ptr<Label> NotebookSettingsViewController::makeValueLabel(const QRectF& frame, int alignment)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::boldSystemFontOfSize(15));
    label->setTextColor(kValueColor);
    label->setBackgroundColor(Qt::transparent);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(10);
    label->setBaselineAdjustment(Label::BaselineAdjustment::AlignCenters);
    label->setTextAlignment(TextAlignment(alignment));
    return label;
}

// The order of rows pushed here is what the section and row constants read back through cellAt.
// Page section: choose paper, clear, tags, send. Notebook section: read-only, font name, font
// size, orientation.
void NotebookSettingsViewController::buildCells(bool penConnected)
{
    auto tags = makeRow("Tags", "icon-tags.png", true);
    m_tagsLabel = makeValueLabel(QRectF(100, 8, 250, 26), int(TextAlignment::Right));
    tags->contentView()->addSubview(m_tagsLabel);
    auto send = makeRow("SendPage", "icon-sendpage.png", true);
    // A row whose maker is missing is disabled once, here; its maker is never checked again except
    // for choose paper in applyReadOnlyState.
    if (!m_screens.pageTags)
        markNotBuilt(tags.get());
    m_cells.push_back({ makeRow("ChoosePaper", "icon-choosepaper.png", true), makeRow("ClearPage", "icon-clear.png", false),
        tags, send });
    if (!m_screens.paperCategories)
        markNotBuilt(m_cells[PageSection][ChoosePaperRow].get());

    auto readOnly = makeRow("ReadOnly", "icon-readonly.png", false);
    m_readonlySwitch = std::make_shared<Switch>(QRectF(275, 8, 100, 24));
    // Each flip of the switch writes read-only to the shelf item at once.
    m_readonlySwitch->addTarget(Guard(this), [this] { readOnlyChangedAction(); }, ControlEventValueChanged);
    readOnly->contentView()->addSubview(m_readonlySwitch);
    auto fontName = makeRow("DefaultFontName", "icon-font.png", true);
    m_fontNameLabel = makeValueLabel(QRectF(220, 8, 130, 26), int(TextAlignment::Right));
    fontName->contentView()->addSubview(m_fontNameLabel);
    auto fontSize = makeRow("DefaultFontSize", "icon-size.png", false);
    buildFontSizeControls(fontSize.get());
    auto orientation = makeRow("OrientationSettings", "icon-orientation.png", true);
    if (!m_screens.orientationSettings)
        markNotBuilt(orientation.get());
    m_cells.push_back({ readOnly, fontName, fontSize, orientation });

    // The pen section is only ever created here, so a pen connected later does not add it.
    if (penConnected)
        m_cells.push_back({ makeRow("SmartPenCalibration", "icon-smartpen.png", false) });
}

// Rows whose screens are not part of this build yet say so and take no taps.
void NotebookSettingsViewController::markNotBuilt(TableViewCell* cell)
{
    // Disabled interaction makes rowEnabled false, so the selection handler ignores the row.
    // Because of that, the makers called there are never null.
    cell->setAccessoryType(TableViewCellAccessoryType::None);
    cell->setUserInteractionEnabled(false);
    cell->textLabel()->setTextColor(Qt::gray);
    auto note = std::make_shared<Label>(QRectF(200, 8, 170, 26));
    note->setText(tr_("NotAvailableYet"));
    note->setFont(Font::systemFontOfSize(13));
    note->setTextColor(Qt::gray);
    note->setBackgroundColor(Qt::transparent);
    note->setTextAlignment(TextAlignment::Right);
    cell->contentView()->addSubview(note);
}

// The button tag's sign sets the step direction: -1 on the left, 1 on the right. When an arrow
// image is missing, a text title is set so the button still shows something.
void NotebookSettingsViewController::buildFontSizeControls(TableViewCell* cell)
{
    auto arrow = [this, cell](const QRectF& frame, const char* image, int tag) {
        auto button = Button::buttonWithType(ButtonType::Custom);
        button->setFrame(frame);
        const QImage key = Bundle::imageNamed(QString::fromLatin1(image));
        button->setImage(key, ControlStateNormal);
        if (key.isNull()) {
            button->setTitle(tag < 0 ? QStringLiteral("\u25C0") : QStringLiteral("\u25B6"), ControlStateNormal);
            button->setTitleColor(kValueColor, ControlStateNormal);
        }
        button->setTag(tag);
        // Touch-down steps once and arms the repeat. Every way a touch can end, including dragging
        // off the button, stops it.
        button->addTarget(this, &NotebookSettingsViewController::lineHeightButtonAction, ControlEventTouchDown);
        button->addTarget(this, &NotebookSettingsViewController::lineHeightButtonReleasedAction,
            ControlEventTouchUpInside | ControlEventTouchDragExit | ControlEventTouchUpOutside | ControlEventTouchCancel);
        cell->contentView()->addSubview(button);
        return button;
    };
    m_leftArrow = arrow(QRectF(264, 8, 30, 30), "arrow-left.png", -1);
    m_fontSizeLabel = makeValueLabel(QRectF(295, 8, 50, 24), int(TextAlignment::Center));
    cell->contentView()->addSubview(m_fontSizeLabel);
    m_rightArrow = arrow(QRectF(345, 8, 30, 30), "arrow-right.png", 1);
}

// The table is both data source and delegate of this controller, and the destructor clears both.
void NotebookSettingsViewController::loadView()
{
    auto table = std::make_shared<TableView>(QRectF(0, 0, kWidth, kHeight), m_style);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(table);
}

// This cast holds only because loadView installs a TableView as the view.
TableView* NotebookSettingsViewController::tableView()
{
    return static_cast<TableView*>(view().get());
}

// Any out-of-range section or row gives nullptr, for example the pen section when no pen was
// connected.
TableViewCell* NotebookSettingsViewController::cellAt(int section, int row) const
{
    if (section < 0 || section >= int(m_cells.size()) || row < 0 || row >= int(m_cells[section].size()))
        return nullptr;
    return m_cells[section][row].get();
}

// Values are re-read on each appearance, so edits made on pushed screens, such as tags or the
// font, show on return.
void NotebookSettingsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    refreshValues();
}

// Stopped here so held arrows do not keep changing the size after the screen has gone.
void NotebookSettingsViewController::viewWillDisappear(bool animated)
{
    stopRepeat();
    ViewController::viewWillDisappear(animated);
}

// Without a shelf item the labels and switch keep whatever they showed before.
void NotebookSettingsViewController::refreshValues()
{
    if (!m_shelfItem)
        return;
    m_readonlySwitch->setOn(readOnly());
    // The stored name is looked up only to show its family name; an unknown name leaves the label
    // empty.
    const Font font = Font::fontWithName(m_shelfItem->defaultFontName(), 10);
    m_fontNameLabel->setText(font ? font.familyName() : QString());
    // A missing stored size shows kMinFontSize, the same value adjustFontSize starts from.
    m_fontSizeLabel->setText(QString::number(int(m_shelfItem->defaultFontSize().value_or(kMinFontSize))));
    QStringList names;
    // Without a page the tags label is emptied.
    if (m_page) {
        for (Tag* tag : m_page->tags())
            names << tag->tagName();
    }
    m_tagsLabel->setText(names.join(QStringLiteral(", ")));
    applyReadOnlyState();
}

// A missing flag, or a missing shelf item, counts as editable.
bool NotebookSettingsViewController::readOnly() const
{
    return m_shelfItem && m_shelfItem->readOnly().value_or(false);
}

// A missing cell counts as disabled.
bool NotebookSettingsViewController::rowEnabled(int section, int row) const
{
    TableViewCell* cell = cellAt(section, row);
    return cell && cell->isUserInteractionEnabled();
}

// Only the choose-paper and clear rows follow read-only. For example, with read-only off and no
// paper maker, choose paper stays disabled and gray while clear becomes enabled and black.
void NotebookSettingsViewController::applyReadOnlyState()
{
    for (int row : { ChoosePaperRow, ClearPageRow }) {
        const bool editable = !readOnly() && (row != ChoosePaperRow || m_screens.paperCategories);
        TableViewCell* cell = cellAt(PageSection, row);
        cell->setUserInteractionEnabled(editable);
        cell->textLabel()->setTextColor(editable ? QColor(Qt::black) : QColor(Qt::gray));
    }
}

int NotebookSettingsViewController::numberOfSectionsInTableView(TableView*)
{
    return int(m_cells.size());
}

// An out-of-range section has no rows.
int NotebookSettingsViewController::tableViewNumberOfRowsInSection(TableView*, int section)
{
    return section >= 0 && section < int(m_cells.size()) ? int(m_cells[section].size()) : 0;
}

// Cells are not dequeued: the same object comes back for a path every time, so the controls added
// in buildCells keep their state.
std::shared_ptr<TableViewCell> NotebookSettingsViewController::tableViewCellForRowAtIndexPath(
    TableView*, const IndexPath& indexPath)
{
    if (!cellAt(indexPath.section, indexPath.row))
        return nullptr;
    return m_cells[indexPath.section][indexPath.row];
}

QString NotebookSettingsViewController::tableViewTitleForHeaderInSection(TableView*, int section)
{
    return section >= 0 && section < 3 ? tr_(kHeaderKeys[section]) : QString();
}

// Every section other than the page section, out-of-range ones included, uses the shorter height.
std::optional<double> NotebookSettingsViewController::tableViewHeightForHeaderInSection(TableView*, int section)
{
    return section == PageSection ? kPageHeaderHeight : kHeaderHeight;
}

// Nothing responds without a shelf item or on a disabled row. The read-only and font-size rows do
// nothing here, because their controls act on their own. Any row of the pen section calls
// calibration.
void NotebookSettingsViewController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    if (!m_shelfItem || !rowEnabled(indexPath.section, indexPath.row))
        return;
    if (indexPath.section == PageSection && indexPath.row == ChoosePaperRow) {
        pushPaperCategories();
    } else if (indexPath.section == PageSection && indexPath.row == ClearPageRow) {
        showClearPageSheet();
    } else if (indexPath.section == PageSection && indexPath.row == TagsRow) {
        pushPageTags();
    } else if (indexPath.section == NotebookSection && indexPath.row == FontNameRow) {
        auto picker = std::make_shared<FontPickerViewController>();
        picker->setDelegate(this);
        picker->setContentSizeForViewInPopover(contentSizeForViewInPopover());
        picker->setCurrentFont(m_shelfItem->defaultFontName());
        pushChooser(picker);
    } else if (indexPath.section == NotebookSection && indexPath.row == OrientationRow) {
        // The maker is known to exist here, since markNotBuilt disabled this row when it was
        // missing.
        std::shared_ptr<ViewController> orientation = m_screens.orientationSettings(m_shelfItem);
        orientation->setContentSizeForViewInPopover(contentSizeForViewInPopover());
        pushChooser(orientation);
    } else if (indexPath.section == PageSection && indexPath.row == SendPageRow) {
        showSendPage();
    } else if (indexPath.section == PenSection && m_delegate) {
        m_delegate->notebookSettingsSmartPenCalibration();
    }
}

// The callback holds a QPointer, so a category chosen after this controller is destroyed is
// dropped. Otherwise the category leads to a paper picker.
void NotebookSettingsViewController::pushPaperCategories()
{
    std::shared_ptr<ViewController> picker = m_screens.paperCategories(
        [guard = QPointer<NotebookSettingsViewController>(this)](ViewController* from, const QString& category) {
            if (guard)
                guard->categoryPickerCategorySelected(from, category);
        });
    // The picker keeps its own height but takes this controller's width.
    picker->setContentSizeForViewInPopover(QSizeF(kWidth, picker->contentSizeForViewInPopover().height()));
    pushChooser(picker);
}

void NotebookSettingsViewController::pushPageTags()
{
    // With no stored page there is nothing to tag, so an alert is shown instead of a screen.
    if (!m_page) {
        auto alert = std::make_shared<AlertView>(QString(), tr_("CannotTagEmptyPage"), nullptr, tr_("OK"), QStringList());
        alert->show();
        return;
    }
    std::shared_ptr<ViewController> tags = m_screens.pageTags(m_page);
    tags->setContentSizeForViewInPopover(QSizeF(kWidth, kHeight));
    pushChooser(tags);
}

void NotebookSettingsViewController::pushChooser(std::shared_ptr<ViewController> controller)
{
    // Without a navigation controller nothing is shown.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(std::move(controller), true);
}

void NotebookSettingsViewController::commit()
{
    // Every edit is committed at once; with no store stack nothing is committed.
    if (StoreStack* store = DataServices::sharedDataServices().storeStack())
        store->commitDataChanges();
}

// --- read-only and the default font

void NotebookSettingsViewController::readOnlyChangedAction()
{
    if (!m_shelfItem)
        return;
    // The order is write, commit, recolour rows, then notify, so the delegate sees the stored
    // value.
    m_shelfItem->setReadOnly(m_readonlySwitch->isOn());
    commit();
    applyReadOnlyState();
    if (m_delegate)
        m_delegate->notebookSettingsViewControllerReadOnlyModeChanged();
}

void NotebookSettingsViewController::fontPickerViewControllerDidSelectFont(ViewController*, const Font& font)
{
    if (!m_shelfItem)
        return;
    m_shelfItem->setDefaultFontName(font.fontName());
    commit();
    // Pops the whole stack rather than one level; viewWillAppear then refreshes the font label.
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewControllerAnimated(true);
}

void NotebookSettingsViewController::lineHeightButtonAction(Control* sender)
{
    // Any earlier repeat stops first. After one immediate step, a one-shot timer waits
    // kRepeatDelay before fast repeating starts.
    stopRepeat();
    m_offset = sender->tag() < 0 ? -1 : 1;
    m_buttonDepressed = true;
    adjustFontSize(m_offset);
    m_repeatTimer = Timer::scheduled(Guard(this), kRepeatDelay, false, [this](Timer&) { autoFontSizeChangeTimerFired(); });
}

void NotebookSettingsViewController::lineHeightButtonReleasedAction(Control*)
{
    stopRepeat();
}

void NotebookSettingsViewController::autoFontSizeChangeTimerFired()
{
    // A firing after release, when stopRepeat has cleared the flag, stops itself.
    if (!m_buttonDepressed) {
        stopRepeat();
        return;
    }
    adjustFontSize(m_offset * kRepeatFactor);
    // The first firing comes from the one-shot timer and replaces it with a repeating one at
    // kRepeatInterval. Later firings find a repeating timer and keep it.
    if (!m_repeatTimer || !m_repeatTimer->repeats())
        m_repeatTimer = Timer::scheduled(Guard(this), kRepeatInterval, true, [this](Timer&) { autoFontSizeChangeTimerFired(); });
}

void NotebookSettingsViewController::stopRepeat()
{
    // Clearing the offset and the flag makes any stray firing stop itself. The timer is
    // invalidated before it is dropped.
    m_offset = 0;
    m_buttonDepressed = false;
    if (m_repeatTimer)
        m_repeatTimer->invalidate();
    m_repeatTimer.reset();
}

bool NotebookSettingsViewController::repeatScheduled() const
{
    return m_repeatTimer && m_repeatTimer->isValid();
}

void NotebookSettingsViewController::adjustFontSize(int32_t step)
{
    if (!m_shelfItem)
        return;
    // A stored 12 with step 1 gives 13. At kMaxFontSize the result stays the same, but it is still
    // stored and committed.
    const int current = int(m_shelfItem->defaultFontSize().value_or(kMinFontSize));
    const int value = std::clamp(current + step, kMinFontSize, kMaxFontSize);
    // The label is set directly, because no refresh follows.
    m_fontSizeLabel->setText(QString::number(value));
    m_shelfItem->setDefaultFontSize(value);
    commit();
}

// --- sheets: clearing the page and applying a paper

bool NotebookSettingsViewController::pageHasText() const
{
    // No page counts as no text.
    return m_page && !m_page->textEntries().isEmpty();
}

void NotebookSettingsViewController::showSheet(int tag, const QString& titleKey, const QStringList& otherKeys, View* in)
{
    // The old sheet is detached so that its late dismissal does not reach this controller.
    if (m_sheet)
        m_sheet->setDelegate(nullptr);
    QStringList others;
    for (const QString& key : otherKeys)
        others << localized(key);
    // The destructive button is always the clear-page confirmation, so only the clear sheets use
    // this.
    m_sheet = std::make_shared<ActionSheet>(localized(titleKey), this, QString(), tr_("YesPleaseClearPage"), others);
    m_sheet->setTag(tag);
    // A null view shows the sheet over this controller's own view.
    m_sheet->showInView(in ? in : view().get());
}

void NotebookSettingsViewController::showClearPageSheet()
{
    // Read-only notebooks get no sheet. The dismissal handler reads index 0 as the confirm button
    // and, on the text sheet, index 1 as keep text.
    if (readOnly())
        return;
    if (pageHasText())
        showSheet(ClearPageWithTextSheet, QStringLiteral("TextClearWarning"),
            { QStringLiteral("ClearPageKeepText"), QStringLiteral("Cancel") }, nullptr);
    else
        showSheet(ClearPageSheet, QStringLiteral("AreYouSureToClear"), { QStringLiteral("Cancel") }, nullptr);
}

void NotebookSettingsViewController::categoryPickerCategorySelected(ViewController*, const QString& categoryGUID)
{
    auto picker = std::make_shared<PaperPickerViewController>(categoryGUID);
    picker->setDelegate(this);
    pushChooser(picker);
}

void NotebookSettingsViewController::paperTemplateSelected(const QString& paperGUID)
{
    if (readOnly())
        return;
    // The GUID is kept for the sheet's answer.
    m_selectedPaperTemplateGUID = paperGUID;
    NavigationController* navigation = navigationController();
    ViewController* visible = navigation ? navigation->visibleViewController() : nullptr;
    if (m_sheet)
        m_sheet->setDelegate(nullptr);
    m_sheet = std::make_shared<ActionSheet>(tr_("ApplyPaperToAllPages"), this, QString(), tr_("YesApplyToAll"),
        QStringList { tr_("JustThisPage"), tr_("ThisPageAndDefaultGoingForward"), tr_("Cancel") });
    m_sheet->setTag(ApplyPaperSheet);
    // Shown over the screen on top, normally the paper picker, or over this view if there is none.
    m_sheet->showInView(visible ? visible->view().get() : view().get());
}

void NotebookSettingsViewController::deletePageText()
{
    StoreStack* store = DataServices::sharedDataServices().storeStack();
    ManagedObjectContext* context = store ? store->managedObjectContext() : nullptr;
    // Without a page or a context nothing is deleted or committed.
    if (!m_page || !context)
        return;
    for (TextEntry* entry : m_page->textEntries())
        context->deleteObject(entry);
    commit();
}

void NotebookSettingsViewController::actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex)
{
    const int tag = actionSheet->tag();
    // The sheet is released at the end of this turn, not from inside its own callback.
    if (actionSheet == m_sheet.get())
        RunLoop::main().performAfterDelay(Guard(this), 0, [sheet = std::move(m_sheet)] { });
    // Without a delegate every choice is dropped, including the text deletion.
    if (!m_delegate)
        return;
    // Buttons map as (forward, all): 0 apply to all gives (true, true), 1 just this page gives
    // (false, false), 2 this page and default gives (true, false). Button 3, cancel, is ignored.
    if (tag == ApplyPaperSheet && buttonIndex >= 0 && buttonIndex <= 2) {
        m_delegate->notebookSettingsViewControllerPageTemplateChanged(
            m_selectedPaperTemplateGUID, buttonIndex != 1, buttonIndex == 0);
    } else if ((tag == ClearPageSheet && buttonIndex == 0) || (tag == ClearPageWithTextSheet && buttonIndex == 1)) {
        m_delegate->notebookSettingsViewControllerClearPageAction();
    } else if (tag == ClearPageWithTextSheet && buttonIndex == 0) {
        // The text goes first, then the same clear request that the keep-text button sends.
        deletePageText();
        m_delegate->notebookSettingsViewControllerClearPageAction();
    }
}

// --- sending the page

void NotebookSettingsViewController::showSendPage()
{
    // With no stored page, an alert is shown instead of the send screen.
    if (!m_page) {
        auto alert = std::make_shared<AlertView>(QString(), tr_("PageIsEmpty"), nullptr, tr_("OK"), QStringList());
        alert->show();
        return;
    }
    auto send = std::make_shared<SendViewController>(TableViewStyle::Grouped, SendViewController::Availability(), m_canSendTweet);
    send->setDelegate(this);
    send->setContentSizeForViewInPopover(contentSizeForViewInPopover());
    pushChooser(send);
}

// Each send method only forwards to the delegate, if there is one.
void NotebookSettingsViewController::sendPageViaTwitter()
{
    if (m_delegate)
        m_delegate->notebookSettingsSendPageViaTwitter();
}

void NotebookSettingsViewController::sendPageViaFacebook()
{
    if (m_delegate)
        m_delegate->notebookSettingsSendPageViaFacebook();
}

void NotebookSettingsViewController::sendPageViaEmail()
{
    if (m_delegate)
        m_delegate->notebookSettingsSendPageViaEmail();
}
