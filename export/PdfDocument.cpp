/*
 * Writes a PDF one page at a time through m_writer. addPage turns a page's recorded items into a
 * deflated content stream and a page object, and returns one ImageRequest for each picture not
 * seen before. The page already references that request's object number, and writeImage later
 * fills it with encoded samples or with a form made of parts. Opacity states, pictures and fonts
 * are shared across pages by key, so each is written once. finish writes the fonts, whose used
 * glyphs are known only after the last page, and then the page tree and catalog whose object
 * numbers the constructor reserved.
 */
#include "export/PdfDocument.h"

#include "export/PdfFont.h"
#include "export/PdfImageEncoder.h"

#include <QIODevice>
#include <cmath>

namespace {

QByteArray pdfNumber(double value, int decimals = 4)
{
    QByteArray text = QByteArray::number(value, 'f', decimals);
    while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
        text.chop(1);
    return text == "-0" ? "0" : text;
}

QByteArray matrix(const QTransform& t)
{
    // QTransform's m11, m12, m21, m22, dx and dy come in the same order as the PDF cm operands a,
    // b, c, d, e and f.
    return pdfNumber(t.m11()) + ' ' + pdfNumber(t.m12()) + ' ' + pdfNumber(t.m21()) + ' ' + pdfNumber(t.m22()) + ' '
        + pdfNumber(t.dx()) + ' ' + pdfNumber(t.dy()) + " cm\n";
}

QByteArray colour(const QColor& c)
{
    // Sets the fill colour only. Its alpha is left to the ExtGState that alphaState chooses.
    return pdfNumber(c.redF()) + ' ' + pdfNumber(c.greenF()) + ' ' + pdfNumber(c.blueF()) + " rg\n";
}

QByteArray pathOperators(const QPainterPath& path)
{
    QByteArray ops;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QByteArray point = pdfNumber(e.x) + ' ' + pdfNumber(e.y);
        // A cubic in QPainterPath is a CurveTo element holding the first control point, followed
        // by two data elements for the second control point and the end point. A curve lacking
        // those two elements is dropped.
        if (e.isMoveTo()) {
            ops += point + " m\n";
        } else if (e.isLineTo()) {
            ops += point + " l\n";
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            ops += point + ' ' + pdfNumber(c2.x) + ' ' + pdfNumber(c2.y) + ' ' + pdfNumber(end.x) + ' '
                + pdfNumber(end.y) + " c\n";
            i += 2;
        }
    }
    // Paths are only filled, never stroked; the fill rule chooses even-odd (f*) or nonzero (f).
    return ops + (path.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n");
}

} // namespace

// The catalog and page tree numbers are reserved up front so each page can name its parent. Both
// objects are written in finish.
PdfDocument::PdfDocument(QIODevice& out, const QSizeF& pagePoints, const QSizeF& contentPoints, double contentScale)
    : m_writer(out)
    , m_pagePoints(pagePoints)
    , m_contentPoints(contentPoints)
    , m_contentScale(contentScale)
    , m_catalog(m_writer.allocate())
    , m_pageTree(m_writer.allocate())
{
}

PdfDocument::~PdfDocument() = default;

QByteArray PdfDocument::alphaState(double alpha, QByteArray& resources)
{
    // Example: alpha 0.4996 becomes 500, giving state /A500 with ca and CA of 0.5. Fully opaque
    // needs no state and produces no operators.
    const int thousandths = std::clamp(int(std::lround(alpha * 1000)), 0, 1000);
    if (thousandths >= 1000)
        return {};
    // One ExtGState object per distinct thousandths value serves the whole document.
    auto found = m_alphaStates.find(thousandths);
    if (found == m_alphaStates.end()) {
        const int object = m_writer.allocate();
        const QByteArray a = pdfNumber(thousandths / 1000.0);
        m_writer.writeObject(object, "<</Type /ExtGState /ca " + a + " /CA " + a + ">>");
        found = m_alphaStates.emplace(thousandths, object).first;
    }
    const QByteArray name = "/A" + QByteArray::number(thousandths);
    // The trailing space stops /A50 from matching inside /A500, so each name enters a page's
    // resources only once.
    if (!resources.contains(name + ' '))
        resources += name + ' ' + QByteArray::number(found->second) + " 0 R ";
    return name + " gs\n";
}

