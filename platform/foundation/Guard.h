#pragma once
// The receiver whose lifetime bounds a delayed call, a timer or an observer: once it is gone,
// the call is dropped instead of running on a dangling object.
#include <QObject>
#include <QPointer>
#include <memory>

class Guard {
public:
    // Unbound: the call always runs (free functions, process-wide services).
    Guard() = default;
    Guard(const QObject* object) : m_object(const_cast<QObject*>(object)), m_identity(object), m_bound(true) {}
    Guard(std::weak_ptr<const void> owner)
        : m_owner(std::move(owner)), m_identity(m_owner.lock().get()), m_bound(true), m_byOwner(true)
    {
    }
    template <class T>
    Guard(const std::shared_ptr<T>& owner) : Guard(std::weak_ptr<const void>(owner))
    {
    }

    bool alive() const
    {
        if (!m_bound)
            return true;
        return m_byOwner ? !m_owner.expired() : !m_object.isNull();
    }
    // The target's address, for cancelling by target; stays comparable after it died.
    const void* identity() const { return m_identity; }

private:
    QPointer<QObject> m_object;
    std::weak_ptr<const void> m_owner;
    const void* m_identity = nullptr;
    bool m_bound = false;
    bool m_byOwner = false;
};
