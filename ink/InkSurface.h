#pragma once
// The ink engine of one page, without any view: the GL context and layers (paper, committed ink
// in the canvas, the working layer with the stroke being drawn, the highlighter layer, the text
// layer), the stroke pipeline (filter, spline, stamps), stroke completion with wrist protection
// and writing positions, page images in and out, and the undo history. The writing surface view
// shows screenDrawable() and feeds processVertex(); the engine works the same without it.
//
// Ink coordinates are GL pixels: points times the scale, origin at the bottom left of the 736 x 864
// point writing area. Layers hold premultiplied RGBA; ink is blended ONE, ONE_MINUS_SRC_ALPHA and
// the eraser ZERO, ONE_MINUS_SRC_ALPHA. Main thread only.
#include "ink/StrokeFilter.h"
#include "ink/UndoManager.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLDrawable.h"
#include "platform/gl/GLTextureTarget.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class WritingSurfaceViewDelegate;

class InkSurface {
public:
    // The writing area in points.
    static constexpr float kViewWidth = 736;
    static constexpr float kViewHeight = 864;

    // A further picture of the page (the zoom view, the external display): after the screen pass
    // of every composite the surface asks each mirror to draw the layers into its own buffer.
    class Mirror {
    public:
        virtual ~Mirror() = default;
        // Set a projection and viewport, bind the buffer, call surface.drawLayers(), present.
        virtual void drawMirror(InkSurface& surface) = 0;
        // While a stroke is in progress the screen keeps its last picture and only mirrors follow.
        virtual bool pausesScreenDuringStroke() const { return false; }
        // A stroke was committed to the page.
        virtual void strokeCommitted() { }
    };

    // Makes the context, the layers and the brushes at the main screen's scale; nothing (with the
    // reason in *error) when no GL context can be made.
    static std::unique_ptr<InkSurface> create(QString* error = nullptr);
    virtual ~InkSurface();
    InkSurface(const InkSurface&) = delete;
    InkSurface& operator=(const InkSurface&) = delete;

    // --- geometry
    float scaleFactor() const { return m_scale; }
    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    // View point (origin top left) to GL pixel (origin bottom left).
    StrokePoint converPointToGLPoint(QPointF viewPoint) const;

    // --- tools
    void setWritingMode(int32_t mode);
    int32_t currentWritingMode() const { return m_writingMode; }
    // Width in points as the racks report it.
    void setBrushWidth(uint32_t width);
    uint32_t brushWidth() const { return m_brushWidth; }
    // Name of the bundle image the pen brush was made from.
    QString penBrushImageName() const { return m_penBrushName; }
    void setColor(const QColor& color);
    QColor color() const { return QColor::fromRgbF(m_r, m_g, m_b, m_brushOpacity); }
    bool velocitySensitive() const { return m_velocitySensitive; }
    void setTextLayerImage(const QImage& image);
    void setHasText(bool hasText);
    bool hasText() const { return m_hasText; }
    bool hasHighlighterLayer() const { return m_marker.isValid(); }
    bool hasTextLayer() const { return m_text.isValid(); }

    // --- orientation (steers wrist protection and the writing positions)
    bool isLandscape() const { return m_isLandscape; }
    void setIsLandscape(bool v) { m_isLandscape = v; }
    bool isInverted() const { return m_isInverted; }
    void setIsInverted(bool v) { m_isInverted = v; }

    // --- compositing
    // Rebuilds the working layer from the canvas (dropping an uncommitted stroke) and composites.
    void publishCanvas();
    void drawFinalRenderTexture();
    // Composites the whole page again (a view that lost its picture, a changed scale).
    void redrawScreen();
    // The composited page as shown; its image() is upright in device pixels.
    GLDrawable& screenDrawable() { return m_screen; }
    // For mirrors: draws paper, ink, highlighter and text (and the eraser indicator when asked)
    // as full-page quads in the current projection, into the bound framebuffer.
    void drawLayers(bool withEraserIndicator);
    void addMirror(Mirror* mirror);
    void removeMirror(Mirror* mirror);

    // --- stroke pipeline
    void processVertex(QPointF viewPoint, int32_t vertexType);
    // Abandon the stroke in progress; the first also keeps strokeInProgress (a first point follows).
    void cancelCurrentStroke();
    void cancelCurrentDrawing();
    void pushPointFromZoomPanel(QPointF point, int32_t vertexType);
    void drawCatmullCurve(StrokePoint start, StrokePoint cp1, StrokePoint cp2, StrokePoint end);
    void renderLineFromPoint(StrokePoint from, StrokePoint to, float startWidth, float endWidth);
    void drawPoint(StrokePoint point);
    void performStrokeCompletionTasks();

    bool strokeInProgress() const { return m_strokeInProgress; }
    StrokePoint currentPoint() const { return m_currentPoint; }
    const StrokeFilter& strokeFilter() const { return m_filter; }
    const StrokeFilterConstants& filterConstants() const { return m_constants; }
    int controlPointCount() const { return m_count; }
    StrokePoint controlPoint(int i) const { return m_points[i]; }
    int minX() const { return m_minX; }
    int minY() const { return m_minY; }
    int maxX() const { return m_maxX; }
    int maxY() const { return m_maxY; }
    // Tests: sees every stamp (centre in GL pixels, point size) as it is laid down.
    void setStampObserver(std::function<void(StrokePoint, float)> observer)
    {
        m_stampObserver = std::move(observer);
    }

