/*
 * Keeps the catalogue of papers and one current paper for the process: built-in papers come from
 * two bundle dictionaries, and stored CustomPaper rows are either installed packs (creationType 0)
 * or papers made from a photo (creationType 1). A paper is selected by GUID, and its pictures are
 * then read from its folder, from the store's assets for photo papers, or from the fallback paper
 * when neither answers. The current full picture is kept until the selection changes, and a short
 * list of full pictures is kept per GUID and store. Photo papers are drawn into canvases, saved to
 * the store first and then copied to files.
 */
#include "core/themes/PaperThemes.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/CustomAsset.h"
#include "core/store/CustomPaper.h"
#include "core/store/Page.h"
#include "core/store/PaperCategory.h"
#include "core/store/ShelfItem.h"
#include "core/store/ThemeGUIDs.h"
#include "core/themes/PackInstallation.h"
#include "core/themes/ThemeCategories.h"
#include "core/themes/ThemeFolders.h"
#include "core/themes/ThemeSupport.h"
#include "core/ui_common/ImageAdditions.h"
#include "core/ui_common/StoredFont.h"
#include "core/ui_common/StringAdditions.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Font.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/ImageCanvas.h"

#include <QDebug>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// Sizes in points: the canvases photo papers are drawn on, and the widths atPaperSize divides by
// to recover a file's scale.
const QSizeF kPageSize(736, 924);
const QSizeF kThumbnailSize(194, 241);

struct PaperPiece {
    const char* key; // entry key of a built-in paper (and of a pack's settings)
    const char* fileName; // file in a stored paper's folder
};

// Indexed by int(piece) and by 0 to 2 in the pack installer, so the entries must stay in the order
// of the Piece values Thumbnail, Full and Export.
const PaperPiece kPaperPieces[] = {
    { "paper_thumbnail_image", "thumbnail.png" },
    { "paper_full_image", "full.png" },
    { "paper_export_background_image", "export.png" },
};

struct Bunch {
    const char* stack;
    const char* corner;
    QColor back;
};

// Only themes 0 to 4 have a bunch; -1, which the clamps elsewhere let through, and anything else
// give null, so callers answer with a null picture or a white back colour.
const Bunch* bunchFor(int theme)
{
    static const Bunch bunches[] = {
        { "white-bunch.png", "corner-white.png", QColor(243, 243, 241) },
        { "beige-bunch.png", "corner-beige.png", QColor(246, 240, 228) },
        { "yellow-bunch.png", "corner-yellow.png", QColor(250, 243, 192) },
        { "blue-bunch.png", "corner-blue.png", QColor(240, 242, 247) },
        { "green-bunch.png", "corner-green.png", QColor(220, 235, 214) },
    };
    return theme >= 0 && theme < 5 ? &bunches[theme] : nullptr;
}

// The photo's own pixels, whatever orientation flag it carries (callers hand over upright photos).
QSizeF photoSize(const QImage& photo)
{
    // A ratio of zero or less counts as 1; a 388 x 482 pixel photo at ratio 2 measures 194 x 241
    // points.
    const double scale = photo.devicePixelRatio() > 0 ? photo.devicePixelRatio() : 1;
    return QSizeF(photo.width() / scale, photo.height() / scale);
}

// The background filling `frame`, then the photo fitted into `photoArea` over it.
void drawPhotoOnBackground(
    QPainter& p, const QString& background, const QRectF& frame, const QImage& photo, const QRectF& photoArea)
{
    Image::drawImage(p, Bundle::imageNamed(background), frame);
    if (!photo.isNull())
        Image::drawImageIgnoringOrientation(
            p, photo, PaperThemes::aspectFittedRect(photoSize(photo), photoArea));
}

} // namespace

