#pragma once
// The export options sheet, shown by the finder in a popover as the root of a navigation stack:
// the export's name, HD, page layout and footer switches, the format (PNG or PDF) and one button
// per destination. The switches and the format are stored the moment they change. A destination
// writes the options into the engine, checks them (name, mail set up, mail page limits) and hands
// over to the delegate; a refusal is an alert and the sheet stays.
#include "export/ExportControllerDelegate.h"
#include "export/ExportServiceEntry.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <functional>
#include <memory>

class AlertView;
class ApplicationDefaults;
class ExportControllerDelegate;
class ExportManager;
class Label;
class LabeledButton;
class ScrollView;
class SegmentedControl;
class ShelfItem;
class Switch;
class TableView;
class TableViewCell;
class TextField;
class View;

class ExportViewController : public ViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public TextFieldDelegate {
    Q_OBJECT
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 540; // with the HD row
    static constexpr double kHeightWithoutHD = 495;
    static constexpr double kRowHeight = 44;
    static constexpr int kEmailPNGPageLimit = 5;
    static constexpr int kEmailPDFPageLimit = 20;

    ExportViewController();
    ~ExportViewController() override;

    ShelfItem* shelfItemManagedObject() const { return m_notebook; }
    void setShelfItemManagedObject(ShelfItem* notebook) { m_notebook = notebook; }
    ExportManager* exportManager() const { return m_exportManager.get(); }
    void setExportManager(std::shared_ptr<ExportManager> manager) { m_exportManager = std::move(manager); }
    ExportControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ExportControllerDelegate* delegate) { m_delegate = delegate; }
    void setCloudService(ExportServiceEntry entry) { m_cloud = std::move(entry); }
    void setNoteService(ExportServiceEntry entry) { m_note = std::move(entry); }

    // Screens of scale above 1 have the HD row.
    static bool isHighResolution();
    static bool printingAvailabe();

    // Views (made by loadView).
    ScrollView* scrollView() const { return m_scrollView.get(); }
    TableView* tableView() const { return m_tableView.get(); }
    View* buttonsContainerView() const { return m_buttonsContainerView.get(); }
    TextField* exportFilenameTextField() const { return m_exportFilenameTextField.get(); }
    Switch* hdExportSwitch() const { return m_hdExportSwitch.get(); }
    Switch* includePageLayoutSwitch() const { return m_includePageLayoutSwitch.get(); }
    Switch* includePageFooterSwitch() const { return m_includePageFooterSwitch.get(); }
    SegmentedControl* formatSegmentedControl() const { return m_formatSegmentedControl.get(); }
    LabeledButton* destinationButton(int exportMode) const;
    Label* destinationCaption(int exportMode) const;
    LabeledButton* printButton() const { return destinationButton(5); }
    Label* printLabel() const { return destinationCaption(5); }
    const QList<std::shared_ptr<TableViewCell>>& cells() const { return m_cells; }
    // The alert of the last refusal while it shows.
    AlertView* refusal() const { return m_refusal.get(); }

    // Control actions.
    void hdExportSwitchValueChanged();
    void pageLayoutSwitchValueChanged();
    void pageFooterSwitchValueChanged();
    void exportFormatSwitchValueChanged();
    // Destination actions.
    void emailButtonAction();
    void iTunesButtonAction();
    void dropboxButtonAction();
    void evernoteButtonAction();
    void iPadAlbumButtonAction();
    void printButtonAction();
    void dropboxSettingsButtonAction();
    void evernoteSettingsButtonAction();
    void performExport();

    // ViewController.
    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    // TableViewDataSource, TableViewDelegate.
    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    // TextFieldDelegate.
    bool textFieldShouldReturn(TextField* textField) override;

private:
    void buildCells();
    std::shared_ptr<TableViewCell> makeCell(const QString& captionKey);
    std::shared_ptr<Switch> addSwitch(TableViewCell* cell, bool on, void (ExportViewController::*action)());
    void buildDestinations(double height);
    void addDestination(int exportMode, const QString& captionKey, int column, int row, void (ExportViewController::*action)());
    void markNotSetUp(int exportMode);
    void storeSetting(const std::function<void(ApplicationDefaults&)>& set);
    QString refusalFor(int exportMode) const;
    void refuse(const QString& messageKey);
    void chooseDestination(int exportMode);
    void pushSettings(const ExportServiceEntry& entry);

    ShelfItem* m_notebook = nullptr;
    std::shared_ptr<ExportManager> m_exportManager;
    DelegatePointer<ExportControllerDelegate> m_delegate;
    ExportServiceEntry m_cloud;
    ExportServiceEntry m_note;

    std::shared_ptr<ScrollView> m_scrollView;
    std::shared_ptr<TableView> m_tableView;
    std::shared_ptr<View> m_buttonsContainerView;
    std::shared_ptr<TextField> m_exportFilenameTextField;
    std::shared_ptr<Switch> m_hdExportSwitch;
    std::shared_ptr<Switch> m_includePageLayoutSwitch;
    std::shared_ptr<Switch> m_includePageFooterSwitch;
    std::shared_ptr<SegmentedControl> m_formatSegmentedControl;
    QList<std::shared_ptr<TableViewCell>> m_cells;
    std::shared_ptr<LabeledButton> m_destinationButtons[6];
    std::shared_ptr<Label> m_destinationCaptions[6];
    std::shared_ptr<AlertView> m_refusal;
};
