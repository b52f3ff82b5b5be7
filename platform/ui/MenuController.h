#pragma once
// The one edit menu: a row of items in a dark bubble pointing at a target rectangle of a view,
// above it when there is room over that view, else below it.
//
// It shows only the items the window's first responder (or a responder further up its chain)
// accepts through canPerformAction, in their order; with no first responder or no such item it
// stays hidden. Choosing an item hides the menu (animated) and then sends the item's action along
// the first responder's chain. A touch that begins outside the menu hides it, and that touch is
// still delivered. Rotating the interface hides it too. A target view outside a window shows
// nothing.
#include "platform/ui/MenuItem.h"
#include "platform/ui/TouchDispatcher.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <memory>

class MenuView;
class View;
class Window;

class MenuController : public QObject {
    Q_OBJECT
public:
    static constexpr double kFadeDuration = 0.2;

    static MenuController& sharedMenuController();

    QList<MenuItem> menuItems() const { return m_items; }
    void setMenuItems(const QList<MenuItem>& items);
    // The rectangle to point at, in view's coordinates. The view is not owned.
    void setTargetRect(const QRectF& rect, View* view);
    QRectF targetRect() const { return m_targetRect; }
    View* targetView() const { return m_targetView; }

    bool isMenuVisible() const { return m_visible; }
    void setMenuVisible(bool visible, bool animated = false);
    // Shows the menu again with the items accepted now, where the target now is.
    void update();

    // What shows: the accepted items in order, the menu's frame and each item's frame in window
    // coordinates (null rects when hidden).
    QList<MenuItem> visibleItems() const { return m_shownItems; }
    QRectF menuFrame() const;
    QRectF frameOfItem(int index) const;
    // Chooses a shown item as a tap on it does; false when no shown item has that title.
    bool chooseItem(const QString& title);
    void chooseItemAt(int index);

private:
    MenuController() = default;
    bool present(bool animated);
    void dismiss(bool animated);
    void touchInput(const QList<TouchInput>& inputs);

    QList<MenuItem> m_items;
    QRectF m_targetRect;
    QPointer<View> m_targetView;
    bool m_visible = false;
    QList<MenuItem> m_shownItems;
    std::shared_ptr<MenuView> m_view;
    QPointer<Window> m_window; // where the menu shows
    QMetaObject::Connection m_touchConnection;
    QMetaObject::Connection m_rotationConnection;
    QMetaObject::Connection m_windowGoneConnection;
};
