/*
 * Implements the control's state flags, its action table and its per-touch tracking. The state
 * setters call stateDidChange() only on a real change. Actions are entries with increasing ids,
 * each with a guard, an optional retainer and an event mask; sending looks them up by id one at a
 * time. The touch handlers update tracking state, call the subclass hook, then send one event.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Event.h"
#include "platform/foundation/Geometry.h"

#include <algorithm>

Control::Control(const QRectF& frame)
    : View(frame)
{
}

Control::~Control() = default;

void Control::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

// Highlighted and disabled together give 1 | 2 = 3, which a per-state lookup treats as its own
// state.
int Control::state() const
{
    int s = ControlStateNormal;
    if (m_highlighted)
        s |= ControlStateHighlighted;
    if (!m_enabled)
        s |= ControlStateDisabled;
    if (m_selected)
        s |= ControlStateSelected;
    return s;
}

void Control::setContentHorizontalAlignment(ControlContentHorizontalAlignment alignment)
{
    if (m_horizontal == alignment)
        return;
    m_horizontal = alignment;
    setNeedsLayout();
    setNeedsDisplay();
}

void Control::setContentVerticalAlignment(ControlContentVerticalAlignment alignment)
{
    if (m_vertical == alignment)
        return;
    m_vertical = alignment;
    setNeedsLayout();
    setNeedsDisplay();
}

// ---------------------------------------------------------------------------------------------
// Actions

Control::ActionId Control::addEntry(
    Guard target, std::function<std::shared_ptr<const void>()> retain, Action action, int events)
{
    // Nothing is stored and 0 is returned; real ids start at 1, so 0 never names an entry.
    if (!action || events == 0)
        return 0;
    const ActionId id = m_nextId++;
    m_entries.push_back({ id, std::move(target), std::move(retain), std::move(action), events });
    return id;
}

Control::ActionId Control::addTarget(Guard target, Action action, int events)
{
    return addEntry(std::move(target), {}, std::move(action), events);
}

Control::ActionId Control::addTarget(Guard target, std::function<void()> action, int events)
{
    // Checked here because the wrapping lambda would be non-empty even around an empty action.
    if (!action)
        return 0;
    return addEntry(
        std::move(target), {}, [action = std::move(action)](Control*) { action(); }, events);
}

// An entry for TouchDown | TouchUpInside keeps TouchUpInside after removing TouchDown, and is
// erased once no events remain. A null target applies to every entry.
void Control::removeTarget(const void* target, int events)
{
    for (Entry& e : m_entries)
        if (!target || e.target.identity() == target)
            e.events &= ~events;
    std::erase_if(m_entries, [](const Entry& e) { return e.events == 0; });
}

void Control::removeAction(ActionId id)
{
    // An unknown id removes nothing.
    std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; });
}

int Control::allControlEvents() const
{
    int all = 0;
    for (const Entry& e : m_entries)
        all |= e.events;
    return all;
}

void Control::sendActionsForControlEvents(int events)
{
    // The control, and each target in turn, outlive the actions that may drop them.
    const std::shared_ptr<View> self = weak_from_this().lock();
    QPointer<Control> alive(this);
    // The ids are fixed before any action runs, so actions added during the send do not fire for
    // these events.
    std::vector<ActionId> due;
    for (const Entry& e : m_entries)
        if (e.events & events)
            due.push_back(e.id);
    for (ActionId id : due) {
        if (!alive)
            return;
        // An earlier action may have removed this one (or its events).
        auto it
            = std::find_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == m_entries.end() || !(it->events & events) || !it->target.alive())
            continue;
        // An empty retainer holds nothing; a shared or View target is locked for the call.
        const std::shared_ptr<const void> heldTarget = it->retain ? it->retain() : nullptr;
        const Action action = it->action; // the entry may go while it runs
        action(this);
    }
}

// ---------------------------------------------------------------------------------------------
// Tracking

bool Control::isInsideForTracking(const QPointF& pointInBounds) const
{
    // With a margin of 70, a 44×44 button tracks from −70 to 114 on each axis.
    return Geometry::contains(Geometry::inset(bounds(), -kTrackingMargin, -kTrackingMargin), pointInBounds);
}

Touch* Control::trackedTouch(const TouchSet& touches) const
{
    // A destroyed touch leaves m_touch null, so nothing matches and later phases are ignored.
    for (Touch* t : touches)
        if (t == m_touch.data())
            return t;
    return nullptr;
}

void Control::finishTracking()
{
    m_touch.clear();
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
}

void Control::touchesBegan(const TouchSet& touches, Event* event)
{
    // Controls keep their touches: nothing is passed up the responder chain.
    if (!m_enabled || m_touch || touches.isEmpty())
        return;
    const std::shared_ptr<View> self = weak_from_this().lock();
    Touch* touch = touches.first();
    m_touch = touch;
    m_touchInside = true;
    setHighlighted(true);
    m_tracking = beginTrackingWithTouch(touch, event);
    // The hook may disable the control or replace or clear the tracked touch; either way no
    // touch-down is sent.
    if (!m_enabled || m_touch != touch)
        return;
    int events = ControlEventTouchDown;
    // Both bits go in one send, so an entry registered for both still runs once.
    if (touch->tapCount() > 1)
        events |= ControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void Control::touchesMoved(const TouchSet& touches, Event* event)
{
    Touch* touch = trackedTouch(touches);
    if (!touch)
        return;
    const std::shared_ptr<View> self = weak_from_this().lock();
    const bool wasInside = m_touchInside;
    m_touchInside = isInsideForTracking(touch->locationInView(this));
    if (!m_enabled) {
        setHighlighted(false);
        return;
    }
    // Once a hook returned false, continue calls stop but drag events still go out.
    setHighlighted(m_touchInside);
    if (m_tracking)
        m_tracking = continueTrackingWithTouch(touch, event);
    if (!m_enabled || m_touch != touch)
        return;
    // Inside before and now gives drag inside; outside then inside gives enter; inside then
    // outside gives exit; outside both times gives drag outside.
    int e;
    if (m_touchInside)
        e = wasInside ? ControlEventTouchDragInside : ControlEventTouchDragEnter;
    else
        e = wasInside ? ControlEventTouchDragExit : ControlEventTouchDragOutside;
    sendActionsForControlEvents(e);
}

void Control::touchesEnded(const TouchSet& touches, Event* event)
{
    Touch* touch = trackedTouch(touches);
    if (!touch)
        return;
    const std::shared_ptr<View> self = weak_from_this().lock();
    const bool inside = isInsideForTracking(touch->locationInView(this));
    m_touchInside = inside;
    setHighlighted(false);
    // The enabled flag is read once so the hook and the action follow the same decision. Tracking
    // is finished before actions run, so they see an idle, unhighlighted control.
    const bool enabled = m_enabled;
    if (enabled)
        endTrackingWithTouch(touch, event);
    finishTracking();
    if (enabled)
        sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

// Only a cancel that includes the tracked touch is handled; the sequence matches touchesEnded,
// with a cancel event instead of up inside or outside.
void Control::touchesCancelled(const TouchSet& touches, Event* event)
{
    if (!trackedTouch(touches))
        return;
    const std::shared_ptr<View> self = weak_from_this().lock();
    setHighlighted(false);
    const bool enabled = m_enabled;
    if (enabled)
        cancelTrackingWithEvent(event);
    finishTracking();
    if (enabled)
        sendActionsForControlEvents(ControlEventTouchCancel);
}
