/*
 * Records drawing calls as PdfPageItems instead of painting pixels. updateState keeps the
 * painter's transform, pen, brush and opacity, and each draw call copies them into an item
 * appended to m_items; takeItems hands the list over and leaves it empty. Rectangles and polygons
 * become paths, and strokes become filled outlines, so every shape ends in fillPath. Text is
 * shaped again and recorded as glyph runs carrying the characters each glyph stands for, or as a
 * picture when its font cannot be embedded.
 */
#include "export/PdfRecordingEngine.h"

#include "export/PdfFont.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QTextLayout>

PdfRecordingEngine::PdfRecordingEngine()
    : QPaintEngine(QPaintEngine::AllFeatures)
{
}

bool PdfRecordingEngine::begin(QPaintDevice*)
{
    // Each painter starts from an identity transform, default pen and brush and full opacity;
    // items from earlier painting stay until takeItems.
    m_transform = QTransform();
    m_pen = QPen();
    m_brush = QBrush();
    m_opacity = 1;
    return true;
}

bool PdfRecordingEngine::end()
{
    return true;
}

std::vector<PdfPageItem> PdfRecordingEngine::takeItems()
{
    return std::exchange(m_items, {});
}

void PdfRecordingEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyTransform)
        m_transform = state.transform();
    if (dirty & DirtyPen)
        m_pen = state.pen();
    if (dirty & DirtyBrush)
        m_brush = state.brush();
    if (dirty & DirtyOpacity)
        m_opacity = state.opacity();
}

void PdfRecordingEngine::drawImage(
    const QRectF& target, const QImage& image, const QRectF& source, Qt::ImageConversionFlags)
{
    // A null picture, an empty target or invisible drawing makes no item.
    if (image.isNull() || target.isEmpty() || m_opacity <= 0)
        return;
    PdfPageItem item;
    item.kind = PdfPageItem::Kind::Image;
    item.transform = m_transform;
    item.opacity = m_opacity;
    item.image = image;
    item.target = target;
    item.source = source;
    m_items.push_back(std::move(item));
}

void PdfRecordingEngine::drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source)
{
    drawImage(target, pixmap.toImage(), source);
}

void PdfRecordingEngine::fillPath(const QPainterPath& path, const QColor& colour)
{
    if (path.isEmpty() || colour.alpha() == 0 || m_opacity <= 0)
        return;
    PdfPageItem item;
    item.kind = PdfPageItem::Kind::Fill;
    item.transform = m_transform;
    item.opacity = m_opacity;
    item.path = path;
    item.colour = colour;
    m_items.push_back(std::move(item));
}

void PdfRecordingEngine::drawPath(const QPainterPath& path)
{
    // Only solid colours are recorded: a gradient or texture brush, or a pen with such a brush,
    // draws nothing here.
    if (m_brush.style() == Qt::SolidPattern)
        fillPath(path, m_brush.color());
    if (m_pen.style() != Qt::NoPen && m_pen.brush().style() == Qt::SolidPattern) {
        QPainterPathStroker stroker(m_pen);
        // A cosmetic pen's width is in device pixels, at least one; dividing by the transform's
        // linear scale turns it into item units: width 0 under a scale of 2 gives 1 / 2 = 0.5
        // units, one device pixel. The 1e-6 floor keeps a flat transform from dividing by zero.
        if (m_pen.isCosmetic())
            stroker.setWidth(std::max(m_pen.widthF(), 1.0) / std::max(1e-6, std::sqrt(std::abs(m_transform.determinant()))));
        fillPath(stroker.createStroke(path), m_pen.color());
    }
}

void PdfRecordingEngine::drawRects(const QRectF* rects, int count)
{
    QPainterPath path;
    for (int i = 0; i < count; ++i)
        path.addRect(rects[i]);
    drawPath(path);
}

void PdfRecordingEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
    // A polyline is only stroked: the brush is emptied for the call and put back, so the open
    // shape is not filled.
    if (mode == PolylineMode) {
        const QBrush brush = std::exchange(m_brush, QBrush());
        drawPath(path);
        m_brush = brush;
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    drawPath(path);
}

