#pragma once
// A value a predicate compares with: nothing (null), an integer, a real, a boolean, a text or a
// stored object (kept as its object ID). Objects and IDs may be temporary: a fetch of the
// object's own context finds them among its unsaved inserts.
#include "platform/objectstore/ManagedObjectID.h"

#include <QString>
#include <cstddef>
#include <type_traits>

class ManagedObject;

class PredicateValue {
public:
    enum Kind { Null, Integer, Real, Boolean, Text, Object };

    PredicateValue(std::nullptr_t = nullptr) { }
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    PredicateValue(T value)
        : m_kind(Integer)
        , m_integer(qint64(value))
    {
    }
    PredicateValue(bool value);
    PredicateValue(double value);
    PredicateValue(float value);
    PredicateValue(const QString& value);
    PredicateValue(const char* value);
    PredicateValue(const ManagedObject* object); // a null pointer is the null value
    PredicateValue(const ManagedObjectID& objectID);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Null; }
    bool isNumber() const { return m_kind == Integer || m_kind == Real || m_kind == Boolean; }
    qint64 integer() const { return m_integer; }
    double real() const { return m_real; }
    bool boolean() const { return m_integer != 0; }
    QString text() const { return m_text; }
    ManagedObjectID objectID() const { return m_objectID; }
    QString description() const;

private:
    Kind m_kind = Null;
    qint64 m_integer = 0;
    double m_real = 0;
    QString m_text;
    ManagedObjectID m_objectID;
};
