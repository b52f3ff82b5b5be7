#include "ink/InkSurface.h"

#include "ink/VertexType.h"
#include "ink/WritingSurfaceViewDelegate.h"
#include "platform/foundation/Screen.h"

#include <cmath>

namespace {
// Memory of undo patches is kept for reuse up to three whole pages: two in the history, one
// being written out. Two are made ready in the background when the first stroke begins (a page
// only looked at needs none): the first strokes across the whole page would otherwise wait for
// fresh memory at their end (tens of milliseconds where a page fault is slow).
constexpr int kKeptPatchPages = 3;
constexpr int kWarmPatchPages = 2;

size_t pageBytes(const PageGeometry& page)
{
    return size_t(page.width()) * size_t(page.height()) * 4;
}

// Surfaces made and not yet gone (main thread).
int g_inkSurfacesAlive = 0;
} // namespace

std::unique_ptr<InkSurface> InkSurface::create(QString* error)
{
    const PageGeometry page(float(Screen::mainScale()));
    std::unique_ptr<InkSurface> surface(new InkSurface(InkSurfaceReserve::take(page)));
    if (!surface->setUp(error))
        return nullptr;
    return surface;
}

void InkSurface::prepareInBackground()
{
    InkSurfaceReserve::prepareInBackground(PageGeometry(float(Screen::mainScale())));
}

InkSurface::InkSurface(InkSurfaceReserve::Parts parts)
    : m_context(std::move(parts.context))
    , m_page(float(Screen::mainScale()))
    , m_patchBuffers(PatchBufferPool::create(kKeptPatchPages * pageBytes(m_page)))
    , m_sharedLayers(
          parts.layers ? std::move(parts.layers) : std::make_shared<InkLayers>(m_page, m_patchBuffers))
    , m_layers(*m_sharedLayers)
    , m_compositor(m_page, m_layers)
    , m_brush(m_page.scale())
    , m_stamps(m_page, m_layers, m_brush)
    , m_stroke(m_page.scale(), m_brush, m_stamps)
    , m_positions(m_page.scale())
    , m_images(m_page, m_layers, m_stamps)
    , m_undo(m_layers, m_images, m_positions)
{
    ++g_inkSurfacesAlive;
}

bool InkSurface::setUp(QString* error)
{
    // Taken parts come with their context current.
    const bool taken = m_context != nullptr;
    if (!taken) {
        m_context = GLContext::create(error);
        if (!m_context)
            return false;
    }
    m_compositor.setOpenGLState();
    if (taken)
        m_layers.reuse(m_patchBuffers);
    else
        m_layers.create(*m_context);
    m_brush.createBrushTextures();
    publishCanvas();
    setWritingMode(WritingMode::Pen);
    return true;
}

InkSurface::~InkSurface()
{
    // The undo queue (a member that goes before the pool) waits for the warming job: cut short.
    m_patchBuffers->stopWarming();
    const bool last = --g_inkSurfacesAlive == 0;
    if (!m_context)
        return;
    m_context->makeCurrent();
    m_stamps.discard();
    // Only the last surface is kept: one that goes while another lives would add its memory to
    // the other's until the next surface is made.
    if (last)
        InkSurfaceReserve::keep({ m_context, m_sharedLayers });
    // The brushes are deleted on their context (keeping may have dropped parts on another).
    m_context->makeCurrent();
}

void InkSurface::prepareGL()
{
    m_stamps.flush();
    m_context->makeCurrent();
}

// ---------------------------------------------------------------- tools

void InkSurface::setWritingMode(WritingMode mode)
{
    prepareGL();
    const bool highlighter = mode == WritingMode::Highlighter;
    const bool wasHighlighter = m_brush.highlights();
    if (highlighter && !wasHighlighter)
        m_layers.createMarker();
    else if (!highlighter && wasHighlighter)
        m_layers.destroyMarker();
    m_brush.setWritingMode(mode);
    m_layers.damageScreen(m_page.fullRect()); // the highlighter and text passes depend on the mode
}

void InkSurface::setBrushWidth(uint32_t width)
{
    prepareGL();
    m_brush.setBrushWidth(width);
}

void InkSurface::setTextLayerImage(const QImage& image)
{
    prepareGL();
    m_images.putText(image);
}

void InkSurface::setHasText(bool hasText)
{
    prepareGL();
    m_layers.setHasText(hasText);
}

// ---------------------------------------------------------------- compositing

