#pragma once
// A small model that uses every kind of attribute and relationship of the object store, for the
// store's own tests: Folder (tree of folders holding items), Item, Label (many-to-many with
// Item), Detail (one-to-one with Item) and Settings (references without inverses).
#include "platform/objectstore/ManagedObjectModel.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QTemporaryDir>
#include <atomic>
#include <memory>

class ObjectStoreTestModel {
public:
    // Version 2 is the current test model; version 1 lacks Item.rating, Item.note and Label.
    static std::shared_ptr<ManagedObjectModel> model(int version = 2);
    // Registers the test transformers: "ReversingTransformer" (string <-> reversed UTF-8 bytes)
    // and "CountingImageTransformer" (image <-> PNG, counting its decodes).
    static void registerTransformers();
    static std::atomic<int>& imageDecodes();

    // A coordinator with the store at `path` added; fails the test when it cannot be opened.
    static std::unique_ptr<PersistentStoreCoordinator> open(
        const QString& path, int version = 2, PersistentStoreCoordinator::Options options = {});
};
