#pragma once
// The catalogue of notebook covers: the bundle's covers ("CoverThemes.plist", grouped by
// "CoverCategories.plist") joined with the covers installed from theme packs (CustomCover rows,
// grouped by CoverCategory rows, with their pictures in Library/cover/<GUID>).
//
// One cover is current for the whole process: select it by GUID, then ask for its pieces. Clients
// interleave, so read the pieces you need right after selecting. A GUID that names nothing, or a
// stored cover whose picture file is missing, quietly makes the fallback cover current (the
// notebook keeps its own GUID, so the next selection tries again). Main thread only.
#include "core/store/ThemeGUIDs.h"
#include "core/themes/SelectedTheme.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <memory>
#include <mutex>

class CoverCategory;
class CustomCover;
class View;

class CoverThemes {
public:
    static constexpr const char* kFallbackCover = ThemeGUIDs::kCoverClassicBlack;
    static constexpr const char* kCoverThemesList = "CoverThemes.plist";
    static constexpr const char* kCoverCategoriesList = "CoverCategories.plist";
    // Large frames are the tile's frames enlarged by this single-precision factor.
    static constexpr float kLargeTitleFactor = 6.6f;
    // A pack cover counts as new for a week after it was installed.
    static constexpr double kNewForSeconds = 604800;

    static CoverThemes& sharedCoverThemes();

    void setCurrentCoverTheme(const QString& coverGUID);
    // The current cover's GUID; empty before the first selection.
    QString currentCoverTheme() const { return m_current.guid(); }
    // The stored row of the current cover; none for a built-in cover.
    CustomCover* customCover();

    QString coverThemeTitle();
    QString coverThemeCategoryGUID();
    // The title's frame on the shelf-tile picture, and on the full-size cover.
    QRectF iconTitleLabelFrame();
    QRectF largeTitleLabelFrame();
    QColor coverTitleTextColor();

    // A stored cover whose file cannot be loaded makes the fallback cover current and answers
    // with the fallback's picture.
    QImage coverShelfImage();
    QImage coverFullImage();
    QImage coverCornerImage();
    QImage coverTopImage();
    QImage coverBottomImage();
    QImage coverRightImage();

    // The inside of the back cover, 768 x 960: the current cover's top, bottom and right edges
    // around the page stack of the given paper (tagged kPageStackTag). Leaves that paper current
    // in the paper catalogue.
    std::shared_ptr<View> generateBackCover(const QString& paperGUID);
    static constexpr int kPageStackTag = 2755581;

    QStringList getSortedCoverThemeCategoryGUIDs();
    // The category's display name; a null string when no list or row knows the GUID.
    QString getCoverThemeCategoryNameForGUID(const QString& categoryGUID);
    QStringList getCoverThemesForCategory(const QString& categoryGUID);
    QList<CoverCategory*> getCoverCoreDataPaperCategories();
    QString getNameForCoreDataCategory(const QString& categoryGUID);

    // The cover new notebooks start with (the fallback cover, stored on first use).
    QString getDefaultCoverTheme();
    void saveCurrentCoverThemeAsDefault();
    // A cover installed from a pack within the last week.
    bool isNew();

    // Installs a cover pack (settings dictionary, GUID, folder of its pictures) and returns the
    // category it is listed under. A GUID that is not a UUID is refused (nothing written, a null
    // result). Files the pack lacks or that cannot be copied are logged and added to `problems`;
    // the rest is installed.
    QString saveAirshipCoverWithSettings(const QVariantMap& settings, const QString& coverGUID,
        const QString& filesAtPath, QStringList* problems = nullptr);

    // Both lists as read from the bundle.
    const QVariantMap& coverThemes() const { return m_coverThemes; }
    const QVariantMap& coverCategories() const { return m_coverCategories; }

private:
    friend class TestAccess; // tests/support: back to the bundle's lists, nothing current
    void resetForTesting();
    CoverThemes();

    enum class Piece { Shelf, Full, Corner, Top, Bottom, Right };
    QImage image(Piece piece);
    float frameValue(const char* key) const;

    std::recursive_mutex m_lock;
    SelectedTheme<CustomCover> m_current;
    // The last picture read of each bundle piece (the shelf's comes from the image cache).
    struct KeptPiece {
        QString file;
        int scale = 0;
        QImage image;
    };
    std::array<KeptPiece, int(Piece::Right) + 1> m_keptPieces;
    QVariantMap m_coverCategories;
    QVariantMap m_coverThemes;
};
