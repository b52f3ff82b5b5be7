#pragma once
// The panel's stickers by code: their five categories (StickerCodes.h) and their bundle images.
#include <QImage>
#include <QList>
#include <QString>

class StickerCatalogue {
public:
    static constexpr int kCategoryCount = 5;

    // The category's codes in the order of their cells on the sheets.
    static QList<int> codesInCategory(int category);
    // The string table key of the category's title ("People", "Nature", ...).
    static QString categoryTitleKey(int category);
    static bool isKnownCode(int code);
    // "kb-emoji-U+<code in upper-case hexadecimal>.png".
    static QString imageNameForCode(int code);
    // The sticker's bundle image, read afresh (not cached); null for a code without one.
    static QImage getIconForHex(int code);
};
