#include "ink/InkSurface.h"

#include "core/ui_common/ImageAdditions.h"
#include "ink/CatmullRom.h"
#include "ink/VertexType.h"
#include "ink/WritingSurfaceViewDelegate.h"
#include "platform/ui/Screen.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kSampleCapacity = 100;
constexpr size_t kStampBatchCapacity = 4096; // stamps per draw call at most
constexpr float kWristReach = 74.0f;
constexpr float kPaperHeight = 924.0f; // the paper artwork includes the 60-point footer
constexpr float kCornerSize = 10.0f;

// Geometry from callers becomes whole pixels without overflowing: anything beyond the layer by
// far is as good as the limit, and a value that is not a number counts as 0.
int toPixel(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, -268435456.0, 268435456.0)); // differences of two still fit an int
}

QRect enclosing(float x0, float y0, float x1, float y1)
{
    const int left = int(std::floor(x0));
    const int bottom = int(std::floor(y0));
    return QRect(left, bottom, int(std::ceil(x1)) - left, int(std::ceil(y1)) - bottom);
}

} // namespace

std::unique_ptr<InkSurface> InkSurface::create(QString* error)
{
    std::unique_ptr<InkSurface> surface(new InkSurface);
    if (!surface->setUp(error))
        return nullptr;
    return surface;
}

InkSurface::InkSurface()
    : m_scale(float(Screen::mainScale()))
{
    m_width = int(kViewWidth * m_scale);
    m_height = int(kViewHeight * m_scale);
    m_samples.resize(kSampleCapacity);
    m_stampBatch.reserve(kStampBatchCapacity * 2);
}

bool InkSurface::setUp(QString* error)
{
    m_context = GLContext::create(error);
    if (!m_context)
        return false;

    setOpenGLState();
    if (GLenum status = m_screen.create(m_width, m_height, m_scale); status != GL_FRAMEBUFFER_COMPLETE_OES)
        qWarning("failed to make complete viewFramebuffer object %x", status);
    if (GLenum status = m_working.create(m_width, m_height); status != GL_FRAMEBUFFER_COMPLETE_OES)
        qWarning("failed to make complete finalRenderFrameBuffer object %x", status);
    if (GLenum status = m_canvas.create(m_width, m_height); status != GL_FRAMEBUFFER_COMPLETE_OES)
        qWarning("failed to make complete canvasFrameBuffer object %x", status);
    createBrushTextures();

    m_wristProtectionOn = false;
    m_writingPosition = 800;
    m_writingPositionLanscape = 64;
    m_writingPositionLanscapeInverted = 64;
    m_screenDamage = fullRect();
    publishCanvas();

    m_brushOpacity = 1.0f;
    setColor(QColor::fromRgbF(0, 0, 0, 1));
    m_constants.mass = 0.2f;
    m_constants.drag = 0.15f;
    m_constants.widthDivisor = m_scale > 1 ? 1.2f : 1.0f;

    m_velocitySensitive = true;
    m_undoManager = std::make_unique<UndoManager>();
    m_strokeInProgress = false;
    setWritingMode(0);
    return true;
}

InkSurface::~InkSurface()
{
    if (m_context)
        m_context->makeCurrent();
    m_text.destroy();
    m_working.destroy();
    m_paper.destroy();
    m_canvas.destroy();
    m_penTexture.destroy();
    m_eraserTexture.destroy();
    m_eraserIndicatorTexture.destroy();
    m_screen.destroy();
    m_marker.destroy();
    m_undoManager.reset();
    m_context.reset();
}

void InkSurface::setOpenGLState()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, kViewWidth * m_scale, 0, kViewHeight * m_scale, -1, 1);
    glViewport(0, 0, m_width, m_height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glDisable(GL_DITHER);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Point sprites are switched on only while stamps are drawn: Mesa's fixed-function path
    // also replaces the texture coordinates of triangles while they are on.
    glTexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, GL_TRUE);
}

bool InkSurface::loadBrush(GLTexture& texture, const QString& name)
{
    const QImage image = ImageAdditions::imageFromFile(name);
    if (image.isNull()) {
        qWarning("ink: brush image %s cannot be loaded", qPrintable(name));
        texture.destroy();
        return false;
    }
    return texture.createFromImage(image);
}

void InkSurface::createBrushTextures()
{
    if (loadBrush(m_penTexture, "particle.png"))
        m_penBrushName = "particle.png";
    loadBrush(m_eraserTexture, "particle_eraser.png");
    loadBrush(m_eraserIndicatorTexture, "eraser_area.png");
    m_brushTexture = &m_penTexture;
}

