/*
 * Supplies the current cover's look: its title, category, title label frames and colour, and the
 * six cover pictures. Each comes either from a built-in theme's entries read from the bundle or
 * from a stored CustomCover row installed from a pack. setCurrentCoverTheme fills m_current, and
 * every getter reads from it, taking the stored row's values when there is one and the bundle
 * entry by key otherwise. A stored cover whose picture file is gone switches the selection to
 * kFallbackCover. saveAirshipCoverWithSettings installs a pack in this order: writes and commits
 * the row, copies the pictures into the cover's folder, then saves the category. m_lock guards the
 * selection, the dictionaries and the kept pictures.
 */
#include "core/themes/CoverThemes.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/CoverCategory.h"
#include "core/store/CustomCover.h"
#include "core/themes/PackInstallation.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ThemeCategories.h"
#include "core/themes/ThemeFolders.h"
#include "core/themes/ThemeSupport.h"
#include "core/ui_common/ImageAdditions.h"
#include "platform/foundation/Screen.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ImageView.h"

#include <cmath>

namespace {

// Names one of the six cover pictures twice: by the key under which a built-in entry or a pack's
// settings give its source file name, and by the fixed file name the picture gets in an installed
// cover's folder.
struct CoverPiece {
    const char* key; // entry key of a built-in cover (and of a pack's settings)
    const char* fileName; // file in a stored cover's folder
};

// image() indexes this table by int(piece), and the install loop uses the plain positions, where 0
// is the shelf tile and 4 the bottom strip. Reordering the rows therefore changes which picture
// both of them read.
const CoverPiece kCoverPieces[] = {
    { "cover_shelf_image", "cover-shelf-image.png" },
    { "cover_full_image", "cover-full-image.png" },
    { "cover_corner_image", "cover-corner-image.png" },
    { "cover_top_image", "cover-top-image.png" },
    { "cover_bottom_image", "cover-bottom-image.png" },
    { "cover_right_image", "cover-right-image.png" },
};

} // namespace

CoverThemes& CoverThemes::sharedCoverThemes()
{
    static CoverThemes instance; // made once, under the language's lock
    return instance;
}

CoverThemes::CoverThemes()
{
    // No lock is taken here because the constructor runs only inside the one-time initialization
    // of the static instance.
    m_coverThemes = ThemeSupport::bundleDictionary(kCoverThemesList);
    m_coverCategories = ThemeSupport::bundleDictionary(kCoverCategoriesList);
}

void CoverThemes::resetForTesting()
{
    // Taken under the lock so a reset cannot interleave with image() filling m_keptPieces. The
    // selection and kept pictures are dropped and both dictionaries are read from the bundle
    // again.
    std::lock_guard lock(m_lock);
    m_current.clear();
    m_keptPieces = {};
    m_coverThemes = ThemeSupport::bundleDictionary(kCoverThemesList);
    m_coverCategories = ThemeSupport::bundleDictionary(kCoverCategoriesList);
}

CustomCover* CoverThemes::customCover()
{
    // Non-null when the current cover is a stored row; the getters below then use the row's values
    // instead of bundle entries.
    return m_current.row();
}

void CoverThemes::setCurrentCoverTheme(const QString& coverGUID)
{
    std::lock_guard lock(m_lock);
    // Nothing more happens when coverGUID is already current or when select() finds it among the
    // bundle themes or stored rows by coverGUID; otherwise the fallback cover is selected instead.
    if (m_current.isSelected(coverGUID) || m_current.select(coverGUID, m_coverThemes, CustomCover::Keys::coverGUID))
        return;
    // A bundle without its fallback cover would otherwise select it forever.
    if (coverGUID != kFallbackCover)
        setCurrentCoverTheme(kFallbackCover);
}

float CoverThemes::frameValue(const char* key) const
{
    return ThemeSupport::floatValue(m_current.attribute(key));
}

QString CoverThemes::coverThemeTitle()
{
    if (CustomCover* row = customCover())
        return row->coverName();
    // A built-in theme stores a string-table key, which is localized; with no key the result is a
    // null QString rather than a lookup of the empty key. A stored row's name is shown as stored.
    const QString key = m_current.attribute("cover_name").toString();
    return key.isEmpty() ? QString() : localized(key);
}

