#pragma once
// What the three racks share: a transparent view over the desk holding one drawer (the shelf
// theme's drawer picture, sized in points) that slides down from above the view's top edge, the
// delayed close after a choice, the close on a touch outside, and telling its delegate when the
// drawer is fully up (the delegate commits the choices stored meanwhile; a view never commits).
// Closing happens once: a second close, or a delayed close that comes due after another close,
// does nothing; a delayed close is dropped with its rack.
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <QImage>
#include <memory>

class Button;
class ImageView;

class RackView : public View {
    Q_OBJECT
public:
    static constexpr double kSlideDuration = 0.2;
    static constexpr double kChoiceDuration = 0.1;
    static constexpr double kCloseDelay = 0.5;

    ~RackView() override;

    ImageView* drawerImageView() const { return m_drawer.get(); }
    // The drawer's frame when open: centred, its top at the view's top.
    QRectF openDrawerFrame() const;
    bool isClosing() const { return m_closing; }
    bool isCloseScheduled() const;

    // Keeps the drawer horizontally centred, at its y and size.
    void layoutSubviews() override;
    void touchesEnded(const TouchSet& touches, Event* event) override;

    // End of the close animation: tells the delegate.
    void rackCloseAnimationDidStop(bool finished);

protected:
    RackView(const QRectF& frame, const QImage& drawerImage);

    void openRack();
    // Slides the drawer up, taking no more touches; the first call only.
    void closeRack();
    // After a choice: the rack takes no more touches and closes after kCloseDelay.
    void closeAfterChoice();
    // A button of the drawer with the platform's glow while touched.
    std::shared_ptr<Button> addToolButton(const QString& imageName, int tag, const QRectF& frame);
    std::shared_ptr<ImageView> addDrawerImage(const QString& imageName, const QRectF& frame);

    // How far above the view's top the drawer's top edge goes when closed, beyond its height.
    virtual double closedOvershoot() const = 0;
    // Whether a touch that ended on the rack outside its buttons closes it.
    virtual bool closesOnTouch(const Touch* touch) const = 0;
    virtual void reportClosed() = 0;

private:
    double centredDrawerX() const;

    std::shared_ptr<ImageView> m_drawer;
    RunLoop::CallId m_delayedClose = 0;
    bool m_closing = false;
};
