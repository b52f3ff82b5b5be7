#pragma once
// An image drawn as nine slices: the corners given by the cap insets keep their size, the edges
// stretch along one axis and the centre along both. Insets are in points of the image, as
// QMarginsF(left, top, right, bottom). When a rectangle is smaller than the two caps of an axis,
// the caps of that axis shrink in proportion.
#include <QImage>
#include <QMarginsF>
#include <QRectF>

class QPainter;

class StretchableImage {
public:
    StretchableImage() = default;
    StretchableImage(const QImage& image, const QMarginsF& capInsets);
    // The older form: a left cap and a top cap; the stretching part is the one point after each
    // cap, the rest is the right and bottom cap. A cap of 0 stretches that whole axis.
    static StretchableImage withLeftCapWidth(const QImage& image, int leftCapWidth, int topCapHeight);

    const QImage& image() const { return m_image; }
    const QMarginsF& capInsets() const { return m_insets; }
    bool isNull() const { return m_image.isNull(); }

    // Draws the image stretched over `rect` (painter's points). An image with an orientation flag
    // is turned upright first; the insets apply to the upright picture.
    void draw(QPainter& painter, const QRectF& rect) const;

private:
    QImage m_image;
    QMarginsF m_insets;
    // Slices in row order (top-left, top, top-right, left, centre, ...), cut once.
    QImage m_slices[9];
};