void PdfRecordingEngine::drawTextItem(const QPointF& origin, const QTextItem& textItem)
{
    const QString text = textItem.text();
    // Text painted with no pen draws nothing.
    if (text.isEmpty() || m_opacity <= 0 || m_pen.style() == Qt::NoPen)
        return;
    QTextLayout layout(text, textItem.font(), paintDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    if (textItem.renderFlags() & QTextItem::RightToLeft)
        option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    // No wrapping and a very wide line keep the whole item on one line.
    line.setLineWidth(1e6);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    // The line's top is at y = 0, so its baseline is at the ascent; the item's origin is on the
    // baseline. With ascent 12 and origin (10, 50), the shift is (10, 38), and a glyph at (0, 12)
    // lands at (10, 50).
    const QPointF shift = origin - QPointF(0, line.ascent());

    // Which characters each glyph stands for: the glyphs of every character, in turn (a ligature
    // answers for each of its characters and gets them all).
    std::map<quint32, QString> meaning;
    quint32 previousGlyph = 0;
    bool hasPrevious = false;
    for (int i = 0; i < text.size();) {
        // A surrogate pair is one character.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        for (const QGlyphRun& run : layout.glyphRuns(i, length)) {
            for (quint32 glyph : run.glyphIndexes()) {
                auto found = meaning.find(glyph);
                // A glyph keeps the first character that produced it. When the next character
                // gives the very same glyph again, as a ligature does, that character is appended:
                // "f" then "i" on one glyph gives "fi".
                if (found == meaning.end())
                    meaning.emplace(glyph, character);
                else if (hasPrevious && previousGlyph == glyph && !found->second.endsWith(character))
                    found->second += character;
                previousGlyph = glyph;
                hasPrevious = true;
            }
        }
        i += length;
    }

    // Runs differ by raw font, so a fallback font gets its own item.
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (run.glyphIndexes().isEmpty())
            continue;
        if (!PdfFont::isEmbeddable(run.rawFont())) {
            recordAsPicture(run, shift);
            continue;
        }
        PdfPageItem item;
        item.kind = PdfPageItem::Kind::Glyphs;
        item.transform = m_transform;
        item.opacity = m_opacity;
        item.font = run.rawFont();
        item.glyphs = run.glyphIndexes();
        item.positions = run.positions();
        for (QPointF& p : item.positions)
            p += shift;
        for (quint32 glyph : item.glyphs) {
            // Only glyphs that some character produced carry text.
            if (auto found = meaning.find(glyph); found != meaning.end())
                item.text.emplace(glyph, found->second);
        }
        item.colour = m_pen.color();
        m_items.push_back(std::move(item));
    }
}

void PdfRecordingEngine::recordAsPicture(const QGlyphRun& run, const QPointF& shift)
{
    // Device pixels, so the picture is as sharp as the page's other pictures.
    const QRectF bounds = m_transform.mapRect(run.boundingRect().translated(shift)).adjusted(-1, -1, 1, 1);
    const QRect pixels = bounds.toAlignedRect();
    // A picture over 8192 pixels a side is not made, and the run leaves no item.
    if (pixels.isEmpty() || pixels.width() > 8192 || pixels.height() > 8192)
        return;
    QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        // Item coordinates map to picture pixels by the page transform, then by the offset of the
        // picture's top-left corner.
        painter.translate(-pixels.topLeft());
        painter.setTransform(m_transform, true);
        painter.setPen(m_pen.color());
        painter.drawGlyphRun(shift, run);
    }
    PdfPageItem item;
    // The item keeps an identity transform: its target is already in device pixels.
    item.kind = PdfPageItem::Kind::Image;
    item.opacity = m_opacity;
    item.image = picture;
    item.target = pixels;
    item.source = QRectF(QPointF(), pixels.size());
    m_items.push_back(std::move(item));
}