InkCompositor::Passes InkSurface::layerPasses(bool withEraserIndicator) const
{
    const WritingMode mode = m_brush.writingMode();
    InkCompositor::Passes passes;
    passes.highlighter = mode == WritingMode::Highlighter;
    // In text mode the desk shows live text boxes instead.
    passes.text = m_layers.hasText() && mode != WritingMode::Text;
    if (withEraserIndicator && mode == WritingMode::Eraser && m_stroke.inProgress()) {
        passes.eraserIndicator = m_brush.eraserIndicatorTexture().id();
        passes.indicatorCentre = m_stroke.currentPoint();
        passes.indicatorHalfSide = float(m_brush.brushWidth() / 2);
    }
    return passes;
}

void InkSurface::drawFinalRenderTexture()
{
    prepareGL();
    const InkCompositor::Passes passes = layerPasses(true);
    m_compositor.damageMirrors(passes);
    if (!(m_stroke.inProgress() && m_compositor.mirrorPausesScreen()))
        m_compositor.drawScreen(passes);
    m_compositor.drawMirrors(*this);
    m_brush.applyStampState();
}

void InkSurface::redrawScreen()
{
    m_layers.damageScreen(m_page.fullRect());
    drawFinalRenderTexture();
}

void InkSurface::publishCanvas()
{
    prepareGL();
    m_layers.rebuildWorking();
    drawFinalRenderTexture();
}

// ---------------------------------------------------------------- stroke points

void InkSurface::warmPatchBuffers()
{
    if (m_patchBuffersWarming)
        return;
    m_patchBuffersWarming = true;
    // A job of the surface's own undo queue, which the surface stops and joins before it goes.
    m_undo.undoManager().runInBackground(
        [pool = m_patchBuffers.get(), bytes = pageBytes(m_page)] { pool->warm(bytes, kWarmPatchPages); });
}

void InkSurface::processVertex(QPointF viewPoint, VertexType type)
{
    if (!std::isfinite(viewPoint.x()) || !std::isfinite(viewPoint.y())) {
        qWarning("ink: a stroke point that is not a number is ignored");
        return;
    }
    recordVertex(viewPoint, type);
    const StrokePoint g = converPointToGLPoint(viewPoint);
    m_stroke.setCurrentPoint(g);
    switch (type) {
    case kFirstVertex:
        warmPatchBuffers();
        setIsDirty(true);
        m_stroke.begin(g);
        break;
    case kInterimVertex:
        if (m_stroke.addPoint(g) && !m_replaying)
            drawFinalRenderTexture();
        break;
    case kLastVertex:
        if (m_stroke.end(g))
            completeStroke();
        break;
    default:
        qWarning("ink: unknown vertex type %d ignored", type);
        return;
    }
    if (m_delegate)
        m_delegate->pointRegistered(QPointF(g.x, g.y), type);
}

void InkSurface::recordVertex(QPointF viewPoint, VertexType type)
{
    if (!m_changeObserver)
        return;
    if (type == kFirstVertex) {
        m_recording = StrokeRecord();
        m_recording.brush = m_brush.state();
        StrokeRecord::Positions& p = m_recording.positions;
        p.writingPosition = m_positions.writingPosition();
        p.writingPositionLanscape = m_positions.writingPositionLanscape();
        p.writingPositionLanscapeInverted = m_positions.writingPositionLanscapeInverted();
        p.wristProtectionOn = m_positions.wristProtectionOn();
        p.isLandscape = m_positions.isLandscape();
        p.isInverted = m_positions.isInverted();
    }
    m_recording.add(viewPoint, type);
}

void InkSurface::replayStroke(const StrokeRecord& stroke)
{
    // The mode first: the highlighter's layer comes and goes with it.
    setWritingMode(stroke.brush.writingMode);
    prepareGL();
    m_brush.restore(stroke.brush);
    const StrokeRecord::Positions& p = stroke.positions;
    m_positions.setWritingPosition(p.writingPosition);
    m_positions.setWritingPositionLanscape(p.writingPositionLanscape);
    m_positions.setWritingPositionLanscapeInverted(p.writingPositionLanscapeInverted);
    m_positions.setWristProtectionOn(p.wristProtectionOn);
    m_positions.setIsLandscape(p.isLandscape);
    m_positions.setIsInverted(p.isInverted);
    m_replaying = true;
    for (qsizetype i = 0; i < stroke.points.size(); ++i)
        processVertex(stroke.points[i], stroke.types.value(i, kInterimVertex));
    m_replaying = false;
}

