#pragma once
// A framebuffer object drawing into a texture of its own: one ink layer. Pixels are premultiplied
// RGBA in GL row order; rectangles are in the layer's pixels, origin bottom left.
#include "platform/gl/GLTexture.h"

class GLContext;

class GLTextureTarget {
public:
    GLTextureTarget() = default;
    ~GLTextureTarget() { destroy(); }
    GLTextureTarget(const GLTextureTarget&) = delete;
    GLTextureTarget& operator=(const GLTextureTarget&) = delete;

    // Makes a transparent w x h layer on the current context; returns the framebuffer status
    // (GL_FRAMEBUFFER_COMPLETE_OES on success; anything else leaves the target unmade).
    GLenum create(int width, int height);
    void destroy();
    bool isValid() const { return m_framebuffer != 0; }

    void bind() const;
    // Clears `rect` (the whole layer when empty) to transparent; leaves the target bound.
    void clear(const QRect& rect = {});
    // Reads `rect` (inside the layer) as rect.width() * rect.height() * 4 bytes, bottom row first.
    void read(const QRect& rect, uchar* pixels) const;
    // Replaces the pixels of `rect` (inside the layer).
    void write(const QRect& rect, const uchar* pixels) { m_texture.upload(rect, pixels); }

    GLuint texture() const { return m_texture.id(); }
    GLuint framebuffer() const { return m_framebuffer; }
    QSize size() const { return m_texture.size(); }
    QRect rect() const { return QRect(QPoint(), size()); }

private:
    GLContext* m_context = nullptr;
    GLTexture m_texture;
    GLuint m_framebuffer = 0;
};
