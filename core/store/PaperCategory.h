#pragma once
// A category of papers.
#include "platform/objectstore/ManagedObject.h"

class PaperCategory : public ManagedObject {
public:
    static constexpr const char* kEntityName = "PaperCategory";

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
