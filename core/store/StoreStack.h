#pragma once
// The object store as the application delegate uses it: the data model, one coordinator with
// the store file "Inkwarden.sqlite" in the Documents folder, and the main context, each made on
// first use and kept. Fetches and saves of the main context that fail are reported (StoreFailure)
// and the program goes on: a failed fetch gives no result; a value the store cannot take (a
// secret without its key file) is dropped and the other changes saved; a save that fails
// otherwise keeps its changes in the context for the next save. A fetch whose request cannot run
// (text too long to match, a key the model lacks) and a save to a store that can only be read are
// logged only (the user was told of the read-only store when it opened).
// A read-only store is known when it opens (isReadOnly(), readOnlyMessage()). Opening also makes
// the pass phrase file for a store that holds no secrets yet (StorePassphrase).
// Work on other threads makes contexts of its own on persistentStoreCoordinator().
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/FetchResult.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QString>
#include <memory>
#include <mutex>

class StoreStack {
public:
    static constexpr const char* kStoreFileName = "Inkwarden.sqlite";

    StoreStack(); // registers the value transformers; opens nothing yet
    ~StoreStack();
    StoreStack(const StoreStack&) = delete;
    StoreStack& operator=(const StoreStack&) = delete;

    // A number no other store stack of this process has had: what a cached row checks its store
    // by (an address can be reused by a later stack).
    quint64 identity() const { return m_identity; }

    std::shared_ptr<const ManagedObjectModel> managedObjectModel() const;
    // Opens the store on first use (upgrading an older one); null once opening has failed.
    // May be called from any thread.
    PersistentStoreCoordinator* persistentStoreCoordinator();
    // The main context (main thread only); null without a coordinator.
    ManagedObjectContext* managedObjectContext();

    QString applicationDatastoreDirectory() const;
    QString storePath() const;

    // The store opened but cannot be written: nothing the user changes is saved. Opens the store.
    bool isReadOnly();
    // For the user when isReadOnly(): says so and names the file.
    QString readOnlyMessage() const;
    // For the user when the pass phrase file is missing or damaged (notebooks with a passcode
    // read as locked); empty otherwise. Opens the store.
    QString passphraseProblem();

    // The matching records (possibly none; none when the fetch fails, which is reported).
    FetchResult fetchData(const FetchRequest& request);
    template <typename T> QList<T*> fetchObjects(const FetchRequest& request)
    {
        return fetchData(request).objectsAs<T>();
    }
    // Saves the main context; a failure is reported, and what was not saved stays for the next save.
    void commitDataChanges();

    // True when the store file exists and does not match the data model (or cannot be read).
    bool needsMigration() const;
    // Rebuilds and compacts the store file at `path` through a second coordinator.
    void compactDatabaseAtPath(const QString& path);

    static void registerValueTransformers();

private:
    // True when any attribute stored through an encrypting transformer holds a value.
    static bool holdsEncryptedValues(PersistentStoreCoordinator& coordinator);

    const quint64 m_identity;
    std::mutex m_mutex;
    std::unique_ptr<PersistentStoreCoordinator> m_coordinator;
    std::unique_ptr<ManagedObjectContext> m_context;
    bool m_openFailed = false;
    bool m_readOnlyReported = false;
};