QByteArray PdfDocument::imageOperators(
    const PdfPageItem& item, std::vector<ImageRequest>& requests, QByteArray& resources)
{
    // Pictures are keyed by their QImage cache key, so a picture repeated on later pages is
    // requested and written once, at the pixel size of its first use.
    const qint64 key = item.image.cacheKey();
    auto found = m_images.find(key);
    const QSizeF shown = item.transform.mapRect(item.target).size();
    // Pixels needed at the shown size are the shown width times image pixels per source unit.
    // Subtracting 0.01 before ceil keeps float noise from adding a pixel. Example: 100 shown, a
    // 400-pixel image and a source 200 wide give 200; a raw 200.004 still gives 200.
    const QSize pixels(int(std::ceil(shown.width() * item.image.width() / std::max(1.0, item.source.width()) - 0.01)),
        int(std::ceil(shown.height() * item.image.height() / std::max(1.0, item.source.height()) - 0.01)));
    if (found == m_images.end()) {
        found = m_images.emplace(key, m_writer.allocate()).first;
        requests.push_back({ found->second, item.image, pixels });
    }
    const QByteArray name = "/I" + QByteArray::number(found->second);
    if (!resources.contains(name + ' '))
        resources += name + ' ' + QByteArray::number(found->second) + " 0 R ";

    // The whole picture is placed so that its `source` part covers `target`; the rest is clipped.
    const QRectF full(0, 0, item.image.width(), item.image.height());
    // Example: target (10, 10, 50, 50) and source (100, 0, 200, 200) on a 400 by 200 image give sx
    // = sy = 0.25 and placed (-15, 10, 100, 50).
    const double sx = item.target.width() / item.source.width();
    const double sy = item.target.height() / item.source.height();
    const QRectF placed(item.target.x() - item.source.x() * sx, item.target.y() - item.source.y() * sy,
        full.width() * sx, full.height() * sy);
    QByteArray ops = "q\n" + matrix(item.transform);
    // The state's name is not added to any resource list here; addPage finds it in the content
    // afterwards.
    QByteArray unused;
    ops += alphaState(item.opacity, unused);
    if (item.source != full) {
        ops += pdfNumber(item.target.x()) + ' ' + pdfNumber(item.target.y()) + ' ' + pdfNumber(item.target.width())
            + ' ' + pdfNumber(item.target.height()) + " re W n\n";
    }
    // An image fills the unit square with its first row at y 1. In the page's y-down space the
    // square is therefore flipped: height is negated and the origin moved to the placed
    // rectangle's bottom, so the first row lands at placed.y.
    ops += matrix(QTransform(placed.width(), 0, 0, -placed.height(), placed.x(), placed.y() + placed.height()));
    return ops + name + " Do\nQ\n";
}

