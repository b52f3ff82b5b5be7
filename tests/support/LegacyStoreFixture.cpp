/*
 * Builds SQLite stores shaped like older data versions. model() copies the current model minus
 * what missingSince lists for the version. write() saves a fixed set of shelf items, pages and
 * defaults into the store at path with that model. Versions 3 and below get the version-3 content,
 * and any higher version gets the version-5 content.
 */
#include "support/LegacyStoreFixture.h"

#include "core/store/InkwardenModel.h"
#include "core/store/StoreStack.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QSet>

namespace {
// What each older model lacks of the current one: "Entity" or "Entity.property".
QSet<QString> missingSince(int dataVersion)
{
    // These two names are left out for every version.
    QSet<QString> missing { "ApplicationDefaults.dataMigrationVersion5To6Complete", "CustomShelf" };
    // Versions up to 3 also lack themes, tags and the custom assets, so model(4) and model(5) are
    // the same and both lack only the two names above.
    if (dataVersion <= 3) {
        missing += { "ShelfItem.paperTheme", "ShelfItem.coverTheme", "ShelfItem.zoomLineHeight",
            "ShelfItem.zoomMargin", "ShelfItem.defaultFontName", "ShelfItem.defaultFontSize", "Page.paperTheme",
            "Page.tags", "Tag", "ApplicationDefaults.dataMigrationVersion3To4Complete",
            "ApplicationDefaults.defaultCoverTheme", "ApplicationDefaults.defaultPaperTheme", "CustomCover",
            "CoverCategory", "CustomPaper", "PaperCategory", "CustomAsset" };
    }
    return missing;
}

ManagedObject* insert(ManagedObjectContext& context, const char* entity, const QVariantMap& values)
{
    ManagedObject* object = context.insertNewObjectForEntityForName(entity);
    // QVariantMap keeps its keys sorted, so values are set in key order.
    for (auto it = values.begin(); it != values.end(); ++it)
        object->setValueForKey(it.value(), it.key());
    return object;
}

ManagedObject* notebook(ManagedObjectContext& context, const QString& title, int type, QVariant theme,
    double lastUpdated, int order)
{
    // orderOnShelf is stored as a double.
    QVariantMap values { { "title", title }, { "type", type }, { "lastUpdated", lastUpdated },
        { "orderOnShelf", double(order) } };
    // An invalid theme, as for Gamma, leaves theme unset.
    if (theme.isValid())
        values.insert("theme", theme);
    return insert(context, "ShelfItem", values);
}

void addPages(ManagedObjectContext& context, ManagedObject* item, int count)
{
    for (int i = 0; i < count; ++i) {
        // pageIndex runs from 0 to count-1 and takes its time from kPageTimes[i], so count must
        // stay within that array.
        ManagedObject* page = insert(context, "Page",
            { { "pageIndex", i }, { "lastUpdated", LegacyStoreFixture::kPageTimes[i] } });
        page->setObjectForKey(item, "shelfItem");
    }
}

void fillVersion3(ManagedObjectContext& context)
{
    // Alpha has type 0, theme 5 and two pages, and is made the active item below.
    ManagedObject* alpha = notebook(context, "Alpha", 0, 5, 0, 0);
    addPages(context, alpha, 2);
    ManagedObject* beta = notebook(context, "Beta", 0, 42, LegacyStoreFixture::kBetaLastUpdated, 1);
    addPages(context, beta, 1);
    notebook(context, "Gamma", 0, QVariant(), 0, 2);
    // Guides (type 2) becomes the parent of User Guide (type 1) through parentShelfItem.
    ManagedObject* group = notebook(context, "Guides", 2, 0, 0, 3);
    ManagedObject* guide = notebook(context, "User Guide", 1, 10, 0, 0);
    guide->setObjectForKey(group, "parentShelfItem");
    addPages(context, guide, 3);
    ManagedObject* defaults = insert(context, "ApplicationDefaults", { { "currentPenColor", 4 } });
    defaults->setObjectForKey(alpha, "activeShelfItem");
}

void fillVersion5(ManagedObjectContext& context)
{
    ManagedObject* group = notebook(context, "Mixed", 2, 0, 0, 0);
    ManagedObject* delta = notebook(context, "Delta", 0, 2, 700, 0);
    // paperTheme and coverTheme are missing from the model for versions up to 3, so this content
    // suits only later versions, as write() arranges.
    delta->setValueForKey(QString("ce818a8c-b594-49ed-9166-9ee72b8d1f2a"), "paperTheme");
    delta->setValueForKey(QString("c9f2a440-b02a-465f-b188-da9f883dd3fa"), "coverTheme");
    delta->setObjectForKey(group, "parentShelfItem");
    addPages(context, delta, 1);
    ManagedObject* guide = notebook(context, "User Guide", 1, 10, 700, 1);
    guide->setValueForKey(QString("48781aaf-a45c-4b89-bd1b-b4c0a0c269de"), "paperTheme");
    guide->setObjectForKey(group, "parentShelfItem");
    addPages(context, guide, 2);
    // The 3-to-4 migration flag exists only for versions above 3, and here it is set true.
    ManagedObject* defaults = insert(context, "ApplicationDefaults",
        { { "currentPenColor", 4 }, { "dataMigrationVersion3To4Complete", true } });
    defaults->setObjectForKey(guide, "activeShelfItem");
}
} // namespace

