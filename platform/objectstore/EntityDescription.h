/*
 * Describes one entity as vectors of attributes and relationships in the order they were added.
 * ChangeWriter indexes each object's slots by these same positions, so that order must not change
 * once objects exist.
 */
#pragma once
// One entity of the model: its attributes and relationships, and the C++ class its objects are
// made of (ManagedObject itself unless a subclass is registered).
#include "platform/objectstore/AttributeDescription.h"
#include "platform/objectstore/RelationshipDescription.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ManagedObject;

class EntityDescription {
public:
    using Factory = std::function<std::unique_ptr<ManagedObject>()>;

    explicit EntityDescription(QString name = {});

    QString name() const { return m_name; }

    // The returned reference lets setters be chained, but it points into a vector, so a later add
    // may move the element; keep it no longer than the next add.
    AttributeDescription& addAttribute(const QString& name, AttributeDescription::Type type);
    RelationshipDescription& addRelationship(const QString& name, const QString& destination, bool toMany);

    const std::vector<AttributeDescription>& attributes() const { return m_attributes; }
    const std::vector<RelationshipDescription>& relationships() const { return m_relationships; }
    const AttributeDescription* attribute(const QString& name) const;
    const RelationshipDescription* relationship(const QString& name) const;
    // -1 means the name is unknown; attribute() and relationship() turn that into nullptr.
    int attributeIndex(const QString& name) const { return m_attributeIndex.value(name, -1); }
    int relationshipIndex(const QString& name) const { return m_relationshipIndex.value(name, -1); }

    template <typename T> EntityDescription& setManagedObjectClass()
    {
        // T must derive from ManagedObject and be default-constructible; each call of the factory
        // makes a new T.
        m_factory = [] { return std::unique_ptr<ManagedObject>(new T); };
        return *this;
    }
    std::unique_ptr<ManagedObject> makeObject() const;

private:
    // ManagedObjectModel may read and set these private fields directly.
    friend class ManagedObjectModel;
    QString m_name;
    std::vector<AttributeDescription> m_attributes;
    std::vector<RelationshipDescription> m_relationships;
    QHash<QString, int> m_attributeIndex;
    QHash<QString, int> m_relationshipIndex;
    Factory m_factory;
};
