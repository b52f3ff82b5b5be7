#pragma once
// One image of a theme, read from the store only when asked for.
#include "platform/objectstore/ManagedObject.h"

class CustomAsset : public ManagedObject {
public:
    static constexpr const char* kEntityName = "CustomAsset";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        static constexpr const char* customImage = "customImage";
    };

    QImage customImage();
    void setCustomImage(const QImage& value);
};