QByteArray PdfDocument::glyphOperators(const PdfPageItem& item, QByteArray& resources)
{
    // Fonts are keyed by PdfFont::keyFor. Each key gets one PdfFont, which collects the glyphs
    // used on every page, and one object that finish writes.
    const QByteArray key = PdfFont::keyFor(item.font);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end())
        found = m_fonts.emplace(key, std::make_pair(std::make_unique<PdfFont>(item.font), m_writer.allocate())).first;
    PdfFont& font = *found->second.first;
    const QByteArray name = "/F" + QByteArray::number(found->second.second);
    if (!resources.contains(name + ' '))
        resources += name + ' ' + QByteArray::number(found->second.second) + " 0 R ";
    const double size = item.font.pixelSize();
    QByteArray ops = "q\n" + matrix(item.transform) + colour(item.colour);
    // The font is set at size 1, and each glyph's text matrix scales it by the pixel size. The y
    // scale is negated so glyphs stand upright in the page's y-down space.
    ops += "BT\n" + name + " 1 Tf\n";
    for (int i = 0; i < item.glyphs.size(); ++i) {
        const quint32 glyph = item.glyphs[i];
        // A glyph with no entry in item.text is recorded with an empty string.
        const auto meaning = item.text.find(glyph);
        font.use(glyph, meaning == item.text.end() ? QString() : meaning->second);
        // positions.value gives (0, 0) for a glyph past the end of the list.
        const QPointF p = item.positions.value(i);
        // Each glyph is shown as a two-byte hex code, padded to four digits.
        ops += pdfNumber(size) + " 0 0 " + pdfNumber(-size) + ' ' + pdfNumber(p.x()) + ' ' + pdfNumber(p.y()) + " Tm <"
            + QByteArray::number(glyph, 16).rightJustified(4, '0') + "> Tj\n";
    }
    return ops + "ET\nQ\n";
}

QByteArray PdfDocument::fillOperators(const PdfPageItem& item, QByteArray&)
{
    return "q\n" + matrix(item.transform) + colour(item.colour) + pathOperators(item.path) + "Q\n";
}

std::vector<PdfDocument::ImageRequest> PdfDocument::addPage(const std::vector<PdfPageItem>& items, double recordingScale)
{
    std::vector<ImageRequest> requests;
    QByteArray images, fonts, states;
    // Recordings have their origin at the top left in pixels; the page's is at the bottom left in
    // points, and the content sits on its bottom edge.
    const double s = m_contentScale / recordingScale;
    QByteArray content = "q\n" + matrix(QTransform(s, 0, 0, -s, 0, m_contentScale * m_contentPoints.height()));
    for (const PdfPageItem& item : items) {
        switch (item.kind) {
        case PdfPageItem::Kind::Image:
            content += imageOperators(item, requests, images);
            break;
        case PdfPageItem::Kind::Glyphs:
            // Each glyph or fill item is wrapped in q and Q so its opacity state does not carry
            // over to the next item. Its alpha is the colour's alpha times the item's opacity.
            content += "q\n" + alphaState(item.colour.alphaF() * item.opacity, states) + glyphOperators(item, fonts) + "Q\n";
            break;
        case PdfPageItem::Kind::Fill:
            content += "q\n" + alphaState(item.colour.alphaF() * item.opacity, states) + fillOperators(item, fonts) + "Q\n";
            break;
        }
    }
    content += "Q\n";
    // Image opacity states were named while the image operators were made.
    for (const auto& [thousandths, object] : m_alphaStates) {
        const QByteArray name = "/A" + QByteArray::number(thousandths);
        // A name is added only when this page's content uses it and the page does not list it yet.
        if (content.contains(name + " gs") && !states.contains(name + ' '))
            states += name + ' ' + QByteArray::number(object) + " 0 R ";
    }

    const int page = m_writer.allocate();
    const int contents = m_writer.allocate();
    // The contents stream is written deflated, before the page object that points to it.
    m_writer.writeDeflatedStream(contents, QByteArray(), content);
    QByteArray resources = "<<";
    if (!images.isEmpty())
        resources += "/XObject <<" + images + ">> ";
    if (!fonts.isEmpty())
        resources += "/Font <<" + fonts + ">> ";
    if (!states.isEmpty())
        resources += "/ExtGState <<" + states + ">> ";
    resources += ">>";
    // The page object is written at once; its parent, the page tree, waits for finish.
    m_writer.writeObject(page,
        "<</Type /Page /Parent " + QByteArray::number(m_pageTree) + " 0 R /MediaBox [0 0 "
            + pdfNumber(m_pagePoints.width()) + ' ' + pdfNumber(m_pagePoints.height()) + "] /Resources " + resources
            + " /Contents " + QByteArray::number(contents) + " 0 R>>");
    m_pages.push_back(page);
    // The page already refers to each request's object; the caller fills each one with writeImage.
    return requests;
}

