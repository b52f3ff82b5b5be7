/*
 * A table view controller over the styles of one family. It keeps the options, the name of the
 * font it was opened with and a delegate, and answers the table's row-count, cell and selection
 * callbacks from them. The name comes with construction, while the delegate is set afterwards
 * through setDelegate.
 */
#pragma once
// The styles of one font family (FontOptions' order), the current font checked. A tap reports
// that style's font to the family list's delegate.
#include "platform/foundation/DelegatePointer.h"
#include "page_objects/text/FontOptions.h"
#include "page_objects/text/FontPickerViewControllerDelegate.h"
#include "platform/ui/TableViewController.h"

class FontOptionsViewController : public TableViewController {
public:
    // Reuse identifier that cells for these rows are queued under.
    static constexpr const char* kCellIdentifier = "Cell";

    FontOptionsViewController(TableViewStyle style, const QString& currentFontName);
    ~FontOptionsViewController() override;

    QList<FontOption> fontOptionsArray() const { return m_options; }
    QString currentFontName() const { return m_currentFontName; }
    FontPickerViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(FontPickerViewControllerDelegate* delegate) { m_delegate = delegate; }

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

protected:
    QRectF tableViewFrame() const override;

private:
    QList<FontOption> m_options;
    QString m_currentFontName;
    // Held as a DelegatePointer; the accessory bar clears it with setDelegate(nullptr) before its
    // popover closes, so a style list that outlives the bar stops reporting.
    DelegatePointer<FontPickerViewControllerDelegate> m_delegate;
};
