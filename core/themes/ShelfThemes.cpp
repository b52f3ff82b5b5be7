/*
 * Serves the current shelf theme's pictures, colours and shadow offsets, whether that theme is a
 * built-in bundle entry or a stored pack row, and installs packs into the store and the theme
 * folders. Selection keeps either the bundle entry's attributes or the stored row together with
 * the store it came from. Every getter reaches the row through customShelf(), which drops a row
 * whose store has been replaced. Built-in pieces are found by the entry keys in kShelfPieces and
 * stored ones by that table's file names, which are the names saveAirshipShelfWithSettings copies
 * pack files to. A stored piece that cannot be loaded turns the current theme into theme 0.
 */
#include "core/themes/ShelfThemes.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/CustomShelf.h"
#include "core/store/ThemeGUIDs.h"
#include "core/themes/PackInstallation.h"
#include "core/themes/ThemeFolders.h"
#include "core/themes/ThemeSupport.h"
#include "core/ui_common/ImageAdditions.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/Bundle.h"

#include <algorithm>
#include <cmath>

namespace {

// How image() finds one piece: by entry key in a built-in theme's attributes, and by file name in
// a stored theme's folder.
struct ShelfPiece {
    const char* key; // entry key of a built-in theme (and of a pack's settings)
    // Only the two shelf backgrounds go through Bundle::imageNamed; every other built-in piece is
    // read with ImageAdditions::imageFromFile.
    bool cached; // built-in picture through the platform's image cache
    // Files tried in a stored theme's folder, in order.
    const char* file;
    // Tried when `file` gives no picture; only the four backgrounds have one.
    const char* jpegFile; // or none
};

// Read by position, since image() indexes it with int(piece), so the rows must stay in the order
// of the enum Piece.
const ShelfPiece kShelfPieces[] = {
    { "shelf_toolbar_image", false, "nav-landscape.png", nullptr },
    { "shelf_portrait_image", true, "shelf-port.png", "shelf-port.jpg" },
    { "shelf_landscape_image", true, "shelf-land.png", "shelf-land.jpg" },
    { "shelf_portrait_hidden_image", false, "hidden-port.png", "hidden-port.jpg" },
    { "shelf_landscape_hidden_image", false, "hidden-land.png", "hidden-land.jpg" },
    { "desk_toolbar_image", false, "nav.png", nullptr },
    { "pen_rack_image", false, "drawer-pen.png", nullptr },
    { "marker_rack_image", false, "drawer-marker.png", nullptr },
    { "eraser_rack_image", false, "drawer-eraser.png", nullptr },
    { "size_knob_image", false, "size-knob.png", nullptr },
};

// Consulted only for stored themes, by their row's GUID: for the knob and the icon when the folder
// lacks them, and for the shadow offset when the row holds none.
const ShelfThemes::BundleArt kBundleArt[] = {
    { ThemeGUIDs::kShelfLightWood, "shelftheme-woodlight.png", "knob-defwoodlight.png", 1 },
    { ThemeGUIDs::kShelfBlack, "shelftheme-bl.png", "knob-black.png", 1 },
    { ThemeGUIDs::kShelfOak, "shelftheme-oak.png", "knob-oak.png", -1 },
};

// A null image when ThemeFolders gives no path for the file or Bundle::imageAtPath yields none.
QImage storedFile(CustomShelf* row, const char* fileName)
{
    const auto path = ThemeFolders::themeFile(ThemeFolders::Kind::Shelf, row->customShelfGUID(), fileName);
    return path ? Bundle::imageAtPath(*path) : QImage();
}

// An absent setting stays absent so offset() can fall back to bundle art; a present one becomes a
// whole number clamped to -1000..1000, so 5000 is stored as 1000 and -3 stays -3.
std::optional<double> optionalOffset(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    return double(std::clamp<qint64>(ThemeSupport::integerValue(value), -1000, 1000));
}

} // namespace