std::shared_ptr<ManagedObjectModel> LegacyStoreFixture::model(int dataVersion)
{
    const QSet<QString> missing = missingSince(dataVersion);
    auto model = std::make_shared<ManagedObjectModel>(0);
    // An entity listed in missing is skipped whole, with its attributes and relationships.
    for (const auto& entity : InkwardenModel::managedObjectModel()->entities()) {
        if (missing.contains(entity->name()))
            continue;
        EntityDescription& copy = model->addEntity(entity->name());
        for (const AttributeDescription& attribute : entity->attributes()) {
            if (missing.contains(entity->name() + "." + attribute.name()))
                continue;
            // Each attribute keeps its default value, transformer name and load-on-demand setting.
            copy.addAttribute(attribute.name(), attribute.attributeType())
                .setDefaultValue(attribute.defaultValue())
                .setValueTransformerName(attribute.valueTransformerName())
                .setLoadsOnDemand(attribute.loadsOnDemand());
        }
        for (const RelationshipDescription& relationship : entity->relationships()) {
            // A relationship is dropped when it is listed itself or when its destination is
            // missing, so none points at an absent entity. For version 3, Page.tags is dropped on
            // both counts.
            if (missing.contains(entity->name() + "." + relationship.name())
                || missing.contains(relationship.destinationEntityName()))
                continue;
            copy.addRelationship(relationship.name(), relationship.destinationEntityName(), relationship.isToMany())
                .setInverseName(relationship.inverseName())
                .setDeleteRule(relationship.deleteRule());
        }
    }
    QString problem;
    // A model that fails to finish aborts the whole test run.
    if (!model->finish(&problem))
        qFatal("legacy model %d: %s", dataVersion, qPrintable(problem));
    return model;
}

bool LegacyStoreFixture::write(int dataVersion, const QString& path, QString* error)
{
    // Transformers are registered before the coordinator opens the store, since attributes may
    // name them.
    StoreStack::registerValueTransformers();
    PersistentStoreCoordinator coordinator(model(dataVersion));
    StoreError failure;
    // error must be non-null; it is written only on failure.
    if (!coordinator.addSQLiteStore(path, {}, &failure)) {
        *error = failure.description();
        return false;
    }
    ManagedObjectContext context(&coordinator);
    // Every version above 3 gets the version-5 content.
    if (dataVersion <= 3)
        fillVersion3(context);
    else
        fillVersion5(context);
    if (!context.save(&failure)) {
        *error = failure.description();
        return false;
    }
    return true;
}