// getPaperOrientation is true only for these GUIDs, so a stored paper is never landscape.
const QStringList& PaperThemes::landscapePapers()
{
    static const QStringList papers {
        ThemeGUIDs::kPaperLandscapeRuledWhite,
        ThemeGUIDs::kPaperLandscapeRuledBeige,
        ThemeGUIDs::kPaperLandscapeRuledYellow,
        ThemeGUIDs::kPaperLandscapeRuledBlue,
        ThemeGUIDs::kPaperLandscapeRuledGreen,
        ThemeGUIDs::kPaperLandscapeGridWhite,
        ThemeGUIDs::kPaperLandscapeDotGridBlue,
        ThemeGUIDs::kPaperLandscapeMusicStaffWhite,
        ThemeGUIDs::kPaperLandscapeStoryboardWhite,
        ThemeGUIDs::kPaperLandscapeWeeklyPlannerBeige,
        ThemeGUIDs::kPaperLandscapeCornellYellow,
        ThemeGUIDs::kPaperLandscapePlainWhite,
        ThemeGUIDs::kPaperLandscapeEngineeringGreen,
    };
    return papers;
}

PaperThemes& PaperThemes::sharedPaperThemes()
{
    static PaperThemes instance;
    return instance;
}

PaperThemes::PaperThemes()
{
    m_paperThemes = ThemeSupport::bundleDictionary(kPaperThemesList);
    m_paperCategories = ThemeSupport::bundleDictionary(kPaperCategoriesList);
}

void PaperThemes::resetForTesting()
{
    std::lock_guard lock(m_lock);
    m_current.clear();
    forgetFullImages();
    m_paperThemes = ThemeSupport::bundleDictionary(kPaperThemesList);
    m_paperCategories = ThemeSupport::bundleDictionary(kPaperCategoriesList);
}

CustomPaper* PaperThemes::customPaper()
{
    return m_current.row();
}

// Reselecting the current GUID returns early and keeps the kept full picture. A GUID that selects
// nothing falls back once; the guard ends the recursion even when the fallback cannot be selected
// either.
void PaperThemes::setCurrentPaperTheme(const QString& paperGUID)
{
    std::lock_guard lock(m_lock);
    if (m_current.isSelected(paperGUID))
        return;
    m_fullPageImage = QImage();
    if (m_current.select(paperGUID, m_paperThemes, CustomPaper::Keys::paperGUID))
        return;
    if (paperGUID != kFallbackPaper)
        setCurrentPaperTheme(kFallbackPaper);
}

QString PaperThemes::paperThemeTitle()
{
    if (CustomPaper* row = customPaper())
        return row->paperName();
    // A missing or empty title key gives a null string rather than a localized empty key.
    const QString key = m_current.attribute("paper_name").toString();
    return key.isEmpty() ? QString() : localized(key);
}

QString PaperThemes::paperThemeCategoryGUID()
{
    // A photo paper always reports the custom category, whatever its stored categoryGUID holds.
    if (CustomPaper* row = customPaper())
        return row->creationType() == 1 ? QString(kCustomCategory) : row->categoryGUID();
    return m_current.attribute("paper_category").toString();
}

bool PaperThemes::getPaperOrientation()
{
    return landscapePapers().contains(currentPaperTheme());
}

bool PaperThemes::writePng(const QString& path, const QImage& image)
{
    // The save file replaces the target only on commit, so a failed write leaves any earlier file
    // in place; empty PNG data stops before the file is even opened.
    QSaveFile file(path);
    const QByteArray png = Image::pngRepresentation(image);
    return !png.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(png) == png.size()
        && file.commit();
}

// The pictures of a photo paper were drawn at the screen's scale of the day; their files carry no
// scale, so it is taken from their known size in points.
QImage PaperThemes::atPaperSize(QImage image, Piece piece)
{
    // A full picture 1472 pixels wide gets ratio 1472 / 736 = 2, and a 388-pixel thumbnail 388 /
    // 194 = 2. A zero width leaves the ratio untouched.
    const double points = piece == Piece::Thumbnail ? kThumbnailSize.width() : kPageSize.width();
    if (image.width() > 0)
        image.setDevicePixelRatio(image.width() / points);
    return image;
}

