#pragma once
// Names one object of a store. A new object's ID is temporary until its first save; a saved
// object's ID is permanent and its URI text ("inkwarden-store://<store UUID>/<Entity>/p<key>")
// stays the same across launches. IDs are plain values: they may cross threads.
#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QUrl>

class ManagedObjectID {
public:
    ManagedObjectID() = default;
    static ManagedObjectID permanent(const QString& storeUUID, const QString& entityName, qint64 primaryKey);
    static ManagedObjectID temporary(const QString& entityName);

    bool isNull() const { return m_entity.isEmpty(); }
    bool isTemporaryID() const { return !isNull() && m_primaryKey == 0; }
    QString entityName() const { return m_entity; }
    QString storeIdentifier() const { return m_store; }
    qint64 primaryKey() const { return m_primaryKey; }

    QUrl URIRepresentation() const;
    // The ID named by a URI of the given store; null for anything else (another store, a
    // temporary ID, a malformed text).
    static ManagedObjectID fromURIRepresentation(const QUrl& uri, const QString& storeUUID);

    bool operator==(const ManagedObjectID& other) const;
    bool operator!=(const ManagedObjectID& other) const { return !(*this == other); }

    static constexpr const char* kScheme = "inkwarden-store";

private:
    QString m_entity;
    QString m_store;
    qint64 m_primaryKey = 0;
    quint64 m_temporary = 0;
    friend size_t qHash(const ManagedObjectID& id, size_t seed) noexcept;
};

size_t qHash(const ManagedObjectID& id, size_t seed = 0) noexcept;

Q_DECLARE_METATYPE(ManagedObjectID)
