#include "core/themes/CoverThemes.h"

#include "core/themes/ThemeSupport.h"
#include "core/ui_common/ImageAdditions.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct PieceInfo {
    const char* key; // entry key of a built-in cover
    const char* fileName; // file in a stored cover's folder
};

// Sorts GUIDs by their sort names, case-insensitively; equal names by GUID, so the order is stable.
QStringList sortedByName(const std::map<QString, QString>& nameByGuid)
{
    QStringList guids;
    for (const auto& entry : nameByGuid)
        guids << entry.first;
    std::stable_sort(guids.begin(), guids.end(), [&](const QString& a, const QString& b) {
        const int order = QString::compare(nameByGuid.at(a), nameByGuid.at(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return guids;
}

} // namespace

CoverThemes& CoverThemes::sharedCoverThemes()
{
    static CoverThemes instance; // made once, under the language's lock
    return instance;
}

CoverThemes::CoverThemes()
{
    m_coverThemes = ThemeSupport::bundleDictionary(kCoverThemesList);
    m_coverCategories = ThemeSupport::bundleDictionary(kCoverCategoriesList);
}

void CoverThemes::resetForTesting()
{
    std::lock_guard lock(m_lock);
    m_currentCoverTheme.reset();
    m_currentCoverThemeAttributes.reset();
    m_customCover = nullptr;
    m_coverThemes = ThemeSupport::bundleDictionary(kCoverThemesList);
    m_coverCategories = ThemeSupport::bundleDictionary(kCoverCategoriesList);
}

void CoverThemes::setCurrentCoverTheme(const QString& coverGUID)
{
    std::lock_guard lock(m_lock);
    if (m_currentCoverTheme && *m_currentCoverTheme == coverGUID)
        return;
    m_currentCoverTheme = coverGUID;
    const auto entry = m_coverThemes.constFind(coverGUID);
    if (entry != m_coverThemes.constEnd()) {
        m_currentCoverThemeAttributes = entry->toMap();
        m_customCover = nullptr;
        return;
    }
    m_currentCoverThemeAttributes.reset();
    m_customCover = nullptr;
    // A bundle without its fallback cover would otherwise select it forever.
    if (coverGUID != kFallbackCover)
        setCurrentCoverTheme(kFallbackCover);
}

QVariant CoverThemes::attribute(const char* key) const
{
    return m_currentCoverThemeAttributes ? m_currentCoverThemeAttributes->value(key) : QVariant();
}

float CoverThemes::frameValue(const char* key) const
{
    return ThemeSupport::floatValue(attribute(key));
}

QString CoverThemes::coverThemeTitle()
{
    const QString key = attribute("cover_name").toString();
    return key.isEmpty() ? QString() : localized(key);
}

QString CoverThemes::coverThemeCategoryGUID()
{
    return attribute("cover_category").toString();
}

QRectF CoverThemes::iconTitleLabelFrame()
{
    return QRectF(frameValue("cover_title_label_frame_x"), frameValue("cover_title_label_frame_y"),
        frameValue("cover_title_label_frame_width"), frameValue("cover_title_label_frame_height"));
}

QRectF CoverThemes::largeTitleLabelFrame()
{
    // Single precision throughout, then the smallest whole-point rectangle that holds it.
    const QRectF icon = iconTitleLabelFrame();
    const float x = (float(icon.x()) - 8.0f) * kLargeTitleFactor;
    const float y = float(icon.y()) * kLargeTitleFactor + 10.0f;
    const float w = float(icon.width()) * kLargeTitleFactor;
    const float h = float(icon.height()) * kLargeTitleFactor;
    const float left = std::floor(x), top = std::floor(y);
    const float right = std::ceil(x + w), bottom = std::ceil(y + h);
    return QRectF(left, top, right - left, bottom - top);
}

QColor CoverThemes::coverTitleTextColor()
{
    return ThemeSupport::colorFromHex(ThemeSupport::integerValue(attribute("cover_title_label_color")));
}

QImage CoverThemes::image(Piece piece)
{
    static const PieceInfo pieces[] = {
        { "cover_shelf_image", "cover-shelf-image.png" },
        { "cover_full_image", "cover-full-image.png" },
        { "cover_corner_image", "cover-corner-image.png" },
        { "cover_top_image", "cover-top-image.png" },
        { "cover_bottom_image", "cover-bottom-image.png" },
        { "cover_right_image", "cover-right-image.png" },
    };
    const PieceInfo& info = pieces[int(piece)];
    const QString name = attribute(info.key).toString();
    if (name.isEmpty())
        return {};
    // The tile picture is asked for by every tile of the shelf: through the image cache.
    return piece == Piece::Shelf ? Bundle::imageNamed(name) : ImageAdditions::imageFromFile(name);
}

QImage CoverThemes::coverShelfImage()
{
    return image(Piece::Shelf);
}

QImage CoverThemes::coverFullImage()
{
    return image(Piece::Full);
}

QImage CoverThemes::coverCornerImage()
{
    return image(Piece::Corner);
}

QImage CoverThemes::coverTopImage()
{
    return image(Piece::Top);
}

QImage CoverThemes::coverBottomImage()
{
    return image(Piece::Bottom);
}

QImage CoverThemes::coverRightImage()
{
    return image(Piece::Right);
}

QStringList CoverThemes::getSortedCoverThemeCategoryGUIDs()
{
    std::map<QString, QString> names;
    // Built-in categories sort by their string-table key, not by its translation.
    for (auto it = m_coverCategories.constBegin(); it != m_coverCategories.constEnd(); ++it)
        names[it.key()] = it.value().toString();
    return sortedByName(names);
}

QString CoverThemes::getCoverThemeCategoryNameForGUID(const QString& categoryGUID)
{
    const auto it = m_coverCategories.constFind(categoryGUID);
    if (it != m_coverCategories.constEnd())
        return localized(it->toString());
    return {};
}

QStringList CoverThemes::getCoverThemesForCategory(const QString& categoryGUID)
{
    std::map<QString, QString> names;
    for (auto it = m_coverThemes.constBegin(); it != m_coverThemes.constEnd(); ++it) {
        const QVariantMap entry = it.value().toMap();
        if (entry.value("cover_category").toString() == categoryGUID)
            names[it.key()] = entry.value("cover_name").toString();
    }
    return sortedByName(names);
}
