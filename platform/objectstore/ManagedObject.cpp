/*
 * Keeps each object's values in slots that line up with its entity's attribute and relationship
 * lists, and fills them only when asked. Reading a plain attribute or a to-one asks the context to
 * fire the fault for the whole row. To-many members are loaded per relationship, and attributes
 * that load on demand come from the store on each read unless changed. Setters check the key and
 * the object's state, write the slot, flag it as changed and report the object to the context.
 * Relationship edits go through setToOne, addToMany and removeToMany, which fix the inverse side
 * with the primitive helpers before changing this side.
 */
#include "platform/objectstore/ManagedObject.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/NumberClamp.h"
#include "platform/objectstore/ValueTransformer.h"

#include <QDebug>
#include <limits>

// Must run before any accessor, because it sizes the slot vectors so that attributeIndex and a
// relationship's index() address a slot. m_toOne and m_toMany both get one slot per relationship,
// whatever its kind, so the two always have the same length and loops can walk them together.
void ManagedObject::attach(
    ManagedObjectContext* context, const EntityDescription* entity, const ManagedObjectID& id)
{
    m_context = context;
    m_entity = entity;
    m_id = id;
    m_attributes.assign(entity->attributes().size(), AttributeSlot {});
    m_toOne.assign(entity->relationships().size(), ToOneSlot {});
    m_toMany.assign(entity->relationships().size(), ToManySlot {});
}

bool ManagedObject::isUpdated() const
{
    // Inserted and deleted objects count as changed through their own flags, so this reports only
    // in-place edits of a stored, live object; the context's pendingUpdates relies on that to
    // leave them out.
    if (m_inserted || m_deleted)
        return false;
    for (const auto& slot : m_attributes) {
        if (slot.changed)
            return true;
    }
    // One index serves both relationship vectors because attach gives them equal length; only the
    // slot of the relationship's own kind is ever flagged, so checking both is harmless.
    for (size_t i = 0; i < m_toOne.size(); ++i) {
        if (m_toOne[i].changed || m_toMany[i].changed)
            return true;
    }
    return false;
}

QStringList ManagedObject::changedKeys() const
{
    QStringList keys;
    // Names are taken from the entity in slot order, attributes first, then relationships; a
    // relationship is listed once even if both of its slots were flagged.
    for (size_t i = 0; i < m_attributes.size(); ++i) {
        if (m_attributes[i].changed)
            keys << m_entity->attributes()[i].name();
    }
    for (size_t i = 0; i < m_toOne.size(); ++i) {
        if (m_toOne[i].changed || m_toMany[i].changed)
            keys << m_entity->relationships()[i].name();
    }
    return keys;
}

const AttributeDescription* ManagedObject::attributeNamed(const QString& key) const
{
    // An unknown key yields null plus a warning; every public accessor returns early on null, so a
    // misspelled key never indexes the slot vectors.
    const AttributeDescription* attribute = m_entity->attribute(key);
    if (!attribute)
        qWarning().noquote() << QString("%1 has no attribute %2").arg(m_entity->name(), key);
    return attribute;
}

const RelationshipDescription* ManagedObject::relationshipNamed(const QString& key) const
{
    const RelationshipDescription* relationship = m_entity->relationship(key);
    if (!relationship)
        qWarning().noquote() << QString("%1 has no relationship %2").arg(m_entity->name(), key);
    return relationship;
}

bool ManagedObject::canChange(const QString& key) const
{
    // m_context is null after a saved deletion or a rollback, and m_deleted marks a pending
    // deletion, so every setter refuses both cases.
    if (m_deleted || !m_context) {
        qWarning().noquote()
            << QString("%1.%2 of a deleted object is not changed").arg(m_entity->name(), key);
        return false;
    }
    return true;
}

bool ManagedObject::ensureRowLoaded()
{
    // An inserted object has no row to read, so it counts as loaded. Otherwise fireFault fills the
    // slots and sets m_rowLoaded even for a missing row, so the result is false only when there is
    // no context.
    if (m_rowLoaded || m_inserted)
        return true;
    if (!m_context)
        return false;
    m_context->fireFault(this);
    return m_rowLoaded;
}

bool ManagedObject::ensureToManyLoaded(int index)
{
    // The context merges stored member keys with unsaved inverse edits; loaded stays true until
    // turnIntoFault resets the slot, so later reads reuse the cached list.
    ToManySlot& slot = m_toMany[size_t(index)];
    if (slot.loaded)
        return true;
    if (!m_context)
        return false;
    slot.objects = m_context->loadToManyMembers(this, m_entity->relationships()[size_t(index)]);
    slot.loaded = true;
    return true;
}

