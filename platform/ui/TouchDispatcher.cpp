#include "platform/ui/TouchDispatcher.h"

#include "platform/ui/Event.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TouchInterceptor.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QLineF>
#include <algorithm>

namespace {

// Keeps a view and its ancestors alive while they handle (and forward) touches.
std::vector<std::shared_ptr<View>> holdChain(View* view)
{
    std::vector<std::shared_ptr<View>> chain;
    for (View* v = view; v; v = v->superview())
        if (auto held = v->weak_from_this().lock())
            chain.push_back(std::move(held));
    return chain;
}

// The hit view or its nearest ancestor that wants to follow the touch.
View* interceptorFor(Touch* touch, View* hit)
{
    for (View* v = hit; v; v = v->superview())
        if (auto* interceptor = dynamic_cast<TouchInterceptor*>(v))
            if (interceptor->shouldInterceptTouch(touch, hit))
                return v;
    return nullptr;
}

} // namespace

TouchDispatcher::TouchDispatcher(Window* window)
    : m_window(window)
{
}

TouchDispatcher::~TouchDispatcher() = default;

int TouchDispatcher::activeTouchCount() const
{
    int n = 0;
    for (const auto& [id, entry] : m_entries)
        if (entry.touch)
            ++n;
    return n;
}

View* TouchDispatcher::targetForNewTouch(const QPointF& location, const std::map<int, Entry>& active) const
{
    View* hit = m_window->hitTest(location, nullptr);
    if (!hit)
        return nullptr;
    for (const auto& [id, entry] : active) {
        if (!entry.touch || entry.touch->phase() == TouchPhase::Ended
            || entry.touch->phase() == TouchPhase::Cancelled)
            continue;
        View* other = entry.touch->view();
        if (!other)
            continue;
        // An exclusive view tracking a touch keeps every other view from getting new ones, and
        // an exclusive view gets none while another view tracks.
        if (other != hit && (other->isExclusiveTouch() || hit->isExclusiveTouch()))
            return nullptr;
        // Without multiple touch, only the first touch of a sequence reaches the view.
        if (other == hit && !hit->isMultipleTouchEnabled())
            return nullptr;
    }
    return hit;
}

void TouchDispatcher::dispatch(const QList<TouchInput>& inputs)
{
    deliver(inputs, false);
}

void TouchDispatcher::cancelAll()
{
    deliver({}, true);
}

