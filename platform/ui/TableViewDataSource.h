#pragma once
// Where a table view gets its sections, rows and cells. numberOfRows and cellForRow are required;
// the rest are optional (their defaults: one section, no titles, no section index).
#include "platform/ui/IndexPath.h"

#include <QString>
#include <QStringList>
#include <memory>

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView* tableView) { return 1; }
    virtual int tableViewNumberOfRowsInSection(TableView* tableView, int section) = 0;
    // A dequeued cell, a new one, or one the data source keeps and hands out every time: the table
    // shares it while the row is shown and never holds on to a cell someone else keeps.
    virtual std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath)
        = 0;
    // Empty: no title.
    virtual QString tableViewTitleForHeaderInSection(TableView* tableView, int section) { return {}; }
    virtual QString tableViewTitleForFooterInSection(TableView* tableView, int section) { return {}; }
    // Titles of the index strip at the table's right edge; empty: no strip.
    virtual QStringList sectionIndexTitlesForTableView(TableView* tableView) { return {}; }
    // The section a touched index title stands for; its position in the strip by default.
    virtual int tableViewSectionForSectionIndexTitle(TableView* tableView, const QString& title, int index)
    {
        return index;
    }
};
