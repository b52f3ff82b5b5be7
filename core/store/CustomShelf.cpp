#include "core/store/CustomShelf.h"

QString CustomShelf::customShelfGUID()
{
    return stringForKey("customShelfGUID");
}

void CustomShelf::setCustomShelfGUID(const QString& value)
{
    setStringForKey(value, "customShelfGUID");
}

QString CustomShelf::customShelfName()
{
    return stringForKey("customShelfName");
}

void CustomShelf::setCustomShelfName(const QString& value)
{
    setStringForKey(value, "customShelfName");
}

std::optional<int> CustomShelf::shelfItemTextColor()
{
    return intForKey("shelfItemTextColor");
}

void CustomShelf::setShelfItemTextColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "shelfItemTextColor");
}

std::optional<int> CustomShelf::shelfItemTextShadowColor()
{
    return intForKey("shelfItemTextShadowColor");
}

void CustomShelf::setShelfItemTextShadowColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "shelfItemTextShadowColor");
}

std::optional<int> CustomShelf::titeColor()
{
    return intForKey("titeColor");
}

void CustomShelf::setTiteColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "titeColor");
}

std::optional<int> CustomShelf::titleShadowColor()
{
    return intForKey("titleShadowColor");
}

void CustomShelf::setTitleShadowColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "titleShadowColor");
}
