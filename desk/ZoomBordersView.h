#pragma once
// Lies over the zoom panel's writing view and draws, in panel points, the marks of the page edges
// the target touches, the magnified line guide and the autoscroll zone at the right end. Takes no
// touches, so strokes reach the writing view below.
#include "platform/ui/View.h"

class ZoomBordersView : public View {
public:
    explicit ZoomBordersView(const QRectF& frame = QRectF());

    bool showLeftBorder() const { return m_show[0]; }
    bool showRightBorder() const { return m_show[1]; }
    bool showTopBorder() const { return m_show[2]; }
    bool showBottomBorder() const { return m_show[3]; }
    // Edge 0 left, 1 right, 2 top, 3 bottom; only stores (the panel redraws).
    void setShowBorder(int edge, bool show);
    // The magnified line height in panel points; redraws.
    int lineHeight() const { return m_lineHeight; }
    void setLineHeight(int lineHeight);
    int autoscrollWidth() const { return m_autoscrollWidth; }
    void setAutoscrollWidth(int width) { m_autoscrollWidth = width; }

    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    bool m_show[4] = { false, false, false, false };
    int m_lineHeight = 0;
    int m_autoscrollWidth = 0;
};
