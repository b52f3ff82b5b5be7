#include "desk/BrushSizeIndicatorView.h"

#include "core/ui_common/ImageAdditions.h"
#include "platform/foundation/Image.h"

#include <QPainter>

BrushSizeIndicatorView::BrushSizeIndicatorView(const QRectF& frame)
    : View(frame)
{
}

BrushSizeIndicatorView::~BrushSizeIndicatorView() = default;

QRectF BrushSizeIndicatorView::circleRect(const QRectF& r, float brushSize)
{
    const double dx = r.width() / 2 - brushSize / 2 + 1;
    const double dy = r.height() / 2 - brushSize / 2 + 1;
    return r.adjusted(dx, dy, -dx, -dy).translated(0, -1);
}

void BrushSizeIndicatorView::drawRect(QPainter& painter, const QRectF& rect)
{
    const QImage tester = ImageAdditions::imageFromFile("tester.png");
    if (!tester.isNull())
        Image::drawImage(painter, tester, bounds());
    const QRectF circle = circleRect(rect, m_brushSize);
    if (circle.width() <= 0 || circle.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_brushColor);
    painter.drawEllipse(circle);
    painter.restore();
}