// Rebuilds a photo paper's file from its stored asset. A missing asset or picture gives null; a
// failed write is only logged and the picture is still returned, since the store keeps the
// original.
QImage PaperThemes::rewriteFromAsset(CustomPaper* row, Piece piece)
{
    CustomAsset* asset = piece == Piece::Thumbnail ? row->paperThumbnailImage()
        : piece == Piece::Full                     ? row->paperFullImage()
                                                   : row->paperExportBackgroundImage();
    const QImage image = asset ? asset->customImage() : QImage();
    if (image.isNull())
        return {};
    const QString guid = row->paperGUID();
    QString error;
    const auto path
        = ThemeFolders::themeFile(ThemeFolders::Kind::Paper, guid, kPaperPieces[int(piece)].fileName);
    // The folder is made only once a path is known, and the PNG is written only into a folder that
    // exists.
    if (!path || !ThemeFolders::ensureThemeFolder(ThemeFolders::Kind::Paper, guid, &error)
        || !writePng(*path, image))
        qWarning() << "Cannot write the picture of paper" << guid << "again" << error; // the store keeps it
    ThemeSupport::refresh(row);
    return image;
}

// Tries the folder's file, then for the full piece the older full.jpg with page corners added,
// then the store's asset for a photo paper. When all fail it selects the fallback in `paper`
// itself, which may be the current paper, and asks again; once the fallback is selected, the
// function answers null, which ends the recursion.
QImage PaperThemes::storedImage(SelectedTheme<CustomPaper>& paper, Piece piece)
{
    CustomPaper* row = paper.row();
    const QString guid = row->paperGUID();
    const auto path
        = ThemeFolders::themeFile(ThemeFolders::Kind::Paper, guid, kPaperPieces[int(piece)].fileName);
    QImage image = path ? Bundle::imageAtPath(*path) : QImage();
    if (image.isNull() && piece == Piece::Full) {
        const auto jpeg = ThemeFolders::themeFile(ThemeFolders::Kind::Paper, guid, "full.jpg");
        image = jpeg ? Bundle::imageAtPath(*jpeg) : QImage();
        if (!image.isNull())
            image = ImageAdditions::imageByAddingPageRoundedCorners(image);
    }
    const bool photoPaper = row->creationType() == 1;
    if (!image.isNull())
        return photoPaper ? atPaperSize(image, piece) : image;
    if (photoPaper) {
        // A paper made from a photo keeps its pictures in the store.
        image = rewriteFromAsset(row, piece);
        if (!image.isNull())
            return atPaperSize(image, piece);
    }
    // The files are gone and cannot be made again: the fallback paper answers.
    if (paper.isSelected(kFallbackPaper))
        return {};
    paper.select(kFallbackPaper, m_paperThemes, CustomPaper::Keys::paperGUID);
    return pieceImage(paper, piece);
}

QImage PaperThemes::pieceImage(SelectedTheme<CustomPaper>& paper, Piece piece)
{
    if (paper.row())
        return storedImage(paper, piece);
    // For a built-in paper, the piece's entry names a bundle file: the thumbnail goes through the
    // named-image lookup, the others are read from file, and a JPEG full picture gets rounded page
    // corners.
    const QString name = paper.attribute(kPaperPieces[int(piece)].key).toString();
    if (name.isEmpty())
        return {};
    if (piece == Piece::Thumbnail)
        return Bundle::imageNamed(name);
    QImage image = ImageAdditions::imageFromFile(name);
    if (piece == Piece::Full && !image.isNull() && StringAdditions::pathExtension(name) == "jpg")
        image = ImageAdditions::imageByAddingPageRoundedCorners(image);
    return image;
}

QImage PaperThemes::currentPieceImage(Piece piece)
{
    // The GUID is noted first so that a fallback switch inside pieceImage can be detected
    // afterwards.
    const QString selected = m_current.guid();
    QImage image = pieceImage(m_current, piece);
    // The fallback answered and is current now: what was kept belongs to the paper before.
    if (m_current.guid() != selected)
        m_fullPageImage = QImage();
    return image;
}

