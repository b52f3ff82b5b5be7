#pragma once
// A label that performs an action the moment a touch begins on it (not on release). Its owner
// turns user interaction on. It keeps its touches to itself.
//
// The target bounds the action's life: once it is gone, touches do nothing. A target that is a
// View is kept alive while its action runs.
#include "platform/foundation/Guard.h"
#include "platform/ui/Label.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <type_traits>

class ActionLabel : public Label {
    Q_OBJECT
public:
    explicit ActionLabel(const QRectF& frame = QRectF());
    ~ActionLabel() override;

    // Either may be null/empty; then touches do nothing.
    void setTarget(QObject* target, std::function<void()> selector);
    template <class T, class C> void setTarget(T* target, void (C::*selector)())
    {
        static_assert(std::is_base_of_v<QObject, T> && std::is_base_of_v<C, T>);
        if (!target || !selector) {
            setTarget(static_cast<QObject*>(nullptr), {});
            return;
        }
        setTarget(static_cast<QObject*>(target), [target, selector] { (target->*selector)(); });
    }
    template <class T> void setTarget(const std::shared_ptr<T>& target, std::function<void()> selector)
    {
        m_hasTarget = target != nullptr;
        m_target = target ? Guard(target) : Guard();
        m_retain = [weak = std::weak_ptr<T>(target)]() -> std::shared_ptr<const void> { return weak.lock(); };
        m_selector = std::move(selector);
    }
    bool hasTarget() const { return m_hasTarget && m_target.alive(); }
    bool hasSelector() const { return bool(m_selector); }

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override { }
    void touchesEnded(const TouchSet& touches, Event* event) override { }
    void touchesCancelled(const TouchSet& touches, Event* event) override { }

private:
    bool m_hasTarget = false;
    Guard m_target;
    std::function<std::shared_ptr<const void>()> m_retain;
    std::function<void()> m_selector;
};
