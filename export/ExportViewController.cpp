/*
 * Builds and runs the export options sheet. loadView lays a grouped table of option rows over a
 * scroll view, and places the format control and a two-column grid of destination buttons in a
 * container below it. Each switch and the format control write their value to the application
 * defaults as soon as they change. A destination tap goes through chooseDestination, which sets
 * the engine's mode and calls performExport. performExport copies the name, switches and format
 * into the ExportManager, runs refusalFor against the engine's values, and then either shows an
 * alert or hands over to the delegate. Online services go through their ExportServiceEntry first:
 * an incomplete entry disables the button, and a signed-out one pushes its settings screen instead
 * of exporting.
 */
#include "export/ExportViewController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/ui_common/LabeledButton.h"
#include "export/ExportControllerDelegate.h"
#include "export/ExportFileName.h"
#include "export/ExportManager.h"
#include "platform/foundation/Screen.h"
#include "platform/services/Bundle.h"
#include "platform/services/MailComposer.h"
#include "platform/services/PrintInteractionController.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace {
// loadView counts this inset twice in the table's height, once above the rows and once below them.
constexpr double kSheetTableInset = 10; // the grouped table's margin above and below its rows
// The destination grid has two columns of kDestinationWidth with kDestinationGap between them,
// starting at kDestinationLeft. Since 20 + 135 + 10 + 135 = 300, the right margin of the 320-wide
// sheet is also 20. Rows are kDestinationRowHeight apart and start below the format control.
constexpr double kDestinationWidth = 135, kDestinationHeight = 40, kDestinationRowHeight = 84;
constexpr double kDestinationLeft = 20, kDestinationGap = 10, kFormatHeight = 30;
const QColor kFilenameColor(56, 84, 135);
const QColor kCaptionColor(90, 90, 90);

// Looks up a Latin-1 string-table key among the localized strings.
QString text(const char* key)
{
    return localized(QString::fromLatin1(key));
}
} // namespace

ExportViewController::ExportViewController()
{
    setTitle(text("Export"));
    navigationItem()->setBackBarButtonItem(BarButtonItem::withTitle(text("Back"), BarButtonItem::Style::Bordered));
    // The popover includes the HD row's height only on screens that show that row, matching the
    // content height loadView uses.
    setContentSizeForViewInPopover(QSizeF(kWidth, isHighResolution() ? kHeight : kHeightWithoutHD));
}

ExportViewController::~ExportViewController()
{
    // Clears the links back to this controller from its views and from the alert it made, so none
    // of them calls it after destruction. Each exists only once loadView or refuse has run, hence
    // the null checks.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
    if (m_exportFilenameTextField)
        m_exportFilenameTextField->setDelegate(nullptr);
    if (m_refusal)
        m_refusal->setDelegate(nullptr);
}

bool ExportViewController::isHighResolution()
{
    return Screen::mainScale() > 1;
}

bool ExportViewController::printingAvailabe()
{
    return PrintInteractionController::isPrintingAvailable();
}

LabeledButton* ExportViewController::destinationButton(int exportMode) const
{
    // A mode outside 0 to 5 gets null instead of a read past the six-entry arrays. Entries are
    // also null until buildDestinations has run.
    return exportMode >= 0 && exportMode < 6 ? m_destinationButtons[exportMode].get() : nullptr;
}

Label* ExportViewController::destinationCaption(int exportMode) const
{
    return exportMode >= 0 && exportMode < 6 ? m_destinationCaptions[exportMode].get() : nullptr;
}

