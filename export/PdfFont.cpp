/*
 * Turns one face and the glyphs the pages use into an embedded PDF font. use records each glyph
 * with the text it stands for, and write, called once at the end, emits the Type0 font, its CID
 * font, the descriptor, the font file and a ToUnicode map, allocating the four objects under the
 * font through the writer. For TrueType outlines, fontFile rebuilds glyf and loca so that only
 * used glyphs and their components keep outlines while every glyph keeps its number. For CFF
 * outlines, it copies a fixed set of tables into an OpenType file. The helpers above PdfFont read
 * and write big-endian fields and assemble sfnt files.
 */
#include "export/PdfFont.h"

#include "export/PdfDocumentWriter.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <mutex>
#include <set>
#include <vector>

namespace {

quint16 readU16(const QByteArray& table, int at)
{
    // A read past the end gives 0, so a short or missing table yields zero fields.
    return at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : 0;
}

quint32 readU32(const QByteArray& table, int at)
{
    return at + 4 <= table.size() ? qFromBigEndian<quint32>(table.constData() + at) : 0;
}

void putU16(QByteArray& bytes, quint16 value)
{
    char b[2];
    qToBigEndian(value, b);
    bytes.append(b, 2);
}

void putU32(QByteArray& bytes, quint32 value)
{
    char b[4];
    qToBigEndian(value, b);
    bytes.append(b, 4);
}

quint32 tableChecksum(const QByteArray& table)
{
    QByteArray padded = table;
    while (padded.size() % 4)
        padded.append('\0');
    // The sum is taken over big-endian 32-bit words of the zero-padded table and wraps as
    // unsigned.
    quint32 sum = 0;
    for (int i = 0; i < padded.size(); i += 4)
        sum += qFromBigEndian<quint32>(padded.constData() + i);
    return sum;
}

// An sfnt file of the given tables (tag -> bytes, in tag order).
QByteArray sfnt(quint32 version, const std::map<QByteArray, QByteArray>& tables)
{
    const int count = int(tables.size());
    int power = 1, log = 0;
    // power ends as the largest power of two not above count: 9 tables give power 8 and log 3, so
    // the fields are 128, 3 and 144 - 128 = 16.
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    putU32(out, version);
    putU16(out, quint16(count));
    putU16(out, quint16(power * 16));
    putU16(out, quint16(log));
    putU16(out, quint16(count * 16 - power * 16));
    // The first table starts after the 12-byte header and a 16-byte directory record for each
    // table.
    quint32 offset = quint32(12 + 16 * count);
    QByteArray body;
    for (const auto& [tag, table] : tables) {
        out.append(tag);
        putU32(out, tableChecksum(table));
        putU32(out, offset + quint32(body.size()));
        putU32(out, quint32(table.size()));
        body.append(table);
        // Each table starts on a 4-byte boundary, while its recorded length stays unpadded.
        while (body.size() % 4)
            body.append('\0');
    }
    return out + body;
}

// Adds the glyphs a composite glyph is made of.
void addComponents(const QByteArray& glyf, const std::vector<quint32>& loca, quint32 glyph, std::set<quint32>& keep)
{
    // Out-of-range glyphs and empty glyphs (equal loca entries) have no components.
    if (glyph + 1 >= loca.size() || loca[glyph] >= loca[glyph + 1])
        return;
    int at = int(loca[glyph]);
    // A negative contour count marks a composite glyph.
    if (qint16(readU16(glyf, at)) >= 0)
        return;
    // Skips the contour count and the bounding box.
    at += 10;
    constexpr quint16 argsAreWords = 0x1, haveScale = 0x8, moreComponents = 0x20, haveXYScale = 0x40, have2x2 = 0x80;
    quint16 flags;
    do {
        flags = readU16(glyf, at);
        const quint16 component = readU16(glyf, at + 2);
        // Flags and glyph index take 4 bytes, then two arguments of a byte or a word each, then a
        // transform of 2, 4 or 8 bytes.
        at += 4 + ((flags & argsAreWords) ? 4 : 2);
        at += (flags & haveScale) ? 2 : (flags & haveXYScale) ? 4 : (flags & have2x2) ? 8 : 0;
        // Only glyphs new to `keep` are followed, so shared or cyclic components are visited once.
        if (keep.insert(component).second)
            addComponents(glyf, loca, component, keep);
    } while ((flags & moreComponents) && at < glyf.size());
}

QByteArray number(double value)
{
    // Three decimals with trailing zeros and point removed: 12.500 becomes "12.5", and -0.0004
    // becomes "-0.000", then "-0", then "0".
    QByteArray text = QByteArray::number(value, 'f', 3);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text == "-0" ? "0" : text;
}

} // namespace

