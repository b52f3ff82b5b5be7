#pragma once
// The GL layers of one page: the screen buffer, the canvas (committed ink), the working layer (the
// canvas plus the stroke being drawn), the highlighter layer (mode 1 only), the text layer and the
// paper. It keeps track of where the working layer may differ from the canvas, where the
// highlighter layer holds ink and what changed on screen since the last screen pass, so that each
// of them is redrawn only where it changed. Rectangles are GL pixels; main thread only.
#include "ink/PageGeometry.h"
#include "platform/gl/GLDrawable.h"
#include "platform/gl/GLTextureTarget.h"

#include <QImage>
#include <memory>

class GLContext;
class PatchBufferPool;

class InkLayers {
public:
    // Rectangles read back take their memory from `buffers`.
    InkLayers(const PageGeometry& page, std::shared_ptr<PatchBufferPool> buffers);

    // Makes the screen buffer, the working layer and the canvas on `context`; failures are logged.
    void create(GLContext& context);
    // Layers left by a surface that went, for a new one: no ink, no highlighter or text layer, no
    // paper shown, the whole screen to be drawn; the buffers kept. Reads take `buffers` from now.
    void reuse(std::shared_ptr<PatchBufferPool> buffers);
    // Lets go of the surface that went: its read-back buffers and the screen's present handler.
    void retire();
    bool isValid() const { return m_screen.isValid() && m_canvas.isValid() && m_working.isValid(); }
    const PageGeometry& page() const { return m_page; }
    // Makes the layers' context current; false when it cannot be.
    bool makeCurrent() const;

    // Draws `texture` over the rectangle with texture coordinates 0..1 as one triangle strip.
    static void drawQuad(GLuint texture, float x0, float y0, float x1, float y1);
    void drawFullPage(GLuint texture) const;

    GLDrawable& screen() { return m_screen; }
    const GLTextureTarget& working() const { return m_working; }
    const GLTextureTarget& marker() const { return m_marker; }
    const GLTextureTarget& text() const { return m_text; }
    // The paper's texture, when paper is shown.
    const GLTexture* paper() const { return m_paperShown && m_paper.isValid() ? &m_paper : nullptr; }

    // --- what changed on screen
    void damageScreen(const QRect& r) { m_screenDamage |= r & m_page.fullRect(); }
    QRect screenDamage() const { return m_screenDamage; }
    void screenDrawn() { m_screenDamage = QRect(); }

    // --- the stroke being drawn
    // The layer a stroke stamps into (the highlighter layer for the highlighter), or none.
    GLTextureTarget* strokeTarget(bool highlighter);
    void stampsLaid(const GLTextureTarget* target, const QRect& touched);
    void createMarker();
    void destroyMarker();
    bool hasMarker() const { return m_marker.isValid(); }
    // Drops the highlighter stroke in progress.
    void discardMarkerStroke();
    // Lays the highlighter stroke into the working layer at 30 % strength and drops it.
    void landMarkerStroke();
    // Rebuilds the working layer from the canvas where they differ, dropping an uncommitted stroke.
    void rebuildWorking();
    // Copies the working layer into the canvas in `box`, on the GL side.
    void commitWorking(const QRect& box);

    // --- the canvas, in GL row order
    // Clipped to the layer; outside parts read transparent. Nothing when memory runs out.
    QImage readCanvas(const QRect& rect) const { return read(m_canvas, rect); }
    QImage readText(const QRect& rect) const { return read(m_text, rect); }
    void writeCanvas(const QRect& rect, const QImage& glOrderImage);
    // The same for an upright premultiplied RGBA image of the rectangle's size, which must lie on
    // the page: it goes in flipped a band of rows at a time, without a flipped copy of it all.
    void writeCanvasUpright(const QRect& rect, const QImage& upright);
    void clearCanvas(const QRect& inside);
    void clearInk();

    // --- text and paper
    bool hasText() const { return m_hasText; }
    void setHasText(bool hasText);
    // Makes the text layer on first use; false when it cannot be made.
    bool makeTextLayer();
    void writeText(const QImage& glOrderBitmap);
    // What the paper was made from, so that the same paper is not made again.
    struct PaperKey {
        qint64 paper = 0;
        size_t corners = 0;
        bool operator==(const PaperKey&) const = default;
    };
    // True when the paper made from `key` is shown again as it is.
    bool showPaperAgain(const PaperKey& key);
    void hidePaper();
    void setPaper(const QImage& glOrderBitmap, const PaperKey& key);

private:
    QImage read(const GLTextureTarget& layer, const QRect& rect) const;
    void bindScissored(const GLTextureTarget& target, const QRect& rect) const;

    PageGeometry m_page;
    std::shared_ptr<PatchBufferPool> m_buffers;
    GLContext* m_context = nullptr;
    GLDrawable m_screen;
    GLTextureTarget m_canvas;
    GLTextureTarget m_working;
    GLTextureTarget m_marker;
    GLTextureTarget m_text;
    GLTexture m_paper;
    PaperKey m_paperKey;
    bool m_paperShown = false;
    bool m_hasText = false;

    QRect m_workingStale;
    QRect m_markerInk;
    QRect m_screenDamage;
};
