#pragma once
// A multi-line text view: text in one font, colour and alignment, laid out at the view's width
// with a padding of kTextPaddingX left and right and kTextPaddingY top and bottom, optionally
// editable.
//
// Editing: an editable text view becomes first responder (from a tap or in code, only inside a
// window and with the delegate's consent); the window's keyboard then sends it typing. Resigning
// ends editing at once: textViewDidEndEditing runs inside resignFirstResponder(). Every user edit
// is offered to textViewShouldChangeTextInRange first. Setting the text in code sends nothing
// and puts the caret at the end.
//
// Scrolling: the content offset is the bounds' origin, so subviews and the caret scroll with the
// text. With scrolling enabled a drag scrolls (within the content and its insets) and the caret
// is kept visible through setContentOffset, which subclasses may override, as they may
// setContentInset. With scrolling off the text view keeps its offset (owners usually grow the
// view to contentSize()).
//
// On screen the caret and the selection show while editing; renderInContext draws the text only.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextRange.h"
#include "platform/ui/View.h"

#include <QMarginsF>


class TextView : public View, public KeyInput {
    Q_OBJECT
public:
    static constexpr double kTextPaddingX = 8;
    static constexpr double kTextPaddingY = 9;

    explicit TextView(const QRectF& frame = QRectF());
    ~TextView() override;

    QString text() const { return m_editor.text(); }
    void setText(const QString& text);
    // The system font of 17 points until set; no font sets that default again.
    Font font() const { return m_editor.font(); }
    void setFont(const Font& font);
    QColor textColor() const { return m_editor.textColor(); }
    void setTextColor(const QColor& color);
    // 0 left, 1 centred, 2 right; other values are refused.
    int textAlignment() const { return m_alignment; }
    void setTextAlignment(int alignment);

    // Turning editing off while editing resigns first responder.
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable);
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }

    // Traits for the keyboard (recorded).
    TextAutocorrectionType autocorrectionType() const { return m_traits.autocorrectionType; }
    void setAutocorrectionType(TextAutocorrectionType type) { m_traits.autocorrectionType = type; }
    TextAutocapitalizationType autocapitalizationType() const { return m_traits.autocapitalizationType; }
    void setAutocapitalizationType(TextAutocapitalizationType type)
    {
        m_traits.autocapitalizationType = type;
    }
    ReturnKeyType returnKeyType() const { return m_traits.returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_traits.returnKeyType = type; }
    KeyboardAppearance keyboardAppearance() const { return m_traits.keyboardAppearance; }
    void setKeyboardAppearance(KeyboardAppearance appearance) { m_traits.keyboardAppearance = appearance; }

    TextViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }

    // Scrolling.
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    QPointF contentOffset() const { return bounds().topLeft(); }
    virtual void setContentOffset(const QPointF& offset);
    QMarginsF contentInset() const { return m_contentInset; }
    virtual void setContentInset(const QMarginsF& inset);
    // The view's width, and the laid-out text's height plus the top and bottom padding.
    QSizeF contentSize() const;
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return false; }
    // Scrolls (when scrolling is enabled) as little as needed to show the range's caret line.
    void scrollRangeToVisible(const TextRange& range);

    // Selection in UTF-16 units; positions inside a character move to its start.
    TextRange selectedRange() const { return m_editor.selection(); }
    void setSelectedRange(const TextRange& range);
    // The caret at a position, in this view's coordinates.
    QRectF caretRectForPosition(int position) const;
    // The position nearest a point in this view's coordinates.
    int positionAtPoint(const QPointF& point) const;

    std::shared_ptr<View> inputAccessoryView() const override { return m_accessory; }
    void setInputAccessoryView(std::shared_ptr<View> view) { m_accessory = std::move(view); }
    // Shows the current accessory on the keyboard (after it was replaced or resized).
    void reloadInputViews();

    // Responder.
    bool canBecomeFirstResponder() const override { return m_editable; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    // KeyInput.
    bool hasText() const override { return !text().isEmpty(); }
    void insertText(const QString& text) override;
    void deleteBackward() override;
    bool handleKeyCommand(int key, Qt::KeyboardModifiers modifiers) override;
    TextInputTraits textInputTraits() const override { return m_traits; }
    QRectF caretRectInWindow() const override;

    void layoutSubviews() override;

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    void syncLayout() const;
    bool replace(const TextRange& range, const QString& replacement);
    void selectionChanged();
    void moveSelection(int position, bool extend);
    QPointF clampedOffset(const QPointF& offset) const;

    mutable TextEditor m_editor;
    int m_alignment = 0;
    bool m_editable = true;
    bool m_selectable = true;
    bool m_scrollEnabled = true;
    QMarginsF m_contentInset;
    TextInputTraits m_traits;
    DelegatePointer<TextViewDelegate> m_delegate;
    std::shared_ptr<View> m_accessory;

    // The current touch.
    QPointF m_touchStart;
    QPointF m_touchLast;
    int m_touchAnchor = 0;
    bool m_dragging = false;
    bool m_selecting = false;
};