// A function-local static, made on first use, whose constructor selects theme 0.
ShelfThemes& ShelfThemes::sharedShelfThemes()
{
    static ShelfThemes instance;
    return instance;
}

// Theme 0 is selected at once so attribute() has an entry to read before any stored choice is
// applied.
ShelfThemes::ShelfThemes()
{
    m_shelfThemesArray = ThemeSupport::bundleArray(kShelfThemesList);
    setCurrentTheme(0);
}

// The store pointer is cleared too, which setCurrentTheme(0) alone would leave set.
void ShelfThemes::resetForTesting()
{
    m_customShelf = nullptr;
    m_customShelfStore = nullptr;
    m_currentThemeAttributes.clear();
    m_shelfThemesArray = ThemeSupport::bundleArray(kShelfThemesList);
    setCurrentTheme(0);
}

// Null for a GUID that is not listed; callers then use their own defaults, such as 1 for the
// shadow offset.
const ShelfThemes::BundleArt* ShelfThemes::bundleArtFor(const QString& shelfGUID)
{
    for (const BundleArt& art : kBundleArt) {
        if (shelfGUID == art.guid)
            return &art;
    }
    return nullptr;
}

QList<CustomShelf*> ShelfThemes::storedThemes()
{
    // Numbered afresh on every call: a newly installed theme can move the others up.
    return ThemeSupport::fetchAs<CustomShelf>({}, { SortDescriptor(CustomShelf::Keys::customShelfName) });
}

CustomShelf* ShelfThemes::customShelf()
{
    // The row pointer is not read before this check. The fallback matches setCurrentTheme(0) but
    // leaves the stored choice alone.
    if (m_customShelf && m_customShelfStore != ThemeSupport::store()) {
        // The store the row came from is gone.
        m_customShelf = nullptr;
        m_currentTheme = 0;
        m_currentThemeAttributes = m_shelfThemesArray.value(0).toMap();
    }
    return m_customShelf;
}

// Built-in themes count as kBuiltInThemeCount whatever the bundle list holds; stored rows are
// fetched again on each call.
int ShelfThemes::getThemeCount()
{
    return int(storedThemes().size()) + kBuiltInThemeCount;
}

void ShelfThemes::setCurrentTheme(int theme)
{
    // Stored themes are numbered from kBuiltInThemeCount: with three stored themes, 4 picks the
    // third row and 5 is out of range and becomes 0.
    if (theme >= kBuiltInThemeCount) {
        const QList<CustomShelf*> stored = storedThemes();
        if (theme - kBuiltInThemeCount < stored.size()) {
            m_currentTheme = theme;
            m_customShelf = stored.at(theme - kBuiltInThemeCount);
            // Remembered so customShelf() can notice when the store is replaced.
            m_customShelfStore = ThemeSupport::store();
            return; // the attributes of the last built-in theme stay
        }
        theme = 0;
    }
    // A negative number selects theme 0 too. A number past the bundle list but under
    // kBuiltInThemeCount gets an empty attribute map, so every built-in picture is then null.
    if (theme < 0)
        theme = 0;
    m_currentTheme = theme;
    m_currentThemeAttributes = m_shelfThemesArray.value(theme).toMap();
    m_customShelf = nullptr;
}

void ShelfThemes::setCurrentTheme()
{
    ApplicationDefaults* settings = ThemeSupport::settings();
    // With no ApplicationDefaults or no stored choice, theme 0.
    setCurrentTheme(settings ? settings->shelfTheme().value_or(0) : 0);
}

void ShelfThemes::setNextTheme()
{
    ApplicationDefaults* settings = ThemeSupport::settings();
    // In 64 bits: the largest stored number must not overflow on its way to the next one.
    const qint64 stored = settings ? settings->shelfTheme().value_or(0) : 0;
    const qint64 next = stored + 1;
    // After the last theme the choice wraps to 0: with two stored themes (count 4), a stored 3
    // gives 4, which is not below 4, so 0. A negative stored choice is turned into 0 by
    // setCurrentTheme.
    setCurrentTheme(next < getThemeCount() ? int(next) : 0);
    if (settings) {
        // The number actually selected is written, not `next`, so an out-of-range or negative
        // choice is stored normalised; without settings nothing is stored or committed.
        settings->setShelfTheme(m_currentTheme);
        ThemeSupport::commit();
    }
}

