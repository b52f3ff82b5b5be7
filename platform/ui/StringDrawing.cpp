#include "platform/ui/StringDrawing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <vector>

namespace {

constexpr double kNoLimit = 1e7;

struct Line {
    int start;
    int length;
    double width;
};

struct Layout {
    std::vector<Line> lines;
    bool cut = false; // text remains after the last line kept
    double lineHeight = 0;
};

// Lines of `text` wrapped to `width`, as many as fit in `height` (at least one).
Layout layoutText(const QString& text, const Font& font, double width, double height, LineBreakMode mode,
    QTextLayout& layout)
{
    Layout out;
    out.lineHeight = font.lineHeight();
    if (width <= 0 || !std::isfinite(width))
        width = kNoLimit;
    if (height <= 0 || !std::isfinite(height))
        height = kNoLimit;
    QString shaped = text;
    shaped.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    shaped.replace('\n', QChar::LineSeparator);
    shaped.replace('\r', QChar::LineSeparator);
    layout.setText(shaped);
    layout.setFont(font.qfont());
    QTextOption option;
    option.setWrapMode(mode == LineBreakMode::CharacterWrap ? QTextOption::WrapAnywhere
                                                            : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    const int maxLines = std::max(1, int(std::floor(height / out.lineHeight + 1e-9)));
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (int(out.lines.size()) == maxLines) {
            out.cut = true;
            break;
        }
        line.setPosition(QPointF(0, out.lines.size() * out.lineHeight));
        out.lines.push_back({ line.textStart(), line.textLength(), line.naturalTextWidth() });
    }
    layout.endLayout();
    return out;
}

QSizeF measured(const Layout& layout, double width)
{
    double widest = 0;
    for (const Line& line : layout.lines)
        widest = std::max(widest, line.width);
    if (width > 0)
        widest = std::min(widest, width);
    return { StringDrawing::roundUp(widest),
        StringDrawing::roundUp(std::max<size_t>(1, layout.lines.size()) * layout.lineHeight) };
}

} // namespace

QSizeF StringDrawing::sizeWithFont(const QString& text, const Font& font)
{
    if (font.isNull())
        return {};
    QString oneLine = text;
    oneLine.replace('\n', ' ');
    const double width = text.isEmpty() ? 0 : QFontMetricsF(font.qfont()).horizontalAdvance(oneLine);
    return { roundUp(width), roundUp(font.lineHeight()) };
}

QSizeF StringDrawing::sizeWithFont(
    const QString& text, const Font& font, QSizeF constrainedToSize, LineBreakMode lineBreakMode)
{
    if (font.isNull())
        return {};
    if (text.isEmpty())
        return { 0, roundUp(font.lineHeight()) };
    QTextLayout layout;
    const Layout lines = layoutText(
        text, font, constrainedToSize.width(), constrainedToSize.height(), lineBreakMode, layout);
    return measured(lines, constrainedToSize.width());
}

QSizeF StringDrawing::drawInRect(QPainter& painter, const QString& text, const QRectF& rect, const Font& font,
    LineBreakMode lineBreakMode, Qt::Alignment alignment)
{
    const DrawnText drawn = layoutInRect(text, rect.size(), font, lineBreakMode, alignment);
    drawLaidOut(painter, drawn, rect.topLeft(), font);
    return drawn.size;
}

StringDrawing::DrawnText StringDrawing::layoutInRect(const QString& text, const QSizeF& rectSize, const Font& font,
    LineBreakMode lineBreakMode, Qt::Alignment alignment)
{
    DrawnText out;
    if (font.isNull())
        return out;
    if (text.isEmpty()) {
        out.size = { 0, roundUp(font.lineHeight()) };
        return out;
    }
    const QRectF rect(QPointF(0, 0), rectSize);
    QTextLayout layout;
    const Layout lines = layoutText(text, font, rect.width(), rect.height(), lineBreakMode, layout);
    const QString shaped = layout.text();
    const QFontMetricsF metrics(font.qfont());
    out.lineHeight = lines.lineHeight;
    out.ascent = metrics.ascent();
    for (size_t i = 0; i < lines.lines.size(); ++i) {
        const Line& line = lines.lines[i];
        QString piece = shaped.mid(line.start, line.length);
        while (!piece.isEmpty() && (piece.back() == QChar::LineSeparator || piece.back().isSpace()))
            piece.chop(1);
        double width = line.width;
        const bool last = i + 1 == lines.lines.size();
        const bool truncates = lineBreakMode == LineBreakMode::HeadTruncation
            || lineBreakMode == LineBreakMode::TailTruncation
            || lineBreakMode == LineBreakMode::MiddleTruncation;
        if (last && truncates && (lines.cut || width > rect.width())) {
            // The rest of the text joins the last line, which then loses the cut-off part to "…".
            QString rest = shaped.mid(line.start);
            rest.replace(QChar::LineSeparator, ' ');
            const Qt::TextElideMode elide = lineBreakMode == LineBreakMode::HeadTruncation ? Qt::ElideLeft
                : lineBreakMode == LineBreakMode::MiddleTruncation                         ? Qt::ElideMiddle
                                                                                           : Qt::ElideRight;
            piece = metrics.elidedText(rest.trimmed(), elide, rect.width());
            width = metrics.horizontalAdvance(piece);
        }
        double x = 0;
        if (alignment & Qt::AlignHCenter)
            x += (rect.width() - width) / 2;
        else if (alignment & Qt::AlignRight)
            x += rect.width() - width;
        out.lines.push_back({ piece, x });
    }
    out.size = measured(lines, rect.width());
    return out;
}

void StringDrawing::drawLaidOut(QPainter& painter, const DrawnText& text, const QPointF& topLeft, const Font& font)
{
    if (font.isNull() || text.lines.empty())
        return;
    painter.save();
    painter.setFont(font.qfont());
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const double baseline = topLeft.y() + i * text.lineHeight + text.ascent;
        painter.drawText(QPointF(topLeft.x() + text.lines[i].x, baseline), text.lines[i].text);
    }
    painter.restore();
}

QSizeF StringDrawing::drawAtPoint(QPainter& painter, const QString& text, QPointF point, const Font& font)
{
    if (font.isNull())
        return {};
    painter.save();
    painter.setFont(font.qfont());
    QString oneLine = text;
    oneLine.replace('\n', ' ');
    painter.drawText(QPointF(point.x(), point.y() + QFontMetricsF(font.qfont()).ascent()), oneLine);
    painter.restore();
    return sizeWithFont(text, font);
}

double StringDrawing::roundUp(double v)
{
    return std::ceil(v - 1e-9);
}
