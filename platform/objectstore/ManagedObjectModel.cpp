/*
 * Holds the entity descriptions of a data model, checks and links them once in finish(), and turns
 * the structure into a hash and into JSON and back. Entities are added first. finish() validates
 * every name, then resolves each relationship's destination and inverse to pointers, and only then
 * marks the model finished, after which addEntity asserts. versionHash() and toJson() only read
 * the entities. fromJson() builds a model through the same addEntity and finish() path and returns
 * it only when finish() succeeds.
 */
#include "platform/objectstore/ManagedObjectModel.h"

#include "platform/objectstore/StoreMetadata.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>

ManagedObjectModel::ManagedObjectModel(int versionNumber)
    : m_version(versionNumber)
{
}

EntityDescription& ManagedObjectModel::addEntity(const QString& name)
{
    Q_ASSERT(!m_finished);
    // Entities sit behind unique_ptr, so the returned reference and the relationship pointers set
    // by finish() stay valid while the vector grows.
    m_entities.push_back(std::make_unique<EntityDescription>(name));
    return *m_entities.back();
}

const EntityDescription* ManagedObjectModel::entity(const QString& name) const
{
    // Linear search by exact, case-sensitive name; the first match wins, and duplicates are
    // rejected only by finish().
    for (const auto& entity : m_entities) {
        if (entity->name() == name)
            return entity.get();
    }
    return nullptr;
}

bool ManagedObjectModel::isValidName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    // One letter, then letters, digits or underscores, and no Z_ prefix in any case: Note and
    // note_2 pass, while z_Note and 2Note do not.
    return pattern.match(name).hasMatch() && !name.startsWith(QLatin1String("Z_"), Qt::CaseInsensitive);
}

namespace {
bool fail(QString* problem, const QString& text)
{
    if (problem)
        *problem = text;
    return false;
}
} // namespace

bool ManagedObjectModel::finish(QString* problem)
{
    // A failed call leaves m_finished false, so a later call repeats every check.
    if (m_finished)
        return true;
    QStringList entityNames;
    for (const auto& entity : m_entities) {
        if (!isValidName(entity->name()))
            return fail(problem, QString("invalid entity name \"%1\"").arg(entity->name()));
        if (entityNames.contains(entity->name()))
            return fail(problem, QString("entity %1 is defined twice").arg(entity->name()));
        entityNames << entity->name();
        QStringList propertyNames;
        for (const auto& attribute : entity->attributes()) {
            // Attributes and relationships share one name space per entity, so an attribute and a
            // relationship both called title clash.
            if (!isValidName(attribute.name()) || propertyNames.contains(attribute.name()))
                return fail(problem,
                    QString("invalid or repeated property %1.%2").arg(entity->name(), attribute.name()));
            if (attribute.attributeType() == AttributeDescription::Transformable
                && attribute.valueTransformerName().isEmpty())
                return fail(
                    problem, QString("%1.%2 has no value transformer").arg(entity->name(), attribute.name()));
            propertyNames << attribute.name();
        }
        for (const auto& relationship : entity->relationships()) {
            if (!isValidName(relationship.name()) || propertyNames.contains(relationship.name()))
                return fail(problem,
                    QString("invalid or repeated property %1.%2").arg(entity->name(), relationship.name()));
            propertyNames << relationship.name();
        }
    }
    // This pass runs only after every entity name is known to be valid and unique, so each lookup
    // by destination name is unambiguous.
    for (const auto& entity : m_entities) {
        for (auto& relationship : entity->m_relationships) {
            const EntityDescription* destination = this->entity(relationship.destinationEntityName());
            if (!destination)
                return fail(problem,
                    QString("%1.%2 names no entity %3")
                        .arg(entity->name(), relationship.name(), relationship.destinationEntityName()));
            relationship.m_entity = entity.get();
            relationship.m_destination = destination;
            // Reset before the inverse check so that a relationship without an inverse, or a rerun
            // after an earlier failure, never keeps a stale pointer.
            relationship.m_inverse = nullptr;
            if (relationship.inverseName().isEmpty())
                continue;
            const RelationshipDescription* inverse = destination->relationship(relationship.inverseName());
            // The inverse must name this relationship back and lead back to this entity; because
            // every relationship is checked, both sides of each pair are verified.
            if (!inverse || inverse->inverseName() != relationship.name()
                || inverse->destinationEntityName() != entity->name())
                return fail(problem,
                    QString("%1.%2 and its inverse %3.%4 do not match")
                        .arg(entity->name(), relationship.name(), destination->name(),
                            relationship.inverseName()));
            relationship.m_inverse = inverse;
        }
    }
    m_finished = true;
    return true;
}

