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
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class CustomShelf;
class StoreStack;

class ShelfThemes {
public:
    static constexpr const char* kShelfThemesList = "ShelfThemes.plist";
    static constexpr int kBuiltInThemeCount = 2;

    static ShelfThemes& sharedShelfThemes(); // made with theme 0 current

    void setCurrentTheme(int theme);
    // Selects the theme numbered by the stored choice (ApplicationDefaults.shelfTheme, 0 when unset).
    void setCurrentTheme();
    // Steps the stored choice to the next theme (after the last, theme 0), selects it and commits.
    void setNextTheme();
    int currentTheme() const { return m_currentTheme; }
    // The stored row of the current theme; none for a built-in theme.
    CustomShelf* customShelf();
    int getThemeCount();
    QImage iconForTheme(int theme);

    QImage shelfToolbarImage();
    // The shelf toolbar's button art (drawn for theme 0's bar) in the current theme's colours:
    // unchanged in theme 0, else taking the hue of the theme's bar.
    QImage toolbarButtonImage(const QImage& art);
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

    // Installs a shelf pack (settings dictionary, GUID, folder of its pictures); the current theme
    // does not change. A GUID that is not a UUID is refused (nothing written). Files the pack lacks
    // or that cannot be copied are logged and added to `problems`.
    void saveAirshipShelfWithSettings(const QVariantMap& settings, const QString& shelfGUID,
        const QString& filesAtPath, QStringList* problems = nullptr);

    // Stored themes whose pictures the bundle carries, used where their folder lacks the file.
    struct BundleArt {
        const char* guid;
        const char* icon;
        const char* knob;
        int shadowOffset; // when the row holds none
    };
    static const BundleArt* bundleArtFor(const QString& shelfGUID);

    const QVariantList& shelfThemesArray() const { return m_shelfThemesArray; }

private:
    friend class TestAccess; // tests/support: back to the bundle's lists, nothing current
    void resetForTesting();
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
    QList<CustomShelf*> storedThemes();

    int m_currentTheme = 0;
    CustomShelf* m_customShelf = nullptr;
    StoreStack* m_customShelfStore = nullptr; // the store m_customShelf belongs to
    QVariantList m_shelfThemesArray;
    QVariantMap m_currentThemeAttributes;
};
