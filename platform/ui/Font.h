#pragma once
// Fonts by the platform's PostScript names ("ArialMT", "Helvetica-Bold", ...), mapped onto the
// fonts tools/setup installs (Liberation: metric twins of Arial, Helvetica, Times New Roman and
// Courier; DejaVu), loaded from their files so that sizes and metrics are the same on every host.
//
// A Font is a value; the default-constructed one is "no font" (an unknown name gives it). Its
// size is in points, which are the scene's units: the QFont has that many pixels, so drawing and
// measuring agree on any paint device. Fractional sizes are kept and reported, but rendered and
// measured at the nearest whole pixel size.
//
// Families and the faces of each are listed in a fixed order (the registry's), so callers that
// sort or take "the first face" behave the same everywhere; the host's own families follow once
// loadSystemFamilies() ran. Needs a QGuiApplication.
#include <QFont>
#include <QString>
#include <QStringList>

class Font {
public:
    Font() = default;

    // None when the name is unknown.
    static Font fontWithName(const QString& postScriptName, double pointSize);
    static Font systemFontOfSize(double pointSize);
    static Font boldSystemFontOfSize(double pointSize);
    static double labelFontSize() { return 17; }
    static double systemFontSize() { return 14; }

    static QStringList familyNames();
    // Appends the host's other font families (fontconfig, through Qt's font database) after the
    // built-in ones, in the database's order, each face named like a PostScript name: family and
    // style without spaces joined by a dash ("P052-Roman", "NotoSans-Bold"). Families that back
    // built-in faces, symbol fonts and families without Latin letters are left out. Done once; the font lists
    // and names unknown to the built-in list call it.
    static void loadSystemFamilies();
    static QStringList fontNamesForFamilyName(const QString& familyName);

    // Adds a face named `postScriptName` in `familyName` (appended to the family's faces; a new
    // family is appended to the list) that looks like the known face `likeFace`. For tests that
    // need families of their own. False when `likeFace` is unknown or the name is taken.
    static bool registerFace(
        const QString& postScriptName, const QString& familyName, const QString& likeFace);
    // Removes a family added with registerFace() (the built-in ones stay).
    static void unregisterFamily(const QString& familyName);

    bool isNull() const { return m_name.isEmpty(); }
    explicit operator bool() const { return !isNull(); }

    QString fontName() const { return m_name; }
    QString familyName() const { return m_family; }
    double pointSize() const { return m_size; }
    Font fontWithSize(double pointSize) const;

    // Platform metrics in points: lineHeight = ascender - descender + leading; descender <= 0.
    // All 0 for no font.
    double lineHeight() const;
    double ascender() const;
    double descender() const;
    double leading() const;

    // For drawing and measuring with Qt; a default QFont for no font.
    const QFont& qfont() const { return m_qfont; }

    bool operator==(const Font& other) const { return m_name == other.m_name && m_size == other.m_size; }
    bool operator!=(const Font& other) const { return !(*this == other); }

private:
    QString m_name;
    QString m_family;
    double m_size = 0;
    QFont m_qfont;
};