StrokePoint InkSurface::converPointToGLPoint(QPointF p) const
{
    return { float(p.x()) * m_scale, (kViewHeight - float(p.y())) * m_scale };
}

// ---------------------------------------------------------------- tools

void InkSurface::setWritingMode(int32_t mode)
{
    flushStamps();
    m_context->makeCurrent();
    if (mode == 1 && m_writingMode != 1) {
        if (GLenum status = m_marker.create(m_width, m_height); status != GL_FRAMEBUFFER_COMPLETE_OES)
            qWarning("failed to make complete finalRenderFrameBuffer object %x", status);
        m_markerInk = QRect();
    } else if (mode != 1 && m_writingMode == 1) {
        m_marker.destroy();
        m_markerInk = QRect();
    }
    switch (mode) {
    case 0:
    case 1:
        m_brushTexture = &m_penTexture;
        m_blendSrc = GL_ONE;
        m_blendDst = GL_ONE_MINUS_SRC_ALPHA;
        m_velocitySensitive = mode == 0;
        m_brushOpacity = 1.0f;
        break;
    case 2:
        m_brushTexture = &m_eraserTexture;
        m_blendSrc = GL_ZERO;
        m_blendDst = GL_ONE_MINUS_SRC_ALPHA;
        m_velocitySensitive = false;
        m_brushOpacity = 1.0f;
        break;
    case 3:
        break;
    default:
        qWarning("Unexpected error in setWritingMode");
        break;
    }
    m_writingMode = mode;
    damageScreen(fullRect()); // the highlighter and text passes depend on the mode
}

void InkSurface::setBrushWidth(uint32_t width)
{
    flushStamps();
    m_context->makeCurrent();
    if (m_scale == 1.0f)
        width += 2;
    m_brushWidth = uint32_t(float(width) * m_scale);
    if (m_writingMode == 0 || m_writingMode == 1) {
        const QString name = width <= 7 ? "particle-small.png"
            : width <= 11               ? "particle.png"
                                        : "particle-big.png";
        if (loadBrush(m_penTexture, name))
            m_penBrushName = name;
        else
            m_penBrushName.clear();
        m_brushTexture = &m_penTexture;
    }
    m_pointSize = float(m_brushWidth);
}

void InkSurface::setColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    m_r = float(rgb.redF());
    m_g = float(rgb.greenF());
    m_b = float(rgb.blueF());
}

void InkSurface::setTextLayerImage(const QImage& image)
{
    flushStamps();
    m_context->makeCurrent();
    if (!m_text.isValid()) {
        if (GLenum status = m_text.create(m_width, m_height); status != GL_FRAMEBUFFER_COMPLETE_OES) {
            qWarning("failed to make complete finalRenderFrameBuffer object %x", status);
            return;
        }
    }
    const QImage bitmap = bitmapFromImage(image, m_width, m_height, true);
    if (bitmap.isNull()) {
        qWarning("CCRenderTexture#getUIImageFromBuffer: not enough memory");
        return;
    }
    m_text.write(fullRect(), bitmap.constBits());
    damageScreen(fullRect());
}

void InkSurface::setHasText(bool hasText)
{
    flushStamps();
    m_context->makeCurrent();
    // Only the text layer itself is cleared; without one there is nothing to clear.
    if (!hasText && m_text.isValid())
        m_text.clear();
    m_hasText = hasText;
    damageScreen(fullRect());
}

// ---------------------------------------------------------------- compositing

void InkSurface::drawQuad(GLuint texture, float x0, float y0, float x1, float y1)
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

QRect InkSurface::eraserIndicatorRect() const
{
    if (m_writingMode != 2 || !m_strokeInProgress || !m_eraserIndicatorTexture.isValid())
        return {};
    const float half = float(m_brushWidth / 2);
    return enclosing(
        m_currentPoint.x - half, m_currentPoint.y - half, m_currentPoint.x + half, m_currentPoint.y + half)
        .adjusted(-1, -1, 1, 1);
}

