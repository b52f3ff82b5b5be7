#include "core/store/CustomAsset.h"

QImage CustomAsset::customImage()
{
    return imageForKey("customImage");
}

void CustomAsset::setCustomImage(const QImage& value)
{
    setImageForKey(value, "customImage");
}
