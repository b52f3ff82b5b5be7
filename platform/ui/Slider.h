#pragma once
// A horizontal slider: a thumb on a track between minimumValue and maximumValue. Dragging the
// thumb changes the value; value changed is sent on every change while continuous (the default),
// else once when the touch ends with a new value. Touches that miss the thumb do nothing.
// Setting the value or the range from code sends nothing.
#include "platform/ui/Control.h"

class Slider : public Control {
    Q_OBJECT
public:
    static constexpr double kThumbDiameter = 23;
    // Extra room around the thumb that still picks it up.
    static constexpr double kThumbSlop = 10;

    explicit Slider(const QRectF& frame = QRectF());
    ~Slider() override;

    float value() const { return m_value; }
    // Clamped to the range. The thumb moves at once (`animated` is accepted and has no effect).
    void setValue(float value, bool animated = false);
    float minimumValue() const { return m_minimum; }
    void setMinimumValue(float minimum);
    float maximumValue() const { return m_maximum; }
    void setMaximumValue(float maximum);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }

    QRectF trackRectForBounds(const QRectF& bounds) const;
    QRectF thumbRectForBounds(const QRectF& bounds, float value) const;
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    bool beginTrackingWithTouch(Touch* touch, Event* event) override;
    bool continueTrackingWithTouch(Touch* touch, Event* event) override;
    void endTrackingWithTouch(Touch* touch, Event* event) override;
    void stateDidChange() override;
    void paintContent(QPainter& painter, bool presentation) override;

private:
    float valueForThumbCentre(double x) const;

    float m_value = 0;
    float m_minimum = 0;
    float m_maximum = 1;
    bool m_continuous = true;
    double m_grabOffset = 0; // touch x minus thumb centre x at the touch down
    float m_valueAtStart = 0;
};