void ManagedObject::markChanged()
{
    // Inserted objects already sit in the context's inserted list; objectDidChange also skips
    // deleted and already listed objects, so calling this on every edit lists an object at most
    // once.
    if (m_context && !m_inserted)
        m_context->objectDidChange(this);
}

// With keepChanges, changed slots survive and only clean ones are reset, so unsaved edits stay
// while everything else is read again; without it every slot is dropped. Clearing m_missing lets
// the next fault look for the row afresh.
void ManagedObject::turnIntoFault(bool keepChanges)
{
    for (auto& slot : m_attributes) {
        if (!(keepChanges && slot.changed))
            slot = AttributeSlot {};
    }
    for (size_t i = 0; i < m_toOne.size(); ++i) {
        if (!(keepChanges && m_toOne[i].changed))
            m_toOne[i] = ToOneSlot {};
        if (!(keepChanges && m_toMany[i].changed))
            m_toMany[i] = ToManySlot {};
    }
    m_rowLoaded = false;
    m_missing = false;
}

void ManagedObject::clearChanges()
{
    for (size_t i = 0; i < m_attributes.size(); ++i) {
        AttributeSlot& slot = m_attributes[i];
        const AttributeDescription& attribute = m_entity->attributes()[i];
        // A changed on-demand attribute is not kept after a save: emptying the slot sends the next
        // valueForKey to the store, which now holds what was written.
        if (slot.changed && attribute.loadsOnDemand()) {
            slot = AttributeSlot {}; // stored now; read again when asked for
            continue;
        }
        // Bytes set directly are decoded into value so later reads need no store trip; stored is
        // cleared because value now holds the saved state.
        if (slot.storedIsSet) {
            slot.value = decodedStoredValue(attribute, slot.stored);
            slot.stored.reset();
            slot.storedIsSet = false;
        }
        slot.changed = false;
    }
    for (size_t i = 0; i < m_toOne.size(); ++i) {
        ToOneSlot& slot = m_toOne[i];
        // A changed to-one records its partner's primary key as written to the row, with 0 for
        // none; resolved stays true, so the pointer is kept rather than looked up again by key.
        if (slot.changed) {
            slot.key = slot.object ? slot.object->m_id.primaryKey() : 0;
            slot.resolved = true;
        }
        slot.changed = false;
        m_toMany[i].changed = false;
    }
    // Reset so that objectDidChange lists this object again after its next edit.
    m_listedAsUpdated = false;
}

QVariant ManagedObject::decodedStoredValue(
    const AttributeDescription& attribute, const std::optional<QByteArray>& data) const
{
    // Unset bytes decode to an invalid QVariant, the "not set" value. Binary attributes return the
    // bytes as they are; others go through their named transformer, and a missing transformer also
    // yields "not set" with a warning.
    if (!data)
        return {};
    if (attribute.attributeType() == AttributeDescription::Binary)
        return *data;
    const auto transformer = ValueTransformer::valueTransformerForName(attribute.valueTransformerName());
    if (!transformer) {
        qWarning().noquote() << "no value transformer named" << attribute.valueTransformerName();
        return {};
    }
    return transformer->reverseTransformedValue(*data);
}

QVariant ManagedObject::valueForKey(const QString& key)
{
    const AttributeDescription* attribute = attributeNamed(key);
    if (!attribute)
        return {};
    const AttributeSlot& slot = m_attributes[size_t(m_entity->attributeIndex(key))];
    // A changed slot is answered from memory: bytes set through setStoredDataForKey are decoded on
    // each read, otherwise the set value is returned.
    if (slot.changed)
        return slot.storedIsSet ? decodedStoredValue(*attribute, slot.stored) : slot.value;
    // Unchanged on-demand attributes are read from the store each time and never kept; a new or
    // detached object has nothing stored, so it reads as not set.
    if (attribute->loadsOnDemand()) {
        if (m_inserted || !m_context)
            return {};
        return decodedStoredValue(*attribute, m_context->loadStoredData(this, *attribute));
    }
    // slot refers into m_attributes, so the value written by the fault is what is returned.
    ensureRowLoaded();
    return slot.value;
}

bool ManagedObject::isValueUnreadable(const QString& key)
{
    return ValueTransformer::isUnreadable(valueForKey(key));
}

