#pragma once
// Notifications by name, delivered synchronously on the posting thread to the observers of that
// name in registration order. An observer lives as long as its Registration and its guard.
#include "platform/foundation/Guard.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

struct Notification {
    QString name;
    const void* object = nullptr; // the sender, compared by address only
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    // Removes its observer when destroyed or reset.
    class Registration {
    public:
        Registration() = default;
        Registration(Registration&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
        Registration& operator=(Registration&& other) noexcept;
        ~Registration() { reset(); }
        void reset();
        bool active() const { return m_id != 0; }

    private:
        friend class NotificationCenter;
        explicit Registration(quint64 id) : m_id(id) {}
        quint64 m_id = 0;
    };

    static NotificationCenter& defaultCenter();

    // object == nullptr observes every sender.
    [[nodiscard]] Registration addObserver(Guard observer, const QString& name, const void* object,
                                           Handler handler);
    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    int observerCount(const QString& name) const;

private:
    struct Entry {
        Guard observer;
        QString name;
        const void* object;
        std::shared_ptr<Handler> handler;
    };
    void remove(quint64 id);

    mutable std::recursive_mutex m_mutex;
    std::map<quint64, Entry> m_entries;
    quint64 m_next = 0;
};
