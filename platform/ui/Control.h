#pragma once
// The base of views that turn touches into actions: buttons, switches, segmented controls,
// sliders, page controls.
//
// Targets: addTarget() registers an action for a set of events; sendActionsForControlEvents() runs
// every action registered for any of the events, in registration order. An action whose target
// died is skipped. While an action runs, the control and (when it is shared or a View) its target
// stay alive, so an action may remove its own control, or drop its target's last owner.
//
// Tracking: a control takes the first touch that begins on it and keeps every phase of it to
// itself (nothing goes up the responder chain). The touch counts as inside while it is within the
// bounds grown by kTrackingMargin on each side; the control is highlighted while it is inside.
// Each touch change sends exactly one event: touch down (plus touch-down-repeat for a second tap),
// drag inside / outside / enter / exit, up inside / outside, or cancel.
//
// A disabled control swallows its touches and sends nothing. Setting a value from code (selected,
// a switch's on, a segment index, a page) never sends an event; only the user's changes do.
#include "platform/foundation/Guard.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

enum ControlEvent : int {
    ControlEventTouchDown = 1 << 0,
    ControlEventTouchDownRepeat = 1 << 1,
    ControlEventTouchDragInside = 1 << 2,
    ControlEventTouchDragOutside = 1 << 3,
    ControlEventTouchDragEnter = 1 << 4,
    ControlEventTouchDragExit = 1 << 5,
    ControlEventTouchUpInside = 1 << 6,
    ControlEventTouchUpOutside = 1 << 7,
    ControlEventTouchCancel = 1 << 8,
    ControlEventValueChanged = 1 << 12,
    ControlEventEditingDidBegin = 1 << 16,
    ControlEventEditingChanged = 1 << 17,
    ControlEventEditingDidEnd = 1 << 18,
    ControlEventEditingDidEndOnExit = 1 << 19,
    ControlEventAllTouchEvents = 0x0FFF,
    ControlEventAllEditingEvents = 0x000F0000,
    ControlEventAllEvents = 0x7FFFFFFF,
};

// States combine as bits; a value set "for a state" is looked up by the exact combination.
enum ControlState : int {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

enum class ControlContentHorizontalAlignment { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class ControlContentVerticalAlignment { Center = 0, Top = 1, Bottom = 2, Fill = 3 };

class Control : public View {
    Q_OBJECT
public:
    using Action = std::function<void(Control* sender)>;
    using ActionId = quint64;

    // Points around the bounds within which a tracked touch still counts as inside.
    static constexpr double kTrackingMargin = 70;

    explicit Control(const QRectF& frame = QRectF());
    ~Control() override;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // Normal, or the combination of highlighted, disabled and selected bits that apply now.
    int state() const;

    ControlContentHorizontalAlignment contentHorizontalAlignment() const { return m_horizontal; }
    void setContentHorizontalAlignment(ControlContentHorizontalAlignment alignment);
    ControlContentVerticalAlignment contentVerticalAlignment() const { return m_vertical; }
    void setContentVerticalAlignment(ControlContentVerticalAlignment alignment);