QImage PaperThemes::paperThumbnailImage()
{
    return currentPieceImage(Piece::Thumbnail);
}

QImage PaperThemes::paperFullImage()
{
    // A null answer is not kept, so each call tries again until a picture loads.
    if (m_fullPageImage.isNull())
        m_fullPageImage = currentPieceImage(Piece::Full);
    return m_fullPageImage;
}

QImage PaperThemes::paperExportBackgroundImage()
{
    return currentPieceImage(Piece::Export);
}

QString PaperThemes::paperThemeForPage(const QString& pagePaperGUID, const QString& notebookPaperGUID)
{
    // An empty page GUID, or one that selects nothing, leaves the notebook's paper. The selection
    // is local, so the current paper is untouched.
    if (pagePaperGUID.isEmpty())
        return notebookPaperGUID;
    SelectedTheme<CustomPaper> paper;
    return paper.select(pagePaperGUID, m_paperThemes, CustomPaper::Keys::paperGUID) ? pagePaperGUID : notebookPaperGUID;
}

QImage PaperThemes::paperFullImageForTheme(const QString& paperGUID)
{
    // Entries count only for the store they were read from, so after the store changes the same
    // GUID is read again.
    const quint64 store = ThemeSupport::storeIdentity();
    for (const KeptPaper& kept : m_keptFullImages) {
        if (kept.guid == paperGUID && kept.storeIdentity == store)
            return kept.image;
    }
    // A local selection keeps the current paper untouched; a GUID that selects nothing is drawn
    // with the fallback but kept under the GUID asked for.
    SelectedTheme<CustomPaper> paper;
    if (!paper.select(paperGUID, m_paperThemes, CustomPaper::Keys::paperGUID))
        paper.select(kFallbackPaper, m_paperThemes, CustomPaper::Keys::paperGUID);
    QImage image = pieceImage(paper, Piece::Full);
    if (!image.isNull())
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Newest first, and null pictures are kept too. A hit does not move its entry, so the earliest
    // inserted entry is the first dropped once the list passes kKeptFullImages.
    m_keptFullImages.push_front(KeptPaper { paperGUID, store, image });
    if (m_keptFullImages.size() > kKeptFullImages)
        m_keptFullImages.pop_back();
    return image;
}

void PaperThemes::forgetFullImages()
{
    m_fullPageImage = QImage();
    m_keptFullImages.clear();
}

int PaperThemes::bunchTheme()
{
    if (CustomPaper* row = customPaper())
        return row->paperBunchTheme().value_or(0);
    // Clamping to -1..1000 before the cast keeps a huge stored number from overflowing int; values
    // outside 0..4 then find no bunch.
    return int(
        std::clamp<qint64>(ThemeSupport::integerValue(m_current.attribute("paper_bunch_theme")), -1, 1000));
}

QImage PaperThemes::paperBunchImage()
{
    const Bunch* bunch = bunchFor(bunchTheme());
    return bunch ? ImageAdditions::imageFromFile(bunch->stack) : QImage();
}

QImage PaperThemes::bunchCornerImageForTheme(const QString& paperGUID)
{
    qint64 theme = 0;
    const auto entry = m_paperThemes.constFind(paperGUID);
    // A bundle entry wins over a stored row with the same GUID; when neither knows the GUID, theme
    // 0 applies.
    if (entry != m_paperThemes.constEnd())
        theme = ThemeSupport::integerValue(entry->toMap().value("paper_bunch_theme"));
    else if (CustomPaper* row = ThemeSupport::first<CustomPaper>(Predicate::key(CustomPaper::Keys::paperGUID) == paperGUID))
        theme = row->paperBunchTheme().value_or(0);
    return cornerImageForBunchTheme(int(std::clamp<qint64>(theme, -1, 1000)));
}

QImage PaperThemes::cornerImageForBunchTheme(int bunchTheme)
{
    const Bunch* bunch = bunchFor(bunchTheme);
    return bunch ? ImageAdditions::imageFromFile(bunch->corner) : QImage();
}

