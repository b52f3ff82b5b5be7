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
    setOpaqueLayer(true); // beyond the page the buffer holds the clear colour, alpha 0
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

bool ZoomGLView::ensureBuffer(float scale, bool* made)
{
    const int w = std::max(1, int(std::ceil(bounds().width() * scale)));
    const int h = std::max(1, int(std::ceil(bounds().height() * scale)));
    *made = false;
    if (m_drawable.isValid() && m_drawable.backingWidth() == w && m_drawable.backingHeight() == h)
        return true;
    *made = true;
    const GLenum status = m_drawable.create(w, h, scale);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        qWarning("failed to make complete viewFramebuffer object %x", status);
        return false;
    }
    return true;
}

QRect ZoomGLView::bufferRectForPageRect(const QRect& page, float s, QPointF origin) const
{
    const double z = m_zoomFactor;
    const double h = bounds().height();
    const double sx = m_drawable.backingWidth() / bounds().width();
    const double sy = m_drawable.backingHeight() / h;
    // Page pixel (X, Y), origin bottom left, lands at zoom point (z (X / s - x0), h - z (864 - Y / s - y0)).
    auto x = [&](double px) { return z * (px / s - origin.x()) * sx; };
    auto y = [&](double py) { return (h - z * (PageGeometry::kViewHeight - py / s - origin.y())) * sy; };
    const double left = x(page.left()), right = x(page.left() + page.width());
    const double bottom = y(page.top()), top = y(page.top() + page.height());
    const QRect r(QPoint(int(std::floor(left)) - 2, int(std::floor(bottom)) - 2),
        QPoint(int(std::ceil(right)) + 2, int(std::ceil(top)) + 2));
    return r & QRect(0, 0, m_drawable.backingWidth(), m_drawable.backingHeight());
}

void ZoomGLView::drawMirror(InkSurface& surface)
{
    const float s = surface.scaleFactor();
    const float z = m_zoomFactor > 0 ? m_zoomFactor : kDefaultZoomFactor;
    bool made = false;
    if (!ensureBuffer(s, &made))
        return;
    const float w = float(bounds().width());
    const float h = float(bounds().height());
    const QPointF origin = surface.currentZoomRect().topLeft();
    // A new buffer, place, factor or size shows the whole view again; otherwise only what changed.
    const bool whole = made || origin != m_shownOrigin || z != m_shownFactor || bounds().size() != m_shownSize;
    const QRect fullBuffer(0, 0, m_drawable.backingWidth(), m_drawable.backingHeight());
    const QRect area = whole ? fullBuffer : bufferRectForPageRect(m_pendingDamage, s, origin);
    m_pendingDamage = QRect();
    m_shownOrigin = origin;
    m_shownFactor = z;
    m_shownSize = bounds().size();
    if (area.isEmpty())
        return;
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
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x(), area.y(), area.width(), area.height());
    glClearColor(kOutsideGrey, kOutsideGrey, kOutsideGrey, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    surface.drawLayers(true);
    glDisable(GL_SCISSOR_TEST);
    m_drawable.present(area);
}

void ZoomGLView::detachFromSurface()
{
    m_drawable.destroy();
    m_pendingDamage = QRect();
    m_delegate = nullptr;
    m_strokeOpen = false;
}
