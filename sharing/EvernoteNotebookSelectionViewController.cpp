/*
 * Lists the note service's notebooks and stores the chosen one in the application defaults. On
 * load a client checks the service version, signs in with the stored user name and password, then
 * lists the notebooks. Each step answers through a callback, so nothing blocks. When the list
 * arrives, the stored choice is looked up: its row is selected on a later run-loop turn, or its
 * name goes into the field when it is not listed. Tapping a row stores it and pops; leaving with a
 * name typed in the field stores that name instead.
 */
#include "sharing/EvernoteNotebookSelectionViewController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "sharing/NoteServiceClient.h"
#include "sharing/ServiceScreenStyle.h"

#include <QDebug>

EvernoteNotebookSelectionViewController::EvernoteNotebookSelectionViewController(ServiceSettings settings)
    : TableViewController(TableViewStyle::Plain)
    , m_settings(std::move(settings))
{
    setTitle(localized("SelectEvernoteNotebook"));
    setContentSizeForViewInPopover(QSizeF(ServiceScreenStyle::kWidth, ServiceScreenStyle::kHeight));
}

EvernoteNotebookSelectionViewController::~EvernoteNotebookSelectionViewController() = default;

// The header is built after the base view, so that tableView() exists to take it.
void EvernoteNotebookSelectionViewController::loadView()
{
    TableViewController::loadView();
    // The name of a notebook to create sits above the list.
    auto header = std::make_shared<View>(QRectF(0, 0, ServiceScreenStyle::kWidth, 84));
    header->setBackgroundColor(ServiceScreenStyle::background());
    header->addSubview(ServiceScreenStyle::caption(QRectF(20, 8, 280, 20), localized("NewEvernoteNotebook")));
    m_notebookNameTextField = std::make_shared<TextField>(QRectF(20, 32, 280, 31));
    m_notebookNameTextField->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_notebookNameTextField->setFont(Font::systemFontOfSize(17));
    m_notebookNameTextField->setPlaceholder(localized("NewEvernoteNotebookPlaceholder"));
    header->addSubview(m_notebookNameTextField);
    tableView()->setTableHeaderView(header);
}

// True only while a client exists and reports a call running, so false before viewDidLoad.
bool EvernoteNotebookSelectionViewController::isLoading() const
{
    return m_client && m_client->isBusy();
}

void EvernoteNotebookSelectionViewController::viewDidLoad()
{
    if (std::shared_ptr<View> background = tableView()->backgroundView())
        background->setHidden(true);
    // Missing defaults give empty credentials rather than stopping; the service then answers the
    // sign-in. The credentials are copied into the callback.
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    const QString username = defaults ? defaults->evernoteID() : QString();
    const QString password = defaults ? defaults->evernotePassword() : QString();
    m_client = std::make_unique<NoteServiceClient>(m_settings);
    m_client->checkVersion([this, username, password](const std::optional<bool>& accepted, const QString& error) {
        // No answer at all means the call itself failed. It is logged and reported as an
        // authentication failure; a plain false is handled below.
        if (!accepted) {
            qWarning().noquote() << "<EXCEPTION>\n" + error;
            ServiceScreenStyle::alert("EvernoteAuthenticationFailed");
            return;
        }
        if (!*accepted) {
            // No token: the listing below fails as the service refuses it.
            listNotebooks({});
            return;
        }
        // A refusal of the stored sign-in gets the sign-in-again alert; any other failure gets the
        // general one.
        m_client->authenticate(username, password,
            [this](const std::optional<NoteServiceAuthResult>& auth, const QString& failure) {
                if (!auth) {
                    qWarning().noquote() << "<EXCEPTION>\n" + failure;
                    ServiceScreenStyle::alert(m_client->signInRefused() ? "EvernoteSignInAgain" : "EvernoteAuthenticationFailed");
                    return;
                }
                listNotebooks(*auth);
            });
    });
}

void EvernoteNotebookSelectionViewController::listNotebooks(const NoteServiceAuthResult& auth)
{
    // An empty token marks the path from the refused version check; it decides below whether a
    // failed listing may be blamed on the sign-in.
    const bool signedIn = !auth.authenticationToken.isEmpty();
    m_client->listNotebooks(auth, [this, signedIn](const std::optional<QList<NoteServiceNotebook>>& notebooks, const QString& error) {
        if (!notebooks) {
            qWarning().noquote() << "<EXCEPTION>\n" + error;
            // Without a token (the version was refused) there was no sign-in to refuse.
            ServiceScreenStyle::alert(signedIn && m_client->signInRefused() ? "EvernoteSignInAgain" : "EvernoteRetieveNotebookFailed");
            return;
        }
        // The list is kept before reloadData so the data-source methods read the new rows, and
        // findStoredChoice runs after the reload so the row it selects exists.
        m_evernoteNotebooks = *notebooks;
        tableView()->reloadData();
        findStoredChoice();
    });
}

