#pragma once
// One image of a theme, read from the store only when asked for.
#include "platform/objectstore/ManagedObject.h"

class CustomAsset : public ManagedObject {
public:
    static constexpr const char* kEntityName = "CustomAsset";

    QImage customImage();
    void setCustomImage(const QImage& value);
};