QColor PaperThemes::paperBackColor()
{
    const Bunch* bunch = bunchFor(bunchTheme());
    return bunch ? bunch->back : QColor(Qt::white);
}

float PaperThemes::defaultLineHeight()
{
    if (CustomPaper* row = customPaper())
        return row->defaultLineHeight().value_or(0);
    return ThemeSupport::floatValue(m_current.attribute("default_line_height"));
}

float PaperThemes::defaultFontSizeForFont(const QString& fontName)
{
    const float lineHeight = defaultLineHeight();
    // Measured in the face the text will be drawn in, also for a name this host does not know.
    const Font face = StoredFont::fontNamed(fontName, 12);
    // Finds the smallest whole size from 1 to 999 whose line height reaches the paper's; a paper
    // answering 0 gets size 1, and when no size reaches it the answer is 20.
    for (int size = 1; size <= 999; ++size) {
        if (face.fontWithSize(size).lineHeight() >= lineHeight)
            return float(size);
    }
    return 20.0f;
}

QList<PaperCategory*> PaperThemes::getPaperCoreDataPaperCategories()
{
    return ThemeSupport::fetchAs<PaperCategory>();
}

QString PaperThemes::getNameForCoreDataCategory(const QString& categoryGUID)
{
    return ThemeCategories::storedCategoryName<PaperCategory>(categoryGUID);
}

QStringList PaperThemes::getSortedPaperThemeCategoryGUIDs()
{
    // The custom category is removed before sorting and appended afterwards, so it appears once
    // and last.
    ThemeCategories::NamesByGUID names = ThemeCategories::categoryNames<PaperCategory>(m_paperCategories);
    names.erase(kCustomCategory);
    QStringList guids = ThemeCategories::sortedByName(names);
    guids << kCustomCategory;
    return guids;
}

QString PaperThemes::getPaperThemeCategoryNameForGUID(const QString& categoryGUID)
{
    // Answered before the lookup, so any entry the lists hold for this GUID is not used.
    if (categoryGUID == kCustomCategory)
        return localized("Custom");
    return ThemeCategories::categoryName<PaperCategory>(m_paperCategories, categoryGUID);
}

QStringList PaperThemes::getPaperThemesForCategory(const QString& categoryGUID)
{
    if (categoryGUID == kCustomCategory) {
        // The store's own order of names: "Banana" comes before "apple".
        QStringList guids;
        for (CustomPaper* row : ThemeSupport::fetchAs<CustomPaper>(
                 Predicate::key(CustomPaper::Keys::creationType) == 1 && Predicate::key(CustomPaper::Keys::categoryGUID) == kCustomCategory,
                 { SortDescriptor(CustomPaper::Keys::paperName) }))
            guids << row->paperGUID();
        return guids;
    }
    return ThemeCategories::themesForCategory(categoryGUID, m_paperThemes, "paper_category", "paper_name",
        &CustomPaper::paperGUID, &CustomPaper::paperName);
}

QString PaperThemes::getDefaultPaperTheme()
{
    return ThemeSupport::defaultTheme(
        &ApplicationDefaults::defaultPaperTheme, &ApplicationDefaults::setDefaultPaperTheme, kDefaultPaper);
}

void PaperThemes::saveCurrentPaperThemeAsDefault()
{
    ThemeSupport::saveDefaultTheme(&ApplicationDefaults::setDefaultPaperTheme, currentPaperTheme());
}

bool PaperThemes::isNew()
{
    return ThemeSupport::installedWithin(customPaper(), kNewForSeconds);
}

