#pragma once
// One attribute of an entity: its name, kind, default for new objects, and for transformable
// attributes the name of the value transformer. An unset attribute is stored as NULL and reads
// as an invalid QVariant, distinct from 0.
#include <QString>
#include <QVariant>

class AttributeDescription {
public:
    enum Type {
        Integer16,
        Integer32,
        Integer64,
        Boolean,
        Float, // 32-bit; kept exactly as the float written
        Double,
        String,
        Date, // seconds since 1 January 2001 as a double
        Binary,
        Transformable,
    };

    AttributeDescription() = default;
    AttributeDescription(QString name, Type type);

    QString name() const { return m_name; }
    Type attributeType() const { return m_type; }

    QVariant defaultValue() const { return m_defaultValue; }
    AttributeDescription& setDefaultValue(const QVariant& value);

    QString valueTransformerName() const { return m_transformerName; }
    AttributeDescription& setValueTransformerName(const QString& name);

    // Read from the store each time it is asked for, never kept with the object (large data).
    bool loadsOnDemand() const { return m_loadsOnDemand; }
    AttributeDescription& setLoadsOnDemand(bool onDemand);

    bool isIndexed() const { return m_indexed; }
    AttributeDescription& setIndexed(bool indexed);

    bool isNumeric() const;
    bool storesBytes() const { return m_type == Binary || m_type == Transformable; }
    // The value brought to the type's in-memory form (qint64 for integers, float for Float, ...):
    // integers out of range and non-finite numbers are clamped. Invalid when it does not fit.
    QVariant normalizedValue(const QVariant& value) const;

    static QString typeName(Type type);
    static bool typeFromName(const QString& name, Type* type);

private:
    QString m_name;
    Type m_type = String;
    QVariant m_defaultValue;
    QString m_transformerName;
    bool m_loadsOnDemand = false;
    bool m_indexed = false;
};
