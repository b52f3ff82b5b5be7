#pragma once
// A layer that fills its bounds with a linear gradient (above its background colour, in place of
// contents). Colours may carry alpha and are blended straight (not premultiplied), so black at
// 0.6 fading to clear darkens evenly. startPoint and endPoint are unit coordinates of the bounds
// ((0, 0) top left); beyond them the end colours continue. Locations (0 to 1, one per colour,
// increasing) place the colours; without them, or with a count that does not match, the colours
// are spread evenly. startPoint and endPoint animate implicitly; colours and locations apply at
// once.
//
// On screen the gradient is drawn from a picture of it kept at the screen's pixels, made again
// only when its size, colours or points change: a tall gradient filled afresh is split by Qt's
// raster engine into a task per few dozen rows, and the hand-overs cost more than the filling.
// The picture lies on whole screen pixels: its place and size are at most half a pixel off the
// layer's.
#include "platform/ui/Layer.h"

#include <QColor>
#include <QGradient>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSize>

class GradientLayer : public Layer {
public:
    GradientLayer() = default;

    QList<QColor> colors() const { return m_colors; }
    void setColors(const QList<QColor>& colors);
    QList<double> locations() const { return m_locations; }
    void setLocations(const QList<double>& locations);
    // (0.5, 0) by default.
    QPointF startPoint() const { return m_startPoint; }
    void setStartPoint(const QPointF& point);
    // (0.5, 1) by default.
    QPointF endPoint() const { return m_endPoint; }
    void setEndPoint(const QPointF& point);

    // On by default; off fills every gradient afresh (to compare the two drawings).
    static void setDrawsFromPictures(bool on);

protected:
    void drawContents(QPainter& painter, const QRectF& bounds, bool presentation) override;
    bool hasContentsToDraw() const override { return !m_colors.isEmpty(); }

private:
    struct PictureKey {
        QSize pixels;
        QPointF start;
        QPointF end;
        QGradientStops stops;
        bool operator==(const PictureKey& other) const = default;
    };
    // Draws the picture for `key` at the device pixel nearest to the bounds' corner; false when
    // the painter's transform or the size does not allow a picture.
    bool drawFromPicture(QPainter& painter, const QRectF& bounds, const QPointF& start,
        const QPointF& end, const QGradientStops& stops);

    QList<QColor> m_colors;
    QList<double> m_locations;
    QPointF m_startPoint { 0.5, 0 };
    QPointF m_endPoint { 0.5, 1 };
    QImage m_picture;
    PictureKey m_pictureKey;
};