QVariant ShelfThemes::attribute(const char* key) const
{
    // While a stored theme is current this still answers with the last built-in theme's entry; the
    // getters consult it only once customShelf() is null.
    return m_currentThemeAttributes.value(key);
}

QImage ShelfThemes::image(Piece piece)
{
    // Indexes the table by the enum's position, so Piece and kShelfPieces must list the pieces in
    // the same order.
    const ShelfPiece& info = kShelfPieces[int(piece)];
    if (CustomShelf* row = customShelf()) {
        QImage loaded = storedFile(row, info.file);
        // For a stored theme the PNG is tried first, then its JPEG, then, for the knob only, the
        // bundle's knob art for that GUID.
        if (loaded.isNull() && info.jpegFile)
            loaded = storedFile(row, info.jpegFile);
        if (loaded.isNull() && piece == Piece::SizeKnob) {
            if (const BundleArt* art = bundleArtFor(row->customShelfGUID()))
                loaded = ImageAdditions::imageFromFile(art->knob);
        }
        if (!loaded.isNull())
            return loaded;
        // The theme's file is gone: theme 0 until the next selection (the stored choice stays).
        setCurrentTheme(0);
    }
    // Reached for a built-in theme or after that fallback, so a missing stored file is answered
    // with theme 0's picture; a piece the entry does not name gives a null image.
    const QString name = attribute(info.key).toString();
    if (name.isEmpty())
        return {};
    return info.cached ? Bundle::imageNamed(name) : ImageAdditions::imageFromFile(name);
}

// Looks a theme up by number without selecting it, so the current theme is untouched. A stored
// theme tries shelf-icon.png, then the bundle's icon art; when neither loads, or the number is out
// of range or negative, theme 0's icon_image is used.
QImage ShelfThemes::iconForTheme(int theme)
{
    if (theme >= kBuiltInThemeCount) {
        const QList<CustomShelf*> stored = storedThemes();
        if (theme - kBuiltInThemeCount < stored.size()) {
            CustomShelf* row = stored.at(theme - kBuiltInThemeCount);
            QImage icon = storedFile(row, "shelf-icon.png");
            if (icon.isNull()) {
                if (const BundleArt* art = bundleArtFor(row->customShelfGUID()))
                    icon = ImageAdditions::imageFromFile(art->icon);
            }
            if (!icon.isNull())
                return icon;
        }
        theme = 0;
    }
    if (theme < 0)
        theme = 0;
    const QString name = m_shelfThemesArray.value(theme).toMap().value("icon_image").toString();
    return name.isEmpty() ? QImage() : ImageAdditions::imageFromFile(name);
}

QImage ShelfThemes::shelfToolbarImage()
{
    return image(Piece::ShelfToolbar);
}

