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
#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <mutex>
#include <optional>

class CustomPaper;

class PaperThemes {
public:
    static constexpr const char* kFallbackPaper = "48781aaf-a45c-4b89-bd1b-b4c0a0c269de";
    static constexpr const char* kDefaultPaper = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a";
    static constexpr const char* kCustomCategory = "CUSTOM";
    static constexpr const char* kPaperThemesList = "PaperThemes.plist";
    static constexpr const char* kPaperCategoriesList = "PaperCategories.plist";
    // The papers that lock a new notebook in landscape.
    static const QStringList& landscapePapers();

    static PaperThemes& sharedPaperThemes();

    void setCurrentPaperTheme(const QString& paperGUID);
    // The current paper's GUID; empty before the first selection.
    QString currentPaperTheme() const { return m_currentPaperTheme.value_or(QString()); }
    CustomPaper* customPaper() const { return m_customPaper; }

    QString paperThemeTitle();
    QString paperThemeCategoryGUID();
    bool getPaperOrientation();

    QImage paperThumbnailImage();
    QImage paperFullImage(); // kept until another paper is selected
    QImage paperExportBackgroundImage();

    // Page edges and corners in the five paper colours (0 white, 1 beige, 2 yellow, 3 blue,
    // 4 green); other numbers have none, and a white back.
    QImage paperBunchImage();
    QImage bunchCornerImageForTheme(const QString& paperGUID);
    static QImage cornerImageForBunchTheme(int bunchTheme);
    QColor paperBackColor();

    float defaultLineHeight();
    // The smallest whole size from 1 to 999 at which the font's line height reaches
    // defaultLineHeight(); 20 when none does (an unknown font included).
    float defaultFontSizeForFont(const QString& fontName);

    QStringList getSortedPaperThemeCategoryGUIDs(); // "CUSTOM" last
    // The category's display name; a null string when no list or row knows the GUID.
    QString getPaperThemeCategoryNameForGUID(const QString& categoryGUID);
    QStringList getPaperThemesForCategory(const QString& categoryGUID);

    // Pictures of papers made from photos (nothing is stored by these).
    QImage generatePaperThumbnailWithImage(const QImage& photo);
    QImage generateFullPaperWithImage(const QImage& photo);
    QImage generateExportPaperWithImage(const QImage& photo);
    // The photo's size fitted to the rectangle's width, centred vertically, made integral.
    static QRectF aspectFittedRect(const QSizeF& size, const QRectF& max);

    const QVariantMap& paperThemes() const { return m_paperThemes; }
    const QVariantMap& paperCategories() const { return m_paperCategories; }

    // Tests: forget the current paper and read the bundle's lists again.
    void resetForTesting();

private:
    PaperThemes();

    QVariant attribute(const char* key) const;
    int bunchTheme();

    std::recursive_mutex m_lock;
    std::optional<QString> m_currentPaperTheme;
    CustomPaper* m_customPaper = nullptr;
    QVariantMap m_paperCategories;
    QVariantMap m_paperThemes;
    std::optional<QVariantMap> m_currentPaperThemeAttributes;
    QImage m_fullPageImage;
};
