#include "platform/gl/GLDrawable.h"

#include "platform/gl/GLContext.h"

#include <cstring>

GLenum GLDrawable::create(int width, int height, qreal scale)
{
    destroy();
    m_context = GLContext::current();
    if (!m_context || width <= 0 || height <= 0)
        return 0;
    m_image = QImage(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (m_image.isNull())
        return GL_OUT_OF_MEMORY;
    m_image.fill(Qt::transparent);
    m_image.setDevicePixelRatio(scale);

    const auto& f = m_context->functions();
    f.genFramebuffers(1, &m_framebuffer);
    f.genRenderbuffers(1, &m_renderbuffer);
    f.bindFramebuffer(GL_FRAMEBUFFER_OES, m_framebuffer);
    f.bindRenderbuffer(GL_RENDERBUFFER_OES, m_renderbuffer);
    f.renderbufferStorage(GL_RENDERBUFFER_OES, GL_RGBA8_OES, width, height);
    f.framebufferRenderbuffer(
        GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, m_renderbuffer);
    const GLenum status = f.checkFramebufferStatus(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        destroy();
        return status;
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return status;
}

void GLDrawable::destroy()
{
    if (m_context) {
        const auto& f = m_context->functions();
        if (m_framebuffer)
            f.deleteFramebuffers(1, &m_framebuffer);
        if (m_renderbuffer)
            f.deleteRenderbuffers(1, &m_renderbuffer);
    }
    m_framebuffer = 0;
    m_renderbuffer = 0;
    m_pending = QRect();
    m_image = QImage();
    m_scratch.clear();
    m_scratch.shrink_to_fit();
}

void GLDrawable::bind() const
{
    if (m_context)
        m_context->functions().bindFramebuffer(GL_FRAMEBUFFER_OES, m_framebuffer);
}

void GLDrawable::present(const QRect& glRect)
{
    if (!isValid())
        return;
    const QRect inside = glRect & QRect(0, 0, m_image.width(), m_image.height());
    if (inside.isEmpty())
        return;
    const QRect imageRect(
        inside.x(), m_image.height() - inside.y() - inside.height(), inside.width(), inside.height());
    m_pending |= imageRect;
    if (m_onPresent)
        m_onPresent(imageRect);
}

const QImage& GLDrawable::image()
{
    if (m_pending.isEmpty() || !m_context || !m_context->makeCurrent())
        return m_image;
    const QRect r = m_pending;
    m_pending = QRect();
    const int glY = m_image.height() - r.y() - r.height();
    const size_t rowBytes = size_t(r.width()) * 4;
    // Whole rows (a whole page, say) go straight into the image and are turned there: no
    // second page-sized buffer.
    const bool inPlace = r.width() == m_image.width() && size_t(m_image.bytesPerLine()) == rowBytes;
    uchar* target = inPlace ? m_image.scanLine(r.y()) : nullptr;
    if (!inPlace) {
        m_scratch.resize(rowBytes * size_t(r.height()));
        target = m_scratch.data();
    }

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previous);
    bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(r.x(), glY, r.width(), r.height(), GL_RGBA, GL_UNSIGNED_BYTE, target);
    m_context->functions().bindFramebuffer(GL_FRAMEBUFFER_OES, GLuint(previous));

    // GL rows run bottom up; the image's run top down.
    if (inPlace) {
        std::vector<uchar> row(rowBytes);
        for (int top = 0, bottom = r.height() - 1; top < bottom; ++top, --bottom) {
            uchar* a = target + size_t(top) * rowBytes;
            uchar* b = target + size_t(bottom) * rowBytes;
            std::memcpy(row.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, row.data(), rowBytes);
        }
        return m_image;
    }
    for (int row = 0; row < r.height(); ++row) {
        uchar* dst = m_image.scanLine(r.y() + r.height() - 1 - row) + size_t(r.x()) * 4;
        std::memcpy(dst, m_scratch.data() + size_t(row) * rowBytes, rowBytes);
    }
    return m_image;
}
