#pragma once
// The notebook that receives the notes: the account's notebooks (signed in again with the stored
// user name and password, without blocking), the default one marked; or the name of a notebook
// the next export creates, typed in the field above the list.
#include "platform/ui/TableViewController.h"
#include "sharing/NoteServiceProtocol.h"
#include "sharing/ServiceSettings.h"

#include <memory>

class NoteServiceClient;
class TextField;

class EvernoteNotebookSelectionViewController : public TableViewController {
    Q_OBJECT
public:
    static constexpr const char* kNibName = "EvernoteNotebookSelectionViewController4";
    static constexpr const char* kCellIdentifier = "Cell";

    explicit EvernoteNotebookSelectionViewController(ServiceSettings settings);
    ~EvernoteNotebookSelectionViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void selectCurrentRow();

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    TableView* evernoteNotebooksTableView() const { return tableView(); }
    TextField* notebookNameTextField() const { return m_notebookNameTextField.get(); }
    const QList<NoteServiceNotebook>& evernoteNotebooks() const { return m_evernoteNotebooks; }
    int currentRow() const { return m_currentRow; }
    bool isLoading() const;

    // A row's text: the name, and for the default notebook a blank and the star.
    static QString rowText(const NoteServiceNotebook& notebook);

private:
    void listNotebooks(const NoteServiceAuthResult& auth);
    void findStoredChoice();

    ServiceSettings m_settings;
    std::unique_ptr<NoteServiceClient> m_client;
    QList<NoteServiceNotebook> m_evernoteNotebooks;
    std::shared_ptr<TextField> m_notebookNameTextField;
    qint32 m_currentRow = -1;
};
