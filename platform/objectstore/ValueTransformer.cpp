/*
 * Keeps a process-wide, mutex-guarded registry from names to shared transformers, plus a sentinel
 * value type for stored bytes that cannot be read back.
 */
#include "platform/objectstore/ValueTransformer.h"

#include <QHash>
#include <mutex>

namespace {
// Function-local statics are initialized on first use, so the registry exists whenever any caller
// first reaches it.
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

QHash<QString, std::shared_ptr<const ValueTransformer>>& registry()
{
    static QHash<QString, std::shared_ptr<const ValueTransformer>> transformers;
    return transformers;
}
} // namespace

void ValueTransformer::setValueTransformer(
    std::shared_ptr<const ValueTransformer> transformer, const QString& name)
{
    std::lock_guard lock(registryMutex());
    // A null transformer removes the name. Registering a name again replaces the previous
    // transformer.
    if (transformer)
        registry().insert(name, std::move(transformer));
    else
        registry().remove(name);
}

std::shared_ptr<const ValueTransformer> ValueTransformer::valueTransformerForName(const QString& name)
{
    std::lock_guard lock(registryMutex());
    // An unknown name yields a null pointer. The returned shared pointer keeps its transformer
    // alive even if the name is later replaced.
    return registry().value(name);
}

QVariant ValueTransformer::unreadableValue()
{
    return QVariant::fromValue(UnreadableValue {});
}

bool ValueTransformer::isUnreadable(const QVariant& value)
{
    // Checks the metatype only, because UnreadableValue's equality always returns false.
    return value.metaType() == QMetaType::fromType<UnreadableValue>();
}
