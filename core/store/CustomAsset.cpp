/*
 * Stores and reads the asset's one image through the ManagedObject image accessors.
 */
#include "core/store/CustomAsset.h"

QImage CustomAsset::customImage()
{
    return imageForKey(Keys::customImage);
}

void CustomAsset::setCustomImage(const QImage& value)
{
    setImageForKey(value, Keys::customImage);
}
