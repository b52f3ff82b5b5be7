#pragma once
// The ink engine of one page, without any view. It owns the GL context and ties together the
// page's layers and their composite (InkLayers, InkCompositor), the tool (InkBrush), the stroke
// pipeline and its stamps (StrokePipeline, StampBatch), stroke completion with wrist protection
// and writing positions (WritingPositions), page images in and out (PageImages) and the undo
// history (PageUndo). The writing surface view shows screenDrawable() and feeds processVertex();
// the engine works the same without it.
//
// Ink coordinates are GL pixels: points times the scale, origin at the bottom left of the 736 x 864
// point writing area. Layers hold premultiplied RGBA; ink is blended ONE, ONE_MINUS_SRC_ALPHA and
// the eraser ZERO, ONE_MINUS_SRC_ALPHA. Main thread only.
#include "ink/CanvasChangeRecord.h"
#include "ink/InkBrush.h"
#include "ink/InkChangeObserver.h"
#include "ink/InkCompositor.h"
#include "ink/InkLayers.h"
#include "ink/InkMirror.h"
#include "ink/InkSurfaceReserve.h"
#include "ink/PageGeometry.h"
#include "ink/PageImages.h"
#include "ink/PageUndo.h"
#include "ink/PatchBufferPool.h"
#include "ink/StampBatch.h"
#include "ink/StrokePipeline.h"
#include "ink/StrokeRecord.h"
#include "ink/VertexType.h"
#include "ink/WritingMode.h"
#include "ink/WritingPositions.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/gl/GLContext.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <memory>

class WritingSurfaceViewDelegate;

class InkSurface {
public:
    // The writing area in points.
    static constexpr float kViewWidth = PageGeometry::kViewWidth;
    static constexpr float kViewHeight = PageGeometry::kViewHeight;

    using Mirror = InkMirror;

    // Makes the context, the layers and the brushes at the main screen's scale; nothing (with the
    // reason in *error) when no GL context can be made. The context and layers a surface left
    // (InkSurfaceReserve) are taken when they fit, cleared, instead of being made again.
    static std::unique_ptr<InkSurface> create(QString* error = nullptr);
    // Has the context and layers of the next surface made on a worker thread meanwhile (a
    // notebook is opening), unless the last surface's are kept.
    static void prepareInBackground();
    ~InkSurface();
    InkSurface(const InkSurface&) = delete;
    InkSurface& operator=(const InkSurface&) = delete;

    // --- geometry
    float scaleFactor() const { return m_page.scale(); }
    int pixelWidth() const { return m_page.width(); }
    int pixelHeight() const { return m_page.height(); }
    // View point (origin top left) to GL pixel (origin bottom left).
    StrokePoint converPointToGLPoint(QPointF viewPoint) const { return m_page.toGLPoint(viewPoint); }

    // --- tools
    // A value outside WritingMode is logged and kept, drawing as before.
    void setWritingMode(WritingMode mode);
    WritingMode currentWritingMode() const { return m_brush.writingMode(); }
    // Width in points as the racks report it.
    void setBrushWidth(uint32_t width);
    uint32_t brushWidth() const { return m_brush.brushWidth(); }
    // Name of the bundle image the pen brush was made from.
    QString penBrushImageName() const { return m_brush.penBrushImageName(); }
    void setColor(const QColor& color) { m_brush.setColor(color); }
    QColor color() const { return m_brush.color(); }
    bool velocitySensitive() const { return m_brush.velocitySensitive(); }
    void setTextLayerImage(const QImage& image);
    void setHasText(bool hasText);
    bool hasText() const { return m_layers.hasText(); }
    bool hasHighlighterLayer() const { return m_layers.hasMarker(); }
    bool hasTextLayer() const { return m_layers.text().isValid(); }

    // --- orientation (steers wrist protection and the writing positions)
    bool isLandscape() const { return m_positions.isLandscape(); }
    void setIsLandscape(bool v) { m_positions.setIsLandscape(v); }
    bool isInverted() const { return m_positions.isInverted(); }
    void setIsInverted(bool v) { m_positions.setIsInverted(v); }

