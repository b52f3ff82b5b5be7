#pragma once
// The target rectangle of zoom mode as the overlay shows it: a dashed frame with a grip in its
// bottom-right corner and the blue base line one line height below its top. Its frame reaches
// down to the base line when the target is shorter than a line; it draws with the target's size.
#include "platform/ui/View.h"

class ZoomAreaView : public View {
public:
    explicit ZoomAreaView(const QRectF& frame = QRectF());

    int lineHeight() const { return m_lineHeight; }
    void setLineHeight(int lineHeight) { m_lineHeight = lineHeight; }
    // In the overlay's coordinates.
    QRectF targetRect() const { return m_targetRect; }
    void setTargetRect(const QRectF& rect) { m_targetRect = rect; }

    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    int m_lineHeight = 0;
    QRectF m_targetRect;
};
