#pragma once
// A view controller whose view is one table, with the controller as the table's data source and
// delegate: the table is made on first use at tableViewFrame() (the popover content size unless a
// subclass says otherwise), sizes with its superview, and forgets the controller when it goes.
// A subclass adds its header and footer views after TableViewController::loadView().
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
public:
    explicit TableViewController(TableViewStyle style);
    ~TableViewController() override;

    TableViewStyle tableViewStyle() const { return m_style; }
    TableView* tableView() const;

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

protected:
    virtual QRectF tableViewFrame() const;

private:
    TableViewStyle m_style;
};