// Building the sheet.
void ExportViewController::loadView()
{
    ViewController::loadView();
    // The sheet is 45 points taller on screens that have the HD row.
    const double height = isHighResolution() ? kHeight : kHeightWithoutHD;
    view()->setBackgroundColor(QColor(219, 222, 227));
    m_scrollView = std::make_shared<ScrollView>(QRectF(0, 0, kWidth, view()->bounds().height()));
    m_scrollView->setAutoresizingMask(View::FlexibleHeight);
    m_scrollView->setContentSize(QSizeF(kWidth, height));
    view()->addSubview(m_scrollView);

    // The cells must exist before the table's height can be counted from them.
    buildCells();
    // The HD row makes the table as much taller as the sheet grows (45 points, not a row's 44),
    // and the buttons below move down as far.
    const double hdRoom = m_hdExportSwitch ? kHeight - kHeightWithoutHD : 0;
    // With HD: (4 - 1) * 44 + 20 + 45 = 197. Without HD: 3 * 44 + 20 = 152. Either way the buttons
    // container gets 540 - 197 = 495 - 152 = 343 points.
    const double tableHeight = (m_cells.size() - (m_hdExportSwitch ? 1 : 0)) * kRowHeight + 2 * kSheetTableInset + hdRoom;
    m_tableView = std::make_shared<TableView>(QRectF(0, 0, kWidth, tableHeight), TableViewStyle::Grouped);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setBackgroundView(nullptr);
    m_tableView->setBackgroundColor(Qt::transparent);
    // Only the outer scroll view scrolls; the table moves with it.
    m_tableView->setScrollEnabled(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_scrollView->addSubview(m_tableView);

    // The container starts where the table ends and fills the rest of the content height.
    m_buttonsContainerView = std::make_shared<View>(QRectF(0, tableHeight, kWidth, height - tableHeight));
    m_buttonsContainerView->setBackgroundColor(Qt::transparent);
    m_scrollView->addSubview(m_buttonsContainerView);
    buildDestinations(height - tableHeight);
}

std::shared_ptr<TableViewCell> ExportViewController::makeCell(const QString& captionKey)
{
    auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, QString());
    // Rows show no selection highlight, but a tap on row 0 is still handled in
    // tableViewDidSelectRowAtIndexPath.
    cell->setSelectionStyle(TableViewCellSelectionStyle::None);
    cell->textLabel()->setText(localized(captionKey));
    cell->textLabel()->setFont(Font::boldSystemFontOfSize(13));
    return cell;
}

std::shared_ptr<Switch> ExportViewController::addSwitch(TableViewCell* cell, bool on, void (ExportViewController::*action)())
{
    // Sits at the right of the row's 320-point width, vertically centred in its 44-point height.
    auto control = std::make_shared<Switch>(QRectF(195, 8, 100, 28));
    control->setOn(on);
    // The lambda calls whichever member the caller passed, so one helper serves all three
    // switches.
    control->addTarget(Guard(this), [this, action] { (this->*action)(); }, ControlEventValueChanged);
    cell->contentView()->addSubview(control);
    return control;
}

void ExportViewController::buildCells()
{
    // Without stored defaults, every switch starts off and the format starts at PNG.
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    // The filename row is built first, so it is row 0; tableViewDidSelectRowAtIndexPath relies on
    // this.
    auto name = makeCell(QStringLiteral("Filename"));
    m_exportFilenameTextField = std::make_shared<TextField>(QRectF(100, 0, 195, 44));
    m_exportFilenameTextField->setFont(Font::systemFontOfSize(16));
    m_exportFilenameTextField->setPlaceholder(text("TapHereForExportFilename"));
    m_exportFilenameTextField->setTextAlignment(int(TextAlignment::Right));
    m_exportFilenameTextField->setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
    m_exportFilenameTextField->setReturnKeyType(ReturnKeyType::Done);
    m_exportFilenameTextField->setKeyboardAppearance(KeyboardAppearance::Alert);
    m_exportFilenameTextField->setClearButtonMode(TextField::ViewMode::Always);
    m_exportFilenameTextField->setTextColor(kFilenameColor);
    m_exportFilenameTextField->setDelegate(this);
    // The title as a name every destination takes; an untitled notebook leaves the field to the user.
    const QString title = m_notebook ? m_notebook->title() : QString();
    m_exportFilenameTextField->setText(title.isEmpty() ? QString() : ExportFileName::fromTitle(title));
    name->contentView()->addSubview(m_exportFilenameTextField);
    m_cells << name;

    // Only high-resolution screens get the HD row. Elsewhere m_hdExportSwitch stays null, and both
    // loadView and performExport check for that.
    if (isHighResolution()) {
        auto hd = makeCell(QStringLiteral("ExportInHD"));
        m_hdExportSwitch = addSwitch(hd.get(), defaults && defaults->hdExport().value_or(false),
            &ExportViewController::hdExportSwitchValueChanged);
        m_cells << hd;
    }
    auto layout = makeCell(QStringLiteral("IncludePageLayout"));
    m_includePageLayoutSwitch = addSwitch(layout.get(), defaults && defaults->includeLayoutInExport().value_or(false),
        &ExportViewController::pageLayoutSwitchValueChanged);
    m_cells << layout;
    auto footer = makeCell(QStringLiteral("IncludeTitleAndPageNumber"));
    m_includePageFooterSwitch = addSwitch(footer.get(), defaults && defaults->includeFooterInExport().value_or(false),
        &ExportViewController::pageFooterSwitchValueChanged);
    m_cells << footer;
}

