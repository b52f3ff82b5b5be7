/*
 * Builds a size scale once at construction: the bar, then one numbered label per value, then the
 * knob on top. They are laid out in equal cells between two 7-point margins. Moving or lifting a
 * touch hit-tests the number labels, reads the value from the label's tag and moves the knob
 * through setValue. The delegate hears of a change only when the value actually changed.
 */
#include "desk/PenSizePicker.h"

#include "core/themes/ShelfThemes.h"
#include "core/ui_common/ImageAdditions.h"
#include "desk/PenSizePickerDelegate.h"
#include "platform/services/Bundle.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

PenSizePicker::PenSizePicker(const QRectF& frame, std::int32_t minimum, std::int32_t maximum)
    : View(frame)
    , m_minimumValue(minimum)
    , m_maximumValue(maximum)
{
    // With a single touch, touches.first() in chooseValueUnder is the finger being tracked.
    setMultipleTouchEnabled(false);
    // The count is at least 1, so a minimum above the maximum cannot divide by zero. For example,
    // a width of 300 with the range 1..21 leaves 286 usable points, giving a cell width of int(286
    // / 21) = 13.
    const std::int32_t count = std::max(maximum - minimum + 1, 1);
    const float usable = std::trunc(float(bounds().width()) - float(2 * kMargin));
    m_itemWidth = std::int32_t(usable / float(count));
    addBar();
    addNumberLabels();
    addKnob();
}

PenSizePicker::~PenSizePicker() = default;

void PenSizePicker::addBar()
{
    const std::int32_t count = m_maximumValue - m_minimumValue + 1;
    // The bar spans all cells plus both margins (21 × 13 + 14 = 287 points wide) and is 14 points
    // tall, centred vertically.
    const QRectF frame = Geometry::integral(
        QRectF(0, bounds().height() / 2 - 7, count * m_itemWidth + 2 * kMargin, 14));
    m_barImageView = std::make_shared<ImageView>(frame);
    m_barImageView->setImage(ImageAdditions::stretchImageToSize(
        Bundle::imageNamed("size-bar.png"), frame.size(), QMarginsF(30, 0, 30, 0)));
    addSubview(m_barImageView);
}

void PenSizePicker::addNumberLabels()
{
    ShelfThemes& theme = ShelfThemes::sharedShelfThemes();
    const QColor textColor = theme.shelfItemTextColor();
    const QColor shadowColor = theme.shelfItemTextShadowColor();
    const QSizeF shadowOffset = theme.shelfItemTextShadowOffset();
    for (std::int32_t v = m_minimumValue; v <= m_maximumValue; ++v) {
        // Cell x is the offset from the minimum times the cell width plus the margin. With a cell
        // width of 13, value 1 sits at x 7 and value 21 at x 267.
        auto label = std::make_shared<Label>(
            Geometry::integral(QRectF((v - m_minimumValue) * m_itemWidth + kMargin, 0, m_itemWidth, 18)));
        label->setText(QString::number(v));
        label->setTextAlignment(TextAlignment::Center);
        label->setBackgroundColor(Qt::transparent);
        label->setFont(Font::boldSystemFontOfSize(10));
        label->setTextColor(textColor);
        label->setShadowColor(shadowColor);
        label->setShadowOffset(shadowOffset);
        // Labels must take interaction, or hitTest would pass over them. The tag, for example
        // 5005, gives back the value 5.
        label->setUserInteractionEnabled(true);
        label->setTag(v + kLabelTagBase);
        addSubview(label);
    }
}

void PenSizePicker::addKnob()
{
    const double barY = m_barImageView->frame().y();
    // The knob sits 3 points above the bar's top over the first cell. setValue later keeps this y
    // and moves only x.
    m_selectorImageView
        = std::make_shared<ImageView>(Geometry::integral(QRectF(kMargin, barY - 3, kKnobWidth, kKnobHeight)));
    m_selectorImageView->setImage(ShelfThemes::sharedShelfThemes().sizeKnobImage());
    addSubview(m_selectorImageView);

    const QSizeF knob = m_selectorImageView->bounds().size();
    m_selectorLabel = std::make_shared<Label>(QRectF(0, 0, knob.width(), knob.height() - 4));
    // The knob shows "1" until the first setValue, whatever the minimum is, while m_value itself
    // starts at 0.
    m_selectorLabel->setText("1");
    m_selectorLabel->setTextAlignment(TextAlignment::Center);
    m_selectorLabel->setBackgroundColor(Qt::transparent);
    m_selectorLabel->setFont(Font::boldSystemFontOfSize(10));
    m_selectorLabel->setTextColor(Qt::white);
    m_selectorLabel->setShadowColor(QColor::fromRgbF(0, 0, 0, 0.2));
    m_selectorLabel->setShadowOffset(QSizeF(0, -1));
    m_selectorImageView->addSubview(m_selectorLabel);
}

void PenSizePicker::setValue(std::int32_t value)
{
    m_value = value >= m_minimumValue && value <= m_maximumValue ? value : m_minimumValue;
    // This centres the knob on its cell. With a cell width of 13, a minimum of 1 and a value of 5:
    // x = 52 − 6 + 7 = 53, and the knob's centre at 65.5 matches the cell's centre.
    const std::int32_t x = m_itemWidth * (m_value - m_minimumValue) - (kKnobWidth - m_itemWidth) / 2 + kMargin;
    const double y = m_selectorImageView->frame().y();
    m_selectorImageView->setFrame(Geometry::integral(QRectF(x, y, kKnobWidth, kKnobHeight)));
    m_selectorLabel->setText(QString::number(m_value));
}

void PenSizePicker::chooseValueUnder(const TouchSet& touches, Event* event)
{
    if (touches.isEmpty())
        return;
    // Only a Label placed directly in this view counts. The knob's own label sits inside the knob,
    // so its superview does not match.
    View* hit = hitTest(touches.first()->locationInView(this), event);
    if (!hit || hit->superview() != this || !dynamic_cast<Label*>(hit))
        return;
    const std::int32_t chosen = hit->tag() - kLabelTagBase;
    // A tag from outside the current range, such as a label left over after the range setters were
    // used, chooses nothing.
    if (chosen < m_minimumValue || chosen > m_maximumValue)
        return;
    const std::int32_t old = m_value;
    setValue(chosen);
    // The delegate is told only when the value changed, so dragging within one cell sends a single
    // message.
    if (m_value != old && m_delegate)
        m_delegate->pensizePickerValueChanged(this, m_value);
}

// A tap without movement still chooses a value, because touchesEnded runs chooseValueUnder when
// the finger lifts.
void PenSizePicker::touchesBegan(const TouchSet&, Event*)
{
}

void PenSizePicker::touchesMoved(const TouchSet& touches, Event* event)
{
    chooseValueUnder(touches, event);
}

void PenSizePicker::touchesEnded(const TouchSet& touches, Event* event)
{
    chooseValueUnder(touches, event);
}
