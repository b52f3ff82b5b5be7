#pragma once
// The page's writing surface on the desk: a GL view of 736 x 864 points that owns the page's ink
// engine (InkSurface), shows it and feeds it the points of the one touch that writes. The engine's
// tools, compositing, page images, undo and writing positions are reached through ink(); the
// orientation lives in the engine, which converts the view points it is given. In zoom mode it
// holds the zoom panel's magnified view, draws the page into it and takes its points.
#include "ink/BaseGLView.h"
#include "ink/InkSurface.h"
#include "ink/ZoomGLViewDelegate.h"

#include <memory>

class ExternalScreenMirroring;
class ZoomGLView;

class WritingSurfaceView : public BaseGLView, public ZoomGLViewDelegate {
public:
    // Nothing (with the reason in *error) when no GL context can be made.
    static std::shared_ptr<WritingSurfaceView> create(const QRectF& frame, QString* error = nullptr);
    ~WritingSurfaceView() override;

    InkSurface& ink() { return *m_ink; }
    const InkSurface& ink() const { return *m_ink; }

    void processVertex(QPointF point, VertexType vertexType) override;
    void cancelCurrentStroke() override;
    bool isLandscape() const override { return m_ink->isLandscape(); }
    // Also fits an external display's page again, on the next run-loop turn.
    void setIsLandscape(bool v) override;
    bool isInverted() const override { return m_ink->isInverted(); }
    void setIsInverted(bool v) override;

    // --- the mirror on an external display (a second screen)
    ExternalScreenMirroring& externalScreen() { return *m_externalScreen; }
    bool extScreenActive() const;
    void startExternalScreen();
    void terminateExternalScreen();
    void scaleAndRotateExternalScreenForOrientation();

    // --- zoom: the attached magnified view (owned; none detaches) and the page area it shows
    void setZoomGLView(std::shared_ptr<ZoomGLView> zoomView);
    ZoomGLView* zoomGLView() const { return m_zoomGLView.get(); }
    // In page points, origin top left.
    void setCurrentZoomRect(const QRectF& rect) { m_ink->setCurrentZoomRect(rect); }
    QRectF currentZoomRect() const { return m_ink->currentZoomRect(); }
    void pushPointFromZoomPanel(QPointF point, VertexType vertexType) override;
    void cancelCurrentDrawing() override;

private:
    WritingSurfaceView(const QRectF& frame, std::unique_ptr<InkSurface> ink);
    void setTakesTouches(bool takes);

    std::unique_ptr<InkSurface> m_ink;
    std::unique_ptr<ExternalScreenMirroring> m_externalScreen; // goes before the engine
    std::shared_ptr<ZoomGLView> m_zoomGLView;
    bool m_interactionBeforeCompletion = true;
};