void InkSurface::changedWithoutStroke(const QRect& rect, const QImage& written)
{
    if (!m_changeObserver)
        return;
    CanvasChangeRecord change;
    change.pageSize = QSize(m_page.width(), m_page.height());
    change.rect = rect & m_page.fullRect();
    change.pixels = written;
    if (!written.isNull() && change.rect != rect)
        change.pixels = written.copy(change.rect.translated(-rect.topLeft()));
    if (change.rect.isEmpty())
        change.pixels = QImage();
    change.writingPosition = m_positions.writingPosition();
    change.writingPositionLanscape = m_positions.writingPositionLanscape();
    change.writingPositionLanscapeInverted = m_positions.writingPositionLanscapeInverted();
    m_changeObserver->inkCanvasChanged(change);
}

void InkSurface::replayCanvasChange(const CanvasChangeRecord& change)
{
    QRect rect = change.rect;
    QImage pixels = change.pixels;
    const QSize page(m_page.width(), m_page.height());
    if (change.pageSize != page && change.pageSize.isValid() && !rect.isEmpty()) {
        // Made on a screen of another scale: the same part of the page, resampled.
        const double sx = double(page.width()) / change.pageSize.width();
        const double sy = double(page.height()) / change.pageSize.height();
        rect = QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy).toAlignedRect();
        if (!pixels.isNull())
            pixels = pixels.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    }
    prepareGL();
    const QRect inside = rect & m_page.fullRect();
    if (!inside.isEmpty()) {
        if (pixels.isNull())
            m_layers.clearCanvas(inside);
        else
            m_layers.writeCanvas(rect, pixels);
        m_layers.rebuildWorking();
    }
    m_positions.setWritingPosition(change.writingPosition);
    m_positions.setWritingPositionLanscape(change.writingPositionLanscape);
    m_positions.setWritingPositionLanscapeInverted(change.writingPositionLanscapeInverted);
    setIsDirty(true);
}

void InkSurface::pushPointFromZoomPanel(QPointF point, VertexType type)
{
    processVertex(point + m_currentZoomRect.topLeft(), type);
}

void InkSurface::cancelCurrentStroke()
{
    m_stamps.discard();
    m_context->makeCurrent();
    if (m_brush.highlights())
        m_layers.discardMarkerStroke();
    publishCanvas();
}

void InkSurface::cancelCurrentDrawing()
{
    cancelCurrentStroke();
    m_stroke.markEnded();
}

// ---------------------------------------------------------------- completion

void InkSurface::completeStroke()
{
    if (!m_replaying)
        drawFinalRenderTexture();
    if (m_takesTouches)
        m_takesTouches(false);
    performStrokeCompletionTasks();
    if (m_takesTouches)
        m_takesTouches(true);
}

void InkSurface::performStrokeCompletionTasks()
{
    prepareGL();
    StrokeBounds& bounds = m_stroke.bounds();
    bounds.grow(int(m_brush.brushWidth()), m_page.width(), m_page.height());
    if (m_brush.inks() && m_positions.dropsForWristProtection(bounds))
        dropStroke();
    else if (bounds.isValid())
        commitStroke(bounds.rect());
}

void InkSurface::dropStroke()
{
    if (m_brush.highlights())
        m_layers.discardMarkerStroke();
    publishCanvas();
}

void InkSurface::commitStroke(const QRect& box)
{
    if (!m_replaying)
        addUndoStep(box);
    if (m_brush.inks()) {
        m_positions.advancePast(m_stroke.bounds());
        writingPositionsChanged();
    }
    if (m_brush.highlights())
        m_layers.landMarkerStroke();
    m_layers.commitWorking(box);
    // The stroke reaches the canvas only now: a save taken while it was written (the idle save)
    // cleared the flag its first point set, without it.
    setIsDirty(true);
    if (m_replaying) {
        prepareGL();
        m_layers.rebuildWorking();
    } else {
        publishCanvas();
    }
    const QRectF viewBox = m_stroke.bounds().viewRect(m_page.scale(), kViewHeight);
    m_impactedRect = m_impactedRect.isNull() ? viewBox : m_impactedRect.united(viewBox);
    m_compositor.strokeCommitted();
    if (m_changeObserver && !m_recording.points.isEmpty())
        m_changeObserver->inkStrokeCommitted(m_recording);
}

// ---------------------------------------------------------------- page images

