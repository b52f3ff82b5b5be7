#pragma once
// The catalogue of page papers: the bundle's papers ("PaperThemes.plist", grouped by
// "PaperCategories.plist") joined with stored papers (CustomPaper rows): papers installed from theme
// packs and papers made from the user's photos (category "CUSTOM"), with their pictures in
// Library/paper/<GUID>.
//
// One paper is current for the whole process: select it by GUID, then ask for its pieces. The full
// page background of the current paper is kept once loaded. A GUID that names nothing, or a pack
// paper whose files are gone, quietly makes the fallback paper current; a photo paper writes its
// missing files again from the store. Main thread only.
#include "core/store/PaperCatalogue.h"
#include "core/store/ThemeGUIDs.h"
#include "core/themes/SelectedTheme.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <deque>
#include <mutex>

class CustomAsset;
class CustomPaper;
class PaperCategory;

class PaperThemes : public PaperCatalogue {
public:
    static constexpr const char* kFallbackPaper = ThemeGUIDs::kPaperPlainWhite;
    static constexpr const char* kDefaultPaper = ThemeGUIDs::kPaperCollegeRuledWhite;
    static constexpr const char* kCustomCategory = "CUSTOM";
    static constexpr const char* kPaperThemesList = "PaperThemes.plist";
    static constexpr const char* kPaperCategoriesList = "PaperCategories.plist";
    // A pack paper counts as new for a week after it was installed.
    static constexpr double kNewForSeconds = 604800;
    // Papers made from photos start with this line height.
    static constexpr float kPhotoPaperLineHeight = 50;
    // The papers that lock a new notebook in landscape.
    static const QStringList& landscapePapers();

    static PaperThemes& sharedPaperThemes();

    void setCurrentPaperTheme(const QString& paperGUID) override;
    // The current paper's GUID; empty before the first selection.
    QString currentPaperTheme() const { return m_current.guid(); }
    // The stored row of the current paper; none for a built-in paper.
    CustomPaper* customPaper();

    QString paperThemeTitle();
    QString paperThemeCategoryGUID();
    bool getPaperOrientation();

    // A photo paper whose file is missing writes it again from the store; a pack paper makes the
    // fallback paper current instead and answers with the fallback's picture.
    QImage paperThumbnailImage();
    QImage paperFullImage(); // kept until another paper is selected
    QImage paperExportBackgroundImage();
    // The full page picture of any paper, premultiplied, without making it current: a GUID that
    // names nothing, or a paper whose pictures are gone, answers with the fallback paper's. The
    // last two papers asked for are kept.
    QImage paperFullImageForTheme(const QString& paperGUID);
    // The paper a page is drawn on: its own when the catalogue knows it, else its notebook's (a
    // page stored without a paper, or whose paper was deleted since).
    QString paperThemeForPage(const QString& pagePaperGUID, const QString& notebookPaperGUID) override;

    // Page edges and corners in the five paper colours (0 white, 1 beige, 2 yellow, 3 blue,
    // 4 green); other numbers have none, and a white back.
    QImage paperBunchImage();
    QImage bunchCornerImageForTheme(const QString& paperGUID);
    static QImage cornerImageForBunchTheme(int bunchTheme);
    QColor paperBackColor();

    float defaultLineHeight() override;
    // The smallest whole size from 1 to 999 at which the font's line height reaches
    // defaultLineHeight(); 20 when none does. The font is the one StoredFont maps the name to, so
    // an unknown name measures as the face text boxes fall back to.
    float defaultFontSizeForFont(const QString& fontName) override;

    QStringList getSortedPaperThemeCategoryGUIDs(); // "CUSTOM" last
    // The category's display name; a null string when no list or row knows the GUID.
    QString getPaperThemeCategoryNameForGUID(const QString& categoryGUID);
    QStringList getPaperThemesForCategory(const QString& categoryGUID);
    QList<PaperCategory*> getPaperCoreDataPaperCategories();
    QString getNameForCoreDataCategory(const QString& categoryGUID);

    // The paper new notebooks start with (the default paper, stored on first use).
    QString getDefaultPaperTheme();
    void saveCurrentPaperThemeAsDefault();
    // A paper installed from a pack within the last week.
    bool isNew();

    // Papers made from photos: made with a new GUID in the category "CUSTOM" (not made current),
    // given a new photo and title, or deleted. A paper that notebooks or pages still use is only
    // hidden (category ""), so they keep drawing it; a deleted one leaves with its pictures.
    // A photo whose pictures cannot be made (none, or no memory for them) changes nothing: no
    // paper is made (a null GUID), none is replaced or renamed (false).
    QString generatePaperWithImage(const QImage& photo, const QString& paperTitle);
    bool replacePaperWithImage(const QImage& photo, const QString& paperTitle, const QString& paperToReplace);
    bool populateCustomPaperWithImage(CustomPaper* paper, const QImage& photo);
    void deletePaperTheme(const QString& paperGUID);

    // Pictures of papers made from photos (nothing is stored by these).
    QImage generatePaperThumbnailWithImage(const QImage& photo);
    QImage generateFullPaperWithImage(const QImage& photo);
    QImage generateExportPaperWithImage(const QImage& photo);
    // The photo's size fitted to the rectangle's width, centred vertically, made integral.
    static QRectF aspectFittedRect(const QSizeF& size, const QRectF& max);

    // Installs a paper pack (settings dictionary, GUID, folder of its pictures) and returns the
    // category it is listed under. A GUID that is not a UUID is refused (nothing written, a null
    // result). Files the pack lacks or that cannot be copied are logged and added to `problems`.
    QString saveAirshipPaperWithSettings(const QVariantMap& settings, const QString& paperGUID,
        const QString& filesAtPath, QStringList* problems = nullptr);

    const QVariantMap& paperThemes() const { return m_paperThemes; }
    const QVariantMap& paperCategories() const { return m_paperCategories; }

private:
    friend class TestAccess; // tests/support: back to the bundle's lists, nothing current
    void resetForTesting();
    PaperThemes();

    enum class Piece { Thumbnail, Full, Export };
    struct PhotoPaperImages {
        QImage thumbnail, full, exportBackground;
        bool valid() const { return !thumbnail.isNull() && !full.isNull() && !exportBackground.isNull(); }
    };
    // All three pictures of a photo paper, or none when any cannot be made.
    PhotoPaperImages makePhotoPaperImages(const QImage& photo);
    void storePhotoPaperImages(CustomPaper* paper, const PhotoPaperImages& images);
    // A piece of `paper`; where its pictures are gone, `paper` turns into the fallback paper,
    // which answers.
    QImage pieceImage(SelectedTheme<CustomPaper>& paper, Piece piece);
    QImage storedImage(SelectedTheme<CustomPaper>& paper, Piece piece);
    QImage currentPieceImage(Piece piece);
    QImage rewriteFromAsset(CustomPaper* row, Piece piece);
    void forgetFullImages();
    static QImage atPaperSize(QImage image, Piece piece);
    static bool writePng(const QString& path, const QImage& image);
    int bunchTheme();

    std::recursive_mutex m_lock;
    SelectedTheme<CustomPaper> m_current;
    QVariantMap m_paperCategories;
    QVariantMap m_paperThemes;
    QImage m_fullPageImage;
    struct KeptPaper {
        QString guid;
        quint64 storeIdentity; // a stored paper's pictures belong to its store
        QImage image;
    };
    static constexpr size_t kKeptFullImages = 2;
    std::deque<KeptPaper> m_keptFullImages; // newest first
};