PdfFont::PdfFont(const QRawFont& font)
    : m_font(font)
{
    // At a pixel size of one em, advances and metrics come out in font units. write's 1000 /
    // pixelSize then turns them into thousandths: 1229 of 2048 units becomes 600.
    m_font.setPixelSize(m_font.unitsPerEm());
}

QByteArray PdfFont::keyFor(const QRawFont& font)
{
    // The size does not enter the key. The hash of the head table tells apart faces that share
    // family and style names.
    return font.familyName().toUtf8() + '|' + font.styleName().toUtf8() + '|'
        + QCryptographicHash::hash(font.fontTable("head"), QCryptographicHash::Md5).toHex();
}

bool PdfFont::isEmbeddable(const QRawFont& font)
{
    if (!font.isValid())
        return false;
    // Reading a face's outlines copies the whole table, and every run of text asks: the answer
    // is kept for each face.
    static std::mutex mutex;
    static std::map<QByteArray, bool> known;
    const QByteArray key = keyFor(font);
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (const auto found = known.find(key); found != known.end())
            return found->second;
    }
    // Tables are read outside the lock, so two threads may work out one face at once. emplace then
    // keeps the first answer.
    const bool embeddable = !font.fontTable("glyf").isEmpty() || !font.fontTable("CFF ").isEmpty();
    std::lock_guard<std::mutex> lock(mutex);
    known.emplace(key, embeddable);
    return embeddable;
}

bool PdfFont::isTrueType() const
{
    return !m_font.fontTable("glyf").isEmpty();
}

void PdfFont::use(quint32 glyph, const QString& text)
{
    // The first text given for a glyph stays, and a later text only fills an empty one.
    auto found = m_used.find(glyph);
    if (found == m_used.end())
        m_used.emplace(glyph, text);
    else if (found->second.isEmpty())
        found->second = text;
}

QByteArray PdfFont::fontFile() const
{
    if (!isTrueType()) {
        std::map<QByteArray, QByteArray> tables;
        for (const char* tag : { "CFF ", "head", "hhea", "maxp", "hmtx", "cmap", "OS/2", "name", "post" }) {
            const QByteArray table = m_font.fontTable(tag);
            if (!table.isEmpty())
                tables.emplace(QByteArray(tag), table);
        }
        return sfnt(0x4F54544F, tables); // "OTTO"
    }
    // TrueType: every glyph keeps its number, but only the used ones keep their outlines.
    QByteArray head = m_font.fontTable("head");
    QByteArray maxp = m_font.fontTable("maxp");
    const QByteArray locaTable = m_font.fontTable("loca");
    const QByteArray glyf = m_font.fontTable("glyf");
    // numGlyphs is at offset 4 of maxp. indexToLocFormat is at offset 50 of head, where 1 means
    // 32-bit offsets and anything else means 16-bit offsets stored halved, hence the * 2.
    const quint16 glyphCount = readU16(maxp, 4);
    const bool longOffsets = readU16(head, 50) == 1;
    std::vector<quint32> loca(size_t(glyphCount) + 1);
    for (size_t i = 0; i < loca.size(); ++i)
        loca[i] = longOffsets ? readU32(locaTable, int(i * 4)) : quint32(readU16(locaTable, int(i * 2))) * 2;
    // Glyph 0 is always kept.
    std::set<quint32> keep { 0 };
    for (const auto& [glyph, text] : m_used) {
        if (keep.insert(glyph).second)
            addComponents(glyf, loca, glyph, keep);
    }
    QByteArray newGlyf;
    QByteArray newLoca;
    for (quint32 g = 0; g < glyphCount; ++g) {
        // Every glyph gets a 32-bit entry. A dropped glyph's entry equals the next one, so it is
        // empty and the numbers after it do not shift.
        putU32(newLoca, quint32(newGlyf.size()));
        // Ranges reaching past the end of glyf are dropped.
        if (keep.count(g) && loca[g] < loca[g + 1] && loca[g + 1] <= quint32(glyf.size())) {
            newGlyf.append(glyf.mid(loca[g], loca[g + 1] - loca[g]));
            while (newGlyf.size() % 4)
                newGlyf.append('\0');
        }
    }
    putU32(newLoca, quint32(newGlyf.size()));
    if (head.size() >= 54) {
        qToBigEndian<quint32>(0, head.data() + 8); // checkSumAdjustment
        // The new loca always uses 32-bit offsets. Both fields are patched only when head is long
        // enough to hold them.
        qToBigEndian<quint16>(1, head.data() + 50); // long loca offsets
    }
    // No cmap goes in: glyphs are addressed by number through /CIDToGIDMap /Identity.
    std::map<QByteArray, QByteArray> tables { { "head", head }, { "maxp", maxp }, { "loca", newLoca }, { "glyf", newGlyf } };
    for (const char* tag : { "hhea", "hmtx", "cvt ", "fpgm", "prep" }) {
        const QByteArray table = m_font.fontTable(tag);
        if (!table.isEmpty())
            tables.emplace(QByteArray(tag), table);
    }
    return sfnt(0x00010000, tables);
}