QImage InkSurface::getUIImage()
{
    return getUIImageFromCanvas(QPointF(0, 0), m_page.width(), m_page.height(), true, false);
}

QImage InkSurface::getUIImageInRect(const QRectF& r)
{
    const StrokePoint origin = converPointToGLPoint(QPointF(r.x(), r.y() + r.height()));
    const float s = m_page.scale();
    return getUIImageFromCanvas(QPointF(origin.x, origin.y), PageGeometry::toPixel(float(r.width()) * s),
        PageGeometry::toPixel(float(r.height()) * s), true, true);
}

void InkSurface::clearLayers()
{
    prepareGL();
    m_layers.clearInk();
}

void InkSurface::clearCanvas()
{
    clearLayers();
    publishCanvas();
}

void InkSurface::putUIImage(const QImage& image)
{
    // The page is composited only once. An image is written over the whole page, so the layers
    // are cleared only when there is none (or it cannot be written).
    prepareGL();
    m_undo.undoManager().clearCache();
    if (m_delegate)
        m_delegate->undoBufferStateChanged(0, 0);
    if (!m_images.load(image, QPointF(0, 0), m_page.width(), m_page.height(), true))
        clearLayers();
    publishCanvas();
}

void InkSurface::putUIImageOnCanvas(
    const QImage& image, QPointF origin, int32_t width, int32_t height, bool transform)
{
    if (m_images.load(image, origin, width, height, transform))
        publishCanvas();
}

void InkSurface::putUIImageInRect(const QImage& image, const QRectF& r)
{
    if (image.isNull())
        return;
    // Only the part on the page changes; the image is still stretched over the whole rectangle.
    const QRect placed = m_images.placementRect(r);
    const QRect inside = placed & m_page.fullRect();
    if (inside.isEmpty())
        return;
    const QImage old = m_undo.addStep(inside)->undoImage();
    reportUndoCounts();
    const QImage bitmap = m_images.drawOver(old, inside, image, placed);
    if (bitmap.isNull())
        return;
    m_context->makeCurrent();
    m_layers.writeCanvas(inside, bitmap);
    publishCanvas();
    setIsDirty(true);
    changedWithoutStroke(inside, bitmap);
}

void InkSurface::clearImageInRect(const QRectF& r)
{
    // Only the part on the page is cleared and kept for undo; off the page there is nothing to do.
    const QRect inside = m_images.enclosingRect(r) & m_page.fullRect();
    if (inside.isEmpty())
        return;
    addUndoStep(inside);
    m_context->makeCurrent();
    m_layers.clearCanvas(inside);
    publishCanvas();
    setIsDirty(true);
    changedWithoutStroke(inside, QImage());
}

void InkSurface::eraseAll()
{
    addUndoStep(m_page.fullRect());
    clearCanvas();
    m_positions.reset();
    writingPositionsChanged();
    setIsDirty(true);
    changedWithoutStroke(m_page.fullRect(), QImage());
}

void InkSurface::setBackgroundTexture(
    const QImage& paper, const QImage& coverCorner, const QImage& paperCorner)
{
    prepareGL();
    m_images.putPaper(paper, coverCorner, paperCorner);
}

// ---------------------------------------------------------------- undo

void InkSurface::addUndoStep(const QRect& rect)
{
    m_undo.addStep(rect);
    reportUndoCounts();
}

void InkSurface::reportUndoCounts()
{
    UndoManager& history = m_undo.undoManager();
    if (m_delegate)
        m_delegate->undoBufferStateChanged(history.undoCount(), history.redoCount());
}

void InkSurface::writingPositionsChanged()
{
    if (m_delegate)
        m_delegate->writingPositionChanged();
}

void InkSurface::undo()
{
    performUndoRedo(m_undo.undoManager().performUndo());
    reportUndoCounts();
}

void InkSurface::redo()
{
    performUndoRedo(m_undo.undoManager().performRedo());
    reportUndoCounts();
}

void InkSurface::performUndoRedo(const std::shared_ptr<UndoCache>& step)
{
    if (!step)
        return;
    QRect rect;
    QImage written;
    if (m_undo.swapPatch(*step, &rect, &written))
        publishCanvas();
    m_positions.swapWith(*step);
    writingPositionsChanged();
    setIsDirty(true);
    changedWithoutStroke(rect, written);
}

void InkSurface::setDelegate(WritingSurfaceViewDelegate* d)
{
    m_delegate = d;
}