QRectF PaperThemes::aspectFittedRect(const QSizeF& size, const QRectF& max)
{
    if (size.width() <= 0 || size.height() <= 0)
        return QRectF(max.x(), max.y() + max.height() / 2, max.width(), 0).toAlignedRect();
    // The width always equals max's width and the height follows the photo's proportion, centred
    // on max's middle, so a tall photo can reach past max's top and bottom. Edges are then rounded
    // outwards: 3 x 2 into (5, 2, 184, 231) gives height 122.67 and top 56.17, hence (5, 56, 184,
    // 123).
    const double height = size.height() * max.width() / size.width();
    const QRectF fitted(max.x(), max.y() + (max.height() - height) / 2, max.width(), height);
    const double left = std::floor(fitted.left()), top = std::floor(fitted.top());
    return QRectF(left, top, std::ceil(fitted.right()) - left, std::ceil(fitted.bottom()) - top);
}

QImage PaperThemes::generatePaperThumbnailWithImage(const QImage& photo)
{
    ImageCanvas canvas(kThumbnailSize);
    // A canvas that cannot be made gives a null picture, which makePhotoPaperImages treats as
    // failure.
    if (!canvas.isValid())
        return {};
    drawPhotoOnBackground(canvas.painter(), "white-thumb.png", QRectF(QPointF(), kThumbnailSize), photo,
        QRectF(5, 2, 184, 231));
    return canvas.image();
}

QImage PaperThemes::generateFullPaperWithImage(const QImage& photo)
{
    ImageCanvas canvas(kPageSize);
    if (!canvas.isValid())
        return {};
    QPainter& p = canvas.painter();
    const QRectF page(QPointF(), kPageSize);
    drawPhotoOnBackground(p, "white-paper-for-custom.jpg", page, photo, page);
    Image::drawImage(p, Bundle::imageNamed("paper-shadow.png"), page);
    // Everything drawn is clipped by the corner mask: its alpha is the coverage.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    Image::drawImage(p, Bundle::imageNamed(ImageAdditions::kPageCornerMask), page);
    return canvas.image();
}

QImage PaperThemes::generateExportPaperWithImage(const QImage& photo)
{
    ImageCanvas canvas(kPageSize);
    if (!canvas.isValid())
        return {};
    const QRectF page(QPointF(), kPageSize);
    drawPhotoOnBackground(canvas.painter(), "ex-plain.png", page, photo, page);
    return canvas.image();
}

PaperThemes::PhotoPaperImages PaperThemes::makePhotoPaperImages(const QImage& photo)
{
    // A null photo, or any of the three pictures failing, gives a default set with all pictures
    // null.
    if (photo.isNull())
        return {};
    PhotoPaperImages images { generatePaperThumbnailWithImage(photo), generateFullPaperWithImage(photo),
        generateExportPaperWithImage(photo) };
    if (images.thumbnail.isNull() || images.full.isNull() || images.exportBackground.isNull())
        return {};
    return images;
}

QString PaperThemes::generatePaperWithImage(const QImage& photo, const QString& paperTitle)
{
    ManagedObjectContext* context = ThemeSupport::context();
    if (!context) {
        qWarning() << "The store is not open: no paper made from the photo";
        return {};
    }
    // Pictures first: a paper whose pictures cannot be made is not made at all.
    const PhotoPaperImages images = makePhotoPaperImages(photo);
    if (!images.valid()) {
        qWarning() << "The pictures of a paper made from a photo could not be made: no paper made";
        return {};
    }
    // The row and its three assets are created only after the pictures exist; photo papers get no
    // download date.
    CustomPaper* row = context->insertNewObject<CustomPaper>(CustomPaper::kEntityName);
    row->setPaperThumbnailImage(context->insertNewObject<CustomAsset>(CustomAsset::kEntityName));
    row->setPaperFullImage(context->insertNewObject<CustomAsset>(CustomAsset::kEntityName));
    row->setPaperExportBackgroundImage(context->insertNewObject<CustomAsset>(CustomAsset::kEntityName));
    const QString guid = StringAdditions::stringWithGUID();
    row->setPaperGUID(guid);
    row->setCreationType(1);
    row->setCategoryGUID(kCustomCategory);
    row->setPaperName(paperTitle);
    row->setPaperBunchTheme(0);
    row->setDefaultLineHeight(kPhotoPaperLineHeight);
    storePhotoPaperImages(row, images);
    ThemeSupport::refresh(row);
    return guid;
}

