#pragma once
// An on/off switch of a fixed 79 x 27 points, whatever frame it is given. A tap toggles it; the
// knob can also be dragged, and lands on the side it is let go nearer to. Value changed is sent
// only when the user's touch changes the value; setOn() from code sends nothing.
#include "platform/ui/Control.h"

#include <memory>

class Switch : public Control {
    Q_OBJECT
public:
    static constexpr double kWidth = 79;
    static constexpr double kHeight = 27;

    // Keeps the frame's origin and takes the fixed size.
    explicit Switch(const QRectF& frame = QRectF());
    ~Switch() override;

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);

    // Keeps the origin, takes the fixed size (also when the size comes through View).
    void setFrame(const QRectF& frame);
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    bool beginTrackingWithTouch(Touch* touch, Event* event) override;
    bool continueTrackingWithTouch(Touch* touch, Event* event) override;
    void endTrackingWithTouch(Touch* touch, Event* event) override;
    void cancelTrackingWithEvent(Event* event) override;
    void stateDidChange() override;
    void paintContent(QPainter& painter, bool presentation) override;

private:
    double knobX(bool on) const;
    void placeKnob(bool animated);

    bool m_on = false;
    std::shared_ptr<View> m_knob;
    bool m_dragging = false;
    double m_touchStartX = 0;
    double m_knobStartX = 0;
};
