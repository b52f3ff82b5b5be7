#pragma once
// The data model: entities with their attributes and relationships, a version number and a
// hash of everything that shapes the stored tables. A model is built, finished (destinations and
// inverses resolved and checked) and from then on only read, from any thread.
#include "platform/objectstore/EntityDescription.h"

#include <QJsonObject>
#include <QString>
#include <memory>
#include <vector>

class StoreMetadata;

class ManagedObjectModel {
public:
    explicit ManagedObjectModel(int versionNumber = 1);
    ManagedObjectModel(const ManagedObjectModel&) = delete;
    ManagedObjectModel& operator=(const ManagedObjectModel&) = delete;

    int versionNumber() const { return m_version; }

    EntityDescription& addEntity(const QString& name);
    // Resolves destinations and inverses and checks names; false (with the reason) when the
    // model cannot describe a store.
    bool finish(QString* problem = nullptr);
    bool isFinished() const { return m_finished; }

    const std::vector<std::unique_ptr<EntityDescription>>& entities() const { return m_entities; }
    const EntityDescription* entity(const QString& name) const;

    // Hash of entity, attribute and relationship names, kinds and inverses: what the tables
    // depend on. Defaults, delete rules and transformer names do not change it.
    QString versionHash() const;
    bool isConfigurationCompatibleWithStoreMetadata(const StoreMetadata& metadata) const;

    // The structure, kept in the store so that a later version can infer how to upgrade it.
    QJsonObject toJson() const;
    static std::shared_ptr<ManagedObjectModel> fromJson(const QJsonObject& json, QString* problem = nullptr);

    static bool isValidName(const QString& name);

private:
    int m_version;
    bool m_finished = false;
    std::vector<std::unique_ptr<EntityDescription>> m_entities;
};
