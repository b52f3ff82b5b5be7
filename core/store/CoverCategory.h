#pragma once
// A category of covers.
#include "platform/objectstore/ManagedObject.h"

class CoverCategory : public ManagedObject {
public:
    static constexpr const char* kEntityName = "CoverCategory";

    QString categoryGUID();
    void setCategoryGUID(const QString& value);
    QString categoryName();
    void setCategoryName(const QString& value);
};
