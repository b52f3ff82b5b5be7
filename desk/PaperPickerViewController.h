/*
 * Declares the picker controller as its own table's data source and delegate. The theme list is
 * fixed when the controller is built, and the delegate is reached through a DelegatePointer.
 */
#pragma once
// The papers of one category, one tall row each (thumbnail, name, a mark on new papers); a tap
// tells the delegate the paper and changes nothing itself.
#include "desk/PaperPickerViewDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QStringList>

class PaperPickerViewController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
public:
    // The row height also sizes the popover: the number of themes times 309, but no less than 600,
    // at a width of 400.
    static constexpr double kRowHeight = 309, kWidth = 400, kMinHeight = 600;

    explicit PaperPickerViewController(const QString& themeCategoryGUID);
    ~PaperPickerViewController() override;

    QString themeCategoryGUID() const { return m_categoryGUID; }
    QStringList themesArray() const { return m_themes; }
    PaperPickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PaperPickerViewDelegate* delegate) { m_delegate = delegate; }
    TableView* tableView();

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    QString m_categoryGUID;
    QStringList m_themes;
    // Not owned by the controller.
    DelegatePointer<PaperPickerViewDelegate> m_delegate;
};
