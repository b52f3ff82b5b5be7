#pragma once
// The draggable pointer along the page edge that shows the wrist-protection boundary. It keeps
// only the pointer's position (the y of its centre) and reports changes to its delegate: a drag
// once, when the finger lifts; setCurrentPosition only when it had to clamp the value.
#include "desk/WristProtectionMarkerDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/View.h"

#include <QPointF>
#include <memory>

class ImageView;

class WristProtectionMarkerView : public View {
    Q_OBJECT
public:
    static constexpr float kTopLimit = 64;
    static constexpr double kPointerWidth = 35, kPointerHeight = 48;

    explicit WristProtectionMarkerView(const QRectF& frame);
    ~WristProtectionMarkerView() override;

    float getCurrentPosition() const;
    // Clamped to 64 .. the view's height; no animation of its own.
    void setCurrentPosition(float y);

    // Not owned (null once a QObject delegate is gone; others clear themselves).
    WristProtectionMarkerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(WristProtectionMarkerDelegate* delegate) { m_delegate = delegate; }

    ImageView* markerImage() const { return m_markerImage.get(); }
    QPointF currentTouchPosition() const { return m_currentTouchPosition; }
    bool isDragging() const { return m_dragging; }

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;

private:
    void movePointerTo(float y);

    std::shared_ptr<ImageView> m_markerImage;
    QPointF m_currentTouchPosition;
    bool m_dragging = false;
    DelegatePointer<WristProtectionMarkerDelegate> m_delegate;
};