void InkSurface::drawLayers(bool withEraserIndicator)
{
    const float w = float(m_width);
    const float h = float(m_height);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1, 1, 1, 1);
    if (m_paper.isValid()) {
        glDisable(GL_BLEND);
        drawQuad(m_paper.id(), 0, 0, w, h);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (m_working.isValid())
        drawQuad(m_working.texture(), 0, 0, w, h);
    if (m_writingMode == 1 && m_marker.isValid()) {
        // The highlighter stroke in progress shows at 30 % of its stamped strength.
        glColor4f(0.3f, 0.3f, 0.3f, 0.3f);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        drawQuad(m_marker.texture(), 0, 0, w, h);
        glColor4f(1, 1, 1, 1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    if (m_hasText && m_writingMode != 3 && m_text.isValid())
        drawQuad(m_text.texture(), 0, 0, w, h);
    if (withEraserIndicator && m_writingMode == 2 && m_strokeInProgress
        && m_eraserIndicatorTexture.isValid()) {
        const float half = float(m_brushWidth / 2);
        drawQuad(m_eraserIndicatorTexture.id(), m_currentPoint.x - half, m_currentPoint.y - half,
            m_currentPoint.x + half, m_currentPoint.y + half);
    }
}

void InkSurface::drawFinalRenderTexture()
{
    flushStamps();
    m_context->makeCurrent();
    bool screenPaused = false;
    if (m_strokeInProgress) {
        for (Mirror* mirror : m_mirrors)
            screenPaused = screenPaused || mirror->pausesScreenDuringStroke();
    }
    if (!screenPaused && m_screen.isValid()) {
        const QRect indicator = eraserIndicatorRect();
        // Only what changed is redrawn: the same full-page quads, scissored.
        const QRect damage = (m_screenDamage | m_shownIndicator | indicator) & fullRect();
        if (!damage.isEmpty()) {
            m_screen.bind();
            glViewport(0, 0, m_width, m_height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(damage.x(), damage.y(), damage.width(), damage.height());
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            drawLayers(true);
            glDisable(GL_SCISSOR_TEST);
            m_screen.present(damage);
        }
        m_shownIndicator = indicator;
        m_screenDamage = QRect();
    }
    for (Mirror* mirror : m_mirrors) {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        mirror->drawMirror(*this);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrthof(0, kViewWidth * m_scale, 0, kViewHeight * m_scale, -1, 1);
        glViewport(0, 0, m_width, m_height);
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    glEnable(GL_BLEND);
    glBlendFunc(m_blendSrc, m_blendDst);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(m_r, m_g, m_b, m_brushOpacity);
}

void InkSurface::redrawScreen()
{
    damageScreen(fullRect());
    drawFinalRenderTexture();
}

void InkSurface::publishCanvas()
{
    flushStamps();
    m_context->makeCurrent();
    const QRect stale = m_workingStale & fullRect();
    m_workingStale = QRect();
    if (!stale.isEmpty() && m_working.isValid()) {
        // Outside `stale` the working layer already equals the canvas.
        m_working.bind();
        glViewport(0, 0, m_width, m_height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(stale.x(), stale.y(), stale.width(), stale.height());
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        if (m_canvas.isValid()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
            glColor4f(1, 1, 1, 1);
            drawQuad(m_canvas.texture(), 0, 0, float(m_width), float(m_height));
        }
        glDisable(GL_SCISSOR_TEST);
        damageScreen(stale);
    }
    drawFinalRenderTexture();
}

void InkSurface::addMirror(Mirror* mirror)
{
    if (mirror && std::find(m_mirrors.begin(), m_mirrors.end(), mirror) == m_mirrors.end())
        m_mirrors.push_back(mirror);
}

void InkSurface::removeMirror(Mirror* mirror)
{
    m_mirrors.erase(std::remove(m_mirrors.begin(), m_mirrors.end(), mirror), m_mirrors.end());
}

// ---------------------------------------------------------------- stamping

GLTextureTarget* InkSurface::strokeTarget()
{
    GLTextureTarget* target = m_writingMode == 1 ? &m_marker : &m_working;
    return target->isValid() ? target : nullptr;
}

void InkSurface::drawPoint(StrokePoint p)
{
    if (m_stampObserver)
        m_stampObserver(p, m_pointSize);
    if (!m_stampBatch.empty()
        && (m_batchPointSize != m_pointSize || m_stampBatch.size() >= kStampBatchCapacity * 2))
        flushStamps();
    if (m_stampBatch.empty()) {
        m_batchPointSize = m_pointSize;
        m_batchMinX = m_batchMaxX = p.x;
        m_batchMinY = m_batchMaxY = p.y;
    } else {
        m_batchMinX = std::min(m_batchMinX, p.x);
        m_batchMaxX = std::max(m_batchMaxX, p.x);
        m_batchMinY = std::min(m_batchMinY, p.y);
        m_batchMaxY = std::max(m_batchMaxY, p.y);
    }
    m_stampBatch.push_back(p.x);
    m_stampBatch.push_back(p.y);
}

void InkSurface::flushStamps()
{
    if (m_stampBatch.empty())
        return;
    GLTextureTarget* target = strokeTarget();
    if (target && m_brushTexture && m_brushTexture->isValid() && m_batchPointSize > 0
        && m_context->makeCurrent()) {
        // One call for the whole batch draws the same pixels as one call per stamp: GL blends
        // primitives in order.
        target->bind();
        glViewport(0, 0, m_width, m_height);
        glEnable(GL_BLEND);
        glBlendFunc(m_blendSrc, m_blendDst);
        glBindTexture(GL_TEXTURE_2D, m_brushTexture->id());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glColor4f(m_r, m_g, m_b, m_brushOpacity);
        glPointSize(m_batchPointSize);
        glVertexPointer(2, GL_FLOAT, 0, m_stampBatch.data());
        glEnable(GL_POINT_SPRITE_OES);
        glDrawArrays(GL_POINTS, 0, GLsizei(m_stampBatch.size() / 2));
        glDisable(GL_POINT_SPRITE_OES);

        const float half = m_batchPointSize / 2 + 1;
        const QRect touched
            = enclosing(m_batchMinX - half, m_batchMinY - half, m_batchMaxX + half, m_batchMaxY + half)
            & fullRect();
        if (target == &m_marker)
            m_markerInk |= touched;
        else
            m_workingStale |= touched;
        damageScreen(touched);
    }
    m_stampBatch.clear();
}

void InkSurface::renderLineFromPoint(StrokePoint a, StrokePoint b, float, float)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    int steps = 2;
    if (std::ceil(length) > 1)
        steps = int(std::ceil(length));
    for (int i = 0; i < steps; ++i) {
        const float t = float(i) / float(steps);
        const StrokePoint p { a.x + dx * t, a.y + dy * t };
        m_maxX = int(std::max(p.x, float(m_maxX)));
        m_maxY = int(std::max(p.y, float(m_maxY)));
        m_minX = int(std::min(p.x, float(m_minX)));
        m_minY = int(std::min(p.y, float(m_minY)));
        drawPoint(p);
    }
}

void InkSurface::drawCatmullCurve(StrokePoint start, StrokePoint cp1, StrokePoint cp2, StrokePoint end)
{
    const float dx = cp2.x - cp1.x;
    const float dy = cp2.y - cp1.y;
    int n = int(float(std::sqrt(double(dx * dx + dy * dy))) * 0.25f);
    n = std::clamp(n, 2, kSampleCapacity);
    StrokePoint* samples = m_samples.data();
    SampleCatmullRomSegment(samples, n, start, cp1, cp2, end);

    const float width = float(m_brushWidth);
    if (m_velocitySensitive)
        m_pointSize = width * m_filter.w2;
    renderLineFromPoint(cp1, samples[0], 0, 0);
    for (int i = 0; i <= n - 2; ++i) {
        if (m_velocitySensitive)
            m_pointSize = width * (m_filter.w2 + (m_filter.w1 - m_filter.w2) * float(i) / float(n));
        renderLineFromPoint(samples[i], samples[i + 1], 0, 0);
    }
    flushStamps();
}

// ---------------------------------------------------------------- stroke points

void InkSurface::processVertex(QPointF viewPoint, int32_t type)
{
    if (!std::isfinite(viewPoint.x()) || !std::isfinite(viewPoint.y())) {
        qWarning("ink: a stroke point that is not a number is ignored");
        return;
    }
    const StrokePoint g = converPointToGLPoint(viewPoint);
    m_currentPoint = g;
    switch (type) {
    case kFirstVertex:
        setIsDirty(true);
        m_filter.reset(g);
        FilterStrokePoint(m_filter, g, m_constants);
        m_points[0] = m_filter.position;
        m_count = 1;
        m_minX = m_maxX = int(g.x);
        m_minY = m_maxY = int(g.y);
        m_strokeInProgress = true;
        break;

    case kInterimVertex:
        if (m_count >= 4) {
            // A stray point after a finished stroke: there is no slot for it.
            qWarning("Unexpected Error: Process Vertex: kInterimVertex index: %d", m_count + 1);
            break;
        }
        if (FilterStrokePoint(m_filter, g, m_constants)) {
            const int n = m_count;
            m_points[n] = m_filter.position;
            m_count = n + 1;
            if (n == 1) {
                // Nothing to draw before a third point.
            } else if (n == 2) {
                m_filter.w2 = m_filter.w1;
                drawCatmullCurve(m_points[0], m_points[0], m_points[1], m_points[2]);
                drawFinalRenderTexture();
            } else if (n == 3) {
                drawCatmullCurve(m_points[0], m_points[1], m_points[2], m_points[3]);
                drawFinalRenderTexture();
                m_points[0] = m_points[1];
                m_points[1] = m_points[2];
                m_points[2] = m_points[3];
                m_count = 3;
            } else {
                qWarning("Unexpected Error: Process Vertex: kInterimVertex index: %d", n + 1);
            }
        }
        break;

    case kLastVertex:
        if (m_count >= 4) {
            qWarning("Unexpected Error: Process Vertex: kLastVertex index: %d", m_count + 1);
            break;
        }
        if (m_count == 1) {
            // A tap draws a dot of the full brush size.
            m_filter.w2 = m_filter.w1;
            drawCatmullCurve(m_points[0], m_points[0], g, g);
        }
        if (FilterStrokePoint(m_filter, g, m_constants)) {
            const int n = m_count;
            m_points[n] = m_filter.position;
            m_count = n + 1;
            if (n == 3) {
                drawCatmullCurve(m_points[0], m_points[1], m_points[2], m_points[3]);
                m_filter.w2 = m_filter.w1;
                drawCatmullCurve(m_points[1], m_points[2], m_points[3], m_points[3]);
            } else if (n == 2) {
                drawCatmullCurve(m_points[0], m_points[1], m_points[2], m_points[2]);
            } else if (n == 1) {
                drawCatmullCurve(m_points[0], m_points[0], m_points[1], m_points[1]);
            } else {
                qWarning("Unexpected Error: Process Vertex: kLastVertex index: %d", n + 1);
            }
        }
        m_strokeInProgress = false;
        drawFinalRenderTexture();
        setTakesTouchesDuringCompletion(false);
        performStrokeCompletionTasks();
        setTakesTouchesDuringCompletion(true);
        break;

    default:
        qWarning("ink: unknown vertex type %d ignored", type);
        return;
    }
    if (m_delegate)
        m_delegate->pointRegistered(QPointF(g.x, g.y), type);
}

void InkSurface::pushPointFromZoomPanel(QPointF point, int32_t type)
{
    processVertex(point + m_currentZoomRect.topLeft(), type);
}

void InkSurface::abandonStroke()
{
    m_stampBatch.clear();
    m_context->makeCurrent();
    if (m_writingMode == 1 && m_marker.isValid()) {
        m_marker.clear();
        damageScreen(m_markerInk);
        m_markerInk = QRect();
    }
    publishCanvas();
}

void InkSurface::cancelCurrentStroke()
{
    abandonStroke();
}

void InkSurface::cancelCurrentDrawing()
{
    abandonStroke();
    m_strokeInProgress = false;
}

// ---------------------------------------------------------------- completion

bool InkSurface::dropsForWristProtection() const
{
    if (!m_wristProtectionOn || (m_writingMode != 0 && m_writingMode != 1))
        return false;
    const float s = m_scale;
    if (!m_isLandscape)
        return float(m_maxY) / s < m_writingPosition - kWristReach;
    if (!m_isInverted)
        return float(m_minX) / s > m_writingPositionLanscape + kWristReach;
    return float(m_maxX) / s < kViewWidth - m_writingPositionLanscapeInverted - kWristReach;
}

void InkSurface::performStrokeCompletionTasks()
{
    flushStamps();
    m_context->makeCurrent();
    const int grow = int(m_brushWidth);
    m_maxX += grow;
    m_maxY += grow;
    m_minX -= grow;
    m_minY -= grow;
    if (m_maxX >= m_width)
        m_maxX = m_width;
    if (m_maxY >= m_height)
        m_maxY = m_height;
    if (m_minX < 0)
        m_minX = 0;
    if (m_minY < 0)
        m_minY = 0;

    if (dropsForWristProtection()) {
        if (m_writingMode == 1 && m_marker.isValid()) {
            m_marker.clear();
            damageScreen(m_markerInk);
            m_markerInk = QRect();
        }
        publishCanvas();
        return;
    }

    const int w = m_maxX - m_minX;
    const int h = m_maxY - m_minY;
    if (w < 0 || h < 0)
        return;
    const QRect box(m_minX, m_minY, w, h);

    addUndoStep(makeUndoStep(box));

    if (m_writingMode == 0 || m_writingMode == 1) {
        const float s = m_scale;
        if (!m_isLandscape)
            m_writingPosition = std::min(m_writingPosition, float(m_minY) / s);
        else if (!m_isInverted)
            m_writingPositionLanscape = std::max(m_writingPositionLanscape, float(m_maxX) / s);
        else
            m_writingPositionLanscapeInverted
                = kViewWidth - std::min(kViewWidth - m_writingPositionLanscapeInverted, float(m_minX) / s);
        if (m_delegate)
            m_delegate->writingPositionChanged();
    }

    if (m_writingMode == 1 && m_marker.isValid() && m_working.isValid()) {
        // The highlighter stroke lands at 30 % strength; within the stroke stamps did not darken.
        const QRect ink = m_markerInk & fullRect();
        if (!ink.isEmpty()) {
            m_working.bind();
            glViewport(0, 0, m_width, m_height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(ink.x(), ink.y(), ink.width(), ink.height());
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            glColor4f(0.3f, 0.3f, 0.3f, 0.3f);
            drawQuad(m_marker.texture(), 0, 0, float(m_width), float(m_height));
            glDisable(GL_SCISSOR_TEST);
            m_workingStale |= ink;
        }
        m_marker.clear();
        damageScreen(m_markerInk);
        m_markerInk = QRect();
    }

    if (!box.isEmpty()) {
        const QImage committed = readLayer(m_working, box);
        if (committed.isNull()) {
            qWarning("CCRenderTexture#getUIImageFromBuffer: not enough memory");
            return;
        }
        writeCanvas(box, committed);
    }
    publishCanvas();
    updateImpactedRect();
    for (Mirror* mirror : m_mirrors)
        mirror->strokeCommitted();
}

void InkSurface::updateImpactedRect()
{
    const float s = m_scale;
    const int minX = int(float(m_minX) / s);
    const int minY = int(float(m_minY) / s);
    const int maxX = int(float(m_maxX) / s);
    const int maxY = int(float(m_maxY) / s);
    const QRectF box(minX, kViewHeight - maxY, maxX - minX, maxY - minY);
    m_impactedRect = m_impactedRect.isNull() ? box : m_impactedRect.united(box);
}

// ---------------------------------------------------------------- page images

QImage InkSurface::readLayer(const GLTextureTarget& layer, const QRect& rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return {};
    QImage out(rect.width(), rect.height(), QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        return {};
    const QRect inside = rect & fullRect();
    if (inside != rect)
        out.fill(Qt::transparent);
    if (inside.isEmpty() || !layer.isValid())
        return out;
    if (inside == rect) {
        layer.read(inside, out.bits());
        return out;
    }
    QImage part(inside.width(), inside.height(), QImage::Format_RGBA8888_Premultiplied);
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

void InkSurface::writeCanvas(const QRect& rect, const QImage& image)
{
    if (!m_canvas.isValid() || image.isNull())
        return;
    const QRect inside = rect & fullRect();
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
    // The working layer takes the same bytes: a publish that follows has nothing to rebuild here.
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

QImage InkSurface::getUIImageFromCanvas(
    QPointF origin, int32_t width, int32_t height, bool transform, bool includeTextLayer)
{
    if (width <= 0 || height <= 0)
        return {};
    flushStamps();
    m_context->makeCurrent();
    const QRect rect(toPixel(float(origin.x())), toPixel(float(origin.y())), width, height);
    QImage image = readLayer(m_canvas, rect);
    if (image.isNull()) {
        qWarning("CCRenderTexture#getUIImageFromBuffer: not enough memory");
        return {};
    }
    if (includeTextLayer && m_hasText && m_text.isValid()) {
        const QImage text = readLayer(m_text, rect);
        if (!text.isNull()) {
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter.drawImage(0, 0, text);
        }
    }
    return transform ? image.mirrored(false, true) : image;
}

QImage InkSurface::getUIImage()
{
    return getUIImageFromCanvas(QPointF(0, 0), m_width, m_height, true, false);
}

QImage InkSurface::getUIImageInRect(const QRectF& r)
{
    const StrokePoint origin = converPointToGLPoint(QPointF(r.x(), r.y() + r.height()));
    return getUIImageFromCanvas(QPointF(origin.x, origin.y), toPixel(float(r.width()) * m_scale),
        toPixel(float(r.height()) * m_scale), true, true);
}

QImage InkSurface::bitmapFromImage(const QImage& image, int width, int height, bool flip) const
{
    if (width <= 0 || height <= 0)
        return {};
    if (!image.isNull() && image.size() == QSize(width, height)) {
        QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        return flip ? std::move(rgba).mirrored(false, true) : rgba;
    }
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::transparent);
    if (image.isNull())
        return bitmap;
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (flip) {
        painter.translate(0, height);
        painter.scale(1, -1);
    }
    painter.drawImage(QRectF(0, 0, width, height), image, QRectF(image.rect()));
    return bitmap;
}

void InkSurface::clearLayers()
{
    flushStamps();
    m_context->makeCurrent();
    m_canvas.clear();
    m_working.clear();
    m_workingStale = QRect();
    damageScreen(fullRect());
}

void InkSurface::clearCanvas()
{
    clearLayers();
    publishCanvas();
}

void InkSurface::putUIImage(const QImage& image)
{
    // The cleared page is composited only when no image follows.
    clearLayers();
    m_undoManager->clearCache();
    if (m_delegate)
        m_delegate->undoBufferStateChanged(0, 0);
    if (image.isNull() || !loadCanvas(image, QPointF(0, 0), m_width, m_height, true))
        publishCanvas();
}

void InkSurface::putUIImageOnCanvas(
    const QImage& image, QPointF origin, int32_t width, int32_t height, bool transform)
{
    loadCanvas(image, origin, width, height, transform);
}

bool InkSurface::loadCanvas(
    const QImage& image, QPointF origin, int32_t width, int32_t height, bool transform)
{
    if (image.isNull() || width <= 0 || height <= 0)
        return false;
    QImage source = image;
    // A page saved on a screen of scale 1 is doubled before it fills a canvas of scale 2.
    if (double(width) == 2.0 * (double(image.width()) / image.devicePixelRatio()))
        source = ImageAdditions::scaleUpTo2x(image);
    const QImage bitmap = bitmapFromImage(source, width, height, transform);
    if (bitmap.isNull()) {
        qWarning("CCRenderTexture#getUIImageFromBuffer: not enough memory");
        return false;
    }
    m_context->makeCurrent();
    writeCanvas(QRect(toPixel(float(origin.x())), toPixel(float(origin.y())), width, height), bitmap);
    publishCanvas();
    return true;
}

std::shared_ptr<UndoCache> InkSurface::makeUndoStep(const QRect& rect)
{
    auto step = std::make_shared<UndoCache>();
    step->setUndoImage(getUIImageFromCanvas(rect.topLeft(), rect.width(), rect.height(), false, false));
    step->setUndoRectOrigin(rect.topLeft());
    step->setWritingPosition(m_writingPosition);
    step->setWritingPositionLansdcape(m_writingPositionLanscape);
    step->setWritingPositionLansdcapeInverted(m_writingPositionLanscapeInverted);
    return step;
}

void InkSurface::reportUndoCounts()
{
    if (m_delegate)
        m_delegate->undoBufferStateChanged(m_undoManager->undoCount(), m_undoManager->redoCount());
}

void InkSurface::addUndoStep(std::shared_ptr<UndoCache> step)
{
    m_undoManager->updateUndoCache(std::move(step));
    reportUndoCounts();
}

void InkSurface::putUIImageInRect(const QImage& image, const QRectF& r)
{
    if (image.isNull())
        return;
    const float s = m_scale;
    const float width = float(r.width()) * s;
    const float height = float(r.height()) * s;
    if (!(width >= 1) || !(height >= 1))
        return;
    const int w = toPixel(width);
    const int h = toPixel(height);
    const int x = toPixel(float(r.x()) * s);
    const int y = toPixel(kViewHeight * s - float(r.y()) * s - float(h));
    // Only the part on the page changes; the image is still stretched over the whole rectangle.
    const QRect inside = QRect(x, y, w, h) & fullRect();
    if (inside.isEmpty())
        return;

    auto step = makeUndoStep(inside);
    const QImage old = step->undoImage();
    addUndoStep(step);

    QImage bitmap = old.isNull() ? QImage(inside.size(), QImage::Format_RGBA8888_Premultiplied) : old.copy();
    if (bitmap.isNull()) {
        qWarning("CCRenderTexture#getUIImageFromBuffer: not enough memory");
        return;
    }
    if (old.isNull())
        bitmap.fill(Qt::transparent);
    {
        // GL row order: the upright image goes in flipped. Its transparent parts keep the ink beneath.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.translate(x - inside.x(), y - inside.y() + h);
        painter.scale(1, -1);
        painter.drawImage(QRectF(0, 0, w, h), image, QRectF(image.rect()));
    }
    m_context->makeCurrent();
    writeCanvas(inside, bitmap);
    publishCanvas();
    setIsDirty(true);
}

void InkSurface::clearImageInRect(const QRectF& r)
{
    const double s = m_scale;
    const QRectF scaled(r.x() * s, r.y() * s, r.width() * s, r.height() * s);
    const int left = toPixel(std::floor(scaled.left()));
    const int top = toPixel(std::floor(scaled.top()));
    const QRect pixels(
        left, top, toPixel(std::ceil(scaled.right())) - left, toPixel(std::ceil(scaled.bottom())) - top);
    const QRect rect(pixels.x(), m_height - pixels.y() - pixels.height(), pixels.width(), pixels.height());
    // Only the part on the page is cleared and kept for undo; off the page there is nothing to do.
    const QRect inside = rect & fullRect();
    if (inside.isEmpty())
        return;

    addUndoStep(makeUndoStep(inside));
    m_context->makeCurrent();
    m_canvas.clear(inside);
    if (m_working.isValid())
        m_working.clear(inside);
    if (inside.contains(m_workingStale))
        m_workingStale = QRect();
    damageScreen(inside);
    publishCanvas();
    setIsDirty(true);
}

void InkSurface::eraseAll()
{
    addUndoStep(makeUndoStep(fullRect()));
    clearCanvas();
    m_writingPosition = 800;
    m_writingPositionLanscape = 64;
    m_writingPositionLanscapeInverted = 64;
    if (m_delegate)
        m_delegate->writingPositionChanged();
    setIsDirty(true);
}

void InkSurface::setBackgroundTexture(
    const QImage& paper, const QImage& coverCorner, const QImage& paperCorner)
{
    flushStamps();
    m_context->makeCurrent();
    m_paper.destroy();
    const float s = m_scale;
    // Upright: the top 864 points of the 924-point paper, corners under its transparent corners.
    QImage bitmap(m_width, m_height, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull()) {
        qWarning("CCRenderTexture#getUIImageFromBuffer: not enough memory");
        return;
    }
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF corner(0, 0, kCornerSize * s, kCornerSize * s);
        if (!paperCorner.isNull())
            painter.drawImage(corner.translated((kViewWidth - kCornerSize) * s, 0), paperCorner,
                QRectF(paperCorner.rect()));
        if (!coverCorner.isNull())
            painter.drawImage(corner, coverCorner, QRectF(coverCorner.rect()));
        if (!paper.isNull())
            painter.drawImage(QRectF(0, 0, kViewWidth * s, kPaperHeight * s), paper, QRectF(paper.rect()));
    }
    m_paper.createFromImage(bitmap.mirrored(false, true));
    damageScreen(fullRect());
}

// ---------------------------------------------------------------- undo

void InkSurface::undo()
{
    performUndoRedo(m_undoManager->performUndo());
    reportUndoCounts();
}

void InkSurface::redo()
{
    performUndoRedo(m_undoManager->performRedo());
    reportUndoCounts();
}

void InkSurface::performUndoRedo(const std::shared_ptr<UndoCache>& step)
{
    if (!step)
        return;
    // A pending read-back of the patch finishes before the patch is used.
    step->waitForTransfers();
    const QImage patch = step->undoImage();
    if (!patch.isNull()) {
        const QPointF origin = step->undoRectOrigin();
        const QRect rect(int(float(origin.x())), int(float(origin.y())), patch.width(), patch.height());
        step->setUndoImage(getUIImageFromCanvas(rect.topLeft(), rect.width(), rect.height(), false, false));
        m_context->makeCurrent();
        writeCanvas(rect, patch);
        publishCanvas();
    }
    const float wp = step->writingPosition();
    const float wpl = step->writingPositionLansdcape();
    const float wpli = step->writingPositionLansdcapeInverted();
    step->setWritingPosition(m_writingPosition);
    step->setWritingPositionLansdcape(m_writingPositionLanscape);
    step->setWritingPositionLansdcapeInverted(m_writingPositionLanscapeInverted);
    m_writingPosition = wp;
    m_writingPositionLanscape = wpl;
    m_writingPositionLanscapeInverted = wpli;
    if (m_delegate)
        m_delegate->writingPositionChanged();
    setIsDirty(true);
}
