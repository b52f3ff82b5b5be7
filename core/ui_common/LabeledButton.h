#pragma once
// A custom button with a caption label over its content: white bold 13-point text with a dark grey
// shadow, centred in the button's width and 3 points less than its height, widening with the
// button. Callers set the caption's text (and may change its font, colours and frame).
#include "platform/ui/Button.h"

#include <memory>

class Label;

class LabeledButton : public Button {
    Q_OBJECT
public:
    explicit LabeledButton(const QRectF& frame = QRectF());
    ~LabeledButton() override;

    Label* captionLabel() const { return m_captionLabel.get(); }

    // A width that fits the caption: its width in the bold 13-point system font plus 20, at least
    // 51; 51 for no caption (a null string).
    static float widthForCaption(const QString& caption);

private:
    std::shared_ptr<Label> m_captionLabel;
};
