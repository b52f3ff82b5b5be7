/*
 * Reads and writes a shelf theme's GUID and name strings and four optional integer colours through
 * the ManagedObject accessors, one getter and setter per name in Keys. The two offsets declared
 * beside them are not stored and have no accessors here.
 */
#include "core/store/CustomShelf.h"

QString CustomShelf::customShelfGUID()
{
    return stringForKey(Keys::customShelfGUID);
}

void CustomShelf::setCustomShelfGUID(const QString& value)
{
    setStringForKey(value, Keys::customShelfGUID);
}

QString CustomShelf::customShelfName()
{
    return stringForKey(Keys::customShelfName);
}

void CustomShelf::setCustomShelfName(const QString& value)
{
    setStringForKey(value, Keys::customShelfName);
}

std::optional<int> CustomShelf::shelfItemTextColor()
{
    return intForKey(Keys::shelfItemTextColor);
}

void CustomShelf::setShelfItemTextColor(std::optional<int> value)
{
    // Each int setter widens to qint64 and passes an empty value on as empty.
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::shelfItemTextColor);
}

std::optional<int> CustomShelf::shelfItemTextShadowColor()
{
    return intForKey(Keys::shelfItemTextShadowColor);
}

void CustomShelf::setShelfItemTextShadowColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::shelfItemTextShadowColor);
}

std::optional<int> CustomShelf::titeColor()
{
    // titeColor is used as it is spelled in Keys; the getter, the setter and the stored name must
    // keep the same spelling.
    return intForKey(Keys::titeColor);
}

void CustomShelf::setTiteColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::titeColor);
}

std::optional<int> CustomShelf::titleShadowColor()
{
    return intForKey(Keys::titleShadowColor);
}

void CustomShelf::setTitleShadowColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::titleShadowColor);
}
