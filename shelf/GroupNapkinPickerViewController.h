#pragma once
// The colour codes of a group: "no colour" alone in the first section, red, green and white with
// their swatches in the second. The current code is selected when the list shows; a choice is
// reported to the delegate and the picker pops itself.
#include "shelf/GroupNapkinPickerViewControllerDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewController.h"

#include <optional>

class GroupNapkinPickerViewController : public TableViewController {
    Q_OBJECT
public:
    static constexpr const char* kCellIdentifier = "Cell";
    static constexpr int kColorCodeCount = 3;

    // The caption key and the preview picture of a code (1 to 3); code 0 has no picture.
    static QString captionKeyForCode(int code);
    static QString previewImageForCode(int code);
    // Where a code stands in the list (none for codes that are not 0 to 3), and back.
    static std::optional<IndexPath> indexPathForCode(int code);
    static int codeForIndexPath(const IndexPath& indexPath);

    explicit GroupNapkinPickerViewController(TableViewStyle style);
    ~GroupNapkinPickerViewController() override;

    GroupNapkinPickerViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(GroupNapkinPickerViewControllerDelegate* delegate) { m_delegate = delegate; }
    int initialValue() const { return m_initialValue; }
    void setInitialValue(int value) { m_initialValue = value; }

    void selectRow();

    void loadView() override;
    void viewDidLoad() override;

    int numberOfSectionsInTableView(TableView* tableView) override;
    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    DelegatePointer<GroupNapkinPickerViewControllerDelegate> m_delegate;
    int m_initialValue = 0;
};
