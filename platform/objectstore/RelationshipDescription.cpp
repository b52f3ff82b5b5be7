/*
 * Builds a relationship's description; each setter returns the relationship itself, so calls can
 * be chained while a model is declared.
 */
#include "platform/objectstore/RelationshipDescription.h"

RelationshipDescription::RelationshipDescription(QString name, QString destinationEntityName, bool toMany)
    : m_name(std::move(name))
    , m_destinationName(std::move(destinationEntityName))
    , m_toMany(toMany)
{
}

RelationshipDescription& RelationshipDescription::setInverseName(const QString& name)
{
    m_inverseName = name;
    return *this;
}

RelationshipDescription& RelationshipDescription::setDeleteRule(DeleteRule rule)
{
    m_deleteRule = rule;
    return *this;
}
