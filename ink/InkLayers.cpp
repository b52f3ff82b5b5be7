#include "ink/InkLayers.h"

#include "ink/PatchBufferPool.h"
#include "platform/gl/GLContext.h"

#include <algorithm>
#include <cstring>
#include <vector>

InkLayers::InkLayers(const PageGeometry& page, std::shared_ptr<PatchBufferPool> buffers)
    : m_page(page)
    , m_buffers(std::move(buffers))
{
}

void InkLayers::create(GLContext& context)
{
    m_context = &context;
    const int w = m_page.width();
    const int h = m_page.height();
    if (GLenum status = m_screen.create(w, h, m_page.scale()); status != GL_FRAMEBUFFER_COMPLETE_OES)
        qWarning("failed to make complete viewFramebuffer object %x", status);
    if (GLenum status = m_working.create(w, h); status != GL_FRAMEBUFFER_COMPLETE_OES)
        qWarning("failed to make complete finalRenderFrameBuffer object %x", status);
    if (GLenum status = m_canvas.create(w, h); status != GL_FRAMEBUFFER_COMPLETE_OES)
        qWarning("failed to make complete canvasFrameBuffer object %x", status);
    m_screenDamage = m_page.fullRect();
}

void InkLayers::retire()
{
    m_buffers.reset();
    m_screen.setPresentHandler(nullptr);
}

void InkLayers::reuse(std::shared_ptr<PatchBufferPool> buffers)
{
    m_buffers = std::move(buffers);
    destroyMarker();
    m_text.destroy();
    m_hasText = false;
    m_paperShown = false;
    // The memory is the last page's: cleared, not made afresh.
    m_canvas.clear();
    m_working.clear();
    m_workingStale = QRect();
    m_screenDamage = m_page.fullRect();
}

bool InkLayers::makeCurrent() const
{
    return m_context && m_context->makeCurrent();
}

void InkLayers::drawQuad(GLuint texture, float x0, float y0, float x1, float y1)
{
    const GLfloat vertices[] = { x0, y0, x1, y0, x0, y1, x1, y1 };
    static const GLfloat coordinates[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void InkLayers::drawFullPage(GLuint texture) const
{
    drawQuad(texture, 0, 0, float(m_page.width()), float(m_page.height()));
}

void InkLayers::bindScissored(const GLTextureTarget& target, const QRect& rect) const
{
    target.bind();
    glViewport(0, 0, m_page.width(), m_page.height());
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x(), rect.y(), rect.width(), rect.height());
}

// ---------------------------------------------------------------- the stroke being drawn

GLTextureTarget* InkLayers::strokeTarget(bool highlighter)
{
    GLTextureTarget* target = highlighter ? &m_marker : &m_working;
    return target->isValid() ? target : nullptr;
}

void InkLayers::stampsLaid(const GLTextureTarget* target, const QRect& touched)
{
    if (target == &m_marker)
        m_markerInk |= touched;
    else
        m_workingStale |= touched;
    damageScreen(touched);
}

void InkLayers::createMarker()
{
    if (GLenum status = m_marker.create(m_page.width(), m_page.height());
        status != GL_FRAMEBUFFER_COMPLETE_OES)
        qWarning("failed to make complete finalRenderFrameBuffer object %x", status);
    m_markerInk = QRect();
}

void InkLayers::destroyMarker()
{
    m_marker.destroy();
    m_markerInk = QRect();
}

void InkLayers::discardMarkerStroke()
{
    if (!m_marker.isValid())
        return;
    // Outside the stroke's stamps the layer is transparent already.
    const QRect ink = m_markerInk & m_page.fullRect();
    if (!ink.isEmpty())
        m_marker.clear(ink);
    damageScreen(m_markerInk);
    m_markerInk = QRect();
}

void InkLayers::landMarkerStroke()
{
    if (!m_marker.isValid() || !m_working.isValid())
        return;
    // Within the stroke stamps did not darken each other; the whole stroke lands at once.
    const QRect ink = m_markerInk & m_page.fullRect();
    if (!ink.isEmpty()) {
        bindScissored(m_working, ink);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4f(0.3f, 0.3f, 0.3f, 0.3f);
        drawFullPage(m_marker.texture());
        glDisable(GL_SCISSOR_TEST);
        m_workingStale |= ink;
    }
    discardMarkerStroke();
}

void InkLayers::rebuildWorking()
{
    const QRect stale = m_workingStale & m_page.fullRect();
    m_workingStale = QRect();
    if (stale.isEmpty() || !m_working.isValid())
        return;
    // Outside `stale` the working layer already equals the canvas.
    bindScissored(m_working, stale);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_canvas.isValid()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor4f(1, 1, 1, 1);
        drawFullPage(m_canvas.texture());
    }
    glDisable(GL_SCISSOR_TEST);
    damageScreen(stale);
}

void InkLayers::commitWorking(const QRect& box)
{
    const QRect inside = box & m_page.fullRect();
    if (inside.isEmpty() || !m_canvas.isValid() || !m_working.isValid())
        return;
    // The same bytes, copied by GL: nothing waits for the stroke's stamps to be read back, and
    // the screen already shows them.
    m_working.bind();
    glBindTexture(GL_TEXTURE_2D, m_canvas.texture());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, inside.x(), inside.y(), inside.x(), inside.y(), inside.width(),
        inside.height());
    if (inside.contains(m_workingStale))
        m_workingStale = QRect();
}

// ---------------------------------------------------------------- the canvas

