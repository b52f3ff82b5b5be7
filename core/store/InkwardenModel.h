#pragma once
// The application's data model: the fourteen entities, version 1. A later version adds to it
// and bumps the number; stores of older versions are upgraded when they are opened.
#include "platform/objectstore/ManagedObjectModel.h"

#include <memory>

class InkwardenModel {
public:
    static constexpr int kVersion = 1;
    // Built once, shared and read-only.
    static std::shared_ptr<const ManagedObjectModel> managedObjectModel();
    // A fresh copy, for tools and tests that derive other versions from it.
    static std::shared_ptr<ManagedObjectModel> build(int version = kVersion);
};
