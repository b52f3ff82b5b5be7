#include "core/themes/CoverThemes.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/CoverCategory.h"
#include "core/store/CustomCover.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ThemeFolders.h"
#include "core/themes/ThemeSupport.h"
#include "core/ui_common/ImageAdditions.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ImageView.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct PieceInfo {
    const char* key; // entry key of a built-in cover (and of a pack's settings)
    const char* fileName; // file in a stored cover's folder
};

const PieceInfo kPieces[] = {
    { "cover_shelf_image", "cover-shelf-image.png" },
    { "cover_full_image", "cover-full-image.png" },
    { "cover_corner_image", "cover-corner-image.png" },
    { "cover_top_image", "cover-top-image.png" },
    { "cover_bottom_image", "cover-bottom-image.png" },
    { "cover_right_image", "cover-right-image.png" },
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

std::optional<float> optionalFloat(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    return ThemeSupport::floatValue(value);
}

std::optional<int> optionalColor(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    return int(ThemeSupport::integerValue(value) & 0xffffff);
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
    m_customCoverStore = nullptr;
    m_coverThemes = ThemeSupport::bundleDictionary(kCoverThemesList);
    m_coverCategories = ThemeSupport::bundleDictionary(kCoverCategoriesList);
}

CustomCover* CoverThemes::customCover()
{
    // A row of a store that has since been replaced is not ours to read.
    if (m_customCover && m_customCoverStore != ThemeSupport::store())
        m_customCover = nullptr;
    return m_customCover;
}

void CoverThemes::setCurrentCoverTheme(const QString& coverGUID)
{
    std::lock_guard lock(m_lock);
    if (m_currentCoverTheme && *m_currentCoverTheme == coverGUID)
        return;
    m_currentCoverTheme = coverGUID;
    m_customCover = nullptr;
    const auto entry = m_coverThemes.constFind(coverGUID);
    if (entry != m_coverThemes.constEnd()) {
        m_currentCoverThemeAttributes = entry->toMap();
        return;
    }
    m_currentCoverThemeAttributes.reset();
    if (CustomCover* row = ThemeSupport::first<CustomCover>(Predicate::key("coverGUID") == coverGUID)) {
        m_customCover = row;
        m_customCoverStore = ThemeSupport::store();
        return;
    }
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
    if (CustomCover* row = customCover())
        return row->coverName();
    const QString key = attribute("cover_name").toString();
    return key.isEmpty() ? QString() : localized(key);
}

QString CoverThemes::coverThemeCategoryGUID()
{
    if (CustomCover* row = customCover())
        return row->categoryGUID();
    return attribute("cover_category").toString();
}

QRectF CoverThemes::iconTitleLabelFrame()
{
    if (CustomCover* row = customCover()) {
        return QRectF(row->titleLabelX().value_or(0), row->titleLabelY().value_or(0),
            row->titleLabelWidth().value_or(0), row->titleLabelHeight().value_or(0));
    }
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
    if (CustomCover* row = customCover())
        return ThemeSupport::colorFromHex(row->titleColor().value_or(0));
    return ThemeSupport::colorFromHex(ThemeSupport::integerValue(attribute("cover_title_label_color")));
}

QImage CoverThemes::image(Piece piece)
{
    const PieceInfo& info = kPieces[int(piece)];
    if (CustomCover* row = customCover()) {
        const auto path = ThemeFolders::themeFile(ThemeFolders::Kind::Cover, row->coverGUID(), info.fileName);
        const QImage loaded = path ? Bundle::imageAtPath(*path) : QImage();
        if (!loaded.isNull())
            return loaded;
        // The pack's file is gone: the fallback cover becomes current for everyone after us.
        if (currentCoverTheme() == kFallbackCover)
            return {};
        setCurrentCoverTheme(kFallbackCover);
        return image(piece);
    }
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

std::shared_ptr<View> CoverThemes::generateBackCover(const QString& paperGUID)
{
    auto cover = std::make_shared<View>(QRectF(0, 0, 768, 960));
    auto add = [&](const QRectF& frame, const QImage& image) {
        auto view = std::make_shared<ImageView>(frame);
        view->setImage(image);
        cover->addSubview(view);
        return view;
    };
    add(QRectF(0, 0, 768, 28), coverTopImage());
    add(QRectF(0, 933, 768, 28), coverBottomImage());
    add(QRectF(746, 28, 22, 906), coverRightImage());
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    papers.setCurrentPaperTheme(paperGUID);
    add(QRectF(727, 18, 21, 924), papers.paperBunchImage())->setTag(kPageStackTag);
    return cover;
}

QList<CoverCategory*> CoverThemes::getCoverCoreDataPaperCategories()
{
    return ThemeSupport::fetchAs<CoverCategory>();
}

QString CoverThemes::getNameForCoreDataCategory(const QString& categoryGUID)
{
    CoverCategory* row = ThemeSupport::first<CoverCategory>(Predicate::key("categoryGUID") == categoryGUID);
    return row ? row->categoryName() : QString();
}

QStringList CoverThemes::getSortedCoverThemeCategoryGUIDs()
{
    std::map<QString, QString> names;
    for (CoverCategory* row : getCoverCoreDataPaperCategories())
        names[row->categoryGUID()] = row->categoryName();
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
    return getNameForCoreDataCategory(categoryGUID);
}

QStringList CoverThemes::getCoverThemesForCategory(const QString& categoryGUID)
{
    std::map<QString, QString> names;
    for (CustomCover* row :
        ThemeSupport::fetchAs<CustomCover>(Predicate::key("categoryGUID") == categoryGUID))
        names[row->coverGUID()] = row->coverName();
    for (auto it = m_coverThemes.constBegin(); it != m_coverThemes.constEnd(); ++it) {
        const QVariantMap entry = it.value().toMap();
        if (entry.value("cover_category").toString() == categoryGUID)
            names[it.key()] = entry.value("cover_name").toString();
    }
    return sortedByName(names);
}

QString CoverThemes::getDefaultCoverTheme()
{
    ApplicationDefaults* settings = ThemeSupport::settings();
    if (!settings)
        return kFallbackCover;
    if (settings->defaultCoverTheme().isEmpty()) {
        settings->setDefaultCoverTheme(kFallbackCover);
        ThemeSupport::commit();
    }
    return settings->defaultCoverTheme();
}

void CoverThemes::saveCurrentCoverThemeAsDefault()
{
    ApplicationDefaults* settings = ThemeSupport::settings();
    if (!settings)
        return;
    settings->setDefaultCoverTheme(currentCoverTheme());
    ThemeSupport::commit();
}

bool CoverThemes::isNew()
{
    CustomCover* row = customCover();
    if (!row || row->creationType() != 0)
        return false;
    const std::optional<double> installed = row->downloadDate();
    return installed && ThemeSupport::now() - *installed <= kNewForSeconds;
}

QString CoverThemes::saveAirshipCoverWithSettings(
    const QVariantMap& settings, const QString& coverGUID, const QString& filesAtPath, QStringList* problems)
{
    if (!ThemeFolders::isThemeGUID(coverGUID)) {
        const QString refusal
            = QString("\"%1\" is not a theme GUID: the cover pack was not installed").arg(coverGUID);
        qWarning() << refusal;
        if (problems)
            *problems << refusal;
        return {};
    }
    ManagedObjectContext* context = ThemeSupport::context();
    if (!context) {
        if (problems)
            *problems << "the store is not open: the cover pack was not installed";
        return {};
    }
    CustomCover* row = ThemeSupport::first<CustomCover>(
        Predicate::key("coverGUID") == coverGUID && Predicate::key("creationType") == 0);
    if (!row)
        row = context->insertNewObject<CustomCover>(CustomCover::kEntityName);
    row->setCoverGUID(coverGUID);
    row->setCreationType(0);
    row->setCoverName(settings.value("cover_name").toString());
    row->setCategoryGUID(settings.value("cover_category").toString());
    row->setTitleColor(optionalColor(settings.value("cover_title_label_color")));
    row->setTitleLabelX(optionalFloat(settings.value("cover_title_label_frame_x")));
    row->setTitleLabelY(optionalFloat(settings.value("cover_title_label_frame_y")));
    row->setTitleLabelWidth(optionalFloat(settings.value("cover_title_label_frame_width")));
    row->setTitleLabelHeight(optionalFloat(settings.value("cover_title_label_frame_height")));
    row->setDownloadDate(ThemeSupport::now());

    QString error;
    if (!ThemeFolders::recreateThemeFolder(ThemeFolders::Kind::Cover, coverGUID, &error)) {
        qWarning() << "Cover pack" << coverGUID << ":" << error;
        if (problems)
            *problems << error;
    }
    ThemeSupport::commit();

    // In the order bottom, corner, full, right, shelf, top.
    for (int piece : { 4, 2, 1, 5, 0, 3 }) {
        ThemeFolders::installPackImage(filesAtPath, settings.value(kPieces[piece].key).toString(),
            ThemeFolders::Kind::Cover, coverGUID, kPieces[piece].fileName, false, problems);
    }

    const QString category = settings.value("cover_category").toString();
    if (m_coverCategories.contains(category))
        return category;
    CoverCategory* categoryRow
        = ThemeSupport::first<CoverCategory>(Predicate::key("categoryGUID") == category);
    if (!categoryRow) {
        categoryRow = context->insertNewObject<CoverCategory>(CoverCategory::kEntityName);
        categoryRow->setCategoryGUID(category);
    }
    categoryRow->setCategoryName(settings.value("cover_category_name").toString());
    ThemeSupport::commit();
    return categoryRow->categoryGUID();
}
