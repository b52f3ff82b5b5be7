#pragma once
// The drawing buffer of a GL-backed view: a framebuffer with an RGBA8 colour renderbuffer. What is
// presented is read back into an upright image that the view paints; only the presented
// rectangles are read, and only when the image is asked for (at the latest when the view paints),
// so several presents in one turn cost one read.
#include <QImage>
#include <QRect>
#include <functional>
#include <vector>

#include <GLES/gl.h>

class GLContext;

class GLDrawable {
public:
    GLDrawable() = default;
    ~GLDrawable() { destroy(); }
    GLDrawable(const GLDrawable&) = delete;
    GLDrawable& operator=(const GLDrawable&) = delete;

    // Makes a w x h buffer on the current context, cleared to transparent black; returns the
    // framebuffer status (GL_FRAMEBUFFER_COMPLETE_OES on success). `scale` becomes the image's
    // device pixel ratio.
    GLenum create(int width, int height, qreal scale = 1);
    void destroy();
    bool isValid() const { return m_framebuffer != 0; }

    void bind() const;
    // The rectangle (GL pixels, origin bottom left) changed and is shown; the handler learns the
    // same rectangle in image pixels (origin top left).
    void present(const QRect& glRect);
    void setPresentHandler(std::function<void(const QRect& imageRect)> handler)
    {
        m_onPresent = std::move(handler);
    }

    // The presented picture, upright, premultiplied RGBA; brought up to date first.
    const QImage& image();
    // The part of the image that is not yet up to date, in image pixels.
    QRect pendingRect() const { return m_pending; }

    GLuint framebuffer() const { return m_framebuffer; }
    GLuint renderbuffer() const { return m_renderbuffer; }
    int backingWidth() const { return m_image.width(); }
    int backingHeight() const { return m_image.height(); }

private:
    GLContext* m_context = nullptr;
    GLuint m_framebuffer = 0;
    GLuint m_renderbuffer = 0;
    QImage m_image;
    QRect m_pending;
    std::vector<uchar> m_scratch;
    std::function<void(const QRect&)> m_onPresent;
};
