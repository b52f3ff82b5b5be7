#pragma once
// The styles of one font family (FontOptions' order), the current font checked. A tap reports
// that style's font to the family list's delegate.
#include "platform/foundation/DelegatePointer.h"
#include "page_objects/text/FontOptions.h"
#include "page_objects/text/FontPickerViewControllerDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

class FontOptionsViewController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "Cell";

    FontOptionsViewController(TableViewStyle style, const QString& currentFontName);
    ~FontOptionsViewController() override;

    QList<FontOption> fontOptionsArray() const { return m_options; }
    QString currentFontName() const { return m_currentFontName; }
    FontPickerViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(FontPickerViewControllerDelegate* delegate) { m_delegate = delegate; }
    TableView* tableView() const;

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) const override { return true; }

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    TableViewStyle m_style;
    QList<FontOption> m_options;
    QString m_currentFontName;
    DelegatePointer<FontPickerViewControllerDelegate> m_delegate;
};
