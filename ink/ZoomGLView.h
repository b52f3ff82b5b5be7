#pragma once
// The magnified writing view of the zoom panel. It keeps no ink of its own: every point it takes
// is divided by its zoom factor and handed to its delegate (the writing surface), which draws the
// stroke into the page and then, as one pass of its composite (drawMirror), draws the page
// magnified into this view's buffer on the surface's one GL context. The pass maps a page point
// (px, py) (points, origin top left) to ((px - x0) * z, (py - y0) * z) in this view, (x0, y0) the
// origin of the surface's zoom rectangle: the exact inverse of the point mapping.
//
// The buffer follows the bounds (times the scale), so the picture stays sharp when the panel is
// resized or turned; while a stroke drawn through it is in progress the screen pass waits.
// Main thread only.
#include "ink/BaseGLView.h"
#include "ink/InkMirror.h"
#include "platform/gl/GLDrawable.h"

#include <QRect>
#include <QRectF>
#include <QSizeF>

class ZoomGLViewDelegate;

class ZoomGLView : public BaseGLView, public InkMirror {
public:
    static constexpr float kDefaultZoomFactor = 3.0f;
    // The grey beyond the page's edges.
    static constexpr float kOutsideGrey = 0.4f;

    explicit ZoomGLView(const QRectF& frame);
    ~ZoomGLView() override;

    ZoomGLViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZoomGLViewDelegate* delegate) { m_delegate = delegate; }
    float zoomFactor() const { return m_zoomFactor; }
    void setZoomFactor(float factor) { m_zoomFactor = factor; }
    bool didWriteAfterLastMove() const { return m_didWriteAfterLastMove; }
    void setDidWriteAfterLastMove(bool v) { m_didWriteAfterLastMove = v; }

    // Zoom-view point to the point handed on (relative to the zoom rectangle), and back.
    QPointF pagePointForViewPoint(QPointF viewPoint) const;
    QPointF viewPointForPagePoint(QPointF pagePoint, QPointF zoomOrigin) const;

    void processVertex(QPointF point, VertexType vertexType) override;
    void cancelCurrentStroke() override;
    // A stroke begun here and not ended is ended now at its last point (a page turn, the panel
    // closing); the touch that wrote it draws nothing more.
    void endOpenStroke();
    bool strokeOpen() const { return m_strokeOpen; }

    // InkMirror: the zoom pass of the surface's composite.
    void drawMirror(InkSurface& surface) override;
    bool pausesScreenDuringStroke() const override { return true; }
    void strokeCommitted() override { m_didWriteAfterLastMove = true; }
    void pageDamaged(const QRect& glRect) override { m_pendingDamage |= glRect; }
    // The surface lets go of the view: the buffer goes while the context is still there.
    void detachFromSurface();

    GLDrawable& drawable() { return m_drawable; }

private:
    // True when the buffer was made anew.
    bool ensureBuffer(float scale, bool* made);
    // A rectangle of page GL pixels as buffer pixels (origin bottom left) in the current pass.
    QRect bufferRectForPageRect(const QRect& page, float s, QPointF origin) const;

    ZoomGLViewDelegate* m_delegate = nullptr;
    float m_zoomFactor = kDefaultZoomFactor;
    bool m_didWriteAfterLastMove = false;
    bool m_strokeOpen = false;
    bool m_swallowing = false;
    QPointF m_lastPoint;
    GLDrawable m_drawable;
    // What the last pass showed, and the page changed since: only that much is drawn again.
    QRect m_pendingDamage;
    QPointF m_shownOrigin;
    float m_shownFactor = 0;
    QSizeF m_shownSize;
};
