#pragma once
// The transparent overlay over the page's writing area in zoom mode: it shows the target
// (ZoomAreaView) and the margin of the lines of writing (a dashed red line with a marker), and its
// touches move the target, size it by its corner grip, drag the margin or scroll the page; a
// double tap centres the target on the touch. It keeps the target's base line on the page and
// reports every change to its delegate (the desk). Main thread only.
#include "platform/ui/View.h"

#include <memory>

class ZoomAreaView;
class ZoomManagerViewDelegate;

class ZoomManagerView : public View {
public:
    static constexpr const char* kMarginImage = "margin.png";

    explicit ZoomManagerView(const QRectF& frame);

    ZoomManagerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZoomManagerViewDelegate* delegate) { m_delegate = delegate; }
    int lineHeight() const { return m_lineHeight; }
    void setLineHeight(int lineHeight);
    float zoomMargin() const { return m_zoomMargin; }
    void setZoomMargin(float margin);
    ZoomAreaView* zoomAreaView() const { return m_zoomAreaView.get(); }

    QRectF targetRect() const;
    void setTargetRect(const QRectF& rect);
    void setTargetRect(const QRectF& rect, bool refresh);

    bool isScrolling() const { return m_isScrolling; }
    bool isMoving() const { return m_isMoving; }
    bool isSizing() const { return m_isSizing; }
    bool isMarginAdjusting() const { return m_isMarginAdjusting; }

    void drawRect(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

private:
    void clearFlags();
    void applyTargetRect(const QRectF& rect);

    ZoomManagerViewDelegate* m_delegate = nullptr;
    int m_lineHeight = 0;
    float m_zoomMargin = 10;
    std::shared_ptr<ZoomAreaView> m_zoomAreaView;
    bool m_isScrolling = false;
    bool m_isMoving = false;
    bool m_isSizing = false;
    bool m_isMarginAdjusting = false;
};
