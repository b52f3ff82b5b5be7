#pragma once
// The page's writing surface on the desk: a GL view of 736 x 864 points over the ink engine
// (InkSurface), which it shows and feeds with the points of the one touch that writes. Everything
// of the engine (tools, compositing, page images, undo, writing positions) is reached through it.
#include "ink/BaseGLView.h"
#include "ink/InkSurface.h"

#include <memory>

class WritingSurfaceView : public BaseGLView, public InkSurface {
public:
    // Nothing (with the reason in *error) when no GL context can be made.
    static std::shared_ptr<WritingSurfaceView> create(const QRectF& frame, QString* error = nullptr);
    ~WritingSurfaceView() override;

    using BaseGLView::converPointToGLPoint;
    void processVertex(QPointF point, int32_t vertexType) override
    {
        InkSurface::processVertex(point, vertexType);
    }
    void cancelCurrentStroke() override { InkSurface::cancelCurrentStroke(); }
    bool isLandscape() const { return BaseGLView::isLandscape(); }
    void setIsLandscape(bool v) override;
    bool isInverted() const { return BaseGLView::isInverted(); }
    void setIsInverted(bool v) override;

protected:
    void setTakesTouchesDuringCompletion(bool takes) override;

private:
    explicit WritingSurfaceView(const QRectF& frame);
    bool m_interactionBeforeCompletion = true;
};
