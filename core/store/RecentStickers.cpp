/*
 * Reads and writes a recent sticker's code point and list place as stored integers; the setters
 * widen an int to qint64 and hand an empty optional on as empty.
 */
#include "core/store/RecentStickers.h"

std::optional<int> RecentStickers::stickerHexCode()
{
    return intForKey(Keys::stickerHexCode);
}

void RecentStickers::setStickerHexCode(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::stickerHexCode);
}

std::optional<int> RecentStickers::usageOrder()
{
    return intForKey(Keys::usageOrder);
}

void RecentStickers::setUsageOrder(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::usageOrder);
}