    // Tracking state, for subclasses and tests.
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    // Actions. `events` is a mask of ControlEvent bits.
    ActionId addTarget(Guard target, Action action, int events);
    ActionId addTarget(Guard target, std::function<void()> action, int events);
    // A shared target is held while its action runs.
    template <class T> ActionId addTarget(const std::shared_ptr<T>& target, Action action, int events)
    {
        return addEntry(Guard(target), retainerOf(std::weak_ptr<T>(target)), std::move(action), events);
    }
    // A method of a QObject target, with or without the sender; dropped once the target is gone.
    // A target that is a View is held while its action runs.
    template <class T, class C> ActionId addTarget(T* target, void (C::*method)(Control*), int events)
    {
        static_assert(std::is_base_of_v<QObject, T> && std::is_base_of_v<C, T>,
            "a raw target must be a QObject; share other targets");
        return addEntry(
            Guard(static_cast<const QObject*>(target)), retainerOf(target),
            [target, method](Control* sender) { (target->*method)(sender); }, events);
    }
    template <class T, class C> ActionId addTarget(T* target, void (C::*method)(), int events)
    {
        static_assert(std::is_base_of_v<QObject, T> && std::is_base_of_v<C, T>,
            "a raw target must be a QObject; share other targets");
        return addEntry(
            Guard(static_cast<const QObject*>(target)), retainerOf(target),
            [target, method](Control*) { (target->*method)(); }, events);
    }
    // A method of a shared target (held while it runs).
    template <class T, class C>
    ActionId addTarget(const std::shared_ptr<T>& target, void (C::*method)(Control*), int events)
    {
        static_assert(std::is_base_of_v<C, T>);
        T* raw = target.get();
        return addEntry(
            Guard(target), retainerOf(std::weak_ptr<T>(target)),
            [raw, method](Control* sender) { (raw->*method)(sender); }, events);
    }
    template <class T, class C>
    ActionId addTarget(const std::shared_ptr<T>& target, void (C::*method)(), int events)
    {
        static_assert(std::is_base_of_v<C, T>);
        T* raw = target.get();
        return addEntry(
            Guard(target), retainerOf(std::weak_ptr<T>(target)),
            [raw, method](Control*) { (raw->*method)(); }, events);
    }

    // Takes the events off every action of `target` (identity as the Guard has it; nullptr: every
    // target); actions left with no events are dropped.
    void removeTarget(const void* target, int events = ControlEventAllEvents);
    void removeAction(ActionId id);
    // The union of the events that have actions.
    int allControlEvents() const;
    // Runs the actions registered for any of `events` (also on a disabled control: this is the
    // code's own request, not a touch).
    void sendActionsForControlEvents(int events);

    // Touches. Subclasses customise tracking through the *Tracking hooks instead.
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

protected:
    // Tracking hooks, called before the event of the same touch change is sent. Returning false
    // from begin or continue stops further continue calls for this touch (up or cancel still come).
    virtual bool beginTrackingWithTouch(Touch* touch, Event* event) { return true; }
    virtual bool continueTrackingWithTouch(Touch* touch, Event* event) { return true; }
    virtual void endTrackingWithTouch(Touch* touch, Event* event) { }
    virtual void cancelTrackingWithEvent(Event* event) { }
    // Called after enabled, selected or highlighted changed (only on a real change).
    virtual void stateDidChange() { }
    // Inside for tracking: the bounds grown by the tracking margin.
    bool isInsideForTracking(const QPointF& pointInBounds) const;

private:
    struct Entry {
        ActionId id;
        Guard target;
        std::function<std::shared_ptr<const void>()> retain;
        Action action;
        int events;
    };
    ActionId addEntry(
        Guard target, std::function<std::shared_ptr<const void>()> retain, Action action, int events);
    void finishTracking();
    Touch* trackedTouch(const TouchSet& touches) const;

    template <class T> static std::function<std::shared_ptr<const void>()> retainerOf(std::weak_ptr<T> weak)
    {
        return [weak]() -> std::shared_ptr<const void> { return weak.lock(); };
    }
    template <class T> static std::function<std::shared_ptr<const void>()> retainerOf(T* target)
    {
        if constexpr (std::is_base_of_v<View, T>) {
            QPointer<View> view(static_cast<View*>(target));
            return [view]() -> std::shared_ptr<const void> {
                return view ? view->weak_from_this().lock() : nullptr;
            };
        } else {
            return {};
        }
    }

    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    ControlContentHorizontalAlignment m_horizontal = ControlContentHorizontalAlignment::Center;
    ControlContentVerticalAlignment m_vertical = ControlContentVerticalAlignment::Center;

    std::vector<Entry> m_entries;
    ActionId m_nextId = 1;

    QPointer<Touch> m_touch; // the touch being tracked
    bool m_tracking = false; // the subclass still wants continue calls
    bool m_touchInside = false;
};