QString CoverThemes::coverThemeCategoryGUID()
{
    if (CustomCover* row = customCover())
        return row->categoryGUID();
    return m_current.attribute("cover_category").toString();
}

QRectF CoverThemes::iconTitleLabelFrame()
{
    if (CustomCover* row = customCover()) {
        // Unset row values count as 0, so a row without a frame gives an empty rectangle at the
        // origin.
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
    // Example: were kLargeTitleFactor 1.5, an icon frame of (21, 11, 33, 5) gives x 19.5, y 26.5,
    // w 49.5 and h 7.5. Floor and ceil then give left 19, top 26, right 69 and bottom 34, so the
    // result is (19, 26, 50, 8).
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
    // An unset colour reads as 0, the same as a stored 0.
    if (CustomCover* row = customCover())
        return ThemeSupport::colorFromHex(row->titleColor().value_or(0));
    return ThemeSupport::colorFromHex(
        ThemeSupport::integerValue(m_current.attribute("cover_title_label_color")));
}

QImage CoverThemes::image(Piece piece)
{
    const CoverPiece& info = kCoverPieces[int(piece)];
    if (CustomCover* row = customCover()) {
        // With no path, or with a file that does not load, the picture counts as gone.
        const auto path = ThemeFolders::themeFile(ThemeFolders::Kind::Cover, row->coverGUID(), info.fileName);
        const QImage loaded = path ? Bundle::imageAtPath(*path) : QImage();
        if (!loaded.isNull())
            return loaded;
        // The pack's file is gone: the fallback cover becomes current for everyone after us.
        if (currentCoverTheme() == kFallbackCover)
            return {};
        // The retry below reads whichever theme is now current.
        setCurrentCoverTheme(kFallbackCover);
        return image(piece);
    }
    // A built-in theme names the picture's file under the piece's key; with no entry there is no
    // picture.
    const QString name = m_current.attribute(info.key).toString();
    if (name.isEmpty())
        return {};
    // The tile picture is asked for by every tile of the shelf: through the image cache.
    if (piece == Piece::Shelf)
        return Bundle::imageNamed(name);
    // The book animation asks for the full cover at every opening and closing of a notebook,
    // on the path from the tap to the page: the last picture of each piece is kept.
    std::lock_guard lock(m_lock);
    // One kept picture per piece is reused while the bundle file and screen scale stay the same; a
    // change of scale, for example from 2 to 3, reloads it.
    KeptPiece& kept = m_keptPieces[int(piece)];
    const QString file = Bundle::bundlePath() + '/' + name;
    const int scale = Screen::mainScale();
    if (kept.file != file || kept.scale != scale || kept.image.isNull())
        kept = { file, scale, ImageAdditions::imageFromFile(name) };
    return kept.image;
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
    // A 768 by 960 view holding the top strip (28 high), the bottom strip (28 high from y 933),
    // the right edge (22 wide from x 746) and, overlapping the right edge, the paper stack
    // picture.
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
    // Side effect: paperGUID becomes the current paper of the shared PaperThemes for every later
    // reader.
    papers.setCurrentPaperTheme(paperGUID);
    // Only the paper stack view carries kPageStackTag; the three strips carry no tag.
    add(QRectF(727, 18, 21, 924), papers.paperBunchImage())->setTag(kPageStackTag);
    return cover;
}

QList<CoverCategory*> CoverThemes::getCoverCoreDataPaperCategories()
{
    return ThemeSupport::fetchAs<CoverCategory>();
}

QString CoverThemes::getNameForCoreDataCategory(const QString& categoryGUID)
{
    return ThemeCategories::storedCategoryName<CoverCategory>(categoryGUID);
}

QStringList CoverThemes::getSortedCoverThemeCategoryGUIDs()
{
    // The category GUIDs from categoryNames, ordered by their names.
    return ThemeCategories::sortedByName(ThemeCategories::categoryNames<CoverCategory>(m_coverCategories));
}

QString CoverThemes::getCoverThemeCategoryNameForGUID(const QString& categoryGUID)
{
    return ThemeCategories::categoryName<CoverCategory>(m_coverCategories, categoryGUID);
}

QStringList CoverThemes::getCoverThemesForCategory(const QString& categoryGUID)
{
    // Bundle entries are matched by their cover_category entry and named by cover_name; stored
    // rows are matched and named by the two CustomCover accessors passed here.
    return ThemeCategories::themesForCategory(categoryGUID, m_coverThemes, "cover_category", "cover_name",
        &CustomCover::coverGUID, &CustomCover::coverName);
}

QString CoverThemes::getDefaultCoverTheme()
{
    return ThemeSupport::defaultTheme(
        &ApplicationDefaults::defaultCoverTheme, &ApplicationDefaults::setDefaultCoverTheme, kFallbackCover);
}

void CoverThemes::saveCurrentCoverThemeAsDefault()
{
    // Saves whichever cover is current at the moment of the call.
    ThemeSupport::saveDefaultTheme(&ApplicationDefaults::setDefaultCoverTheme, currentCoverTheme());
}

bool CoverThemes::isNew()
{
    // installedWithin is given the current row, which is null for a built-in cover, and the window
    // kNewForSeconds.
    return ThemeSupport::installedWithin(customCover(), kNewForSeconds);
}

QString CoverThemes::saveAirshipCoverWithSettings(
    const QVariantMap& settings, const QString& coverGUID, const QString& filesAtPath, QStringList* problems)
{
    ManagedObjectContext* context
        = PackInstallation::contextFor(ThemeFolders::Kind::Cover, coverGUID, problems);
    // Without a context nothing is installed, and the caller gets an empty string.
    if (!context)
        return {};
    // Installing the same pack again reuses its row: a row with the same coverGUID and
    // creationType 0 is updated in place rather than a second one being inserted.
    CustomCover* row = ThemeSupport::first<CustomCover>(
        Predicate::key(CustomCover::Keys::coverGUID) == coverGUID && Predicate::key(CustomCover::Keys::creationType) == 0);
    if (!row)
        row = context->insertNewObject<CustomCover>(CustomCover::kEntityName);
    row->setCoverGUID(coverGUID);
    row->setCreationType(0);
    row->setCoverName(settings.value("cover_name").toString());
    row->setCategoryGUID(settings.value("cover_category").toString());
    row->setTitleColor(ThemeSupport::optionalColor(settings.value("cover_title_label_color")));
    row->setTitleLabelX(ThemeSupport::optionalFloat(settings.value("cover_title_label_frame_x")));
    row->setTitleLabelY(ThemeSupport::optionalFloat(settings.value("cover_title_label_frame_y")));
    row->setTitleLabelWidth(ThemeSupport::optionalFloat(settings.value("cover_title_label_frame_width")));
    row->setTitleLabelHeight(ThemeSupport::optionalFloat(settings.value("cover_title_label_frame_height")));
    // Every field above is overwritten, and the download date is reset to now on each install,
    // reinstalls included.
    row->setDownloadDate(ThemeSupport::now());

    // The folder is recreated before the commit and before any picture is copied into it.
    PackInstallation::recreateFolder(ThemeFolders::Kind::Cover, coverGUID, problems);
    ThemeSupport::commit();

    // In the order bottom, corner, full, right, shelf, top.
    for (int piece : { 4, 2, 1, 5, 0, 3 }) {
        // Each picture's source name comes from settings under the piece's key, and the picture is
        // written under the piece's fixed file name, which image() reads later.
        ThemeFolders::installPackImage(filesAtPath, settings.value(kCoverPieces[piece].key).toString(),
            ThemeFolders::Kind::Cover, coverGUID, kCoverPieces[piece].fileName, false, problems);
    }

    // What savePackCategory returns for the pack's category is this method's result.
    return ThemeCategories::savePackCategory<CoverCategory>(context, m_coverCategories,
        settings.value("cover_category").toString(), settings.value("cover_category_name").toString());
}