void ManagedObject::setValueForKey(const QVariant& value, const QString& key)
{
    const AttributeDescription* attribute = attributeNamed(key);
    if (!attribute || !canChange(key))
        return;
    // normalizedValue converts to the attribute's type. An invalid result for a real value means
    // it could not be converted, so the set is refused; invalid or null input passes through as
    // "not set".
    const QVariant normalized = attribute->normalizedValue(value);
    if (value.isValid() && !value.isNull() && !normalized.isValid()) {
        qWarning().noquote()
            << QString("%1.%2: a value of the wrong kind is ignored").arg(m_entity->name(), key);
        return;
    }
    AttributeSlot& slot = m_attributes[size_t(m_entity->attributeIndex(key))];
    // Row attributes load the row first so that the comparison sees the stored value. Setting an
    // equal value on an unchanged slot is skipped, so the object is not marked updated. Both sides
    // must be set or both unset before their values are compared. Byte-storing attributes are
    // always treated as changed.
    if (!attribute->loadsOnDemand()) {
        ensureRowLoaded();
        if (!attribute->storesBytes() && !slot.changed && slot.value.isValid() == normalized.isValid()
            && slot.value == normalized)
            return;
    }
    // Bytes set earlier are dropped so that valueForKey and the writer see the new value and not
    // old stored data.
    slot.value = normalized;
    slot.stored.reset();
    slot.storedIsSet = false;
    slot.changed = true;
    markChanged();
}

std::optional<QByteArray> ManagedObject::storedDataForKey(const QString& key)
{
    const AttributeDescription* attribute = attributeNamed(key);
    // Only byte-storing attributes have stored data; for others, and for unknown keys, the result
    // is no value.
    if (!attribute || !attribute->storesBytes())
        return std::nullopt;
    const AttributeSlot& slot = m_attributes[size_t(m_entity->attributeIndex(key))];
    // Changed slots are encoded in memory: directly set bytes as they are, binary values as their
    // byte array, others through the transformer, where a missing transformer gives no value.
    // Unchanged slots are read from the store undecoded.
    if (slot.changed) {
        if (slot.storedIsSet)
            return slot.stored;
        if (!slot.value.isValid())
            return std::nullopt;
        if (attribute->attributeType() == AttributeDescription::Binary)
            return slot.value.toByteArray();
        const auto transformer = ValueTransformer::valueTransformerForName(attribute->valueTransformerName());
        return transformer ? transformer->transformedValue(slot.value) : std::nullopt;
    }
    if (m_inserted || !m_context)
        return std::nullopt;
    return m_context->loadStoredData(this, *attribute);
}

void ManagedObject::setStoredDataForKey(const std::optional<QByteArray>& data, const QString& key)
{
    const AttributeDescription* attribute = attributeNamed(key);
    if (!attribute || !attribute->storesBytes() || !canChange(key))
        return;
    // Row attributes load the row first, as in setValueForKey; value is cleared so that
    // storedIsSet decides what valueForKey decodes and what is written.
    if (!attribute->loadsOnDemand())
        ensureRowLoaded();
    AttributeSlot& slot = m_attributes[size_t(m_entity->attributeIndex(key))];
    slot.value = QVariant();
    slot.stored = data;
    slot.storedIsSet = true;
    slot.changed = true;
    markChanged();
}

ManagedObject* ManagedObject::resolvedToOne(int index)
{
    ToOneSlot& slot = m_toOne[size_t(index)];
    // A changed slot already holds its object, because primitiveSetToOne also sets resolved.
    // Otherwise the row is loaded, and a slot that is still unresolved turns its stored key into
    // an object through the context, using this object's store and the destination entity name;
    // key 0 becomes null.
    if (!slot.resolved && !slot.changed) {
        ensureRowLoaded();
        if (!slot.resolved && m_context) {
            const RelationshipDescription& relationship = m_entity->relationships()[size_t(index)];
            slot.object = slot.key ? m_context->objectWithID(ManagedObjectID::permanent(
                              m_id.storeIdentifier(), relationship.destinationEntityName(), slot.key))
                                   : nullptr;
            slot.resolved = true;
        }
    }
    // A destination deleted in this context but not yet saved reads as none.
    if (slot.object && slot.object->isDeleted() && !m_deleted)
        return nullptr;
    return slot.object;
}

ManagedObject* ManagedObject::objectForKey(const QString& key)
{
    const RelationshipDescription* relationship = relationshipNamed(key);
    if (!relationship || relationship->isToMany())
        return nullptr;
    return resolvedToOne(relationship->index());
}

void ManagedObject::setObjectForKey(ManagedObject* object, const QString& key)
{
    const RelationshipDescription* relationship = relationshipNamed(key);
    if (!relationship || relationship->isToMany() || !canChange(key))
        return;
    // Only an object of this same context, of exactly the destination entity and not deleted, may
    // be linked; null is allowed and clears the relationship.
    if (object
        && (object->m_context != m_context || object->m_entity != relationship->destinationEntity()
            || object->m_deleted)) {
        qWarning().noquote()
            << QString("%1.%2: object of another context or entity ignored").arg(m_entity->name(), key);
        return;
    }
    setToOne(*relationship, object);
}

