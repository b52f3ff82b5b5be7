#pragma once
// One object of a context: a row of its entity's table, or a new object not yet saved. Values are
// read lazily (a fetched object may be a fault until first used; attributes that load on demand
// are read from the store each time and never kept). Setting a relationship keeps its inverse in
// step. Objects belong to their context and live as long as it does; other threads get IDs.
// Entity classes derive from this and offer typed accessors built on the protected helpers.
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectID.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

class ManagedObjectContext;

class ManagedObject {
public:
    ManagedObject() = default;
    virtual ~ManagedObject() = default;
    ManagedObject(const ManagedObject&) = delete;
    ManagedObject& operator=(const ManagedObject&) = delete;

    // Null once a deletion of this object has been saved.
    ManagedObjectContext* managedObjectContext() const { return m_context; }
    const EntityDescription& entity() const { return *m_entity; }
    ManagedObjectID objectID() const { return m_id; }

    bool isFault() const { return !m_rowLoaded && !m_inserted; }
    bool isInserted() const { return m_inserted; }
    bool isUpdated() const;
    bool isDeleted() const { return m_deleted; }
    bool hasChanges() const { return m_inserted || m_deleted || isUpdated(); }
    QStringList changedKeys() const;

    // Attributes; an invalid QVariant means "not set". A stored value that cannot be read back
    // (ValueTransformer::unreadableValue()) is never "not set": isValueUnreadable() tells it, and
    // the typed helpers below give no value for it, so accessors of such attributes check first.
    QVariant valueForKey(const QString& key);
    bool isValueUnreadable(const QString& key);
    void setValueForKey(const QVariant& value, const QString& key);
    // The stored bytes of a binary or transformable attribute as they are, without the transformer:
    // lets a stored image be copied without decoding and encoding it again. No value: not set.
    std::optional<QByteArray> storedDataForKey(const QString& key);
    void setStoredDataForKey(const std::optional<QByteArray>& data, const QString& key);

    // Relationships.
    ManagedObject* objectForKey(const QString& key);
    void setObjectForKey(ManagedObject* object, const QString& key);
    QList<ManagedObject*> objectsForKey(const QString& key);
    void addObjectForKey(ManagedObject* object, const QString& key);
    void removeObjectForKey(ManagedObject* object, const QString& key);

protected:
    std::optional<qint64> integerForKey(const QString& key);
    std::optional<int> intForKey(const QString& key); // clamped to int
    void setIntegerForKey(std::optional<qint64> value, const QString& key);
    std::optional<bool> boolForKey(const QString& key);
    void setBoolForKey(std::optional<bool> value, const QString& key);
    std::optional<float> floatForKey(const QString& key);
    void setFloatForKey(std::optional<float> value, const QString& key);
    std::optional<double> doubleForKey(const QString& key);
    void setDoubleForKey(std::optional<double> value, const QString& key);
    QString stringForKey(const QString& key); // a null QString when not set
    void setStringForKey(const QString& value, const QString& key);
    QImage imageForKey(const QString& key); // a null image when not set
    void setImageForKey(const QImage& value, const QString& key);

    template <typename T> T* toOne(const QString& key) { return static_cast<T*>(objectForKey(key)); }
    template <typename T> QList<T*> toMany(const QString& key)
    {
        QList<T*> typed;
        for (ManagedObject* object : objectsForKey(key))
            typed << static_cast<T*>(object);
        return typed;
    }

private:
    friend class ManagedObjectContext;
    friend class ObjectLoader;
    friend class ChangeWriter;

    struct AttributeSlot {
        QVariant value; // loaded or set value
        std::optional<QByteArray> stored; // bytes set with setStoredDataForKey
        bool storedIsSet = false; // `stored` is what will be written
        bool changed = false;
    };
    struct ToOneSlot {
        bool resolved = false;
        qint64 key = 0; // primary key read from the row; 0 = none
        ManagedObject* object = nullptr;
        bool changed = false;
    };
    struct ToManySlot {
        bool loaded = false;
        QList<ManagedObject*> objects;
        bool changed = false;
    };

    void attach(ManagedObjectContext* context, const EntityDescription* entity, const ManagedObjectID& id);
    bool ensureRowLoaded();
    bool ensureToManyLoaded(int index);
    void turnIntoFault(bool keepChanges);
    void clearChanges();
    void markChanged();
    bool canChange(const QString& key) const;
    const AttributeDescription* attributeNamed(const QString& key) const;
    const RelationshipDescription* relationshipNamed(const QString& key) const;
    QVariant decodedStoredValue(
        const AttributeDescription& attribute, const std::optional<QByteArray>& data) const;

    // Without inverse maintenance.
    void primitiveSetToOne(int index, ManagedObject* object);
    void primitiveAddToMany(int index, ManagedObject* object);
    void primitiveRemoveToMany(int index, ManagedObject* object);
    // With it.
    void setToOne(const RelationshipDescription& relationship, ManagedObject* object);
    void addToMany(const RelationshipDescription& relationship, ManagedObject* object);
    void removeToMany(const RelationshipDescription& relationship, ManagedObject* object);
    ManagedObject* resolvedToOne(int index);

    ManagedObjectContext* m_context = nullptr;
    const EntityDescription* m_entity = nullptr;
    ManagedObjectID m_id;
    bool m_inserted = false;
    bool m_deleted = false;
    bool m_rowLoaded = false;
    bool m_missing = false; // the row was not found when the fault fired
    bool m_listedAsUpdated = false;
    std::vector<AttributeSlot> m_attributes;
    std::vector<ToOneSlot> m_toOne; // indexed like the entity's relationships
    std::vector<ToManySlot> m_toMany; // indexed like the entity's relationships
};
