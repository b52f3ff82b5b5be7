#pragma once
// One relationship of an entity: its destination, whether it is to-many, its inverse (kept in
// step by the context) and what deleting the source does to the destination.
#include <QString>

class EntityDescription;

class RelationshipDescription {
public:
    enum DeleteRule {
        Nullify, // the destination forgets the deleted object
        Cascade, // the destination is deleted with it
    };

    RelationshipDescription() = default;
    RelationshipDescription(QString name, QString destinationEntityName, bool toMany);

    QString name() const { return m_name; }
    QString destinationEntityName() const { return m_destinationName; }
    bool isToMany() const { return m_toMany; }

    QString inverseName() const { return m_inverseName; }
    RelationshipDescription& setInverseName(const QString& name);

    DeleteRule deleteRule() const { return m_deleteRule; }
    RelationshipDescription& setDeleteRule(DeleteRule rule);

    // Filled when the model is finished; valid for the model's lifetime.
    const EntityDescription* entity() const { return m_entity; }
    const EntityDescription* destinationEntity() const { return m_destination; }
    const RelationshipDescription* inverseRelationship() const { return m_inverse; }
    int index() const { return m_index; }

private:
    friend class ManagedObjectModel;
    friend class EntityDescription;
    QString m_name;
    QString m_destinationName;
    bool m_toMany = false;
    QString m_inverseName;
    DeleteRule m_deleteRule = Nullify;
    const EntityDescription* m_entity = nullptr;
    const EntityDescription* m_destination = nullptr;
    const RelationshipDescription* m_inverse = nullptr;
    int m_index = -1;
};
