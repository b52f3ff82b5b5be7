#pragma once
// An image canvas in points: a premultiplied ARGB QImage of ceil(points x scale) pixels whose
// devicePixelRatio() is the scale, so a painter on it draws in points. Scale 0 means the main
// screen's. Not opaque: transparent until drawn on. Interpolation is of high quality.
//
//     ImageCanvas canvas(QSizeF(184, 216));
//     Image::drawImage(canvas.painter(), page, QRectF(0, 0, 184, 216));
//     QImage thumbnail = canvas.image();
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <memory>

class ImageCanvas {
public:
    explicit ImageCanvas(QSizeF points, bool opaque = false, double scale = 0);
    ~ImageCanvas();
    ImageCanvas(const ImageCanvas&) = delete;
    ImageCanvas& operator=(const ImageCanvas&) = delete;

    // False when the size is empty or the pixels could not be allocated; painter() then paints
    // nowhere and image() is null.
    bool isValid() const { return !m_image.isNull(); }
    QPainter& painter() { return *m_painter; }
    double scale() const { return m_scale; }
    QSizeF size() const { return m_points; }
    // Ends painting and hands the image over (the canvas is empty afterwards).
    QImage image();

    // Pixels for a side of `points` at `scale`: rounded up, ignoring floating-point dust (a side
    // of 50.000000000001 points is 50 points, not 51).
    // Sides above kMaxSide pixels give 0 (no canvas).
    static int pixelsFor(double points, double scale);
    static constexpr int kMaxSide = 32768;

private:
    QSizeF m_points;
    double m_scale = 1;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
};
