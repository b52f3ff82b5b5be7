#pragma once
// The catalogue of shelf themes. A shelf theme dresses the whole application: the shelf's
// background and the picture above it, the shelf's and the desk's toolbars, the rack drawers, the
// size picker's knob, and the colours and shadows of the shelf title and the tile captions.
//
// Themes are numbered: 0 and 1 are the bundle's ("ShelfThemes.plist"), 2 and up the themes
// installed from theme packs (CustomShelf rows) in the order of their names, counted afresh on
// every call. One theme is current for the process. A number that names no theme selects theme 0;
// a stored theme whose files are missing falls back to theme 0 while the stored choice stays.
// Main thread only.
#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class CustomShelf;

class ShelfThemes {
public:
    static constexpr const char* kShelfThemesList = "ShelfThemes.plist";
    static constexpr int kBuiltInThemeCount = 2;

    static ShelfThemes& sharedShelfThemes(); // made with theme 0 current

    void setCurrentTheme(int theme);
    int currentTheme() const { return m_currentTheme; }
    int getThemeCount();
    QImage iconForTheme(int theme);

    QImage shelfToolbarImage();
    QImage shelfPortraitImage();
    QImage shelfLandscapeImage();
    QImage shelfPortraitHiddenImage();
    QImage shelfLandscapeHiddenImage();
    QImage deskToolbarImage();
    QImage penRackImage();
    QImage markerRackImage();
    QImage eraserRackImage();
    QImage sizeKnobImage();

    QColor titleTextColor();
    QColor titleTextShadowColor();
    QColor shelfItemTextColor();
    QColor shelfItemTextShadowColor();
    QSizeF titleTextShadowOffset();
    QSizeF shelfItemTextShadowOffset();

    const QVariantList& shelfThemesArray() const { return m_shelfThemesArray; }

    // Tests: theme 0 current and the bundle's list read again.
    void resetForTesting();

private:
    ShelfThemes();

    enum class Piece {
        ShelfToolbar,
        ShelfPortrait,
        ShelfLandscape,
        ShelfPortraitHidden,
        ShelfLandscapeHidden,
        DeskToolbar,
        PenRack,
        MarkerRack,
        EraserRack,
        SizeKnob,
    };
    QImage image(Piece piece);
    QVariant attribute(const char* key) const;
    QColor color(const char* key);
    QSizeF offset(const char* key);
    int storedThemeCount();

    int m_currentTheme = 0;
    CustomShelf* m_customShelf = nullptr;
    QVariantList m_shelfThemesArray;
    QVariantMap m_currentThemeAttributes;
};
