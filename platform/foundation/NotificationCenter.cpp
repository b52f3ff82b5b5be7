/*
 * Keeps observers in a map keyed by increasing ids under one mutex. A Registration holds an id and
 * removes its entry from the default center when reset or assigned over. post() picks entries by
 * name, by object (an entry without an object matches any sender) and by a live observer, then
 * calls their handlers outside the lock.
 */
#include "platform/foundation/NotificationCenter.h"

#include <vector>

NotificationCenter& NotificationCenter::defaultCenter()
{
    // Never deleted, so it stays usable even while static objects are being destroyed.
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

NotificationCenter::Registration& NotificationCenter::Registration::operator=(Registration&& other) noexcept
{
    if (this != &other) {
        // This registration's own entry is removed before it takes the other's id. The source is
        // left at 0 so it removes nothing later.
        reset();
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void NotificationCenter::Registration::reset()
{
    // The id is zeroed before removal, so a second reset does nothing.
    if (m_id)
        NotificationCenter::defaultCenter().remove(std::exchange(m_id, 0));
}

NotificationCenter::Registration NotificationCenter::addObserver(Guard observer, const QString& name,
                                                                 const void* object, Handler handler)
{
    std::lock_guard lock(m_mutex);
    // Pre-increment makes the first id 1, keeping 0 free to mean "no registration".
    const quint64 id = ++m_next;
    // The handler is shared so a snapshot in post() keeps it alive even if its entry is erased
    // during delivery.
    m_entries.emplace(id, Entry { std::move(observer), name, object, std::make_shared<Handler>(std::move(handler)) });
    return Registration(id);
}

void NotificationCenter::remove(quint64 id)
{
    std::lock_guard lock(m_mutex);
    m_entries.erase(id);
}

void NotificationCenter::post(const QString& name, const void* object, const QVariantMap& userInfo)
{
    // Snapshot first: handlers may add or remove observers while we deliver.
    std::vector<std::pair<quint64, std::shared_ptr<Handler>>> targets;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [id, e] : m_entries) {
            if (e.name == name && (!e.object || e.object == object) && e.observer.alive())
                targets.emplace_back(id, e.handler);
        }
    }
    const Notification note { name, object, userInfo };
    // Each target is checked again, so an observer removed by an earlier handler in the same post
    // is skipped. Because the lock is not held during a call, handlers may post, add or remove.
    for (const auto& [id, handler] : targets) {
        bool stillThere;
        {
            std::lock_guard lock(m_mutex);
            stillThere = m_entries.count(id) != 0;
        }
        if (stillThere)
            (*handler)(note);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    int n = 0;
    for (const auto& [id, e] : m_entries)
        n += (e.name == name && e.observer.alive()) ? 1 : 0;
    return n;
}
