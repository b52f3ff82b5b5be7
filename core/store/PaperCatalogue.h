#pragma once
// What the first-run seed (and the data upgrades) ask of the paper catalogue: select a paper,
// then read its default line height and the font size that fits it; and, for the desk, which
// paper a page lies on. The store does not know the
// program's catalogue: whoever starts the store hands it in (DataServices::setPaperCatalogue).
#include <QString>

class PaperCatalogue {
public:
    virtual ~PaperCatalogue() = default;
    virtual void setCurrentPaperTheme(const QString& paperGUID) = 0;
    virtual float defaultLineHeight() = 0;
    virtual float defaultFontSizeForFont(const QString& fontName) = 0;
    // The page's own paper while the catalogue has it, else the notebook's.
    virtual QString paperThemeForPage(const QString& pagePaperGUID, const QString& notebookPaperGUID)
    {
        return pagePaperGUID.isEmpty() ? notebookPaperGUID : pagePaperGUID;
    }
};