bool PaperThemes::replacePaperWithImage(
    const QImage& photo, const QString& paperTitle, const QString& paperToReplace)
{
    // This changes the current paper as a side effect. A built-in or unknown GUID finds no row,
    // since the fallback then becomes current, and the call returns false.
    setCurrentPaperTheme(paperToReplace);
    CustomPaper* row = customPaper();
    if (!row)
        return false;
    // A photo that gives no pictures leaves the paper as it was, name included.
    const PhotoPaperImages images = makePhotoPaperImages(photo);
    if (!images.valid()) {
        qWarning() << "The pictures of paper" << paperToReplace << "could not be made from the new photo";
        return false;
    }
    row->setPaperName(paperTitle);
    storePhotoPaperImages(row, images);
    // The pictures are new: the next full background is read again.
    forgetFullImages();
    return true;
}

bool PaperThemes::populateCustomPaperWithImage(CustomPaper* paper, const QImage& photo)
{
    if (!paper)
        return false;
    const PhotoPaperImages images = makePhotoPaperImages(photo);
    if (!images.valid())
        return false;
    storePhotoPaperImages(paper, images);
    // The row may be the current paper or a kept one, so both kept full pictures are dropped.
    forgetFullImages();
    return true;
}

void PaperThemes::storePhotoPaperImages(CustomPaper* paper, const PhotoPaperImages& images)
{
    const QImage& thumbnail = images.thumbnail;
    const QImage& full = images.full;
    const QImage& exportBackground = images.exportBackground;
    // A row without an asset for a piece simply skips that piece in the store; its file is still
    // written below.
    if (CustomAsset* asset = paper->paperThumbnailImage())
        asset->setCustomImage(thumbnail);
    if (CustomAsset* asset = paper->paperFullImage())
        asset->setCustomImage(full);
    if (CustomAsset* asset = paper->paperExportBackgroundImage())
        asset->setCustomImage(exportBackground);
    // The store is committed before the files, so it holds the pictures even when writing the
    // files fails.
    ThemeSupport::commit();
    const QString guid = paper->paperGUID();
    ThemeSupport::refresh(paper);

    // The files are a copy: a failure here is logged, and the store's pictures rewrite them later.
    QString error;
    // Recreating empties the folder, so no older file, such as full.jpg, outlives the new
    // pictures.
    if (!ThemeFolders::recreateThemeFolder(ThemeFolders::Kind::Paper, guid, &error)) {
        qWarning() << "Cannot make the folder of paper" << guid << ":" << error;
        return;
    }
    const std::pair<Piece, const QImage*> files[]
        = { { Piece::Thumbnail, &thumbnail }, { Piece::Full, &full }, { Piece::Export, &exportBackground } };
    for (const auto& [piece, image] : files) {
        const auto path
            = ThemeFolders::themeFile(ThemeFolders::Kind::Paper, guid, kPaperPieces[int(piece)].fileName);
        // Each file is tried on its own; one that fails is logged and the rest are still written.
        if (!path || !writePng(*path, *image))
            qWarning() << "Cannot write" << kPaperPieces[int(piece)].fileName << "of paper" << guid;
    }
}

