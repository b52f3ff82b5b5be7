#include "ink/ZoomGLView.h"

#include "ink/InkSurface.h"
#include "ink/PageGeometry.h"
#include "ink/ZoomGLViewDelegate.h"

#include <QDebug>
#include <cmath>

ZoomGLView::ZoomGLView(const QRectF& frame)
    : BaseGLView(frame)
{
    setDrawable(&m_drawable);
}

ZoomGLView::~ZoomGLView()
{
    setDrawable(nullptr);
}

QPointF ZoomGLView::pagePointForViewPoint(QPointF p) const
{
    return QPointF(p.x() / m_zoomFactor, p.y() / m_zoomFactor);
}

QPointF ZoomGLView::viewPointForPagePoint(QPointF p, QPointF origin) const
{
    return QPointF((p.x() - origin.x()) * m_zoomFactor, (p.y() - origin.y()) * m_zoomFactor);
}

void ZoomGLView::processVertex(QPointF point, VertexType vertexType)
{
    if (vertexType == kFirstVertex) {
        m_swallowing = false;
        m_strokeOpen = true;
    } else if (m_swallowing || !m_strokeOpen) {
        return; // the rest of a stroke that was ended for it
    }
    if (vertexType == kLastVertex)
        m_strokeOpen = false;
    m_lastPoint = point;
    if (m_delegate)
        m_delegate->pushPointFromZoomPanel(pagePointForViewPoint(point), vertexType);
}

void ZoomGLView::cancelCurrentStroke()
{
    m_strokeOpen = false;
    if (m_delegate)
        m_delegate->cancelCurrentDrawing();
}

void ZoomGLView::endOpenStroke()
{
    if (!m_strokeOpen)
        return;
    processVertex(m_lastPoint, kLastVertex);
    m_swallowing = true;
}

bool ZoomGLView::ensureBuffer(float scale)
{
    const int w = std::max(1, int(std::ceil(bounds().width() * scale)));
    const int h = std::max(1, int(std::ceil(bounds().height() * scale)));
    if (m_drawable.isValid() && m_drawable.backingWidth() == w && m_drawable.backingHeight() == h)
        return true;
    const GLenum status = m_drawable.create(w, h, scale);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        qWarning("failed to make complete viewFramebuffer object %x", status);
        return false;
    }
    return true;
}

void ZoomGLView::drawMirror(InkSurface& surface)
{
    const float s = surface.scaleFactor();
    const float z = m_zoomFactor > 0 ? m_zoomFactor : kDefaultZoomFactor;
    if (!ensureBuffer(s))
        return;
    const float w = float(bounds().width());
    const float h = float(bounds().height());
    const QPointF origin = surface.currentZoomRect().topLeft();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, w, 0, h, -1, 1);
    glViewport(0, 0, m_drawable.backingWidth(), m_drawable.backingHeight());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Page pixels (origin bottom left) to zoom-view points (origin bottom left): a page point
    // (px, py), origin top left, lands at ((px - x0) z, (py - y0) z) counted from the top left.
    glScalef(z / s, z / s, 1);
    glTranslatef(float(-origin.x()) * s, s * (h / z - PageGeometry::kViewHeight + float(origin.y())), 0);
    m_drawable.bind();
    glClearColor(kOutsideGrey, kOutsideGrey, kOutsideGrey, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    surface.drawLayers(true);
    m_drawable.present(QRect(0, 0, m_drawable.backingWidth(), m_drawable.backingHeight()));
}

void ZoomGLView::detachFromSurface()
{
    m_drawable.destroy();
    m_delegate = nullptr;
    m_strokeOpen = false;
}
