/*
 * Builds predicate values from C++ values, turning every absent input into the null kind: a null
 * QString, a null C string, a null object pointer or a null object ID. description() renders a
 * value as predicate text.
 */
#include "platform/objectstore/PredicateValue.h"

#include "platform/objectstore/ManagedObject.h"

// A boolean is kept in the integer field as 1 or 0, so boolean() and integer() read the same
// storage.
PredicateValue::PredicateValue(bool value)
    : m_kind(Boolean)
    , m_integer(value ? 1 : 0)
{
}

PredicateValue::PredicateValue(double value)
    : m_kind(Real)
    , m_real(value)
{
}

PredicateValue::PredicateValue(float value)
    : m_kind(Real)
    , m_real(double(value))
{
}

PredicateValue::PredicateValue(const QString& value)
    : m_kind(value.isNull() ? Null : Text)
    , m_text(value)
{
}

PredicateValue::PredicateValue(const char* value)
    : PredicateValue(value ? QString::fromUtf8(value) : QString())
{
}

// A null pointer keeps the default null kind; a live object is kept only by its object ID.
PredicateValue::PredicateValue(const ManagedObject* object)
{
    if (object) {
        m_kind = Object;
        m_objectID = object->objectID();
    }
}

PredicateValue::PredicateValue(const ManagedObjectID& objectID)
    : m_kind(objectID.isNull() ? Null : Object)
    , m_objectID(objectID)
{
}

QString PredicateValue::description() const
{
    switch (m_kind) {
    case Null:
        return "nil";
    case Integer:
        return QString::number(m_integer);
    case Real:
        // Seventeen significant digits print a double that reads back as the same value, so 0.1
        // prints as 0.10000000000000001.
        return QString::number(m_real, 'g', 17);
    case Boolean:
        return m_integer ? "YES" : "NO";
    case Text:
        return '"' + m_text + '"';
    case Object:
        return m_objectID.URIRepresentation().toString();
    }
    return {};
}