void PdfDocument::writeImage(int object, const PdfImageData& given)
{
    PdfImageData data = given;
    // Data that is not valid is replaced by one transparent pixel, so the object the page refers
    // to still holds an image.
    if (!data.isValid()) {
        QImage pixel(1, 1, QImage::Format_ARGB32);
        pixel.fill(Qt::transparent);
        data = PdfImageEncoder().encode(pixel);
    }
    if (data.parts) {
        // The picture's place on the page was written already: a form of the picture's unit
        // square holds the parts that were kept, each where it belongs.
        QByteArray form;
        QByteArray names;
        const double w = data.width, h = data.height;
        // Fractions of the whole picture, precise enough that the parts land on whole pixels.
        const auto fraction = [](double v) { return pdfNumber(v, 9); };
        // Example: a 200 by 100 picture with part (50, 20, 100, 40) gives scales 0.5 and 0.4 and
        // offsets 0.25 and 1 - 60 / 100 = 0.4. The y offset converts the part's top-down rows to
        // the form's bottom-up y.
        for (const PdfImageData::Part& part : *data.parts) {
            const int partObject = m_writer.allocate();
            const QRect c = part.rect;
            const QByteArray name = "/P" + QByteArray::number(partObject);
            form += "q " + fraction(c.width() / w) + " 0 0 " + fraction(c.height() / h) + ' ' + fraction(c.x() / w)
                + ' ' + fraction(1 - (c.y() + c.height()) / h) + " cm " + name + " Do Q\n";
            names += name + ' ' + QByteArray::number(partObject) + " 0 R ";
            PdfImageData samples;
            samples.width = c.width();
            samples.height = c.height();
            samples.colour = part.colour;
            samples.alpha = part.alpha;
            // Each part becomes its own sampled image, built only from the part's size, colour and
            // alpha.
            writeImage(partObject, samples);
        }
        // With no parts kept, the form is empty and lists no XObject resources.
        const QByteArray resources = names.isEmpty() ? QByteArray() : "/XObject <<" + names + ">>";
        m_writer.writeStream(
            object, "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources <<" + resources + ">>", form);
        return;
    }
    QByteArray mask;
    // Alpha goes into a separate 8-bit grey soft mask image of the same size.
    if (!data.alpha.isEmpty()) {
        const int maskObject = m_writer.allocate();
        m_writer.writeStream(maskObject,
            "/Type /XObject /Subtype /Image /Width " + QByteArray::number(data.width) + " /Height "
                + QByteArray::number(data.height) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode",
            data.alpha);
        mask = " /SMask " + QByteArray::number(maskObject) + " 0 R";
    }
    QByteArray dictionary = "/Type /XObject /Subtype /Image /Width " + QByteArray::number(data.width) + " /Height "
        + QByteArray::number(data.height) + " /ColorSpace " + (data.components == 1 ? "/DeviceGray" : "/DeviceRGB")
        + " /BitsPerComponent 8 /Filter /FlateDecode" + mask;
    // Decode parameters, when the encoder gave any, go with the FlateDecode filter for the colour
    // stream.
    if (!data.decodeParms.isEmpty())
        dictionary += " /DecodeParms " + data.decodeParms;
    m_writer.writeStream(object, dictionary, data.colour);
}

bool PdfDocument::finish()
{
    // Fonts are written last because their glyph sets grow with every page.
    for (const auto& [key, font] : m_fonts)
        font.first->write(m_writer, font.second);
    QByteArray kids;
    for (int page : m_pages)
        kids += QByteArray::number(page) + " 0 R ";
    // Kids follow the order of the addPage calls.
    m_writer.writeObject(
        m_pageTree, "<</Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(m_pages.size())) + ">>");
    m_writer.writeObject(m_catalog, "<</Type /Catalog /Pages " + QByteArray::number(m_pageTree) + " 0 R>>");
    // The catalog goes to the writer's finish as the root, and the method returns the writer's
    // result.
    return m_writer.finish(m_catalog);
}
