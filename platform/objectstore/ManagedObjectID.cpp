/*
 * Builds, prints, parses, compares and hashes object IDs. A temporary ID carries a process-wide
 * counter and key 0, a permanent one carries its store and row key, and only permanent IDs can be
 * parsed back from URI text.
 */
#include "platform/objectstore/ManagedObjectID.h"

#include "platform/objectstore/ManagedObjectModel.h"

#include <atomic>

ManagedObjectID ManagedObjectID::permanent(
    const QString& storeUUID, const QString& entityName, qint64 primaryKey)
{
    ManagedObjectID id;
    id.m_entity = entityName;
    id.m_store = storeUUID;
    id.m_primaryKey = primaryKey;
    return id;
}

ManagedObjectID ManagedObjectID::temporary(const QString& entityName)
{
    // Shared by all threads and never reset, so within a process each temporary ID gets a new
    // number, starting at 1.
    static std::atomic<quint64> counter { 0 };
    ManagedObjectID id;
    id.m_entity = entityName;
    id.m_temporary = ++counter;
    return id;
}

QUrl ManagedObjectID::URIRepresentation() const
{
    if (isNull())
        return {};
    QUrl url;
    url.setScheme(kScheme);
    if (isTemporaryID()) {
        url.setPath(QString("/%1/t%2").arg(m_entity).arg(m_temporary));
    } else {
        url.setHost(m_store);
        url.setPath(QString("/%1/p%2").arg(m_entity).arg(m_primaryKey));
    }
    return url;
}

ManagedObjectID ManagedObjectID::fromURIRepresentation(const QUrl& uri, const QString& storeUUID)
{
    if (uri.scheme() != QLatin1String(kScheme) || storeUUID.isEmpty()
        || uri.host().compare(storeUUID, Qt::CaseInsensitive) != 0)
        return {};
    // Path /Note/p42 splits into "", "Note" and "p42"; any other segment count, or a t prefix
    // instead of p, is refused.
    const QStringList parts = uri.path().split('/');
    if (parts.size() != 3 || !parts[0].isEmpty() || !ManagedObjectModel::isValidName(parts[1])
        || !parts[2].startsWith('p'))
        return {};
    bool ok = false;
    const qint64 key = parts[2].mid(1).toLongLong(&ok);
    if (!ok || key <= 0)
        return {};
    return permanent(storeUUID, parts[1], key);
}

bool ManagedObjectID::operator==(const ManagedObjectID& other) const
{
    if (m_entity != other.m_entity)
        return false;
    // A temporary ID's store is ignored, and it never equals a permanent ID with a nonzero key.
    if (isTemporaryID() || other.isTemporaryID())
        return m_temporary == other.m_temporary && m_primaryKey == other.m_primaryKey;
    return m_primaryKey == other.m_primaryKey && m_store.compare(other.m_store, Qt::CaseInsensitive) == 0;
}

size_t qHash(const ManagedObjectID& id, size_t seed) noexcept
{
    // The store is left out because equality ignores its case, and equal IDs must hash alike.
    return qHashMulti(seed, id.m_entity, id.m_primaryKey, id.m_temporary);
}
