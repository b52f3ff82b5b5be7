#include "platform/gl/GLTexture.h"

#include <utility>
#include <vector>

GLTexture::GLTexture(GLTexture&& other) noexcept
    : m_id(std::exchange(other.m_id, 0))
    , m_size(std::exchange(other.m_size, QSize()))
{
}

GLTexture& GLTexture::operator=(GLTexture&& other) noexcept
{
    if (this != &other) {
        destroy();
        m_id = std::exchange(other.m_id, 0);
        m_size = std::exchange(other.m_size, QSize());
    }
    return *this;
}

bool GLTexture::create(int width, int height, const uchar* pixels)
{
    if (width <= 0 || height <= 0)
        return false;
    std::vector<uchar> zeros;
    if (!pixels) {
        zeros.assign(size_t(width) * size_t(height) * 4, 0);
        pixels = zeros.data();
    }
    return allocate(width, height, pixels);
}

bool GLTexture::createUninitialized(int width, int height)
{
    return allocate(width, height, nullptr);
}

bool GLTexture::allocate(int width, int height, const uchar* pixels)
{
    destroy();
    if (width <= 0 || height <= 0)
        return false;
    glGenTextures(1, &m_id);
    glBindTexture(GL_TEXTURE_2D, m_id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    while (glGetError() != GL_NO_ERROR) { }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    if (glGetError() != GL_NO_ERROR) {
        destroy();
        return false;
    }
    m_size = QSize(width, height);
    return true;
}

bool GLTexture::createFromImage(const QImage& image)
{
    if (image.isNull())
        return false;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.bytesPerLine() == rgba.width() * 4)
        return create(rgba.width(), rgba.height(), rgba.constBits());
    std::vector<uchar> packed(size_t(rgba.width()) * size_t(rgba.height()) * 4);
    for (int y = 0; y < rgba.height(); ++y)
        std::copy_n(rgba.constScanLine(y), rgba.width() * 4, packed.data() + size_t(y) * rgba.width() * 4);
    return create(rgba.width(), rgba.height(), packed.data());
}

void GLTexture::destroy()
{
    if (m_id)
        glDeleteTextures(1, &m_id);
    m_id = 0;
    m_size = QSize();
}

void GLTexture::upload(const QRect& rect, const uchar* pixels)
{
    if (!m_id || rect.isEmpty() || !QRect(QPoint(), m_size).contains(rect))
        return;
    glBindTexture(GL_TEXTURE_2D, m_id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(
        GL_TEXTURE_2D, 0, rect.x(), rect.y(), rect.width(), rect.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}