    // --- page state
    bool isDirty() const { return m_isDirty; }
    void setIsDirty(bool v) { m_isDirty = v; }
    bool wristProtectionOn() const { return m_wristProtectionOn; }
    void setWristProtectionOn(bool v) { m_wristProtectionOn = v; }
    float writingPosition() const { return m_writingPosition; }
    void setWritingPosition(float v) { m_writingPosition = v; }
    float writingPositionLanscape() const { return m_writingPositionLanscape; }
    void setWritingPositionLanscape(float v) { m_writingPositionLanscape = v; }
    float writingPositionLanscapeInverted() const { return m_writingPositionLanscapeInverted; }
    void setWritingPositionLanscapeInverted(float v) { m_writingPositionLanscapeInverted = v; }
    QRectF impactedRect() const { return m_impactedRect; }
    void setImpactedRect(const QRectF& r) { m_impactedRect = r; }
    QRectF currentZoomRect() const { return m_currentZoomRect; }
    void setCurrentZoomRect(const QRectF& r) { m_currentZoomRect = r; }
    WritingSurfaceViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(WritingSurfaceViewDelegate* d) { m_delegate = d; }

    // --- page images (upright, premultiplied RGBA, device pixels, scale 1)
    QImage getUIImageFromCanvas(
        QPointF origin, int32_t width, int32_t height, bool transform, bool includeTextLayer);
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
    UndoManager& undoManager() { return *m_undoManager; }

protected:
    InkSurface();
    // Makes the context and everything on it; false (with the reason) when there is no context.
    bool setUp(QString* error);
    // The owner stops taking touches while a stroke is completed, and takes them again after.
    virtual void setTakesTouchesDuringCompletion(bool takes) { }

private:
    void setOpenGLState();
    void createBrushTextures();
    bool loadBrush(GLTexture& texture, const QString& name);
    GLTextureTarget* strokeTarget();
    void flushStamps();
    void drawQuad(GLuint texture, float x0, float y0, float x1, float y1);
    QRect eraserIndicatorRect() const;
    QRect fullRect() const { return QRect(0, 0, m_width, m_height); }
    void damageScreen(const QRect& r) { m_screenDamage |= r & fullRect(); }
    void abandonStroke();
    bool dropsForWristProtection() const;
    void updateImpactedRect();
    // GL-row-order rectangles of the canvas, clipped to the layer; outside parts read transparent.
    QImage readLayer(const GLTextureTarget& layer, const QRect& rect);
    void writeCanvas(const QRect& rect, const QImage& glOrderImage);
    std::shared_ptr<UndoCache> makeUndoStep(const QRect& rect);
    void addUndoStep(std::shared_ptr<UndoCache> step);
    void reportUndoCounts();
    void clearLayers();
    bool loadCanvas(const QImage& image, QPointF origin, int32_t width, int32_t height, bool transform);
    QImage bitmapFromImage(const QImage& image, int width, int height, bool flip) const;

    std::unique_ptr<GLContext> m_context;
    float m_scale = 1;
    int m_width = 0;
    int m_height = 0;

    GLDrawable m_screen;
    GLTextureTarget m_canvas;
    GLTextureTarget m_working;
    GLTextureTarget m_marker;
    GLTextureTarget m_text;
    GLTexture m_paper;
    GLTexture m_penTexture;
    GLTexture m_eraserTexture;
    GLTexture m_eraserIndicatorTexture;
    GLTexture* m_brushTexture = nullptr;
    QString m_penBrushName;
    GLenum m_blendSrc = GL_ONE;
    GLenum m_blendDst = GL_ONE_MINUS_SRC_ALPHA;

    uint32_t m_brushWidth = 0;
    float m_pointSize = 0;
    float m_r = 0, m_g = 0, m_b = 0;
    float m_brushOpacity = 1;
    int32_t m_writingMode = 0;
    bool m_velocitySensitive = true;
    bool m_hasText = false;
    bool m_isLandscape = false;
    bool m_isInverted = false;

    // Stroke state.
    StrokeFilter m_filter;
    StrokeFilterConstants m_constants;
    StrokePoint m_points[4];
    int m_count = 0;
    std::vector<StrokePoint> m_samples;
    StrokePoint m_currentPoint;
    bool m_strokeInProgress = false;
    int m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;

    // Stamps of one point size are drawn in one call; the batch never grows past its capacity.
    std::vector<GLfloat> m_stampBatch;
    float m_batchPointSize = 0;
    float m_batchMinX = 0, m_batchMinY = 0, m_batchMaxX = 0, m_batchMaxY = 0;
    std::function<void(StrokePoint, float)> m_stampObserver;

    // Where the working layer may differ from the canvas, where the highlighter layer holds ink,
    // and what changed on screen since the last screen pass (GL pixels).
    QRect m_workingStale;
    QRect m_markerInk;
    QRect m_screenDamage;
    QRect m_shownIndicator;

    bool m_isDirty = false;
    bool m_wristProtectionOn = false;
    float m_writingPosition = 800;
    float m_writingPositionLanscape = 64;
    float m_writingPositionLanscapeInverted = 64;
    QRectF m_impactedRect;
    QRectF m_currentZoomRect;
    WritingSurfaceViewDelegate* m_delegate = nullptr;
    std::unique_ptr<UndoManager> m_undoManager;
    std::vector<Mirror*> m_mirrors;
};
