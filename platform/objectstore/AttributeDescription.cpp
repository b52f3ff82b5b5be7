/*
 * Holds one attribute's settings, built up through setters that each return the object so calls
 * can be chained, and brings any QVariant to the attribute's in-memory form. normalizedValue is
 * the one gate every value passes through, including defaults given to setDefaultValue. Integer
 * kinds are widened to qint64 and clamped to the kind's range by integerIn, Boolean and the
 * floating kinds are converted, and a value of the wrong kind becomes invalid. One name table
 * serves both typeName and typeFromName, so the two directions agree.
 */
#include "platform/objectstore/AttributeDescription.h"

#include "platform/objectstore/NumberClamp.h"

#include <QImage>
#include <limits>

AttributeDescription::AttributeDescription(QString name, Type type)
    : m_name(std::move(name))
    , m_type(type)
{
}

AttributeDescription& AttributeDescription::setDefaultValue(const QVariant& value)
{
    // A valid value that does not fit the type also leaves the default invalid, because
    // normalizedValue returns an empty QVariant for it.
    m_defaultValue = value.isValid() ? normalizedValue(value) : QVariant();
    return *this;
}

AttributeDescription& AttributeDescription::setValueTransformerName(const QString& name)
{
    m_transformerName = name;
    return *this;
}

AttributeDescription& AttributeDescription::setLoadsOnDemand(bool onDemand)
{
    m_loadsOnDemand = onDemand;
    return *this;
}

AttributeDescription& AttributeDescription::setIndexed(bool indexed)
{
    m_indexed = indexed;
    return *this;
}

// Date counts as numeric because it is held as a double of seconds; String, Binary and
// Transformable do not.
bool AttributeDescription::isNumeric() const
{
    switch (m_type) {
    case Integer16:
    case Integer32:
    case Integer64:
    case Boolean:
    case Float:
    case Double:
    case Date:
        return true;
    default:
        return false;
    }
}

namespace {
// Only the built-in arithmetic metatypes count here, so a QString holding digits is rejected by
// normalizedValue rather than parsed.
bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Bool and the char kinds count as integers, so they go through toLongLong with no trip through
// double.
bool isIntegerType(const QVariant& v)
{
    return isNumberType(v) && v.typeId() != QMetaType::Float && v.typeId() != QMetaType::Double;
}

// Unsigned 64-bit values are handled first because toLongLong would wrap anything above the qint64
// maximum to a negative number. For example, a quint64 of 2^63 becomes max. Only the upper bound
// is checked there, since every caller passes a negative min.
qint64 integerIn(const QVariant& v, qint64 min, qint64 max)
{
    if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) {
        const quint64 u = v.toULongLong();
        return u > quint64(max) ? max : qint64(u);
    }
    if (isIntegerType(v))
        return NumberClamp::clamp(v.toLongLong(), min, max);
    // Floating values are turned into a 64-bit integer by NumberClamp and then clamped, so 40000.7
    // given to an Integer16 ends up as 32767.
    const qint64 wide = NumberClamp::toInt64(v.toDouble());
    return NumberClamp::clamp(wide, min, max);
}
} // namespace

QVariant AttributeDescription::normalizedValue(const QVariant& value) const
{
    // A null variant of a valid type, such as a null QString, counts as unset just like an invalid
    // one.
    if (!value.isValid() || value.isNull())
        return {};
    switch (m_type) {
    // All three integer kinds are held as qint64 and differ only in the clamping range: 70000
    // becomes 32767 as Integer16 and stays 70000 as Integer32.
    case Integer16:
        if (!isNumberType(value))
            return {};
        return QVariant::fromValue<qint64>(
            integerIn(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    case Integer32:
        if (!isNumberType(value))
            return {};
        return QVariant::fromValue<qint64>(
            integerIn(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    case Integer64:
        if (!isNumberType(value))
            return {};
        return QVariant::fromValue<qint64>(
            integerIn(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
    case Boolean:
        if (!isNumberType(value))
            return {};
        // An integer is compared with 0 exactly, and a floating value is compared as a double, so
        // 0.1 gives true and -0.0 gives false.
        return QVariant(isIntegerType(value) ? value.toLongLong() != 0 : value.toDouble() != 0.0);
    case Float:
        if (!isNumberType(value))
            return {};
        // A float input is taken as it stands instead of going through double, so the Float value
        // is exactly the float written.
        return QVariant::fromValue<float>(
            value.typeId() == QMetaType::Float ? value.value<float>() : float(value.toDouble()));
    case Double:
    case Date:
        if (!isNumberType(value))
            return {};
        // Date shares Double's path because it is a double of seconds.
        return QVariant::fromValue<double>(
            value.typeId() == QMetaType::Float ? double(value.value<float>()) : value.toDouble());
    case String:
        // String gets no conversion: a number or a QByteArray given to a String attribute becomes
        // invalid.
        if (value.typeId() != QMetaType::QString)
            return {};
        return value;
    case Binary:
        if (value.typeId() != QMetaType::QByteArray)
            return {};
        return value;
    case Transformable:
        // Transformable accepts any type, since the transformer encodes it later; only a null
        // QImage is treated as unset.
        if (value.typeId() == QMetaType::QImage && value.value<QImage>().isNull())
            return {};
        return value;
    }
    // Reached only for a Type value outside the enumerators.
    return {};
}

namespace {
struct TypeName {
    AttributeDescription::Type type;
    const char* name;
};
// If a Type has no entry here, typeName returns an empty string for it and typeFromName can never
// yield it.
const TypeName kTypeNames[] = {
    { AttributeDescription::Integer16, "integer16" },
    { AttributeDescription::Integer32, "integer32" },
    { AttributeDescription::Integer64, "integer64" },
    { AttributeDescription::Boolean, "boolean" },
    { AttributeDescription::Float, "float" },
    { AttributeDescription::Double, "double" },
    { AttributeDescription::String, "string" },
    { AttributeDescription::Date, "date" },
    { AttributeDescription::Binary, "binary" },
    { AttributeDescription::Transformable, "transformable" },
};
} // namespace

QString AttributeDescription::typeName(Type type)
{
    for (const auto& entry : kTypeNames) {
        if (entry.type == type)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

// Matching is exact and case sensitive, and *type is left untouched when no name matches.
bool AttributeDescription::typeFromName(const QString& name, Type* type)
{
    for (const auto& entry : kTypeNames) {
        if (name == QLatin1String(entry.name)) {
            *type = entry.type;
            return true;
        }
    }
    return false;
}