    // --- compositing
    // Rebuilds the working layer from the canvas (dropping an uncommitted stroke) and composites.
    void publishCanvas();
    void drawFinalRenderTexture();
    // Composites the whole page again (a view that lost its picture, a changed scale).
    void redrawScreen();
    // The composited page as shown; its image() is upright in device pixels.
    GLDrawable& screenDrawable() { return m_layers.screen(); }
    // For mirrors: draws paper, ink, highlighter and text (and the eraser indicator when asked)
    // as full-page quads in the current projection, into the bound framebuffer.
    void drawLayers(bool withEraserIndicator) { m_compositor.drawLayers(layerPasses(withEraserIndicator)); }
    void addMirror(Mirror* mirror) { m_compositor.addMirror(mirror); }
    // Makes the engine's context current (before GL resources of a mirror go).
    void makeCurrent() { m_context->makeCurrent(); }
    void removeMirror(Mirror* mirror) { m_compositor.removeMirror(mirror); }

    // --- stroke pipeline
    void processVertex(QPointF viewPoint, VertexType vertexType);
    // Abandon the stroke in progress; the first also keeps strokeInProgress (a first point follows).
    void cancelCurrentStroke();
    void cancelCurrentDrawing();
    void pushPointFromZoomPanel(QPointF point, VertexType vertexType);
    void drawCatmullCurve(StrokePoint start, StrokePoint cp1, StrokePoint cp2, StrokePoint end)
    {
        m_stroke.drawCatmullCurve(start, cp1, cp2, end);
    }
    void renderLineFromPoint(StrokePoint from, StrokePoint to, float, float)
    {
        m_stroke.renderLineFromPoint(from, to);
    }
    void drawPoint(StrokePoint point) { m_stamps.add(point, m_brush.pointSize()); }
    void performStrokeCompletionTasks();
    // Draws a recorded stroke again: its brush and writing positions first, then its points. The
    // canvas gets the stroke as it got it first; the screen is not composited and the stroke
    // cannot be undone (replay at start draws into pages no one sees yet).
    void replayStroke(const StrokeRecord& stroke);
    // Writes a recorded change of the canvas again (the same bytes; made at another scale, the
    // same part of the page resampled) and takes its writing positions; not composited, no undo.
    void replayCanvasChange(const CanvasChangeRecord& change);
    // Not owned; hears of every committed stroke and every other change of the canvas. Null: none.
    void setChangeObserver(InkChangeObserver* observer) { m_changeObserver = observer; }

    bool strokeInProgress() const { return m_stroke.inProgress(); }
    StrokePoint currentPoint() const { return m_stroke.currentPoint(); }
    const StrokeFilter& strokeFilter() const { return m_stroke.filter(); }
    const StrokeFilterConstants& filterConstants() const { return m_stroke.constants(); }
    int controlPointCount() const { return m_stroke.controlPointCount(); }
    StrokePoint controlPoint(int i) const { return m_stroke.controlPoint(i); }
    int minX() const { return m_stroke.bounds().minX; }
    int minY() const { return m_stroke.bounds().minY; }
    int maxX() const { return m_stroke.bounds().maxX; }
    int maxY() const { return m_stroke.bounds().maxY; }
    // Tests: sees every stamp (centre in GL pixels, point size) as it is laid down.
    void setStampObserver(std::function<void(StrokePoint, float)> observer)
    {
        m_stamps.setObserver(std::move(observer));
    }

