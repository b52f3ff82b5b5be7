#pragma once
// The orientation mode of one notebook: five rows (always in portrait, following the device,
// locked in portrait, locked in landscape spine up or spine down), the chosen one checked, and
// under them a picture and two texts explaining it. A choice is written to the notebook's record
// and committed at once; the desk reads the record itself.
#include "platform/ui/TableViewController.h"

#include <QPointer>
#include <array>
#include <optional>
#include <vector>

class ImageView;
class Label;
class ShelfItem;
class TableViewCell;

class OrientationSettingsViewController : public TableViewController {
    Q_OBJECT
public:
    struct Mode {
        const char* key;
        bool alwaysInPortrait;
        bool orientationLock;
        int lockedOrientation;
        bool isInverted;
        const char* helpImage;
        const char* helpTextKey;
    };
    static const std::array<Mode, 5>& modes();
    // The row of a record's attributes (absent ones read as NO / 0); none for a locked orientation
    // other than 0 or 1.
    static std::optional<int> rowForShelfItem(ShelfItem* item);

    explicit OrientationSettingsViewController(TableViewStyle style);
    ~OrientationSettingsViewController() override;

    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    // Must be set before the list shows. Not owned: the record lives in the store's context.
    void setShelfItemManagedObject(ShelfItem* item) { m_shelfItem = item; }
    const std::vector<std::shared_ptr<TableViewCell>>& cells() const { return m_cells; }
    ImageView* helpImageView() const { return m_helpImageView.get(); }
    Label* helpTitleLabel() const { return m_helpTitleLabel.get(); }
    Label* helpLabel() const { return m_helpLabel.get(); }
    Label* closeOpenLabel() const { return m_closeOpenLabel.get(); }

    // Checks row `row` and shows its help.
    void refreshContents(int row);

    void loadView() override;
    void viewWillAppear(bool animated) override;

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    std::shared_ptr<View> makeFooter();

    ShelfItem* m_shelfItem = nullptr;
    std::vector<std::shared_ptr<TableViewCell>> m_cells;
    std::shared_ptr<ImageView> m_helpImageView;
    std::shared_ptr<Label> m_helpTitleLabel;
    std::shared_ptr<Label> m_helpLabel;
    std::shared_ptr<Label> m_closeOpenLabel;
};
