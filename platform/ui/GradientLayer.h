#pragma once
// A layer that fills its bounds with a linear gradient (above its background colour, in place of
// contents). Colours may carry alpha and are blended straight (not premultiplied), so black at
// 0.6 fading to clear darkens evenly. startPoint and endPoint are unit coordinates of the bounds
// ((0, 0) top left); beyond them the end colours continue. Locations (0 to 1, one per colour,
// increasing) place the colours; without them, or with a count that does not match, the colours
// are spread evenly. startPoint and endPoint animate implicitly; colours and locations apply at
// once.
#include "platform/ui/Layer.h"

#include <QColor>
#include <QList>
#include <QPointF>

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

protected:
    void drawContents(QPainter& painter, const QRectF& bounds, bool presentation) override;
    bool hasContentsToDraw() const override { return !m_colors.isEmpty(); }

private:
    QList<QColor> m_colors;
    QList<double> m_locations;
    QPointF m_startPoint { 0.5, 0 };
    QPointF m_endPoint { 0.5, 1 };
};