QImage ShelfThemes::toolbarButtonImage(const QImage& art)
{
    if (m_currentTheme == 0 || art.isNull())
        return art; // the art's own colours
    const QImage bar = shelfToolbarImage();
    if (bar.isNull())
        return art;
    // The bar's colour: the mean of the rows the buttons sit on.
    const QImage rows = bar.copy(0, 0, bar.width(), std::min(bar.height(), int(44 * bar.devicePixelRatio())))
                            .convertToFormat(QImage::Format_ARGB32);
    // Only the top 44 points are averaged, scaled by the bar's pixel ratio, so a 100-pixel bar at
    // ratio 2 contributes 88 rows. Alpha is not weighed: every pixel counts once.
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < rows.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
        for (int x = 0; x < rows.width(); ++x, ++n) {
            r += qRed(line[x]);
            g += qGreen(line[x]);
            b += qBlue(line[x]);
        }
    }
    // Guards the division for a bar that gives no pixels in those rows.
    if (n == 0)
        return art;
    const QColor tone = QColor(int(r / n), int(g / n), int(b / n)).toHsl();
    // Each pixel keeps its lightness and alpha and takes the bar's hue, no more saturated than
    // the bar itself.
    QImage tinted = art.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < tinted.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(tinted.scanLine(y));
        for (int x = 0; x < tinted.width(); ++x) {
            const QColor pixel = QColor::fromRgba(line[x]).toHsl();
            // A grey bar has hue -1, read here as 0, and saturation 0, so the min makes every
            // pixel grey anyway. A pixel of saturation 200 on a bar of saturation 80 comes out at
            // 80, and a less saturated pixel keeps its own.
            const QColor recoloured = QColor::fromHsl(
                tone.hslHue() < 0 ? 0 : tone.hslHue(), std::min(pixel.hslSaturation(), tone.hslSaturation()),
                pixel.lightness(), pixel.alpha());
            line[x] = recoloured.rgba();
        }
    }
    tinted.setDevicePixelRatio(art.devicePixelRatio());
    return tinted;
}

QImage ShelfThemes::shelfPortraitImage()
{
    return image(Piece::ShelfPortrait);
}

QImage ShelfThemes::shelfLandscapeImage()
{
    return image(Piece::ShelfLandscape);
}

QImage ShelfThemes::shelfPortraitHiddenImage()
{
    return image(Piece::ShelfPortraitHidden);
}

QImage ShelfThemes::shelfLandscapeHiddenImage()
{
    return image(Piece::ShelfLandscapeHidden);
}

QImage ShelfThemes::deskToolbarImage()
{
    return image(Piece::DeskToolbar);
}

QImage ShelfThemes::penRackImage()
{
    return image(Piece::PenRack);
}

QImage ShelfThemes::markerRackImage()
{
    return image(Piece::MarkerRack);
}

QImage ShelfThemes::eraserRackImage()
{
    return image(Piece::EraserRack);
}

QImage ShelfThemes::sizeKnobImage()
{
    return image(Piece::SizeKnob);
}

QColor ShelfThemes::color(const char* key)
{
    // A stored theme reads its row's field for the key. Any key other than the first three is read
    // as the item shadow colour, and an unset colour is passed on as 0.
    if (CustomShelf* row = customShelf()) {
        const QByteArray name(key);
        std::optional<int> value;
        if (name == "title_text_color")
            value = row->titeColor();
        else if (name == "title_text_shadow_color")
            value = row->titleShadowColor();
        else if (name == "shelf_item_text_color")
            value = row->shelfItemTextColor();
        else
            value = row->shelfItemTextShadowColor();
        return ThemeSupport::colorFromHex(value.value_or(0));
    }
    // A built-in theme's colour is its entry's integer, read through ThemeSupport::integerValue.
    return ThemeSupport::colorFromHex(ThemeSupport::integerValue(attribute(key)));
}

QColor ShelfThemes::titleTextColor()
{
    return color("title_text_color");
}

QColor ShelfThemes::titleTextShadowColor()
{
    return color("title_text_shadow_color");
}

QColor ShelfThemes::shelfItemTextColor()
{
    return color("shelf_item_text_color");
}

QColor ShelfThemes::shelfItemTextShadowColor()
{
    return color("shelf_item_text_shadow_color");
}

QSizeF ShelfThemes::offset(const char* key)
{
    // Only the vertical offset is themed; the width is always 0. Any key other than the title's
    // reads the item offset.
    if (CustomShelf* row = customShelf()) {
        const bool title = QByteArray(key) == "title_text_shadow_offset";
        const std::optional<double> held
            = title ? row->titleShadowColorOffset : row->shelfItemTextShadowOffset;
        // A held offset is truncated toward zero, so 2.7 becomes 2 and -1.5 becomes -1.
        if (held)
            return QSizeF(0, double(qint64(*held)));
        // An unset offset uses the bundle art's value for this GUID, else 1.
        const BundleArt* art = bundleArtFor(row->customShelfGUID());
        return QSizeF(0, art ? art->shadowOffset : 1);
    }
    return QSizeF(0, double(ThemeSupport::integerValue(attribute(key))));
}

