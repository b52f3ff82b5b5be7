/*
 * Builds an entity by appending attributes and relationships. Each is also recorded in a hash from
 * name to position, so lookups by name and by index give the same element. Objects are made
 * through a registered factory, or as a plain ManagedObject when none is set.
 */
#include "platform/objectstore/EntityDescription.h"

#include "platform/objectstore/ManagedObject.h"

EntityDescription::EntityDescription(QString name)
    : m_name(std::move(name))
{
}

AttributeDescription& EntityDescription::addAttribute(const QString& name, AttributeDescription::Type type)
{
    // The index is taken before emplace_back so that it equals the new element's position. A
    // repeated name overwrites the hash entry, which then points at the later attribute while the
    // earlier one stays in the vector.
    m_attributeIndex.insert(name, int(m_attributes.size()));
    m_attributes.emplace_back(name, type);
    return m_attributes.back();
}

RelationshipDescription& EntityDescription::addRelationship(
    const QString& name, const QString& destination, bool toMany)
{
    m_relationshipIndex.insert(name, int(m_relationships.size()));
    m_relationships.emplace_back(name, destination, toMany);
    // The relationship records its own position, the same value the hash holds for its name.
    m_relationships.back().m_index = int(m_relationships.size()) - 1;
    return m_relationships.back();
}

const AttributeDescription* EntityDescription::attribute(const QString& name) const
{
    const int index = attributeIndex(name);
    return index < 0 ? nullptr : &m_attributes[size_t(index)];
}

const RelationshipDescription* EntityDescription::relationship(const QString& name) const
{
    const int index = relationshipIndex(name);
    return index < 0 ? nullptr : &m_relationships[size_t(index)];
}

std::unique_ptr<ManagedObject> EntityDescription::makeObject() const
{
    if (m_factory)
        return m_factory();
    return std::make_unique<ManagedObject>();
}
