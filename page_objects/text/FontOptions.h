#pragma once
// The styles of a font family in display order, for the style list: "Regular" first, then the
// faces whose PostScript names end with a known style suffix in the rules' order, then the rest
// sorted case-insensitively.
#include <QList>
#include <QString>
#include <QStringList>

struct FontOption {
    QString displayName;
    QString fontName;
    bool operator==(const FontOption& other) const = default;
};

class FontOptions {
public:
    // From the family's faces as the font list gives them.
    static QList<FontOption> getFontOptionsForFamily(const QString& familyName);
    // The rule itself, over face names in the platform's order.
    static QList<FontOption> optionsForFontNames(QStringList names);
};