QList<ManagedObject*> ManagedObject::objectsForKey(const QString& key)
{
    const RelationshipDescription* relationship = relationshipNamed(key);
    if (!relationship || !relationship->isToMany())
        return {};
    // The cached list is returned by value, so changes a caller makes to it do not reach the
    // object.
    ensureToManyLoaded(relationship->index());
    return m_toMany[size_t(relationship->index())].objects;
}

void ManagedObject::addObjectForKey(ManagedObject* object, const QString& key)
{
    const RelationshipDescription* relationship = relationshipNamed(key);
    // Unlike the to-one setter, a null object is ignored here.
    if (!object || !relationship || !relationship->isToMany() || !canChange(key))
        return;
    if (object->m_context != m_context || object->m_entity != relationship->destinationEntity()
        || object->m_deleted) {
        qWarning().noquote()
            << QString("%1.%2: object of another context or entity ignored").arg(m_entity->name(), key);
        return;
    }
    addToMany(*relationship, object);
}

void ManagedObject::removeObjectForKey(ManagedObject* object, const QString& key)
{
    const RelationshipDescription* relationship = relationshipNamed(key);
    if (!object || !relationship || !relationship->isToMany() || !canChange(key))
        return;
    // No context or entity check is needed, because removeToMany does nothing unless the object is
    // already a member.
    removeToMany(*relationship, object);
}

void ManagedObject::primitiveSetToOne(int index, ManagedObject* object)
{
    // Loads the row before editing; resolved is set so that resolvedToOne keeps the new pointer
    // instead of looking up the stored key.
    ensureRowLoaded();
    ToOneSlot& slot = m_toOne[size_t(index)];
    slot.object = object;
    slot.resolved = true;
    slot.changed = true;
    markChanged();
}

void ManagedObject::primitiveAddToMany(int index, ManagedObject* object)
{
    // The member list is loaded first so the edit applies to the full stored set; contains keeps
    // out duplicates, but the slot is flagged even when the object was already present.
    ensureToManyLoaded(index);
    ToManySlot& slot = m_toMany[size_t(index)];
    if (!slot.objects.contains(object))
        slot.objects.append(object);
    slot.changed = true;
    markChanged();
}

void ManagedObject::primitiveRemoveToMany(int index, ManagedObject* object)
{
    ensureToManyLoaded(index);
    ToManySlot& slot = m_toMany[size_t(index)];
    // removeAll drops every occurrence; the slot is flagged even if nothing was removed.
    slot.objects.removeAll(object);
    slot.changed = true;
    markChanged();
}

// Example with many-to-one "owner" and its to-many inverse "items": moving item X from owner A to
// owner B removes X from A.items, adds X to B.items, then points X.owner at B. Only primitive
// helpers are used, so no inverse is adjusted twice; setting the current value does nothing.
void ManagedObject::setToOne(const RelationshipDescription& relationship, ManagedObject* object)
{
    ManagedObject* current = resolvedToOne(relationship.index());
    if (current == object)
        return;
    if (const RelationshipDescription* inverse = relationship.inverseRelationship()) {
        if (current) {
            if (inverse->isToMany())
                current->primitiveRemoveToMany(inverse->index(), this);
            else
                current->primitiveSetToOne(inverse->index(), nullptr);
        }
        if (object) {
            if (inverse->isToMany()) {
                object->primitiveAddToMany(inverse->index(), this);
            } else {
                // One-to-one: the object's former partner lets go of it.
                ManagedObject* formerPartner = object->resolvedToOne(inverse->index());
                // In a one-to-one both sides link the same pair of entities, so the former partner
                // has this object's entity and its slot for this same relationship is the one
                // cleared.
                if (formerPartner && formerPartner != this)
                    formerPartner->primitiveSetToOne(relationship.index(), nullptr);
                object->primitiveSetToOne(inverse->index(), this);
            }
        }
    }
    primitiveSetToOne(relationship.index(), object);
}

