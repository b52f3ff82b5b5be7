#include "core/themes/ShelfThemes.h"

#include "core/themes/ThemeSupport.h"
#include "core/ui_common/ImageAdditions.h"
#include "platform/services/Bundle.h"

namespace {

struct PieceInfo {
    const char* key;
    bool cached; // through the platform's image cache
};

const PieceInfo kPieces[] = {
    { "shelf_toolbar_image", false },
    { "shelf_portrait_image", true },
    { "shelf_landscape_image", true },
    { "shelf_portrait_hidden_image", false },
    { "shelf_landscape_hidden_image", false },
    { "desk_toolbar_image", false },
    { "pen_rack_image", false },
    { "marker_rack_image", false },
    { "eraser_rack_image", false },
    { "size_knob_image", false },
};

} // namespace

ShelfThemes& ShelfThemes::sharedShelfThemes()
{
    static ShelfThemes instance;
    return instance;
}

ShelfThemes::ShelfThemes()
{
    m_shelfThemesArray = ThemeSupport::bundleArray(kShelfThemesList);
    setCurrentTheme(0);
}

void ShelfThemes::resetForTesting()
{
    m_customShelf = nullptr;
    m_currentThemeAttributes.clear();
    m_shelfThemesArray = ThemeSupport::bundleArray(kShelfThemesList);
    setCurrentTheme(0);
}

int ShelfThemes::storedThemeCount()
{
    return 0;
}

int ShelfThemes::getThemeCount()
{
    return storedThemeCount() + kBuiltInThemeCount;
}

void ShelfThemes::setCurrentTheme(int theme)
{
    if (theme < 0 || theme - kBuiltInThemeCount >= storedThemeCount())
        theme = 0;
    m_currentTheme = theme;
    if (theme < kBuiltInThemeCount) {
        m_currentThemeAttributes = m_shelfThemesArray.value(theme).toMap();
        m_customShelf = nullptr;
    }
}

QVariant ShelfThemes::attribute(const char* key) const
{
    return m_currentThemeAttributes.value(key);
}

QImage ShelfThemes::image(Piece piece)
{
    const PieceInfo& info = kPieces[int(piece)];
    const QString name = attribute(info.key).toString();
    if (name.isEmpty())
        return {};
    return info.cached ? Bundle::imageNamed(name) : ImageAdditions::imageFromFile(name);
}

QImage ShelfThemes::iconForTheme(int theme)
{
    if (theme < 0 || theme >= getThemeCount())
        theme = 0;
    const QString name = m_shelfThemesArray.value(theme).toMap().value("icon_image").toString();
    return name.isEmpty() ? QImage() : ImageAdditions::imageFromFile(name);
}

QImage ShelfThemes::shelfToolbarImage()
{
    return image(Piece::ShelfToolbar);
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