QImage InkLayers::read(const GLTextureTarget& layer, const QRect& rect) const
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return {};
    QImage out = m_buffers->image(rect.width(), rect.height());
    if (out.isNull())
        return {};
    const QRect inside = rect & m_page.fullRect();
    if (inside != rect || !layer.isValid())
        out.fill(Qt::transparent);
    if (inside.isEmpty() || !layer.isValid())
        return out;
    if (inside == rect) {
        layer.read(inside, out.bits());
        return out;
    }
    QImage part = m_buffers->image(inside.width(), inside.height());
    if (part.isNull())
        return {};
    layer.read(inside, part.bits());
    const int dx = inside.x() - rect.x();
    const int dy = inside.y() - rect.y();
    for (int row = 0; row < part.height(); ++row)
        std::memcpy(
            out.scanLine(dy + row) + size_t(dx) * 4, part.constScanLine(row), size_t(part.width()) * 4);
    return out;
}

void InkLayers::writeCanvas(const QRect& rect, const QImage& image)
{
    if (!m_canvas.isValid() || image.isNull())
        return;
    const QRect inside = rect & m_page.fullRect();
    if (inside.isEmpty())
        return;
    const QImage rgba = image.format() == QImage::Format_RGBA8888_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    QImage part = rgba;
    if (inside != rect || rgba.size() != rect.size()) {
        part = rgba.copy(inside.x() - rect.x(), inside.y() - rect.y(), inside.width(), inside.height());
        if (part.isNull())
            return;
    }
    m_canvas.write(inside, part.constBits());
    // The working layer takes the same bytes: a rebuild that follows has nothing to do here.
    // Every write is followed by one, which would drop an uncommitted stroke here just the same.
    if (m_working.isValid()) {
        m_working.write(inside, part.constBits());
        if (inside.contains(m_workingStale))
            m_workingStale = QRect();
    } else {
        m_workingStale |= inside;
    }
    damageScreen(inside);
}

void InkLayers::writeCanvasUpright(const QRect& rect, const QImage& upright)
{
    if (!m_canvas.isValid() || upright.isNull() || rect.isEmpty())
        return;
    if (upright.size() != rect.size() || upright.format() != QImage::Format_RGBA8888_Premultiplied
        || !m_page.fullRect().contains(rect)) {
        writeCanvas(rect, upright.convertToFormat(QImage::Format_RGBA8888_Premultiplied).mirrored(false, true));
        return;
    }
    constexpr int kBandRows = 64;
    const size_t rowBytes = size_t(rect.width()) * 4;
    std::vector<uchar> band(rowBytes * kBandRows);
    for (int top = 0; top < rect.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, rect.height() - top);
        for (int i = 0; i < rows; ++i)
            std::memcpy(band.data() + size_t(rows - 1 - i) * rowBytes, upright.constScanLine(top + i), rowBytes);
        const QRect glBand(rect.x(), rect.y() + rect.height() - top - rows, rect.width(), rows);
        m_canvas.write(glBand, band.data());
        // The working layer takes the same bytes, as in writeCanvas.
        if (m_working.isValid())
            m_working.write(glBand, band.data());
    }
    if (!m_working.isValid())
        m_workingStale |= rect;
    else if (rect.contains(m_workingStale))
        m_workingStale = QRect();
    damageScreen(rect);
}

void InkLayers::clearCanvas(const QRect& inside)
{
    m_canvas.clear(inside);
    if (m_working.isValid())
        m_working.clear(inside);
    if (inside.contains(m_workingStale))
        m_workingStale = QRect();
    damageScreen(inside);
}

void InkLayers::clearInk()
{
    m_canvas.clear();
    m_working.clear();
    m_workingStale = QRect();
    damageScreen(m_page.fullRect());
}

// ---------------------------------------------------------------- text and paper

void InkLayers::setHasText(bool hasText)
{
    // Only the text layer itself is cleared; without one there is nothing to clear.
    if (!hasText && m_text.isValid())
        m_text.clear();
    m_hasText = hasText;
    damageScreen(m_page.fullRect());
}

bool InkLayers::makeTextLayer()
{
    if (m_text.isValid())
        return true;
    if (GLenum status = m_text.create(m_page.width(), m_page.height());
        status != GL_FRAMEBUFFER_COMPLETE_OES) {
        qWarning("failed to make complete finalRenderFrameBuffer object %x", status);
        return false;
    }
    return true;
}

void InkLayers::writeText(const QImage& bitmap)
{
    m_text.write(m_page.fullRect(), bitmap.constBits());
    damageScreen(m_page.fullRect());
}

bool InkLayers::showPaperAgain(const PaperKey& key)
{
    if (!m_paper.isValid() || !(key == m_paperKey))
        return false;
    if (!m_paperShown) {
        m_paperShown = true;
        damageScreen(m_page.fullRect());
    }
    return true;
}

void InkLayers::hidePaper()
{
    m_paper.destroy();
    m_paperShown = false;
    damageScreen(m_page.fullRect());
}

void InkLayers::setPaper(const QImage& bitmap, const PaperKey& key)
{
    const bool packed = bitmap.format() == QImage::Format_RGBA8888_Premultiplied
        && bitmap.bytesPerLine() == bitmap.width() * 4;
    // A texture of the same size takes the new pixels in place.
    if (packed && m_paper.isValid() && m_paper.size() == bitmap.size())
        m_paper.upload(bitmap.rect(), bitmap.constBits());
    else
        m_paper.createFromImage(bitmap);
    m_paperKey = key;
    m_paperShown = m_paper.isValid();
    damageScreen(m_page.fullRect());
}