QSizeF ShelfThemes::titleTextShadowOffset()
{
    return offset("title_text_shadow_offset");
}

QSizeF ShelfThemes::shelfItemTextShadowOffset()
{
    return offset("shelf_item_text_shadow_offset");
}

void ShelfThemes::saveAirshipShelfWithSettings(
    const QVariantMap& settings, const QString& shelfGUID, const QString& filesAtPath, QStringList* problems)
{
    // Without a context the method returns before writing any row or file.
    ManagedObjectContext* context
        = PackInstallation::contextFor(ThemeFolders::Kind::Shelf, shelfGUID, problems);
    if (!context)
        return;
    // An existing row with this GUID is updated in place, so installing the same pack again leaves
    // one row, not two.
    CustomShelf* row = ThemeSupport::first<CustomShelf>(Predicate::key(CustomShelf::Keys::customShelfGUID) == shelfGUID);
    if (!row)
        row = context->insertNewObject<CustomShelf>(CustomShelf::kEntityName);
    row->setCustomShelfGUID(shelfGUID);
    row->setCustomShelfName(settings.value("theme_name").toString());
    row->setTiteColor(ThemeSupport::optionalColor(settings.value("title_text_color")));
    row->setTitleShadowColor(ThemeSupport::optionalColor(settings.value("title_text_shadow_color")));
    row->setShelfItemTextColor(ThemeSupport::optionalColor(settings.value("shelf_item_text_color")));
    row->setShelfItemTextShadowColor(
        ThemeSupport::optionalColor(settings.value("shelf_item_text_shadow_color")));
    // Offsets missing from the settings are stored as none, which makes offset() fall back to the
    // bundle art.
    row->titleShadowColorOffset = optionalOffset(settings.value("title_text_shadow_offset"));
    row->shelfItemTextShadowOffset = optionalOffset(settings.value("shelf_item_text_shadow_offset"));
    // The row is committed before any file is copied, so if copies fail the row stays and image()
    // falls back to theme 0 for the missing pieces.
    ThemeSupport::commit();

    // The destination file names below are the ones image() and iconForTheme() look for in this
    // folder.
    PackInstallation::recreateFolder(ThemeFolders::Kind::Shelf, shelfGUID, problems);
    // Desk toolbar, the three racks, the four backgrounds (a JPEG of the same name preferred), the
    // shelf toolbar, then knob and icon when the pack has them.
    const struct {
        const char* key;
        const char* file;
        bool preferJpeg;
        bool optional;
    } copies[] = {
        { "desk_toolbar_image", "nav.png", false, false },
        { "eraser_rack_image", "drawer-eraser.png", false, false },
        { "marker_rack_image", "drawer-marker.png", false, false },
        { "pen_rack_image", "drawer-pen.png", false, false },
        { "shelf_landscape_hidden_image", "hidden-land.png", true, false },
        { "shelf_landscape_image", "shelf-land.png", true, false },
        { "shelf_portrait_hidden_image", "hidden-port.png", true, false },
        { "shelf_portrait_image", "shelf-port.png", true, false },
        { "shelf_toolbar_image", "nav-landscape.png", false, false },
        { "size_knob_image", "size-knob.png", false, true },
        { "icon_image", "shelf-icon.png", false, true },
    };
    for (const auto& copy : copies) {
        // Optional pieces are skipped when the pack omits their key. A required key that is absent
        // is still passed on, with an empty source name, for installPackImage to handle.
        if (copy.optional && !settings.contains(copy.key))
            continue;
        ThemeFolders::installPackImage(filesAtPath, settings.value(copy.key).toString(),
            ThemeFolders::Kind::Shelf, shelfGUID, copy.file, copy.preferJpeg, problems);
    }
}
