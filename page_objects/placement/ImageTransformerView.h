#pragma once
// The movable part of the placement overlay: the photo (or, without one, a translucent blue
// selection rectangle). One finger moves it, two fingers scale it; the overlay hears when such a
// gesture starts and ends, and the touches go on to it as well.
#include "page_objects/placement/ImageTransformerViewDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/View.h"

#include <memory>

class ImageView;

class ImageTransformerView : public View {
    Q_OBJECT
public:
    explicit ImageTransformerView(const QRectF& frame);
    ~ImageTransformerView() override;

    ImageView* imageView() const { return m_imageView.get(); }
    ImageTransformerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ImageTransformerViewDelegate* delegate) { m_delegate = delegate; }
    bool operationInProgress() const { return m_operationInProgress; }
    void setOperationInProgress(bool on) { m_operationInProgress = on; }

    // The distance cut to whole points.
    static double distanceBetweenPoint1(QPointF a, QPointF b);

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    void endOperation();

    std::shared_ptr<ImageView> m_imageView;
    DelegatePointer<ImageTransformerViewDelegate> m_delegate;
    bool m_operationInProgress = false;
};
