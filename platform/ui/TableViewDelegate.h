#pragma once
// What a table view asks of and tells its delegate, on top of the scroll view's. Every method is
// optional; a height left unanswered (nullopt) falls back to the table's own (rowHeight, or the
// style's header and footer heights).
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <memory>
#include <optional>

class TableView;
class View;

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> tableViewHeightForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath)
    {
        return std::nullopt;
    }
    virtual std::optional<double> tableViewHeightForHeaderInSection(TableView* tableView, int section)
    {
        return std::nullopt;
    }
    virtual std::optional<double> tableViewHeightForFooterInSection(TableView* tableView, int section)
    {
        return std::nullopt;
    }
    // A view of the delegate's own in place of the title; it gets the table's width.
    virtual std::shared_ptr<View> tableViewViewForHeaderInSection(TableView* tableView, int section)
    {
        return nullptr;
    }
    virtual std::shared_ptr<View> tableViewViewForFooterInSection(TableView* tableView, int section)
    {
        return nullptr;
    }
    // A tap is about to select the row: answer the row to select instead, or nullopt for none.
    virtual std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath)
    {
        return indexPath;
    }
    // A tap selected the row (not sent for selectRow from code).
    virtual void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) { }
    // The detail disclosure button of the row's cell was tapped.
    virtual void tableViewAccessoryButtonTappedForRowWithIndexPath(
        TableView* tableView, const IndexPath& indexPath)
    {
    }
};
