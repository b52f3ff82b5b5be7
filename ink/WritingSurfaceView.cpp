#include "ink/WritingSurfaceView.h"

std::shared_ptr<WritingSurfaceView> WritingSurfaceView::create(const QRectF& frame, QString* error)
{
    std::shared_ptr<WritingSurfaceView> view(new WritingSurfaceView(frame));
    if (!view->setUp(error))
        return nullptr;
    view->setDrawable(&view->screenDrawable());
    return view;
}

WritingSurfaceView::WritingSurfaceView(const QRectF& frame)
    : BaseGLView(frame)
{
}

WritingSurfaceView::~WritingSurfaceView()
{
    setDrawable(nullptr); // the drawable belongs to the engine, which goes first
}

void WritingSurfaceView::setIsLandscape(bool v)
{
    BaseGLView::setIsLandscape(v);
    InkSurface::setIsLandscape(v);
}

void WritingSurfaceView::setIsInverted(bool v)
{
    BaseGLView::setIsInverted(v);
    InkSurface::setIsInverted(v);
}

void WritingSurfaceView::setTakesTouchesDuringCompletion(bool takes)
{
    // The owner's own choice is kept: completion never turns touches on that were off.
    if (!takes) {
        m_interactionBeforeCompletion = isUserInteractionEnabled();
        setUserInteractionEnabled(false);
    } else {
        setUserInteractionEnabled(m_interactionBeforeCompletion);
    }
}
