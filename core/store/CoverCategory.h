#pragma once
// A category of covers.
#include "platform/objectstore/ManagedObject.h"

class CoverCategory : public ManagedObject {
public:
    static constexpr const char* kEntityName = "CoverCategory";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        static constexpr const char* categoryGUID = "categoryGUID";
        static constexpr const char* categoryName = "categoryName";
    };

    QString categoryGUID();
    void setCategoryGUID(const QString& value);
    QString categoryName();
    void setCategoryName(const QString& value);
};