void ExportViewController::buildDestinations(double height)
{
    m_formatSegmentedControl = std::make_shared<SegmentedControl>(
        QRectF(kDestinationLeft, 0, kWidth - 2 * kDestinationLeft, kFormatHeight),
        QList<QVariant> { text("ExportFormatPNG"), text("ExportFormatPDF") });
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    // Selects index 1 (PDF) only when defaults exist and hold a non-zero format; otherwise selects
    // PNG.
    m_formatSegmentedControl->setSelectedSegmentIndex(defaults && defaults->defaultExportFormat().value_or(0) != 0 ? 1 : 0);
    m_formatSegmentedControl->addTarget(
        Guard(this), [this] { exportFormatSwitchValueChanged(); }, ControlEventValueChanged);
    m_buttonsContainerView->addSubview(m_formatSegmentedControl);

    addDestination(ExportManager::ExportModeEmail, QStringLiteral("ExportToEmail"), 0, 0, &ExportViewController::emailButtonAction);
    addDestination(ExportManager::ExportModeDocuments, QStringLiteral("ExportToDocuments"), 1, 0, &ExportViewController::iTunesButtonAction);
    addDestination(ExportManager::ExportModePhotoAlbum, QStringLiteral("ExportToPictures"), 0, 1, &ExportViewController::iPadAlbumButtonAction);
    addDestination(ExportManager::ExportModePrint, QStringLiteral("ExportToPrinter"), 1, 1, &ExportViewController::printButtonAction);
    addDestination(ExportManager::ExportModeDropbox, QStringLiteral("ExportToCloudFileService"), 0, 2, &ExportViewController::dropboxButtonAction);
    addDestination(ExportManager::ExportModeEvernote, QStringLiteral("ExportToNoteService"), 1, 2, &ExportViewController::evernoteButtonAction);
    // Only these two destinations get a fixed caption. The others stay blank unless a check below
    // fills them in.
    m_destinationCaptions[ExportManager::ExportModeDocuments]->setText(text("ExportDocumentsCaption"));
    m_destinationCaptions[ExportManager::ExportModePhotoAlbum]->setText(text("ExportPicturesCaption"));
    // Without printing, the print button and its caption are hidden. With printing but no
    // configured printer, the button stays and the caption says so.
    if (!printingAvailabe()) {
        printButton()->setHidden(true);
        printLabel()->setHidden(true);
    } else if (!PrintInteractionController::hasConfiguredPrinter()) {
        printLabel()->setText(text("NoPrinterSetUp"));
    }
    // An entry missing any of its three functions converts to false, so that service is shown as
    // not set up.
    if (!m_cloud)
        markNotSetUp(ExportManager::ExportModeDropbox);
    if (!m_note)
        markNotSetUp(ExportManager::ExportModeEvernote);
    Q_UNUSED(height);
}

void ExportViewController::addDestination(
    int exportMode, const QString& captionKey, int column, int row, void (ExportViewController::*action)())
{
    // Example: column 1, row 2 gives x = 20 + 145 = 165 and y = 30 + 14 + 168 = 212, with the
    // caption at y 254.
    const double x = kDestinationLeft + column * (kDestinationWidth + kDestinationGap);
    const double y = kFormatHeight + 14 + row * kDestinationRowHeight;
    auto button = std::make_shared<LabeledButton>(QRectF(x, y, kDestinationWidth, kDestinationHeight));
    button->captionLabel()->setText(localized(captionKey));
    // The image's 15-point left and right caps stay fixed while its middle stretches to the
    // button's width.
    button->setBackgroundImage(
        StretchableImage(Bundle::imageNamed(QStringLiteral("buttonblack.png")), QMarginsF(15, 0, 15, 0)), ControlStateNormal);
    button->addTarget(this, action, ControlEventTouchUpInside);
    m_buttonsContainerView->addSubview(button);
    // Two lines of 11-point text fit in the 36 points under the button, starting 2 points below
    // it.
    auto caption = std::make_shared<Label>(QRectF(x, y + kDestinationHeight + 2, kDestinationWidth, 36));
    caption->setFont(Font::systemFontOfSize(11));
    caption->setTextColor(kCaptionColor);
    caption->setBackgroundColor(Qt::transparent);
    caption->setTextAlignment(TextAlignment::Center);
    caption->setNumberOfLines(2);
    m_buttonsContainerView->addSubview(caption);
    // exportMode indexes six-entry arrays, so it must lie between 0 and 5. A repeated mode
    // replaces the earlier entry.
    m_destinationButtons[exportMode] = button;
    m_destinationCaptions[exportMode] = caption;
}

