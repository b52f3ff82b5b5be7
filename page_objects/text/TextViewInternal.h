#pragma once
// The text area of a text box: the platform text view with its inset rules, and the hand-over of
// the edited text's font, size, colour and alignment to the keyboard toolbar.
#include "platform/ui/TextView.h"

class TextViewInternal : public TextView {
    Q_OBJECT
public:
    explicit TextViewInternal(const QRectF& frame = QRectF());

    // The top inset is always 0, a bottom inset above 8 becomes 0.
    void setContentInset(const QMarginsF& inset) override;
    void setContentOffset(const QPointF& offset) override;
    // Copies font, size, colour and alignment into the toolbar (when it is the accessory) and
    // refreshes it.
    void refreshKeyboardAcessoryView();
};
