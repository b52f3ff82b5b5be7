#pragma once
// The list of font families, each row titled in the family's first style. A tap chooses the
// family (keeping the current font's style when it is of that family); a family with several
// styles has a detail button that pushes its style list. The row of the current font's family is
// selected each time the list shows.
#include "platform/foundation/DelegatePointer.h"
#include "page_objects/text/FontPickerViewControllerDelegate.h"
#include "platform/ui/TableViewController.h"

#include <QStringList>

class TableView;

class FontPickerViewController : public TableViewController {
public:
    static constexpr const char* kCellIdentifier = "FontPickerViewControllerCellIdentifier";
    // The size of the font a choice reports (receivers read only its names).
    static constexpr double kChosenFontSize = 10;

    FontPickerViewController();
    ~FontPickerViewController() override;

    FontPickerViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(FontPickerViewControllerDelegate* delegate) { m_delegate = delegate; }
    QString currentFont() const { return m_currentFont; }
    void setCurrentFont(const QString& postScriptName) { m_currentFont = postScriptName; }

    // The families in list order.
    QStringList families() const { return m_families; }

    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientation(int orientation, double duration) override;

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    void tableViewAccessoryButtonTappedForRowWithIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;

protected:
    QRectF tableViewFrame() const override;

private:
    QString familyAt(int row) const;
    QString currentFamily() const;
    void selectCurrentFamily();

    DelegatePointer<FontPickerViewControllerDelegate> m_delegate;
    QString m_currentFont;
    QStringList m_families;
};
