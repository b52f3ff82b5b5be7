/*
 * Builds and owns the store. On first use it copies a supplied store into the documents directory
 * if there is none, opens the store with automatic migration, and prepares the pass phrase file.
 * Later calls reuse the open coordinator or, after a failed open, return null without trying
 * again. One lazily made context on that coordinator serves fetches and saves, and each failure is
 * sorted into the StoreFailure kind that decides whether the program goes on. Every constructor
 * registers the value transformers before this stack opens any store.
 */
#include "core/store/StoreStack.h"

#include "core/store/ImageToDataTransformer.h"
#include "core/store/InkwardenModel.h"
#include "core/store/NumberEncryptionTransformer.h"
#include "core/store/StoreFailure.h"
#include "core/store/StorePassphrase.h"
#include "core/store/StringEncryptionTransformer.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/Paths.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <atomic>
#include <utility>

namespace {
// Starts at 1, and fetch_add hands each StoreStack a distinct identity even when stacks are built
// on several threads.
std::atomic<quint64> g_nextIdentity { 1 };
} // namespace

StoreStack::StoreStack()
    : m_identity(g_nextIdentity.fetch_add(1))
{
    // Registered in the constructor, so the transformers that attributes name are in place before
    // this stack makes its first coordinator.
    registerValueTransformers();
}

StoreStack::~StoreStack() = default;

void StoreStack::registerValueTransformers()
{
    ValueTransformer::setValueTransformer(
        std::make_shared<ImageToDataTransformer>(), ImageToDataTransformer::kName);
    ValueTransformer::setValueTransformer(
        std::make_shared<StringEncryptionTransformer>(), StringEncryptionTransformer::kName);
    ValueTransformer::setValueTransformer(
        std::make_shared<NumberEncryptionTransformer>(), NumberEncryptionTransformer::kName);
}

std::shared_ptr<const ManagedObjectModel> StoreStack::managedObjectModel() const
{
    return InkwardenModel::managedObjectModel();
}

QString StoreStack::applicationDatastoreDirectory() const
{
    return Paths::documentsDirectory();
}

QString StoreStack::storePath() const
{
    return QDir(applicationDatastoreDirectory()).filePath(kStoreFileName);
}

PersistentStoreCoordinator* StoreStack::persistentStoreCoordinator()
{
    std::unique_lock lock(m_mutex);
    // Once an open has failed, the flag stops every later call from retrying and reporting again;
    // the member is null in that case.
    if (m_coordinator || m_openFailed)
        return m_coordinator.get();
    const QString path = storePath();
    if (!QFile::exists(path)) {
        // A store supplied with the application starts a new installation; a failed copy just
        // leaves an empty store to be made.
        const QString supplied = QDir(Paths::bundleDirectory()).filePath(kStoreFileName);
        if (QFile::exists(supplied))
            QFile::copy(supplied, path);
    }
    auto coordinator = std::make_unique<PersistentStoreCoordinator>(managedObjectModel());
    PersistentStoreCoordinator::Options options;
    options.migrateAutomatically = true;
    options.inferMappingModel = true;
    StoreError error;
    if (!coordinator->addSQLiteStore(path, options, &error)) {
        m_openFailed = true;
        // The lock is released before reporting, so the failure handler runs without m_mutex held.
        lock.unlock();
        StoreFailure::report(StoreFailure(error, path, StoreFailure::Open));
        return nullptr;
    }
    // For a read-only store the pass phrase file is neither checked nor made; only the warning is
    // logged.
    if (coordinator->isReadOnly())
        qWarning().noquote() << readOnlyMessage();
    else
        StorePassphrase::prepare(holdsEncryptedValues(*coordinator));
    m_coordinator = std::move(coordinator);
    return m_coordinator.get();
}

bool StoreStack::holdsEncryptedValues(PersistentStoreCoordinator& coordinator)
{
    // A separate temporary context, not m_context, so the counting leaves nothing behind in the
    // main context.
    ManagedObjectContext context(&coordinator);
    for (const auto& entity : coordinator.managedObjectModel().entities()) {
        for (const AttributeDescription& attribute : entity->attributes()) {
            const QString transformer = attribute.valueTransformerName();
            if (transformer != StringEncryptionTransformer::kName
                && transformer != NumberEncryptionTransformer::kName)
                continue;
            FetchRequest request(entity->name());
            // Counts the rows in which this encrypted attribute is set; a count of 1 for any
            // encrypted attribute of any entity is enough to treat the store as holding secrets.
            request.setPredicate(Predicate::key(attribute.name()) != nullptr);
            request.setResultType(FetchRequest::CountResultType);
            const std::optional<FetchResult> result = context.executeFetchRequest(request);
            // When in doubt, the store is taken to hold secrets: the file is then not made anew.
            if (!result || result->count > 0)
                return true;
        }
    }
    return false;
}

