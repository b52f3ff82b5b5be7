#pragma once
// One chosen tag in the tag entry field: a rounded chip that a touch selects. While selected it
// holds the keyboard: backspace asks its delegate to remove it, Return to go back to typing;
// other keys are ignored.
#include "finder/TagLabelDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Label.h"

class TagLabel : public Label, public KeyInput {
    Q_OBJECT
public:
    static constexpr double kFontSize = 13;
    static QColor normalBackgroundColor() { return QColor(222, 231, 248); }
    static QColor normalBorderColor() { return QColor(164, 189, 236); }
    static QColor selectedColor() { return QColor(89, 139, 236); }

    explicit TagLabel(const QRectF& frame = QRectF());

    TagLabelDelegate* delegate() const { return m_delegate; }
    void setDelegate(TagLabelDelegate* delegate) { m_delegate = delegate; }

    // Responder.
    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesEnded(const TouchSet& touches, Event* event) override;

    // KeyInput.
    bool hasText() const override { return false; }
    void insertText(const QString& text) override;
    void deleteBackward() override;

private:
    void showSelected(bool selected);

    DelegatePointer<TagLabelDelegate> m_delegate;
};