void PaperThemes::deletePaperTheme(const QString& paperGUID)
{
    setCurrentPaperTheme(paperGUID);
    CustomPaper* row = customPaper();
    // Built-in papers have no row and are never deleted.
    if (!row)
        return;
    // The GUID is copied now because the row is deleted below.
    const QString guid = row->paperGUID();
    // Users are counted across both notebooks on the shelf and single pages naming this paper.
    const qint64 users = ThemeSupport::count(ShelfItem::kEntityName, Predicate::key(ShelfItem::Keys::paperTheme) == guid)
        + ThemeSupport::count(Page::kEntityName, Predicate::key(Page::Keys::paperTheme) == guid);
    if (users > 0) {
        // Still drawn by notebooks or pages: only hidden from the lists.
        row->setCategoryGUID(QString(""));
        ThemeSupport::commit();
        return;
    }
    QString error;
    if (!ThemeFolders::removeThemeFolder(ThemeFolders::Kind::Paper, guid, &error))
        qWarning() << "Cannot remove the folder of paper" << guid << ":" << error;
    // The row's three pictures go with it (the model cascades the deletion to them).
    if (ManagedObjectContext* context = row->managedObjectContext())
        context->deleteObject(row);
    ThemeSupport::commit();
    {
        // Nothing may keep pointing at the deleted row: the next selection starts afresh.
        std::lock_guard lock(m_lock);
        m_current.clear();
        forgetFullImages();
    }
    // The default is checked after the deletion; when it named the deleted paper, the fallback
    // becomes both current and the new default.
    if (guid == getDefaultPaperTheme()) {
        setCurrentPaperTheme(kFallbackPaper);
        saveCurrentPaperThemeAsDefault();
    }
}

QString PaperThemes::saveAirshipPaperWithSettings(
    const QVariantMap& settings, const QString& paperGUID, const QString& filesAtPath, QStringList* problems)
{
    ManagedObjectContext* context
        = PackInstallation::contextFor(ThemeFolders::Kind::Paper, paperGUID, problems);
    if (!context)
        return {};
    // An installed pack row with this GUID is updated rather than duplicated; a photo paper with
    // the same GUID is not matched, and a new row is inserted beside it.
    CustomPaper* row = ThemeSupport::first<CustomPaper>(
        Predicate::key(CustomPaper::Keys::paperGUID) == paperGUID && Predicate::key(CustomPaper::Keys::creationType) == 0);
    if (!row)
        row = context->insertNewObject<CustomPaper>(CustomPaper::kEntityName);
    row->setPaperGUID(paperGUID);
    row->setCreationType(0);
    row->setCategoryGUID(settings.value("paper_category").toString());
    row->setPaperName(settings.value("paper_name").toString());
    // The newer key wins when present; with neither key the bunch theme is stored as absent, which
    // bunchTheme reads as 0.
    const QVariant bunch = settings.contains("bunch_theme_v2") ? settings.value("bunch_theme_v2")
                                                               : settings.value("bunch_theme");
    row->setPaperBunchTheme(bunch.isValid()
            ? std::optional<int>(int(std::clamp<qint64>(ThemeSupport::integerValue(bunch), -1, 1000)))
            : std::nullopt);
    row->setDefaultLineHeight(ThemeSupport::optionalFloat(settings.value("default_line_height")));
    // The download date is what isNew measures the week from.
    row->setDownloadDate(ThemeSupport::now());

    // The folder is emptied before the commit and before the pictures are copied, so a reinstall
    // never mixes old and new files.
    PackInstallation::recreateFolder(ThemeFolders::Kind::Paper, paperGUID, problems);
    ThemeSupport::commit();
    forgetFullImages(); // its pictures are replaced

    // Each piece is installed on its own, so a missing or failing file is reported in `problems`
    // while the others are still copied.
    ThemeFolders::installPackImage(filesAtPath, settings.value(kPaperPieces[0].key).toString(),
        ThemeFolders::Kind::Paper, paperGUID, kPaperPieces[0].fileName, false, problems);
    ThemeFolders::installPackImage(filesAtPath, settings.value(kPaperPieces[1].key).toString(),
        ThemeFolders::Kind::Paper, paperGUID, kPaperPieces[1].fileName, true, problems);
    ThemeFolders::installPackImage(filesAtPath, settings.value(kPaperPieces[2].key).toString(),
        ThemeFolders::Kind::Paper, paperGUID, kPaperPieces[2].fileName, false, problems);

    // The answer is the category the pack is listed under, taken from savePackCategory with the
    // pack's category GUID and name.
    return ThemeCategories::savePackCategory<PaperCategory>(context, m_paperCategories,
        settings.value("paper_category").toString(), settings.value("paper_category_name").toString());
}