// A service this build cannot reach yet: the row stays, says so and takes no taps.
void ExportViewController::markNotSetUp(int exportMode)
{
    // Dimmed to half alpha as well as disabled. The caption replaces any text set before it.
    m_destinationButtons[exportMode]->setEnabled(false);
    m_destinationButtons[exportMode]->setAlpha(0.5);
    m_destinationCaptions[exportMode]->setText(text("ExportServiceNotSetUp"));
}

// Table.
int ExportViewController::tableViewNumberOfRowsInSection(TableView*, int)
{
    return int(m_cells.size());
}

std::shared_ptr<TableViewCell> ExportViewController::tableViewCellForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // QList::value returns a null cell for a row past the end instead of failing.
    return m_cells.value(indexPath.row);
}

void ExportViewController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    // A tap anywhere on the filename row focuses the text field, not only a tap on the field
    // itself.
    if (indexPath.row == 0)
        m_exportFilenameTextField->becomeFirstResponder();
}

bool ExportViewController::textFieldShouldReturn(TextField* textField)
{
    // The Done key only dismisses the keyboard; the export starts from a destination button.
    textField->resignFirstResponder();
    return true;
}

// Settings, stored the moment they change.
void ExportViewController::storeSetting(const std::function<void(ApplicationDefaults&)>& set)
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    // Without defaults nothing is stored or committed, and the control's new state lasts only
    // while this sheet reads it.
    if (!defaults)
        return;
    set(*defaults);
    // The change is committed at once when a store stack exists.
    if (StoreStack* store = DataServices::sharedDataServices().storeStack())
        store->commitDataChanges();
}

void ExportViewController::hdExportSwitchValueChanged()
{
    // The switch's state is read when the change arrives and captured by value.
    storeSetting([on = m_hdExportSwitch->isOn()](ApplicationDefaults& d) { d.setHdExport(on); });
}

void ExportViewController::pageLayoutSwitchValueChanged()
{
    storeSetting([on = m_includePageLayoutSwitch->isOn()](ApplicationDefaults& d) { d.setIncludeLayoutInExport(on); });
}

void ExportViewController::pageFooterSwitchValueChanged()
{
    storeSetting([on = m_includePageFooterSwitch->isOn()](ApplicationDefaults& d) { d.setIncludeFooterInExport(on); });
}

void ExportViewController::exportFormatSwitchValueChanged()
{
    // Stores the segment index itself (0 for PNG, 1 for PDF), which buildDestinations reads back.
    storeSetting([format = m_formatSegmentedControl->selectedSegmentIndex()](ApplicationDefaults& d) {
        d.setDefaultExportFormat(format);
    });
}

// Destinations.
void ExportViewController::emailButtonAction()
{
    chooseDestination(ExportManager::ExportModeEmail);
}

void ExportViewController::iTunesButtonAction()
{
    chooseDestination(ExportManager::ExportModeDocuments);
}

void ExportViewController::iPadAlbumButtonAction()
{
    chooseDestination(ExportManager::ExportModePhotoAlbum);
}

void ExportViewController::printButtonAction()
{
    chooseDestination(ExportManager::ExportModePrint);
}

void ExportViewController::dropboxButtonAction()
{
    // An incomplete entry does nothing here; markNotSetUp has already disabled its button.
    if (!m_cloud)
        return;
    // When signed out, the settings screen is pushed and no export starts.
    if (!m_cloud.isSetUp()) {
        dropboxSettingsButtonAction();
        return;
    }
    // On each tap the engine gets a new destination from the entry, before chooseDestination runs
    // the checks.
    if (m_exportManager)
        m_exportManager->setServiceDestination(m_cloud.makeDestination());
    chooseDestination(ExportManager::ExportModeDropbox);
}

