#pragma once
// A horizontal scale of whole numbers from a minimum to a maximum: a bar with one numbered cell
// per value (cells `itemWidth` wide from x 7) and a knob over the chosen cell. Dragging or lifting
// a finger over a number chooses it. Number labels carry the tag value + 5000; the knob and its
// label take no touches, so the number under the knob is still hit through them.
#include "desk/PenSizePickerDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

class ImageView;
class Label;

class PenSizePicker : public View {
    Q_OBJECT
public:
    static constexpr int kLabelTagBase = 5000;
    static constexpr int kKnobWidth = 25, kKnobHeight = 22;
    static constexpr int kMargin = 7;

    PenSizePicker(const QRectF& frame, std::int32_t minimum, std::int32_t maximum);
    ~PenSizePicker() override;

    std::int32_t value() const { return m_value; }
    // A value outside minimum..maximum selects the minimum. Never tells the delegate.
    void setValue(std::int32_t value);
    std::int32_t minimumValue() const { return m_minimumValue; }
    void setMinimumValue(std::int32_t value) { m_minimumValue = value; }
    std::int32_t maximumValue() const { return m_maximumValue; }
    void setMaximumValue(std::int32_t value) { m_maximumValue = value; }
    std::int32_t itemWidth() const { return m_itemWidth; }
    void setItemWidth(std::int32_t width) { m_itemWidth = width; }

    // Not owned (null once a QObject delegate is gone; others clear themselves).
    PenSizePickerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(PenSizePickerDelegate* delegate) { m_delegate = delegate; }

    ImageView* selectorImageView() const { return m_selectorImageView.get(); }
    Label* selectorLabel() const { return m_selectorLabel.get(); }
    ImageView* barImageView() const { return m_barImageView.get(); }

    // A touch beginning does nothing; moving or lifting over a number chooses it.
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;

private:
    void addBar();
    void addNumberLabels();
    void addKnob();
    void chooseValueUnder(const TouchSet& touches, Event* event);

    std::int32_t m_value = 0;
    DelegatePointer<PenSizePickerDelegate> m_delegate;
    std::int32_t m_minimumValue;
    std::int32_t m_maximumValue;
    std::int32_t m_itemWidth = 0;
    std::shared_ptr<ImageView> m_selectorImageView;
    std::shared_ptr<Label> m_selectorLabel;
    std::shared_ptr<ImageView> m_barImageView;
};
