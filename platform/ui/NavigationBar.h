#pragma once
// The 44-point bar at the top of a navigation controller: the top item's title in the middle,
// its left item at the left edge (else a back button when an item lies below it), its right item
// at the right edge. The back button carries the title of the item below's backBarButtonItem, or
// that item's own title; tapping it runs the back action (the navigation controller pops).
// Items are not owned; their changes lay the bar out again.
//
// Inside a popover the bar takes the popover's dark colours.
#include "platform/ui/BarStyle.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class BarButtonItem;
class Label;
class NavigationItem;

class NavigationBar : public View {
    Q_OBJECT
public:
    static constexpr double kHeight = 44;
    static constexpr double kEdgeMargin = 5;
    static constexpr double kTitleGap = 8; // least room between the title and the side items

    explicit NavigationBar(const QRectF& frame = QRectF());
    ~NavigationBar() override;

    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);

    // Bottom first; the last is the top item.
    QList<NavigationItem*> items() const;
    void setItems(const QList<NavigationItem*>& items);
    NavigationItem* topItem() const;
    // The item below the top one (its back button's source).
    NavigationItem* backItem() const;

    // What shows now.
    Label* titleLabel() const { return m_title.get(); }
    // The left item's view, or the back button, or null.
    View* leftView() const { return m_leftView.get(); }
    View* rightView() const { return m_rightView.get(); }
    // The back button (null when none shows) and its title.
    View* backButton() const { return m_backItem ? m_leftView.get() : nullptr; }
    QString backButtonTitle() const;

    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;
    void didMoveToWindow() override;

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    void refresh();
    void watch();
    std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item);
    bool isInPopover() const;

    BarStyle m_barStyle = BarStyle::Default;
    QList<QPointer<NavigationItem>> m_items;
    QList<QMetaObject::Connection> m_watching;
    std::shared_ptr<Label> m_title;
    std::shared_ptr<View> m_leftView;
    std::shared_ptr<View> m_rightView;
    std::shared_ptr<BarButtonItem> m_backItem; // made for the back button shown
    std::function<void()> m_backAction;
};