void ExportViewController::evernoteButtonAction()
{
    if (!m_note)
        return;
    if (!m_note.isSetUp()) {
        evernoteSettingsButtonAction();
        return;
    }
    if (m_exportManager)
        m_exportManager->setServiceDestination(m_note.makeDestination());
    chooseDestination(ExportManager::ExportModeEvernote);
}

void ExportViewController::dropboxSettingsButtonAction()
{
    pushSettings(m_cloud);
}

void ExportViewController::evernoteSettingsButtonAction()
{
    pushSettings(m_note);
}

void ExportViewController::pushSettings(const ExportServiceEntry& entry)
{
    // Needs a complete entry and a navigation stack to push onto. A null settings screen is not
    // pushed.
    if (!entry || !navigationController())
        return;
    if (std::shared_ptr<ViewController> settings = entry.makeSettings())
        navigationController()->pushViewController(settings, true);
}

void ExportViewController::chooseDestination(int exportMode)
{
    if (!m_exportManager)
        return;
    // The mode is set first because performExport reads it back from the engine and passes it to
    // refusalFor.
    m_exportManager->setExportMode(exportMode);
    performExport();
}

// The checks, in order; the first that fails names the message.
QString ExportViewController::refusalFor(int exportMode) const
{
    // Callers must already have checked m_exportManager, as performExport does. The name check
    // applies to every destination; the remaining checks apply to email only.
    const QString problem = ExportManager::filenameProblem(m_exportManager->exportFilename());
    if (!problem.isEmpty())
        return problem;
    if (exportMode != ExportManager::ExportModeEmail)
        return {};
    if (!MailComposer::canSendMail())
        return QStringLiteral("EmailNotSetup");
    // Example: six selected pages as PNG exceed the limit of 5 and are refused, while the same six
    // as PDF pass under the limit of 20. The format checked is the one performExport just wrote
    // into the engine.
    const int pages = int(m_exportManager->selectedPageNumbersSet().size());
    if (m_exportManager->exportFormat() == ExportManager::ExportFormatPNG && pages > kEmailPNGPageLimit)
        return QStringLiteral("EmailImageLimitExceeded");
    if (m_exportManager->exportFormat() == ExportManager::ExportFormatPDF && pages > kEmailPDFPageLimit)
        return QStringLiteral("EmailPDFPageLimitExceeded");
    return {};
}

void ExportViewController::performExport()
{
    if (!m_exportManager)
        return;
    // Example: "  Trip notes\t" becomes "Trip notes"; blanks inside the name stay.
    QString name = ExportFileName::withoutSeparators(m_exportFilenameTextField->text());
    // Blanks and tabs go from both ends; line breaks stay (and are refused as control characters).
    while (!name.isEmpty() && (name.front() == QLatin1Char(' ') || name.front() == QLatin1Char('\t')))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == QLatin1Char(' ') || name.back() == QLatin1Char('\t')))
        name.chop(1);
    // Every option goes into the engine before the checks, because refusalFor reads the name and
    // format from the engine.
    m_exportManager->setExportFilename(name);
    m_exportManager->setIncludePageLayout(m_includePageLayoutSwitch->isOn());
    m_exportManager->setIncludePageFooter(m_includePageFooterSwitch->isOn());
    // No HD row means HD is off.
    m_exportManager->setHdExport(m_hdExportSwitch && m_hdExportSwitch->isOn());
    m_exportManager->setExportFormat(m_formatSegmentedControl->selectedSegmentIndex() != 0
            ? ExportManager::ExportFormatPDF
            : ExportManager::ExportFormatPNG);
    // A refusal shows an alert and leaves the sheet open; the delegate is not told.
    const QString refusal = refusalFor(m_exportManager->exportMode());
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // The delegate pointer may be empty. In that case the options stay in the engine and nothing
    // more happens.
    if (ExportControllerDelegate* delegate = m_delegate)
        delegate->performExport();
}

void ExportViewController::refuse(const QString& messageKey)
{
    // A new alert replaces any earlier one held in m_refusal. It has no delegate and a single OK
    // button.
    m_refusal = std::make_shared<AlertView>(QString(), localized(messageKey), nullptr, text("OK"), QStringList());
    m_refusal->show();
}
