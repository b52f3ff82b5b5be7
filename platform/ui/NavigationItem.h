#pragma once
// What a navigation bar shows for one controller of a navigation stack: the title in the
// middle, the left and right bar button items, and the item that the next controller's bar
// shows as its back button (backBarButtonItem; without one, the back button carries this
// item's title). A left item takes the back button's place. Every controller has one
// (ViewController::navigationItem), whose title follows the controller's title.
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/View.h"

#include <QObject>
#include <QString>
#include <memory>

class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(const QString& title = {});
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    std::shared_ptr<BarButtonItem> backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);

signals:
    // Any of the above changed (and a shown bar lays itself out again).
    void changed();

private:
    QString m_title;
    std::shared_ptr<BarButtonItem> m_back;
    std::shared_ptr<BarButtonItem> m_left;
    std::shared_ptr<BarButtonItem> m_right;
};
