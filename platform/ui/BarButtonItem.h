#pragma once
// An item of a toolbar or navigation bar: a titled or image button (plain, bordered or done
// style), a system item (Done, Cancel, Save; fixed and flexible spaces) or a custom view. Not a
// view itself: the bar that shows it makes the view (BarButton for the button kinds) and tells the
// item which view shows it. A tap runs the item's action with the item as sender.
//
// Observers (bars) hear of changes through changed().
#include "platform/foundation/Guard.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class View;

class BarButtonItem : public QObject, public std::enable_shared_from_this<BarButtonItem> {
    Q_OBJECT
public:
    enum class Style { Plain = 0, Bordered = 1, Done = 2 };
    // The platform's numbers for the system items built here.
    enum class SystemItem { Done = 0, Cancel = 1, Save = 3, FlexibleSpace = 5, FixedSpace = 6 };
    using Action = std::function<void(BarButtonItem* sender)>;

    BarButtonItem() = default;
    ~BarButtonItem() override;

    static std::shared_ptr<BarButtonItem> withTitle(
        const QString& title, Style style, Guard target = {}, Action action = {});
    static std::shared_ptr<BarButtonItem> withImage(
        const QImage& image, Style style, Guard target = {}, Action action = {});
    // Done and Save come in the done style, Cancel bordered, with the system's localized titles.
    static std::shared_ptr<BarButtonItem> withSystemItem(
        SystemItem item, Guard target = {}, Action action = {});
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);
    static std::shared_ptr<BarButtonItem> flexibleSpace();

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    Style style() const { return m_style; }
    void setStyle(Style style);
    std::optional<SystemItem> systemItem() const { return m_systemItem; }
    bool isFlexibleSpace() const { return m_systemItem == SystemItem::FlexibleSpace; }
    bool isFixedSpace() const { return m_systemItem == SystemItem::FixedSpace; }
    bool isSpace() const { return isFlexibleSpace() || isFixedSpace(); }
    // The room the item takes in a bar; 0: its view's own width. A fixed space's width.
    double width() const { return m_width; }
    void setWidth(double width);
    std::shared_ptr<View> customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<View> view);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // The action, dropped once its target is gone (an unbound Guard: always runs).
    void setTarget(Guard target, Action action);
    void setTarget(Guard target, std::function<void()> action);
    bool hasAction() const { return bool(m_action); }
    // Runs the action now, if it has one whose target lives; the item stays alive meanwhile.
    void performAction();

    // The view that shows the item in a bar (a BarButton or the custom view); null when shown
    // nowhere. Bars set it; popovers anchor on it.
    View* view() const { return m_view; }
    void setView(View* view);

signals:
    void changed();

private:
    QString m_title;
    QImage m_image;
    Style m_style = Style::Plain;
    std::optional<SystemItem> m_systemItem;
    double m_width = 0;
    std::shared_ptr<View> m_customView;
    bool m_enabled = true;
    int m_tag = 0;
    Guard m_target;
    Action m_action;
    QPointer<View> m_view;
};
