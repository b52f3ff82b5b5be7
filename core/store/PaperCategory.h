#pragma once
// A category of papers.
#include "platform/objectstore/ManagedObject.h"

class PaperCategory : public ManagedObject {
public:
    static constexpr const char* kEntityName = "PaperCategory";

    QString categoryGUID();
    void setCategoryGUID(const QString& value);
    QString categoryName();
    void setCategoryName(const QString& value);
};