    // --- page state
    // The page changed since its last save: set by a stroke's first point and again when the
    // stroke lands on the canvas, and by every other change; the saver clears it.
    bool isDirty() const { return m_isDirty; }
    void setIsDirty(bool v) { m_isDirty = v; }
    bool wristProtectionOn() const { return m_positions.wristProtectionOn(); }
    void setWristProtectionOn(bool v) { m_positions.setWristProtectionOn(v); }
    float writingPosition() const { return m_positions.writingPosition(); }
    void setWritingPosition(float v) { m_positions.setWritingPosition(v); }
    float writingPositionLanscape() const { return m_positions.writingPositionLanscape(); }
    void setWritingPositionLanscape(float v) { m_positions.setWritingPositionLanscape(v); }
    float writingPositionLanscapeInverted() const { return m_positions.writingPositionLanscapeInverted(); }
    void setWritingPositionLanscapeInverted(float v) { m_positions.setWritingPositionLanscapeInverted(v); }
    QRectF impactedRect() const { return m_impactedRect; }
    void setImpactedRect(const QRectF& r) { m_impactedRect = r; }
    QRectF currentZoomRect() const { return m_currentZoomRect; }
    void setCurrentZoomRect(const QRectF& r) { m_currentZoomRect = r; }
    // Not owned; reads as null once a delegate that is a QObject (a view controller) is destroyed.
    WritingSurfaceViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(WritingSurfaceViewDelegate* d);
    // The owner (the writing surface view) stops taking touches while a stroke is completed and
    // takes them again after: called with false, then true.
    void setTakesTouchesHandler(std::function<void(bool takes)> handler) { m_takesTouches = std::move(handler); }

    // --- page images (upright, premultiplied RGBA, device pixels, scale 1)
    QImage getUIImageFromCanvas(
        QPointF origin, int32_t width, int32_t height, bool transform, bool includeTextLayer)
    {
        return m_images.read(origin, width, height, transform, includeTextLayer);
    }
    QImage getUIImage();
    QImage getUIImageInRect(const QRectF& viewRect);
    void putUIImage(const QImage& image);
    void putUIImageOnCanvas(
        const QImage& image, QPointF origin, int32_t width, int32_t height, bool transform);
    void putUIImageInRect(const QImage& image, const QRectF& viewRect);
    void clearImageInRect(const QRectF& viewRect);
    void eraseAll();
    void clearCanvas();
    void setBackgroundTexture(const QImage& paper, const QImage& coverCorner, const QImage& paperCorner);

    // --- undo
    void undo();
    void redo();
    void performUndoRedo(const std::shared_ptr<UndoCache>& step);
    UndoManager& undoManager() { return m_undo.undoManager(); }

private:
    explicit InkSurface(InkSurfaceReserve::Parts parts);
    // Makes the context (unless taken) and everything on it; false (with the reason) when there
    // is no context.
    bool setUp(QString* error);

    // Pending stamps land before anything else is drawn or read.
    void prepareGL();
    InkCompositor::Passes layerPasses(bool withEraserIndicator) const;
    void completeStroke();
    void dropStroke();
    void commitStroke(const QRect& box);
    void clearLayers();
    void addUndoStep(const QRect& rect);
    void reportUndoCounts();
    void writingPositionsChanged();
    void warmPatchBuffers();
    void recordVertex(QPointF viewPoint, VertexType type);
    // Tells the observer what the canvas got in `rect` (the bytes written; null for a clear).
    void changedWithoutStroke(const QRect& rect, const QImage& written);

    // Declared first, destroyed last: everything below lives on it. Shared with the reserve, which
    // keeps it and the layers when the surface goes.
    std::shared_ptr<GLContext> m_context;
    PageGeometry m_page;
    std::shared_ptr<PatchBufferPool> m_patchBuffers;
    std::shared_ptr<InkLayers> m_sharedLayers;
    InkLayers& m_layers;
    InkCompositor m_compositor;
    InkBrush m_brush;
    StampBatch m_stamps;
    StrokePipeline m_stroke;
    WritingPositions m_positions;
    PageImages m_images;
    PageUndo m_undo;

    bool m_isDirty = false;
    bool m_patchBuffersWarming = false;
    QRectF m_impactedRect;
    QRectF m_currentZoomRect;
    DelegatePointer<WritingSurfaceViewDelegate> m_delegate;
    std::function<void(bool)> m_takesTouches;
    InkChangeObserver* m_changeObserver = nullptr;
    StrokeRecord m_recording; // the stroke in progress, while there is an observer
    // Replaying: nothing is shown and nothing can be undone, so neither the screen composite nor
    // the undo patch is made (the canvas gets the same pixels).
    bool m_replaying = false;
};
