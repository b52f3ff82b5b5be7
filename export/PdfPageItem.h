#pragma once
// One thing drawn on a recorded PDF page, in the recording's device pixels: a picture, a run of
// glyphs of one font (kept as text) or a filled shape.
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <map>

struct PdfPageItem {
    enum class Kind { Image, Glyphs, Fill };
    Kind kind = Kind::Fill;
    QTransform transform; // the item's coordinates -> device pixels
    double opacity = 1;

    // Image: `source` of `image` drawn into `target`.
    QImage image;
    QRectF target;
    QRectF source;

    // Glyphs: glyph indexes of `font` with their baseline origins (item coordinates), the text
    // each glyph stands for, and the colour. Fill: `path` in `colour`.
    QRawFont font;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    std::map<quint32, QString> text;
    QColor colour;
    QPainterPath path;
};
