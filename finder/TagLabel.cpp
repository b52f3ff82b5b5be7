/*
 * Draws a tag chip and ties its look to its responder state: blue fill, blue border and white text
 * while it holds the keyboard, pale fill and border with black text otherwise. Touches and keys
 * are turned into delegate calls.
 */
#include "finder/TagLabel.h"

#include "platform/ui/Font.h"
#include "platform/ui/Layer.h"

TagLabel::TagLabel(const QRectF& frame)
    : Label(frame)
{
    setFont(Font::systemFontOfSize(kFontSize));
    setTextAlignment(TextAlignment::Center);
    layer()->setCornerRadius(10);
    layer()->setBorderWidth(1);
    setUserInteractionEnabled(true);
    // Sets the unselected colours at creation.
    showSelected(false);
}

void TagLabel::showSelected(bool selected)
{
    setBackgroundColor(selected ? selectedColor() : normalBackgroundColor());
    layer()->setBorderColor(selected ? selectedColor() : normalBorderColor());
    setTextColor(selected ? QColor(Qt::white) : QColor(Qt::black));
}

bool TagLabel::becomeFirstResponder()
{
    // The look changes only when the base class accepts the change, so the colours always match
    // whether the chip holds the keyboard.
    if (!Label::becomeFirstResponder())
        return false;
    showSelected(true);
    return true;
}

bool TagLabel::resignFirstResponder()
{
    if (!Label::resignFirstResponder())
        return false;
    showSelected(false);
    return true;
}

void TagLabel::touchesEnded(const TouchSet&, Event*)
{
    becomeFirstResponder();
}

void TagLabel::insertText(const QString& text)
{
    // Only text starting with a line break is passed on; any other typed text is dropped.
    if (text.startsWith(QLatin1Char('\n')) && m_delegate)
        m_delegate->tagLabelReturnAction(this);
}

void TagLabel::deleteBackward()
{
    if (m_delegate)
        m_delegate->tagLabelBackspaceAction(this);
}
