#pragma once
// What the first-run seed (and the data upgrades) ask of the paper catalogue: select a paper,
// then read its default line height and the font size that fits it. The store does not know the
// program's catalogue: whoever starts the store hands it in (DataServices::setPaperCatalogue).
#include <QString>

class PaperCatalogue {
public:
    virtual ~PaperCatalogue() = default;
    virtual void setCurrentPaperTheme(const QString& paperGUID) = 0;
    virtual float defaultLineHeight() = 0;
    virtual float defaultFontSizeForFont(const QString& fontName) = 0;
};
