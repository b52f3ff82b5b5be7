#include "platform/ui/TableViewController.h"

TableViewController::TableViewController(TableViewStyle style)
    : m_style(style)
{
}

TableViewController::~TableViewController()
{
    if (isViewLoaded()) {
        tableView()->setDataSource(nullptr);
        tableView()->setDelegate(nullptr);
    }
}

void TableViewController::loadView()
{
    auto table = std::make_shared<TableView>(tableViewFrame(), m_style);
    table->setDataSource(this);
    table->setDelegate(this);
    table->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(table);
}

TableView* TableViewController::tableView() const
{
    return static_cast<TableView*>(const_cast<TableViewController*>(this)->view().get());
}

QRectF TableViewController::tableViewFrame() const
{
    return QRectF(QPointF(), contentSizeForViewInPopover());
}