void ManagedObject::addToMany(const RelationshipDescription& relationship, ManagedObject* object)
{
    // Adding an existing member returns before any inverse edit, so duplicates never disturb the
    // other side.
    ensureToManyLoaded(relationship.index());
    if (m_toMany[size_t(relationship.index())].objects.contains(object))
        return;
    if (const RelationshipDescription* inverse = relationship.inverseRelationship()) {
        if (inverse->isToMany()) {
            object->primitiveAddToMany(inverse->index(), this);
        } else {
            // With a to-one inverse the object first leaves its previous owner's list; that owner
            // has this entity, so the same relationship index applies. Example: moving X from
            // A.items to B.items removes X from A.items, sets X.owner to B, then appends X to
            // B.items.
            ManagedObject* formerOwner = object->resolvedToOne(inverse->index());
            if (formerOwner && formerOwner != this)
                formerOwner->primitiveRemoveToMany(relationship.index(), object);
            object->primitiveSetToOne(inverse->index(), this);
        }
    }
    primitiveAddToMany(relationship.index(), object);
}

void ManagedObject::removeToMany(const RelationshipDescription& relationship, ManagedObject* object)
{
    ensureToManyLoaded(relationship.index());
    if (!m_toMany[size_t(relationship.index())].objects.contains(object))
        return;
    if (const RelationshipDescription* inverse = relationship.inverseRelationship()) {
        if (inverse->isToMany()) {
            object->primitiveRemoveToMany(inverse->index(), this);
        } else if (object->resolvedToOne(inverse->index()) == this) {
            object->primitiveSetToOne(inverse->index(), nullptr);
        }
    }
    primitiveRemoveToMany(relationship.index(), object);
}

std::optional<qint64> ManagedObject::integerForKey(const QString& key)
{
    const QVariant value = valueForKey(key);
    // Unset and unreadable values both give no value here, so typed accessors cannot tell them
    // apart; isValueUnreadable can.
    if (!value.isValid() || ValueTransformer::isUnreadable(value))
        return std::nullopt;
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return NumberClamp::toInt64(value.toDouble());
    return value.toLongLong();
}

std::optional<int> ManagedObject::intForKey(const QString& key)
{
    const std::optional<qint64> value = integerForKey(key);
    if (!value)
        return std::nullopt;
    // Example: 3000000000 becomes 2147483647 and -3000000000 becomes -2147483648 instead of
    // wrapping.
    return int(NumberClamp::clamp(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ManagedObject::setIntegerForKey(std::optional<qint64> value, const QString& key)
{
    // No value becomes an invalid QVariant, which setValueForKey stores as "not set".
    setValueForKey(value ? QVariant::fromValue<qint64>(*value) : QVariant(), key);
}

std::optional<bool> ManagedObject::boolForKey(const QString& key)
{
    const QVariant value = valueForKey(key);
    if (!value.isValid() || ValueTransformer::isUnreadable(value))
        return std::nullopt;
    return value.toBool();
}

void ManagedObject::setBoolForKey(std::optional<bool> value, const QString& key)
{
    setValueForKey(value ? QVariant(*value) : QVariant(), key);
}

std::optional<float> ManagedObject::floatForKey(const QString& key)
{
    const QVariant value = valueForKey(key);
    if (!value.isValid() || ValueTransformer::isUnreadable(value))
        return std::nullopt;
    return value.typeId() == QMetaType::Float ? value.value<float>() : float(value.toDouble());
}

void ManagedObject::setFloatForKey(std::optional<float> value, const QString& key)
{
    setValueForKey(value ? QVariant::fromValue<float>(*value) : QVariant(), key);
}

std::optional<double> ManagedObject::doubleForKey(const QString& key)
{
    const QVariant value = valueForKey(key);
    if (!value.isValid() || ValueTransformer::isUnreadable(value))
        return std::nullopt;
    return value.typeId() == QMetaType::Float ? double(value.value<float>()) : value.toDouble();
}

void ManagedObject::setDoubleForKey(std::optional<double> value, const QString& key)
{
    setValueForKey(value ? QVariant::fromValue<double>(*value) : QVariant(), key);
}

QString ManagedObject::stringForKey(const QString& key)
{
    const QVariant value = valueForKey(key);
    if (!value.isValid() || ValueTransformer::isUnreadable(value))
        return QString();
    const QString text = value.toString();
    // A set value that converts to a null QString is returned as an empty one, so a null result
    // only ever means unset or unreadable.
    return text.isNull() ? QString("") : text;
}

void ManagedObject::setStringForKey(const QString& value, const QString& key)
{
    // A null string clears the attribute, while an empty but non-null string is stored as a value.
    setValueForKey(value.isNull() ? QVariant() : QVariant(value), key);
}

QImage ManagedObject::imageForKey(const QString& key)
{
    // An unset value, or one that holds no image, converts to a null QImage.
    return valueForKey(key).value<QImage>();
}

void ManagedObject::setImageForKey(const QImage& value, const QString& key)
{
    setValueForKey(value.isNull() ? QVariant() : QVariant(value), key);
}