QString ManagedObjectModel::versionHash() const
{
    QStringList parts;
    std::vector<const EntityDescription*> sorted;
    for (const auto& entity : m_entities)
        sorted.push_back(entity.get());
    // Entities and their property strings are sorted, so the order in which they were added does
    // not change the hash; every A: entry sorts before every R: entry.
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a->name() < b->name(); });
    for (const EntityDescription* entity : sorted) {
        QStringList properties;
        for (const auto& attribute : entity->attributes())
            properties << QString("A:%1:%2").arg(
                attribute.name(), AttributeDescription::typeName(attribute.attributeType()));
        for (const auto& relationship : entity->relationships())
            properties << QString("R:%1:%2:%3:%4")
                              .arg(relationship.name(), relationship.destinationEntityName(),
                                  relationship.isToMany() ? "many" : "one", relationship.inverseName());
        properties.sort();
        // Entity Note with attribute title and a to-one folder to Folder with inverse notes gives
        // E:Note{A:title:<type name>;R:folder:Folder:one:notes}; these lines are joined and hashed
        // with SHA-256 into 64 hex digits.
        parts << "E:" + entity->name() + "{" + properties.join(';') + "}";
    }
    return QString::fromLatin1(
        QCryptographicHash::hash(parts.join('\n').toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool ManagedObjectModel::isConfigurationCompatibleWithStoreMetadata(const StoreMetadata& metadata) const
{
    // Exact string comparison, so any change to a hashed name, kind or inverse makes the stored
    // metadata incompatible.
    return metadata.modelHash() == versionHash();
}

QJsonObject ManagedObjectModel::toJson() const
{
    QJsonArray entities;
    for (const auto& entity : m_entities) {
        QJsonArray attributes;
        for (const auto& attribute : entity->attributes()) {
            QJsonObject a { { "name", attribute.name() },
                { "type", AttributeDescription::typeName(attribute.attributeType()) } };
            // Optional keys are written only when set; fromJson reads their absence as an empty
            // transformer name or false.
            if (!attribute.valueTransformerName().isEmpty())
                a.insert("transformer", attribute.valueTransformerName());
            if (attribute.loadsOnDemand())
                a.insert("onDemand", true);
            if (attribute.isIndexed())
                a.insert("indexed", true);
            attributes.append(a);
        }
        QJsonArray relationships;
        for (const auto& relationship : entity->relationships()) {
            // Any delete rule other than Cascade is written as nullify.
            relationships.append(QJsonObject {
                { "name", relationship.name() },
                { "destination", relationship.destinationEntityName() },
                { "toMany", relationship.isToMany() },
                { "inverse", relationship.inverseName() },
                { "deleteRule",
                    relationship.deleteRule() == RelationshipDescription::Cascade ? "cascade" : "nullify" },
            });
        }
        entities.append(QJsonObject {
            { "name", entity->name() }, { "attributes", attributes }, { "relationships", relationships } });
    }
    return QJsonObject { { "version", m_version }, { "entities", entities } };
}

std::shared_ptr<ManagedObjectModel> ManagedObjectModel::fromJson(const QJsonObject& json, QString* problem)
{
    // A missing version reads as 0, and missing names read as empty strings, which finish() then
    // rejects.
    auto model = std::make_shared<ManagedObjectModel>(json.value("version").toInt());
    for (const QJsonValue& e : json.value("entities").toArray()) {
        const QJsonObject entityJson = e.toObject();
        EntityDescription& entity = model->addEntity(entityJson.value("name").toString());
        for (const QJsonValue& a : entityJson.value("attributes").toArray()) {
            const QJsonObject attributeJson = a.toObject();
            AttributeDescription::Type type;
            // An unknown attribute kind is the only problem reported before finish(), because no
            // attribute can be added without a type.
            if (!AttributeDescription::typeFromName(attributeJson.value("type").toString(), &type)) {
                fail(problem,
                    QString("unknown attribute kind \"%1\"").arg(attributeJson.value("type").toString()));
                return nullptr;
            }
            entity.addAttribute(attributeJson.value("name").toString(), type)
                .setValueTransformerName(attributeJson.value("transformer").toString())
                .setLoadsOnDemand(attributeJson.value("onDemand").toBool())
                .setIndexed(attributeJson.value("indexed").toBool());
        }
        for (const QJsonValue& r : entityJson.value("relationships").toArray()) {
            const QJsonObject relationshipJson = r.toObject();
            // Any deleteRule text other than cascade, including a missing one, becomes Nullify.
            entity
                .addRelationship(relationshipJson.value("name").toString(),
                    relationshipJson.value("destination").toString(),
                    relationshipJson.value("toMany").toBool())
                .setInverseName(relationshipJson.value("inverse").toString())
                .setDeleteRule(relationshipJson.value("deleteRule").toString() == "cascade"
                        ? RelationshipDescription::Cascade
                        : RelationshipDescription::Nullify);
        }
    }
    // A model that fails finish() is dropped, so callers get either a finished model or null with
    // the reason in problem.
    if (!model->finish(problem))
        return nullptr;
    return model;
}
