#pragma once
// One font of a PDF document: the glyphs its pages use, written at the end as an embedded font
// (a Type0 font over a TrueType or OpenType font of only those glyphs' outlines where the font
// has TrueType outlines) with the widths and a ToUnicode map, so the text can be selected,
// searched and copied.
#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <map>

class PdfDocumentWriter;

class PdfFont {
public:
    explicit PdfFont(const QRawFont& font);

    // Equal for two sizes of one face.
    static QByteArray keyFor(const QRawFont& font);
    // Whether the face has outlines that a PDF can embed (TrueType or CFF); colour bitmap faces
    // have none and are drawn as pictures instead.
    static bool isEmbeddable(const QRawFont& font);

    // The glyph is used on a page and stands for `text` (may be empty).
    void use(quint32 glyph, const QString& text);
    // The Type0 font as object `fontObject` and the objects under it.
    void write(PdfDocumentWriter& writer, int fontObject) const;

    // The font file of the used glyphs (tests read it).
    QByteArray fontFile() const;

private:
    QByteArray baseName() const;
    QByteArray toUnicode() const;
    QByteArray widths() const;
    bool isTrueType() const;

    QRawFont m_font;
    std::map<quint32, QString> m_used;
};
