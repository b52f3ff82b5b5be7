#include "platform/ui/TouchDispatcher.h"

#include "platform/ui/Event.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QLineF>
#include <algorithm>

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

    for (TouchPhase phase :
        { TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled }) {
        // Group this phase's touches by view, views in the order of their first touch.
        std::vector<std::pair<QPointer<View>, TouchSet>> groups;
        for (Touch* t : changed) {
            if (t->phase() != phase || !t->view())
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
            // Keep the view and its ancestors alive while they handle (and forward) the touches.
            std::vector<std::shared_ptr<View>> chain;
            for (View* v = view; v; v = v->superview())
                if (auto held = v->weak_from_this().lock())
                    chain.push_back(std::move(held));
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
            m_lastTap.valid = t->view() != nullptr;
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
