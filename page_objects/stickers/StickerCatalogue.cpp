/*
 * Answers per-category lookups from the sticker_codes tables, and maps a code to its bundle image
 * name and image.
 */
#include "page_objects/stickers/StickerCatalogue.h"

#include "core/ui_common/ImageAdditions.h"
#include "page_objects/stickers/StickerCodes.h"

#include <QSet>

QList<int> StickerCatalogue::codesInCategory(int category)
{
    // An out-of-range index gives an empty list instead of reading past kCategories.
    if (category < 0 || category >= kCategoryCount)
        return {};
    QList<int> codes;
    for (const sticker_codes::Sticker& sticker : sticker_codes::kCategories[category].stickers)
        codes.append(int(sticker.code));
    return codes;
}

QString StickerCatalogue::categoryTitleKey(int category)
{
    if (category < 0 || category >= kCategoryCount)
        return {};
    return QString::fromLatin1(sticker_codes::kCategories[category].titleKey);
}

bool StickerCatalogue::isKnownCode(int code)
{
    // The set is built once, on the first call, from the codes of all categories.
    static const QSet<int> known = [] {
        QSet<int> codes;
        for (int category = 0; category < kCategoryCount; ++category) {
            for (int c : codesInCategory(category))
                codes.insert(c);
        }
        return codes;
    }();
    return known.contains(code);
}

QString StickerCatalogue::imageNameForCode(int code)
{
    // For example, 0xE415 gives "kb-emoji-U+E415.png".
    return QStringLiteral("kb-emoji-U+%1.png").arg(QString::number(uint(code), 16).toUpper());
}

QImage StickerCatalogue::getIconForHex(int code)
{
    return ImageAdditions::imageFromFile(imageNameForCode(code));
}
