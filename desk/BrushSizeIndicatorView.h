#pragma once
// The preview of the current stroke in the pen and highlighter racks: a circle of the brush colour
// (diameter brushSize - 2, centred 1 point above the middle) over the sample background
// "tester.png". Setting a property does not redraw; the racks call setNeedsDisplay.
#include "platform/ui/View.h"

#include <QColor>
#include <cstdint>

class BrushSizeIndicatorView : public View {
    Q_OBJECT
public:
    explicit BrushSizeIndicatorView(const QRectF& frame);
    ~BrushSizeIndicatorView() override;

    QColor brushColor() const { return m_brushColor; }
    void setBrushColor(const QColor& color) { m_brushColor = color; }
    float brushSize() const { return m_brushSize; }
    void setBrushSize(float size) { m_brushSize = size; }
    // 0 after creation, 1 in the highlighter rack; drawing does not depend on it.
    std::int32_t indicatorType() const { return m_indicatorType; }
    void setIndicatorType(std::int32_t type) { m_indicatorType = type; }

    // Where the circle is drawn for the whole view rectangle r.
    static QRectF circleRect(const QRectF& r, float brushSize);

    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QColor m_brushColor = Qt::black;
    float m_brushSize = 0;
    std::int32_t m_indicatorType = 0;
};
