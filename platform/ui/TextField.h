#pragma once
// A one-line text input: text or a placeholder in one font, colour and alignment, a border style
// or a background image, an optional clear button, secure entry.
//
// Editing: a tap (or becomeFirstResponder in code, inside a window, enabled, with the delegate's
// consent) makes it first responder; the window's keyboard then sends it typing. Every user edit
// is offered to textFieldShouldChangeCharactersInRange first; a refused edit changes nothing.
// After each accepted edit, and after the clear button emptied the field, the field sends
// ControlEventEditingChanged; beginning and ending editing send ControlEventEditingDidBegin and
// ControlEventEditingDidEnd (after the delegate heard). Return asks textFieldShouldReturn and does
// nothing else. Setting the text in code sends nothing and puts the caret at the end. Disabling
// the field ends its editing. The text is placed at the top unless the vertical alignment says
// otherwise.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextRange.h"

#include <QMarginsF>

class QGraphicsRectItem;

class TextField : public Control, public KeyInput {
    Q_OBJECT
public:
    enum class BorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
    enum class ViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

    static constexpr double kClearButtonSize = 19;

    explicit TextField(const QRectF& frame = QRectF());
    ~TextField() override;

    QString text() const { return m_editor.text(); }
    void setText(const QString& text);
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder);
    // The system font of 12 points until set; no font sets that default again.
    Font font() const { return m_editor.font(); }
    void setFont(const Font& font);
    QColor textColor() const { return m_editor.textColor(); }
    void setTextColor(const QColor& color);
    // 0 left, 1 centred, 2 right; other values are refused.
    int textAlignment() const { return m_alignment; }
    void setTextAlignment(int alignment);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    // Stretched over the bounds; not drawn with the rounded border.
    QImage background() const { return m_background; }
    void setBackground(const QImage& image);
    ViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(ViewMode mode);
    bool isSecureTextEntry() const { return m_traits.secureTextEntry; }
    void setSecureTextEntry(bool secure);

    // Traits for the keyboard (recorded; the return key's kind also shows on the keyboard).
    TextAutocapitalizationType autocapitalizationType() const { return m_traits.autocapitalizationType; }
    void setAutocapitalizationType(TextAutocapitalizationType type)
    {
        m_traits.autocapitalizationType = type;
    }
    TextAutocorrectionType autocorrectionType() const { return m_traits.autocorrectionType; }
    void setAutocorrectionType(TextAutocorrectionType type) { m_traits.autocorrectionType = type; }
    ReturnKeyType returnKeyType() const { return m_traits.returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_traits.returnKeyType = type; }
    KeyboardAppearance keyboardAppearance() const { return m_traits.keyboardAppearance; }
    void setKeyboardAppearance(KeyboardAppearance appearance) { m_traits.keyboardAppearance = appearance; }

    TextFieldDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }

    bool isEditing() const { return isFirstResponder(); }
    TextRange selectedRange() const { return m_editor.selection(); }
    void setSelectedRange(const TextRange& range);

    std::shared_ptr<View> inputAccessoryView() const override { return m_accessory; }
    void setInputAccessoryView(std::shared_ptr<View> view) { m_accessory = std::move(view); }
    void reloadInputViews();

    // In this view's coordinates: where the text lies (the clear button's room taken off while it
    // shows) and the clear button.
    QRectF textRect() const;
    QRectF clearButtonRect() const;
    bool isClearButtonShown() const;
    QRectF caretRectForPosition(int position) const;

    // Responder.
    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // KeyInput.
    bool hasText() const override { return !text().isEmpty(); }
    void insertText(const QString& text) override;
    void deleteBackward() override;
    bool handleKeyCommand(int key, Qt::KeyboardModifiers modifiers) override;
    TextInputTraits textInputTraits() const override { return m_traits; }
    QRectF caretRectInWindow() const override;

    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

protected:
    void paintContent(QPainter& painter, bool presentation) override;
    bool beginTrackingWithTouch(Touch* touch, Event* event) override;
    bool continueTrackingWithTouch(Touch* touch, Event* event) override;
    void endTrackingWithTouch(Touch* touch, Event* event) override;
    void cancelTrackingWithEvent(Event* event) override;
    void stateDidChange() override;

private:
    QMarginsF borderInsets() const;
    void placeText() const;
    double lineTop(const QRectF& area) const;
    bool replace(const TextRange& range, const QString& replacement);
    void moveSelection(int position, bool extend);
    void clearButtonTapped();
    void send(int events);
    void changed();
    int positionAtPoint(const QPointF& point) const;

    QGraphicsRectItem* m_clip; // clips the text to the text rect; owned by this item
    mutable TextEditor m_editor;
    mutable double m_scroll = 0; // how far a line longer than the text rect is scrolled
    QString m_placeholder;
    int m_alignment = 0;
    BorderStyle m_borderStyle = BorderStyle::None;
    QImage m_background;
    ViewMode m_clearButtonMode = ViewMode::Never;
    TextInputTraits m_traits;
    DelegatePointer<TextFieldDelegate> m_delegate;
    std::shared_ptr<View> m_accessory;

    QPointF m_touchStart;
    int m_touchAnchor = 0;
    bool m_touchOnClear = false;
    bool m_selecting = false;
};