QByteArray PdfFont::baseName() const
{
    QByteArray name;
    for (const QChar c : m_font.familyName() + QLatin1Char('-') + m_font.styleName()) {
        // Only ASCII letters, digits and '-' are kept, so "Noto Sans" and "Bold" give
        // "NotoSans-Bold".
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-'))
            name.append(char(c.unicode()));
    }
    // A subset is named with six capitals of its own before a "+".
    const QByteArray hash = QCryptographicHash::hash(keyFor(m_font), QCryptographicHash::Md5);
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag.append(char('A' + uchar(hash.at(i)) % 26));
    return tag + '+' + (name.isEmpty() ? QByteArray("Font") : name);
}

QByteArray PdfFont::widths() const
{
    QList<quint32> glyphs;
    for (const auto& [glyph, text] : m_used)
        glyphs.append(glyph);
    // Each used glyph becomes "gid [width]" in thousandths of an em, in glyph order.
    const QList<QPointF> advances = m_font.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    const double toThousandths = 1000.0 / m_font.pixelSize();
    QByteArray w = "[";
    for (int i = 0; i < glyphs.size(); ++i)
        w += QByteArray::number(glyphs[i]) + " [" + number(advances.value(i).x() * toThousandths) + "] ";
    return w + "]";
}

QByteArray PdfFont::toUnicode() const
{
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, QString>> entries;
    for (const auto& [glyph, text] : m_used) {
        // Glyphs without text are left out, and so are glyphs beyond the 16-bit code space
        // declared above.
        if (!text.isEmpty() && glyph <= 0xFFFF)
            entries.emplace_back(glyph, text);
    }
    // Each beginbfchar block holds at most 100 entries, so 250 entries make blocks of 100, 100 and
    // 50.
    for (size_t start = 0; start < entries.size(); start += 100) {
        const size_t end = std::min(entries.size(), start + 100);
        map += QByteArray::number(qsizetype(end - start)) + " beginbfchar\n";
        for (size_t i = start; i < end; ++i) {
            QByteArray utf16;
            for (const QChar c : entries[i].second)
                utf16 += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
            map += '<' + QByteArray::number(entries[i].first, 16).rightJustified(4, '0') + "> <" + utf16 + ">\n";
        }
        map += "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

void PdfFont::write(PdfDocumentWriter& writer, int fontObject) const
{
    // fontObject comes from the caller, and the four objects under it are numbered here before any
    // of them is written.
    const int descendant = writer.allocate();
    const int descriptor = writer.allocate();
    const int file = writer.allocate();
    const int unicode = writer.allocate();
    const QByteArray name = baseName();
    const double scale = 1000.0 / m_font.pixelSize();
    const QByteArray head = m_font.fontTable("head");
    // The head bbox fields xMin, yMin, xMax and yMax are signed 16-bit font units at offsets 36 to
    // 42, scaled to thousandths.
    const auto bbox = [&](int at) { return number(double(qint16(readU16(head, at))) * scale); };
    const bool trueType = isTrueType();

    writer.writeObject(fontObject,
        "<</Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
            + QByteArray::number(descendant) + " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R>>");
    writer.writeObject(descendant,
        "<</Type /Font /Subtype " + QByteArray(trueType ? "/CIDFontType2" : "/CIDFontType0") + " /BaseFont /" + name
            + " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor "
            + QByteArray::number(descriptor) + " 0 R /W " + widths()
            + (trueType ? QByteArray(" /CIDToGIDMap /Identity") : QByteArray()) + ">>");
    writer.writeObject(descriptor,
        "<</Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" + bbox(36) + ' ' + bbox(38) + ' '
            + bbox(40) + ' ' + bbox(42) + "] /ItalicAngle 0 /Ascent " + number(m_font.ascent() * scale)
            + " /Descent " + number(-m_font.descent() * scale) + " /CapHeight " + number(m_font.capHeight() * scale)
            + " /StemV 80 " + (trueType ? "/FontFile2 " : "/FontFile3 ") + QByteArray::number(file) + " 0 R>>");
    // A CFF face goes in as FontFile3 with /Subtype /OpenType, and TrueType goes in as FontFile2
    // with no subtype.
    writer.writeDeflatedStream(file, trueType ? QByteArray() : QByteArray("/Subtype /OpenType"), fontFile());
    writer.writeDeflatedStream(unicode, QByteArray(), toUnicode());
}
