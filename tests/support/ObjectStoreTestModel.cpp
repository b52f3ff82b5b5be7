/*
 * Builds the store's test model and its two named value transformers, and opens a coordinator on a
 * SQLite file with them. open() registers the transformers before it builds the model, so the
 * transformer names set on Item.secret and Item.picture can be resolved when the store is added.
 * The image transformer adds one to a process-wide counter on each decode.
 */
#include "support/ObjectStoreTestModel.h"

#include "platform/objectstore/ValueTransformer.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {
class ReversingTransformer : public ValueTransformer {
public:
    std::optional<QByteArray> transformedValue(const QVariant& value) const override
    {
        // Any value is taken as its string, so "abc" is stored as the bytes "cba". Reversed
        // multi-byte UTF-8 is not valid UTF-8 in the store, but reversing it again restores it
        // exactly.
        QByteArray bytes = value.toString().toUtf8();
        std::reverse(bytes.begin(), bytes.end());
        return bytes;
    }
    QVariant reverseTransformedValue(const QByteArray& data) const override
    {
        QByteArray bytes = data;
        std::reverse(bytes.begin(), bytes.end());
        return QString::fromUtf8(bytes);
    }
};

class CountingImageTransformer : public ValueTransformer {
public:
    std::optional<QByteArray> transformedValue(const QVariant& value) const override
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A null image, or one that cannot be encoded, gives nullopt rather than empty bytes.
        if (!value.value<QImage>().save(&buffer, "PNG"))
            return std::nullopt;
        return bytes;
    }
    QVariant reverseTransformedValue(const QByteArray& data) const override
    {
        // The count goes up before decoding, so data that does not decode is counted too; such
        // data gives an invalid QVariant.
        ++ObjectStoreTestModel::imageDecodes();
        const QImage image = QImage::fromData(data, "PNG");
        return image.isNull() ? QVariant() : QVariant(image);
    }
};
} // namespace

std::atomic<int>& ObjectStoreTestModel::imageDecodes()
{
    // A local static shared by every test in the process and never reset here, so counts add up
    // across tests; being atomic, it counts increments made on any thread.
    static std::atomic<int> count { 0 };
    return count;
}

void ObjectStoreTestModel::registerTransformers()
{
    // These names must match the setValueTransformerName strings used in model().
    ValueTransformer::setValueTransformer(std::make_shared<ReversingTransformer>(), "ReversingTransformer");
    ValueTransformer::setValueTransformer(
        std::make_shared<CountingImageTransformer>(), "CountingImageTransformer");
}

std::shared_ptr<ManagedObjectModel> ObjectStoreTestModel::model(int version)
{
    auto model = std::make_shared<ManagedObjectModel>(version);
    using A = AttributeDescription;
    using R = RelationshipDescription;

    EntityDescription& folder = model->addEntity("Folder");
    folder.addAttribute("name", A::String);
    // With the cascade rule, deleting a folder deletes its items, and Item.detail's cascade then
    // deletes their details. Folder.parent and Folder.children get no delete rule here.
    folder.addRelationship("items", "Item", true).setInverseName("folder").setDeleteRule(R::Cascade);
    folder.addRelationship("parent", "Folder", false).setInverseName("children");
    folder.addRelationship("children", "Folder", true).setInverseName("parent");

    EntityDescription& item = model->addEntity("Item");
    item.addAttribute("i16", A::Integer16);
    // A new item's i32 reads 7 unless it is set, which tells a default apart from a stored zero.
    item.addAttribute("i32", A::Integer32).setDefaultValue(7);
    item.addAttribute("i64", A::Integer64);
    item.addAttribute("flag", A::Boolean);
    item.addAttribute("f", A::Float);
    item.addAttribute("d", A::Double);
    item.addAttribute("s", A::String);
    item.addAttribute("when", A::Date);
    item.addAttribute("bytes", A::Binary);
    item.addAttribute("secret", A::Transformable).setValueTransformerName("ReversingTransformer");
    // The picture is marked to load on demand; imageDecodes() shows when it is actually decoded.
    item.addAttribute("picture", A::Transformable)
        .setValueTransformerName("CountingImageTransformer")
        .setLoadsOnDemand(true);
    item.addRelationship("folder", "Folder", false).setInverseName("items");
    item.addRelationship("detail", "Detail", false).setInverseName("item").setDeleteRule(R::Cascade);
    // Only models of version 2 and up get these. Label exists only there, so both sides of the
    // Item–Label many-to-many pair are declared together.
    if (version >= 2) {
        item.addAttribute("rating", A::Integer32).setDefaultValue(3);
        item.addAttribute("note", A::String);
        item.addRelationship("labels", "Label", true).setInverseName("items");
        EntityDescription& label = model->addEntity("Label");
        label.addAttribute("name", A::String);
        label.addRelationship("items", "Item", true).setInverseName("labels");
    }

    EntityDescription& detail = model->addEntity("Detail");
    detail.addAttribute("text", A::String);
    detail.addRelationship("item", "Item", false).setInverseName("detail");

    EntityDescription& settings = model->addEntity("Settings");
    // No inverses are set: Settings refers to a folder and to pinned items, and they do not refer
    // back.
    settings.addRelationship("current", "Folder", false);
    settings.addRelationship("pinned", "Item", true);

    QString problem;
    // A model that does not finish stops the test program with the reason.
    if (!model->finish(&problem))
        qFatal("test model: %s", qPrintable(problem));
    return model;
}

std::unique_ptr<PersistentStoreCoordinator> ObjectStoreTestModel::open(
    const QString& path, int version, PersistentStoreCoordinator::Options options)
{
    registerTransformers();
    auto coordinator = std::make_unique<PersistentStoreCoordinator>(model(version));
    StoreError error;
    // A failure only prints a warning; the coordinator is returned either way.
    if (!coordinator->addSQLiteStore(path, options, &error))
        qWarning().noquote() << "opening the test store failed:" << error.description();
    return coordinator;
}
