#include "platform/gl/GLTextureTarget.h"

#include "platform/gl/GLContext.h"

GLenum GLTextureTarget::create(int width, int height)
{
    destroy();
    m_context = GLContext::current();
    if (!m_context)
        return 0;
    if (!m_texture.createUninitialized(width, height))
        return GL_OUT_OF_MEMORY;
    const auto& f = m_context->functions();
    f.genFramebuffers(1, &m_framebuffer);
    f.bindFramebuffer(GL_FRAMEBUFFER_OES, m_framebuffer);
    f.framebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, m_texture.id(), 0);
    const GLenum status = f.checkFramebufferStatus(GL_FRAMEBUFFER_OES);
    if (status != GL_FRAMEBUFFER_COMPLETE_OES) {
        destroy();
        return status;
    }
    clear();
    return status;
}

void GLTextureTarget::destroy()
{
    if (m_framebuffer && m_context) {
        m_context->functions().deleteFramebuffers(1, &m_framebuffer);
    }
    m_framebuffer = 0;
    m_texture.destroy();
}

void GLTextureTarget::bind() const
{
    if (m_context)
        m_context->functions().bindFramebuffer(GL_FRAMEBUFFER_OES, m_framebuffer);
}

void GLTextureTarget::clear(const QRect& rect)
{
    if (!isValid())
        return;
    bind();
    glClearColor(0, 0, 0, 0);
    if (rect.isEmpty()) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x(), rect.y(), rect.width(), rect.height());
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void GLTextureTarget::read(const QRect& rect, uchar* pixels) const
{
    if (!isValid() || rect.isEmpty())
        return;
    bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(rect.x(), rect.y(), rect.width(), rect.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}