void TouchDispatcher::deliver(const QList<TouchInput>& inputs, bool cancelAllActive)
{
    const double now = RunLoop::main().now();
    std::vector<Touch*> changed;
    std::vector<int> finishedIds;

    auto change = [&](Touch* t, TouchPhase phase, const QPointF& location) {
        if (location != t->m_location) {
            t->m_previous = t->m_location;
            t->m_location = location;
        }
        t->m_phase = phase;
        t->m_timestamp = now;
        changed.push_back(t);
    };

    if (cancelAllActive) {
        for (auto& [id, entry] : m_entries)
            if (entry.touch)
                change(entry.touch.get(), TouchPhase::Cancelled, entry.touch->m_location);
    }

    for (const TouchInput& input : inputs) {
        auto it = m_entries.find(input.id);
        if (input.phase == TouchPhase::Began) {
            if (it != m_entries.end() && it->second.touch)
                continue; // already down: a repeated press is not a new touch
            View* target = targetForNewTouch(input.location, m_entries);
            Entry& entry = m_entries[input.id];
            entry.touch.reset();
            if (!target)
                continue;
            int tapCount = 1;
            if (m_lastTap.valid && m_lastTap.view == target
                && now - m_lastTap.time <= kDoubleTapInterval + 1e-9 // clock rounding
                && QLineF(m_lastTap.location, input.location).length() <= kDoubleTapDistance + 1e-9)
                tapCount = m_lastTap.tapCount + 1;
            entry.touch.reset(new Touch(m_window, target, input.location, now, tapCount, m_nextSerial++));
            changed.push_back(entry.touch.get());
            entry.interceptor = interceptorFor(entry.touch.get(), target);
            continue;
        }
        if (it == m_entries.end())
            continue;
        Touch* t = it->second.touch.get();
        if (!t) {
            // The rest of a touch that went nowhere or was cancelled: swallowed until it ends.
            if (input.phase == TouchPhase::Ended || input.phase == TouchPhase::Cancelled)
                m_entries.erase(it);
            continue;
        }
        if (t->m_phase == TouchPhase::Ended || t->m_phase == TouchPhase::Cancelled)
            continue; // two ends for one touch in one event
        switch (input.phase) {
        case TouchPhase::Moved:
            if (input.location != t->m_location)
                change(t, TouchPhase::Moved, input.location);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled:
            change(t, input.phase, input.location);
            break;
        default:
            break;
        }
    }
    if (changed.empty())
        return;

    // Touches that did not change in this event are stationary.
    TouchSet all;
    for (auto& [id, entry] : m_entries) {
        if (!entry.touch)
            continue;
        Touch* t = entry.touch.get();
        if (std::find(changed.begin(), changed.end(), t) == changed.end())
            t->m_phase = TouchPhase::Stationary;
        all << t;
    }
    std::sort(all.begin(), all.end(), [](Touch* a, Touch* b) { return a->serial() < b->serial(); });
    std::sort(changed.begin(), changed.end(), [](Touch* a, Touch* b) { return a->serial() < b->serial(); });

    // Every touch object of this event lives until delivery is over, whatever the handlers do.
    std::vector<std::unique_ptr<Touch>> finished;
    Event event(now, all);

    // Interceptors hear first and decide what the touches' views get.
    std::vector<Touch*> withheld;
    for (Touch* t : changed) {
        Entry* entry = entryFor(t);
        if (!entry || (!entry->interceptor && entry->viewBegan && !entry->cutOff))
            continue;
        bool give = entry->viewBegan && !entry->cutOff;
        if (auto* interceptor = dynamic_cast<TouchInterceptor*>(entry->interceptor.data())) {
            const auto chain = holdChain(entry->interceptor);
            give = interceptor->interceptTouch(t, &event);
            entry = entryFor(t);
            if (!entry)
                continue;
            if (t->phase() == TouchPhase::Began)
                entry->viewBegan = give;
            give = give && entry->viewBegan && !entry->cutOff;
        }
        if (!give)
            withheld.push_back(t);
    }

    for (TouchPhase phase :
        { TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled }) {
        // Group this phase's touches by view, views in the order of their first touch.
        std::vector<std::pair<QPointer<View>, TouchSet>> groups;
        for (Touch* t : changed) {
            if (t->phase() != phase || !t->view()
                || std::find(withheld.begin(), withheld.end(), t) != withheld.end())
                continue;
            auto g = std::find_if(
                groups.begin(), groups.end(), [&](const auto& p) { return p.first == t->view(); });
            if (g == groups.end())
                groups.push_back({ QPointer<View>(t->view()), TouchSet { t } });
            else
                g->second << t;
        }
        for (auto& [view, touches] : groups) {
            if (!view)
                continue; // destroyed by an earlier handler of this event
            const auto chain = holdChain(view);
            switch (phase) {
            case TouchPhase::Began:
                view->touchesBegan(touches, &event);
                break;
            case TouchPhase::Moved:
                view->touchesMoved(touches, &event);
                break;
            case TouchPhase::Ended:
                view->touchesEnded(touches, &event);
                break;
            default:
                view->touchesCancelled(touches, &event);
                break;
            }
        }
    }

    for (Touch* t : changed) {
        if (t->phase() == TouchPhase::Ended) {
            m_lastTap.view = t->view();
            m_lastTap.location = t->m_location;
            m_lastTap.time = now;
            m_lastTap.tapCount = t->tapCount();
            // A touch its view did not see end (a scroll took it) is no tap.
            m_lastTap.valid
                = t->view() != nullptr && std::find(withheld.begin(), withheld.end(), t) == withheld.end();
        } else if (t->phase() == TouchPhase::Cancelled) {
            m_lastTap.valid = false;
        }
    }
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Touch* t = it->second.touch.get();
        if (t && (t->phase() == TouchPhase::Ended || t->phase() == TouchPhase::Cancelled)) {
            finished.push_back(std::move(it->second.touch));
            // A cancelled touch's id stays, so the rest of its input is swallowed; an ended one goes.
            if (t->phase() == TouchPhase::Ended || !cancelAllActive)
                it = m_entries.erase(it);
            else
                ++it;
        } else {
            ++it;
        }
    }
}

TouchDispatcher::Entry* TouchDispatcher::entryFor(const Touch* touch)
{
    for (auto& [id, entry] : m_entries)
        if (entry.touch.get() == touch)
            return &entry;
    return nullptr;
}

TouchSet TouchDispatcher::activeTouches() const
{
    TouchSet all;
    for (const auto& [id, entry] : m_entries)
        if (entry.touch)
            all << entry.touch.get();
    std::sort(all.begin(), all.end(), [](Touch* a, Touch* b) { return a->serial() < b->serial(); });
    return all;
}

void TouchDispatcher::deliverHeldBegan(Touch* touch)
{
    Entry* entry = entryFor(touch);
    if (!entry || entry->viewBegan || entry->cutOff)
        return;
    entry->viewBegan = true;
    deliverOutOfBand(touch, TouchPhase::Began);
}

void TouchDispatcher::cancelTouchForView(Touch* touch)
{
    Entry* entry = entryFor(touch);
    if (!entry || entry->cutOff)
        return;
    entry->cutOff = true;
    if (entry->viewBegan)
        deliverOutOfBand(touch, TouchPhase::Cancelled);
}

// One phase to the touch's view alone, outside the input's own delivery.
void TouchDispatcher::deliverOutOfBand(Touch* touch, TouchPhase phase)
{
    View* view = touch->view();
    if (!view)
        return;
    const auto chain = holdChain(view);
    QPointer<Touch> alive(touch);
    const TouchPhase current = touch->m_phase;
    touch->m_phase = phase;
    Event event(RunLoop::main().now(), activeTouches());
    if (phase == TouchPhase::Began)
        view->touchesBegan({ touch }, &event);
    else
        view->touchesCancelled({ touch }, &event);
    if (alive && alive->m_phase == phase)
        alive->m_phase = current;
}
