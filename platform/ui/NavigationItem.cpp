/*
 * Holds a navigation item's title and its three bar button items; each setter stores the value and
 * emits changed, which a bar showing the item answers by laying itself out again.
 */
#include "platform/ui/NavigationItem.h"

NavigationItem::NavigationItem(const QString& title)
    : m_title(title)
{
}

NavigationItem::~NavigationItem() = default;

void NavigationItem::setTitle(const QString& title)
{
    // Only the title skips an unchanged value; the item setters emit even for the same item.
    if (title == m_title)
        return;
    m_title = title;
    emit changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    m_back = std::move(item);
    emit changed();
}

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool)
{
    m_left = std::move(item);
    emit changed();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool)
{
    m_right = std::move(item);
    emit changed();
}
