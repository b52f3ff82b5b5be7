#pragma once
// The page as an external display shows it: a buffer of 736 x 864 pixels (one pixel a point of
// the writing area) on the writing surface's context, which the surface fills at every composite
// with paper, ink, the highlighter stroke and text, never the eraser's ring. The view stretches
// the buffer over its bounds; it takes no input.
//
// Only what changed on the page since the last composite is drawn again and read back, so a
// stroke point costs the mirror a few small rectangles.
#include "ink/InkMirror.h"
#include "platform/gl/GLDrawable.h"
#include "platform/ui/View.h"

class ExternalScreenGLView : public View, public InkMirror {
    Q_OBJECT
public:
    static constexpr int kBufferWidth = 736, kBufferHeight = 864;

    // Makes the buffer on the context that is current (the writing surface's); a buffer that
    // cannot be made is logged and the view then shows nothing.
    explicit ExternalScreenGLView(const QRectF& frame);
    ~ExternalScreenGLView() override;

    bool createFramebuffer();
    // Deletes the buffer now, while the surface's context is current; the view then shows nothing.
    void deleteFramebuffer() { m_buffer.destroy(); }
    GLuint viewFramebuffer() const { return m_buffer.framebuffer(); }
    GLuint viewRenderbuffer() const { return m_buffer.renderbuffer(); }
    int backingWidth() const { return m_buffer.backingWidth(); }
    int backingHeight() const { return m_buffer.backingHeight(); }
    // The picture as last presented, upright.
    const QImage& presentedImage() { return m_buffer.image(); }
    // The next composite redraws the whole page (a new or re-laid-out display).
    void damageAll() { m_damageAll = true; }

    void drawMirror(InkSurface& surface) override;
    void pageDamaged(const QRect& glRect) override;

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    GLDrawable m_buffer;
    QRect m_damage; // in buffer pixels, origin bottom left
    bool m_damageAll = true;
};
