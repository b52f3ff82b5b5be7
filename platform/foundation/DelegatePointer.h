#pragma once
// A delegate, data source or other back-pointer, held without owning it. When the delegate is a
// QObject (views, view controllers) the pointer reads as null once that object is destroyed, so a
// later callback finds no delegate instead of a dangling one. A delegate that is no QObject must
// be cleared by whoever destroys it.
#include <QObject>
#include <QPointer>
#include <type_traits>

template <class T> class DelegatePointer {
public:
    DelegatePointer() = default;
    DelegatePointer(T* delegate) { *this = delegate; }
    DelegatePointer& operator=(T* delegate)
    {
        m_delegate = delegate;
        m_object = asObject(delegate);
        m_guarded = !m_object.isNull();
        return *this;
    }

    T* get() const { return m_guarded && m_object.isNull() ? nullptr : m_delegate; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    static QObject* asObject(T* delegate)
    {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<QObject*>(delegate);
        else
            return nullptr;
    }

    T* m_delegate = nullptr;
    QPointer<QObject> m_object;
    bool m_guarded = false;
};
