#pragma once
// The base of the views that take handwriting. It shows a GL drawable (read back into an image and
// painted stretched over the bounds; like the platform's GL layers it is left out when a view tree
// is rendered into a context), converts view points to ink pixels, and picks one touch among all
// on the glass as the pen (TouchSelection), handing its points to processVertex(). How the device
// is held steers the pen rule; a view whose ink engine also needs it keeps it there instead.
#include "ink/StrokeFilter.h"
#include "ink/TouchSelection.h"
#include "ink/VertexType.h"
#include "platform/ui/View.h"

#include <QPointer>

class GLDrawable;

class BaseGLView : public View {
public:
    explicit BaseGLView(const QRectF& frame = QRectF());
    ~BaseGLView() override;

    // View point (origin top left) to GL pixel: (x * s, (H - y) * s), s the content scale factor
    // and H the height of the bounds.
    StrokePoint converPointToGLPoint(QPointF point) const;
    static bool pointIsClose(QPointF a, QPointF b, float range)
    {
        return TouchSelection::pointIsClose(a, b, range);
    }

    // The point sink and the abandoning of a stroke; empty here.
    virtual void processVertex(QPointF point, VertexType vertexType) { }
    virtual void cancelCurrentStroke() { }

    QPointF activePosition() const { return m_selection.activePosition(); }
    // The touch drawing now, or none; non-owning.
    Touch* activeTouch() const;
    virtual bool isLandscape() const { return m_orientation.isLandscape; }
    virtual void setIsLandscape(bool v) { m_orientation.isLandscape = v; }
    virtual bool isInverted() const { return m_orientation.isInverted; }
    virtual void setIsInverted(bool v) { m_orientation.isInverted = v; }
    bool auxiliaryInputAvailable() const { return m_selection.auxiliaryInputAvailable(); }
    void setAuxiliaryInputAvailable(bool v) { m_selection.setAuxiliaryInputAvailable(v); }

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    // Brings the shown picture up to date now (a hidden view before it is shown), so that its
    // next paint only draws it.
    void catchUp();

protected:
    // The buffer this view shows (not owned; null for none). Each present repaints what changed.
    void setDrawable(GLDrawable* drawable);
    // Shown like an opaque GL layer: the buffer's colour as it is, whatever its alpha holds.
    void setOpaqueLayer(bool opaque) { m_opaqueLayer = opaque; }
    void paintContent(QPainter& painter, bool presentation) override;

private:
    std::vector<TouchSelection::Touch> convert(const TouchSet& touches) const;
    void followActiveTouch(const TouchSet& touches);

    TouchSelection::Orientation m_orientation;
    TouchSelection m_selection;
    QPointer<Touch> m_activeTouch;
    GLDrawable* m_drawable = nullptr;
    bool m_opaqueLayer = false;
};
