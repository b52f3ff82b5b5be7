#pragma once
// Measuring and drawing text in a Font, the way labels, text views and drawn text agree on.
//
// Lines are font.lineHeight() apart. Measured sizes are rounded up to whole points. Explicit line
// breaks ("\n") are kept. Empty text measures one line high and 0 wide.
#include "platform/ui/Font.h"
#include "platform/ui/LineBreakMode.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

class QPainter;

class StringDrawing {
public:
    // Width of the text on one line, and one line's height.
    static QSizeF sizeWithFont(const QString& text, const Font& font);
    // Size of the text wrapped to `constrainedToSize.width()`, keeping only the whole lines that
    // fit in `constrainedToSize.height()` (always at least one). A width or height that is not
    // positive means no limit. The width is that of the widest line kept.
    static QSizeF sizeWithFont(
        const QString& text, const Font& font, QSizeF constrainedToSize, LineBreakMode lineBreakMode);

    // Draws the text wrapped inside `rect` from its top, each line placed by `alignment`
    // (Qt::AlignLeft, AlignHCenter or AlignRight); the last line that fits is truncated by the
    // truncation modes. Returns the size drawn, as sizeWithFont() measures it.
    static QSizeF drawInRect(QPainter& painter, const QString& text, const QRectF& rect, const Font& font,
        LineBreakMode lineBreakMode = LineBreakMode::WordWrap, Qt::Alignment alignment = Qt::AlignLeft);
    // drawInRect in two steps, for text drawn again and again (labels): the lines as they will be
    // drawn in a rect of the given size, then drawing them with the rect at `topLeft`.
    struct DrawnLine {
        QString text;
        double x; // from the rect's left edge
    };
    struct DrawnText {
        std::vector<DrawnLine> lines;
        double lineHeight = 0;
        double ascent = 0;
        QSizeF size; // as drawInRect returns it
    };
    static DrawnText layoutInRect(const QString& text, const QSizeF& size, const Font& font,
        LineBreakMode lineBreakMode = LineBreakMode::WordWrap, Qt::Alignment alignment = Qt::AlignLeft);
    static void drawLaidOut(QPainter& painter, const DrawnText& text, const QPointF& topLeft, const Font& font);

    // A text measure rounded up to whole points; float noise just above a whole number is not a point more.
    static double roundUp(double v);

    // Draws one line with its top-left corner at `point`.
    static QSizeF drawAtPoint(QPainter& painter, const QString& text, QPointF point, const Font& font);
};
