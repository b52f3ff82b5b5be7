#include "ink/WritingSurfaceView.h"

#include "ink/ExternalScreenMirroring.h"
#include "ink/ZoomGLView.h"

std::shared_ptr<WritingSurfaceView> WritingSurfaceView::create(const QRectF& frame, QString* error)
{
    std::unique_ptr<InkSurface> ink = InkSurface::create(error);
    if (!ink)
        return nullptr;
    return std::shared_ptr<WritingSurfaceView>(new WritingSurfaceView(frame, std::move(ink)));
}

WritingSurfaceView::WritingSurfaceView(const QRectF& frame, std::unique_ptr<InkSurface> ink)
    : BaseGLView(frame)
    , m_ink(std::move(ink))
{
    m_ink->setTakesTouchesHandler([this](bool takes) { setTakesTouches(takes); });
    setDrawable(&m_ink->screenDrawable());
    m_externalScreen = std::make_unique<ExternalScreenMirroring>(*m_ink);
}

WritingSurfaceView::~WritingSurfaceView()
{
    setZoomGLView(nullptr); // its buffer lives on the engine's context
    setDrawable(nullptr); // the drawable belongs to the engine, which goes first
    m_ink->setTakesTouchesHandler(nullptr);
    m_externalScreen.reset(); // its buffer lives on the engine's context
}

void WritingSurfaceView::processVertex(QPointF point, VertexType vertexType)
{
    m_ink->processVertex(point, vertexType);
}

void WritingSurfaceView::cancelCurrentStroke()
{
    m_ink->cancelCurrentStroke();
}

void WritingSurfaceView::setTakesTouches(bool takes)
{
    // The owner's own choice is kept: completion never turns touches on that were off.
    if (!takes) {
        m_interactionBeforeCompletion = isUserInteractionEnabled();
        setUserInteractionEnabled(false);
    } else {
        setUserInteractionEnabled(m_interactionBeforeCompletion);
    }
}

void WritingSurfaceView::setZoomGLView(std::shared_ptr<ZoomGLView> zoomView)
{
    if (m_zoomGLView == zoomView)
        return;
    if (m_zoomGLView) {
        m_ink->removeMirror(m_zoomGLView.get());
        m_ink->makeCurrent();
        m_zoomGLView->detachFromSurface();
    }
    m_zoomGLView = std::move(zoomView);
    if (m_zoomGLView) {
        m_zoomGLView->setDelegate(this);
        m_ink->addMirror(m_zoomGLView.get());
    }
}

void WritingSurfaceView::pushPointFromZoomPanel(QPointF point, VertexType vertexType)
{
    m_ink->pushPointFromZoomPanel(point, vertexType);
}

void WritingSurfaceView::cancelCurrentDrawing()
{
    m_ink->cancelCurrentDrawing();
}

void WritingSurfaceView::setIsLandscape(bool v)
{
    m_ink->setIsLandscape(v);
    m_externalScreen->orientationChanged();
}

void WritingSurfaceView::setIsInverted(bool v)
{
    m_ink->setIsInverted(v);
    m_externalScreen->orientationChanged();
}

bool WritingSurfaceView::extScreenActive() const
{
    return m_externalScreen->extScreenActive();
}

void WritingSurfaceView::startExternalScreen()
{
    m_externalScreen->startExternalScreen();
}

void WritingSurfaceView::terminateExternalScreen()
{
    m_externalScreen->terminateExternalScreen();
}

void WritingSurfaceView::scaleAndRotateExternalScreenForOrientation()
{
    m_externalScreen->scaleAndRotateExternalScreenForOrientation();
}
