/*
 * Builds bar items through the static factories and stores their settings. Every setter here emits
 * changed(), so a BarButton showing the item can resync; setTarget and setTag do not emit.
 * performAction is the one path a tap takes to the stored action.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/services/StringTable.h"
#include "platform/ui/View.h"

#include <cmath>

BarButtonItem::~BarButtonItem() = default;

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(
    const QString& title, Style style, Guard target, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_title = title;
    item->m_style = style;
    item->setTarget(std::move(target), std::move(action));
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(
    const QImage& image, Style style, Guard target, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_image = image;
    item->m_style = style;
    item->setTarget(std::move(target), std::move(action));
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(SystemItem system, Guard target, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_systemItem = system;
    // Only Done, Save and Cancel get a title and style. The space items keep an empty title and
    // the Plain style, and systemItem() tells them apart.
    switch (system) {
    case SystemItem::Done:
        item->m_title = localized("BarItemDone");
        item->m_style = Style::Done;
        break;
    case SystemItem::Save:
        item->m_title = localized("BarItemSave");
        item->m_style = Style::Done;
        break;
    case SystemItem::Cancel:
        item->m_title = localized("BarItemCancel");
        item->m_style = Style::Bordered;
        break;
    default:
        break;
    }
    item->setTarget(std::move(target), std::move(action));
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->m_customView = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width)
{
    // Goes through setWidth, so the width is clamped the same way as any other.
    auto item = withSystemItem(SystemItem::FixedSpace);
    item->setWidth(width);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace()
{
    return withSystemItem(SystemItem::FlexibleSpace);
}

void BarButtonItem::setTitle(const QString& title)
{
    m_title = title;
    emit changed();
}

void BarButtonItem::setImage(const QImage& image)
{
    m_image = image;
    emit changed();
}

void BarButtonItem::setStyle(Style style)
{
    m_style = style;
    emit changed();
}

void BarButtonItem::setWidth(double width)
{
    // NaN, infinities and negative values all become 0, which means the view's own width; for
    // example, −5 gives 0.
    m_width = std::isfinite(width) ? std::max(0.0, width) : 0;
    emit changed();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view)
{
    m_customView = std::move(view);
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit changed();
}

void BarButtonItem::setTarget(Guard target, Action action)
{
    m_target = std::move(target);
    m_action = std::move(action);
}

void BarButtonItem::setTarget(Guard target, std::function<void()> action)
{
    // An empty callback stays empty, so hasAction() reports false rather than true for a wrapper
    // around nothing.
    if (!action) {
        setTarget(std::move(target), Action());
        return;
    }
    // The wrapper drops the sender argument.
    setTarget(std::move(target), [action = std::move(action)](BarButtonItem*) { action(); });
}

void BarButtonItem::performAction()
{
    // A disabled item ignores the call, and so does an item whose target is gone.
    if (!m_action || !m_target.alive() || !m_enabled)
        return;
    // Holds a strong reference for the length of the call, so an action that releases the item's
    // last owner does not destroy it mid-call. The copy keeps the action alive even if the action
    // replaces m_action. When no shared_ptr owns the item, the lock yields null and nothing is
    // held.
    const std::shared_ptr<BarButtonItem> self = weak_from_this().lock();
    const Action action = m_action;
    action(this);
}

void BarButtonItem::setView(View* view)
{
    // m_view is a QPointer, so it reads null once the View is destroyed.
    m_view = view;
}
