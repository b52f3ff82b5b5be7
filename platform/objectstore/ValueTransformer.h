#pragma once
// Turns an attribute value into bytes for the store and back. Transformers are registered by
// name; the model names the transformer of each transformable attribute. The registry may be
// used from any thread, and transformers themselves must be safe to call from any thread.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

// The value of an attribute whose stored bytes cannot be turned back into a value.
struct UnreadableValue {
    bool operator==(const UnreadableValue&) const { return false; }
};
Q_DECLARE_METATYPE(UnreadableValue)

class ValueTransformer {
public:
    virtual ~ValueTransformer() = default;

    // A set value to bytes; no value means the value cannot be stored.
    virtual std::optional<QByteArray> transformedValue(const QVariant& value) const = 0;
    // Stored bytes to the value; an invalid QVariant reads as "not set", unreadableValue() as a
    // value that exists but cannot be read back (a cipher text without its key).
    virtual QVariant reverseTransformedValue(const QByteArray& data) const = 0;

    // Stored bytes that do not read back must never look like "not set".
    static QVariant unreadableValue();
    static bool isUnreadable(const QVariant& value);

    static void setValueTransformer(std::shared_ptr<const ValueTransformer> transformer, const QString& name);
    static std::shared_ptr<const ValueTransformer> valueTransformerForName(const QString& name);
};
