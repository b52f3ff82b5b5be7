#pragma once
// An RGBA texture with unsigned-byte components, LINEAR filtering and CLAMP_TO_EDGE wrapping, the
// kind every ink layer and brush uses. Pixels are premultiplied and lie in GL row order (the first
// row in memory is texture row 0, the bottom). Needs its context current; move-only.
#include <QImage>
#include <QRect>
#include <QSize>

#include <GLES/gl.h>

class GLTexture {
public:
    GLTexture() = default;
    ~GLTexture() { destroy(); }
    GLTexture(GLTexture&& other) noexcept;
    GLTexture& operator=(GLTexture&& other) noexcept;
    GLTexture(const GLTexture&) = delete;
    GLTexture& operator=(const GLTexture&) = delete;

    // A w x h texture holding `pixels` (w * h * 4 bytes), or transparent when there are none.
    bool create(int width, int height, const uchar* pixels = nullptr);
    // A w x h texture whose pixels are undefined until drawn or uploaded (render targets).
    bool createUninitialized(int width, int height);
    // The image's pixels as they lie in memory, converted to premultiplied RGBA.
    bool createFromImage(const QImage& image);
    void destroy();
    // Replaces the pixels of `rect` (inside the texture) with rect.width() * rect.height() * 4 bytes.
    void upload(const QRect& rect, const uchar* pixels);

    GLuint id() const { return m_id; }
    QSize size() const { return m_size; }
    bool isValid() const { return m_id != 0; }

private:
    bool allocate(int width, int height, const uchar* pixels);

    GLuint m_id = 0;
    QSize m_size;
};
