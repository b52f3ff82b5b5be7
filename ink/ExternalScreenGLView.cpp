/*
 * Keeps an offscreen buffer that the writing surface draws the page into for an external display,
 * and paints that buffer's image stretched over the view. pageDamaged only collects the changed
 * page rectangles. drawMirror then redraws just that area under a scissor and presents it, or the
 * whole buffer after creation or damageAll. The present handler turns the presented buffer pixels
 * into a repaint of the matching part of the view. paintContent shows the image only when painting
 * for presentation.
 */
#include "ink/ExternalScreenGLView.h"

#include "ink/InkSurface.h"

#include <QPainter>
#include <cmath>

ExternalScreenGLView::ExternalScreenGLView(const QRectF& frame)
    : View(frame)
{
    setContentScaleFactor(1.0);
    setUserInteractionEnabled(false);
    createFramebuffer();
    // Buffer pixels become view points through the ratio of the bounds to the buffer size. The
    // two-point margin covers the smoothed edges of the stretched image.
    m_buffer.setPresentHandler([this](const QRect& pixels) {
        const double sx = bounds().width() / kBufferWidth;
        const double sy = bounds().height() / kBufferHeight;
        update(QRectF(bounds().x() + pixels.x() * sx, bounds().y() + pixels.y() * sy, pixels.width() * sx,
            pixels.height() * sy)
                   .adjusted(-2, -2, 2, 2));
    });
}

ExternalScreenGLView::~ExternalScreenGLView()
{
    // Clearing the handler first keeps a late present from calling a lambda that holds this view
    // while it is being destroyed.
    m_buffer.setPresentHandler(nullptr);
}

bool ExternalScreenGLView::createFramebuffer()
{
    const GLenum status = m_buffer.create(kBufferWidth, kBufferHeight, 1.0);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        qWarning("failed to make complete viewFramebuffer object %x", status);
        return false;
    }
    // A new buffer holds no picture yet, so the next drawMirror draws all of it.
    m_damageAll = true;
    return true;
}

void ExternalScreenGLView::pageDamaged(const QRect& glRect)
{
    m_damage |= glRect;
}

void ExternalScreenGLView::drawMirror(InkSurface& surface)
{
    if (!m_buffer.isValid())
        return;
    const float s = surface.scaleFactor();
    const QRect whole(0, 0, kBufferWidth, kBufferHeight);
    QRect rect = whole;
    if (!m_damageAll) {
        if (m_damage.isEmpty())
            return;
        // Page pixels to buffer pixels, one more around for the filtered edge of the scaled page.
        const int x0 = int(std::floor(m_damage.left() / s)) - 1;
        const int y0 = int(std::floor(m_damage.top() / s)) - 1;
        const int x1 = int(std::ceil((m_damage.right() + 1) / s)) + 1;
        const int y1 = int(std::ceil((m_damage.bottom() + 1) / s)) + 1;
        rect = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)) & whole;
    }
    // Damage is consumed even when the clipped rectangle turns out empty, so nothing carries over
    // to the next composite.
    m_damage = QRect();
    m_damageAll = false;
    if (rect.isEmpty())
        return;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The projection spans the view size times the surface scale while the viewport is the buffer,
    // so the whole page is drawn shrunk by 1/s.
    glOrthof(0, InkSurface::kViewWidth * s, 0, InkSurface::kViewHeight * s, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, kBufferWidth, kBufferHeight);
    m_buffer.bind();
    // Not cleared: the paper covers the buffer.
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x(), rect.y(), rect.width(), rect.height());
    surface.drawLayers(false);
    glDisable(GL_SCISSOR_TEST);
    m_buffer.present(rect);
}

void ExternalScreenGLView::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    if (!presentation || !m_buffer.isValid())
        return;
    const QImage& picture = m_buffer.image();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(presentationBounds(), picture);
    painter.restore();
}