// An empty stored name means the account's default notebook, so the first row marked default wins;
// otherwise the first exact name match. Example: stored "Work" with rows Personal, Work gives row
// 1. Stored "Trips", not listed, leaves -1 and puts "Trips" in the field for the next export to
// create.
void EvernoteNotebookSelectionViewController::findStoredChoice()
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    const QString stored = defaults ? defaults->evernoteNotebook() : QString();
    m_currentRow = -1;
    for (int row = 0; row < m_evernoteNotebooks.size(); ++row) {
        const NoteServiceNotebook& notebook = m_evernoteNotebooks[row];
        if (stored.isEmpty() ? notebook.isDefault : notebook.name == stored) {
            m_currentRow = row;
            break;
        }
    }
    // Selection waits a zero-delay turn of the main run loop, after the reload; selectCurrentRow
    // checks the row's bounds again when it runs.
    if (m_currentRow >= 0)
        RunLoop::main().performAfterDelay(this, 0, [this] { selectCurrentRow(); }, "selectCurrentRow");
    else if (!stored.isEmpty())
        m_notebookNameTextField->setText(stored);
}

void EvernoteNotebookSelectionViewController::selectCurrentRow()
{
    if (m_currentRow < 0 || m_currentRow >= m_evernoteNotebooks.size())
        return;
    tableView()->selectRowAtIndexPath(IndexPath::indexPathForRow(m_currentRow, 0), false, TableViewScrollPosition::Middle);
}

QString EvernoteNotebookSelectionViewController::rowText(const NoteServiceNotebook& notebook)
{
    // The platform's private star (U+E335) is drawn as the emoji it stands for, as stickers are.
    return notebook.isDefault ? notebook.name + QStringLiteral(" \U0001F31F") : notebook.name;
}

int EvernoteNotebookSelectionViewController::tableViewNumberOfRowsInSection(TableView*, int)
{
    return int(m_evernoteNotebooks.size());
}

std::shared_ptr<TableViewCell> EvernoteNotebookSelectionViewController::tableViewCellForRowAtIndexPath(
    TableView* table, const IndexPath& indexPath)
{
    // Cells are reused by identifier: only a new cell gets its colours, while every call sets the
    // text.
    std::shared_ptr<TableViewCell> cell = table->dequeueReusableCellWithIdentifier(QString::fromLatin1(kCellIdentifier));
    if (!cell) {
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, QString::fromLatin1(kCellIdentifier));
        cell->textLabel()->setTextColor(Qt::darkGray);
        // The cell's own colour, under the selection it draws (a background view would cover it).
        cell->setBackgroundColor(QColor::fromRgbF(0.9, 0.9, 0.9));
    }
    // QList::value gives a default-constructed notebook for an out-of-range row instead of
    // failing.
    cell->textLabel()->setText(rowText(m_evernoteNotebooks.value(indexPath.row)));
    return cell;
}

// Out-of-range rows are ignored. The field is cleared first so that viewWillDisappear, reached
// through the pop, does not replace the row's choice with a typed name. The default notebook is
// stored as an empty name, which findStoredChoice reads back as the default.
void EvernoteNotebookSelectionViewController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_evernoteNotebooks.size())
        return;
    m_notebookNameTextField->setText(QString());
    const NoteServiceNotebook& notebook = m_evernoteNotebooks[indexPath.row];
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults()) {
        defaults->setEvernoteNotebook(notebook.isDefault ? QString("") : notebook.name);
        ServiceScreenStyle::commit();
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Cancels any running call first. The typed name is trimmed of blanks and tabs; a name of only
// blanks stores nothing and keeps the earlier choice.
void EvernoteNotebookSelectionViewController::viewWillDisappear(bool)
{
    if (m_client)
        m_client->cancel();
    const QString typed = ServiceScreenStyle::trimBlanksAndTabs(m_notebookNameTextField->text());
    if (typed.isEmpty())
        return;
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults()) {
        defaults->setEvernoteNotebook(typed);
        ServiceScreenStyle::commit();
    }
}