bool StoreStack::isReadOnly()
{
    PersistentStoreCoordinator* coordinator = persistentStoreCoordinator();
    return coordinator && coordinator->isReadOnly();
}

QString StoreStack::readOnlyMessage() const
{
    return StringFormat::format(localized("StoreIsReadOnly"), storePath());
}

QString StoreStack::passphraseProblem()
{
    PersistentStoreCoordinator* coordinator = persistentStoreCoordinator();
    // Opening the store if needed; with no store there is no pass phrase problem to show, so the
    // text is empty when opening failed as well.
    if (!coordinator || StorePassphrase::status() == StorePassphrase::Status::Ready)
        return {};
    return StorePassphrase::problemMessage();
}

ManagedObjectContext* StoreStack::managedObjectContext()
{
    // Null while the store cannot be opened; fetchData and commitDataChanges treat null as having
    // nothing to do.
    if (m_context)
        return m_context.get();
    PersistentStoreCoordinator* coordinator = persistentStoreCoordinator();
    if (!coordinator)
        return nullptr;
    m_context = std::make_unique<ManagedObjectContext>(coordinator);
    return m_context.get();
}

FetchResult StoreStack::fetchData(const FetchRequest& request)
{
    ManagedObjectContext* context = managedObjectContext();
    if (!context)
        return {};
    StoreError error;
    std::optional<FetchResult> result = context->executeFetchRequest(request, &error);
    if (result)
        return *result;
    if (error.code() == StoreError::InvalidRequest) {
        // The request, not the store, is at fault (a search text too long to match): no result.
        qWarning().noquote() << "Fetch not run:" << error.description();
        return {};
    }
    StoreFailure::report(StoreFailure(error, storePath(), StoreFailure::Fetch));
    return {};
}

void StoreStack::commitDataChanges()
{
    ManagedObjectContext* context = managedObjectContext();
    if (!context)
        return;
    StoreError error;
    if (context->save(&error))
        return;
    if (error.code() == StoreError::ReadOnlyStore) {
        // The user was told when the store opened; the changes stay in memory only. Something
        // new would look made: the user is told it cannot be saved.
        if (!context->insertedObjects().isEmpty())
            StoreFailure::report(StoreFailure(error, storePath(), StoreFailure::NewInReadOnlyStore));
        else if (!std::exchange(m_readOnlyReported, true))
            qWarning().noquote() << "Changes not saved:" << error.description();
        return;
    }
    if (error.code() == StoreError::TransformFailed) {
        // One value the store cannot take (a secret without its key file) is refused; the rest
        // of the changes are saved.
        const QStringList refused = context->discardUnstorableChanges();
        StoreFailure::report(StoreFailure(error, storePath(), StoreFailure::RefuseValue, refused));
        StoreError again;
        if (refused.isEmpty() || context->save(&again))
            return;
        error = again;
    }
    // The changes stay in the context: the next save tries them again.
    StoreFailure::report(StoreFailure(error, storePath(), StoreFailure::Save));
}

bool StoreStack::needsMigration() const
{
    const QString path = storePath();
    if (!QFile::exists(path))
        return false;
    StoreError error;
    const std::optional<StoreMetadata> metadata
        = PersistentStoreCoordinator::metadataForPersistentStoreAtPath(path, &error);
    // Metadata that cannot be read also counts as needing migration, while a missing file does
    // not.
    return !metadata || !managedObjectModel()->isConfigurationCompatibleWithStoreMetadata(*metadata);
}

void StoreStack::compactDatabaseAtPath(const QString& path)
{
    // A coordinator that lives only for this call, opened on the given path with manualVacuum set;
    // a failure is reported as Compact, which the default handler ends with an abort.
    PersistentStoreCoordinator coordinator(managedObjectModel());
    PersistentStoreCoordinator::Options options;
    options.manualVacuum = true;
    StoreError error;
    if (!coordinator.addSQLiteStore(path, options, &error))
        StoreFailure::report(StoreFailure(error, path, StoreFailure::Compact));
}
