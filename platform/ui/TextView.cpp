/*
 * Runs a multi-line, wrapping, scrollable text view on View: a TextEditor parented to the view
 * holds text, selection and caret at a padded origin, with a wrap width that syncLayout derives
 * from the bounds before each geometry query. Scrolling moves the bounds' origin, so the content
 * offset is bounds().topLeft(), bounded by clampedOffset from content size and insets. Edits go
 * through replace, which checks editability and the delegate, scrolls to the caret and reports
 * textViewDidChange. Raw touches choose between scrolling, drag selection and tap-to-place.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/Window.h"

#include <QGraphicsTextItem>
#include <QLineF>
#include <QPainter>
#include <algorithm>

namespace {

// A touch that moves farther than this is a drag, not a tap.
constexpr double kTextViewTapSlop = 6;

} // namespace

TextView::TextView(const QRectF& frame)
    : View(frame)
    , m_editor(this)
{
    setBackgroundColor(Qt::white);
    // Clipping hides text scrolled outside the bounds.
    setClipsToBounds(true);
    m_editor.setOrigin(QPointF(kTextPaddingX, kTextPaddingY));
    syncLayout();
}

TextView::~TextView() = default;

void TextView::syncLayout() const
{
    // Wrap width is the bounds width less padding on both sides; queries call this first so they
    // never measure against a stale width.
    m_editor.setLayoutWidth(bounds().width() - 2 * kTextPaddingX);
}

void TextView::layoutSubviews()
{
    syncLayout();
    update();
}

void TextView::setText(const QString& text)
{
    m_editor.setText(text);
    // The caret goes to the end; setting text tells the delegate nothing and does not scroll.
    m_editor.setSelection({ int(text.size()), 0 });
    update();
}

void TextView::setFont(const Font& font)
{
    m_editor.setFont(font.isNull() ? Font::systemFontOfSize(Font::labelFontSize()) : font);
    update();
}

void TextView::setTextColor(const QColor& color)
{
    m_editor.setTextColor(color);
}

void TextView::setTextAlignment(int alignment)
{
    if (alignment < 0 || alignment > 2) {
        qWarning("TextView::setTextAlignment: %d is not 0 (left), 1 (centre) or 2 (right)", alignment);
        return;
    }
    m_alignment = alignment;
    m_editor.setAlignment(toQtAlignment(static_cast<TextAlignment>(alignment)));
    update();
}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    if (!editable && isFirstResponder())
        resignFirstResponder();
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TextView::setContentOffset(const QPointF& offset)
{
    const QRectF b = bounds();
    // An unchanged offset does nothing. No clamping happens here; the callers in this view pass
    // clampedOffset results.
    if (offset == b.topLeft())
        return;
    setBounds(QRectF(offset, b.size()));
    update();
}

void TextView::setContentInset(const QMarginsF& inset)
{
    // Only stored; it takes effect at the next clamp or scroll to the caret.
    m_contentInset = inset;
}

QSizeF TextView::contentSize() const
{
    syncLayout();
    return { bounds().width(), m_editor.textSize().height() + 2 * kTextPaddingY };
}

QPointF TextView::clampedOffset(const QPointF& offset) const
{
    const QSizeF content = contentSize();
    const QSizeF size = bounds().size();
    const double minY = -m_contentInset.top();
    // Content shorter than the view pins y at the top inset. Example: content 500, view 300, no
    // insets allow y in 0..200; content 100 gives maxY = max(0, -200) = 0.
    const double maxY = std::max(minY, content.height() - size.height() + m_contentInset.bottom());
    const double minX = -m_contentInset.left();
    // Content width equals the view width, so x ranges only from minus the left inset to the right
    // inset.
    const double maxX = std::max(minX, content.width() - size.width() + m_contentInset.right());
    return { std::clamp(offset.x(), minX, maxX), std::clamp(offset.y(), minY, maxY) };
}

void TextView::scrollRangeToVisible(const TextRange& range)
{
    if (!m_scrollEnabled)
        return;
    syncLayout();
    const QRectF caret = m_editor.caretRect(range.end());
    const QRectF visible = bounds();
    QPointF offset = visible.topLeft();
    // The padding below the caret line shows too, so the last line never touches the edge.
    const double bottom = caret.bottom() + kTextPaddingY + m_contentInset.bottom();
    const double top = caret.top() - kTextPaddingY;
    // Scroll down just enough to show the caret, its padding and the bottom inset, then up if its
    // top is hidden; the top wins. Example: visible 0..300, caret bottom 310, no inset gives y =
    // 10 + kTextPaddingY.
    if (bottom > visible.bottom())
        offset.ry() += bottom - visible.bottom();
    if (top < offset.y())
        offset.ry() = top;
    offset = clampedOffset(offset);
    if (offset != visible.topLeft())
        setContentOffset(offset);
}

// ---------------------------------------------------------------------------------------------
// Selection and caret

void TextView::setSelectedRange(const TextRange& range)
{
    m_editor.setSelection(range);
    selectionChanged();
}

void TextView::selectionChanged()
{
    if (isFirstResponder())
        scrollRangeToVisible(m_editor.selection());
    update();
}

QRectF TextView::caretRectForPosition(int position) const
{
    syncLayout();
    return m_editor.caretRect(position);
}

int TextView::positionAtPoint(const QPointF& point) const
{
    syncLayout();
    return m_editor.positionAt(point);
}

QRectF TextView::caretRectInWindow() const
{
    return convertRectToView(caretRectForPosition(selectedRange().end()), nullptr);
}

void TextView::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    if (presentation && isFirstResponder()) {
        syncLayout();
        m_editor.paintSelection(painter, true);
    }
}

// ---------------------------------------------------------------------------------------------
// First responder

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    // Checks and the delegate's veto come before the switch; afterwards the caret is scrolled into
    // view, then the delegate hears.
    if (!canBecomeFirstResponder() || !window())
        return false;
    const auto keep = weak_from_this().lock();
    if (m_delegate && !m_delegate->textViewShouldBeginEditing(this))
        return false;
    if (!Responder::becomeFirstResponder())
        return false;
    selectionChanged();
    if (m_delegate)
        m_delegate->textViewDidBeginEditing(this);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return Responder::resignFirstResponder();
    // Resigning asks the delegate nothing; it clears drag tracking, then reports
    // textViewDidEndEditing.
    const auto keep = weak_from_this().lock();
    if (!Responder::resignFirstResponder())
        return false;
    m_dragging = m_selecting = false;
    update();
    if (m_delegate)
        m_delegate->textViewDidEndEditing(this);
    return true;
}

void TextView::reloadInputViews()
{
    if (!isFirstResponder())
        return;
    if (Keyboard* keyboard = Keyboard::forWindow(window()))
        keyboard->reloadInputViews();
}

// ---------------------------------------------------------------------------------------------
// Editing

bool TextView::replace(const TextRange& range, const QString& replacement)
{
    // A read-only view refuses before the delegate is asked.
    if (!m_editable)
        return false;
    const auto keep = weak_from_this().lock();
    if (m_delegate && !m_delegate->textViewShouldChangeTextInRange(this, range, replacement))
        return false;
    m_editor.replace(range, replacement);
    // The caret is scrolled into view before textViewDidChange runs.
    selectionChanged();
    if (m_delegate)
        m_delegate->textViewDidChange(this);
    return true;
}

void TextView::insertText(const QString& text)
{
    if (text.isEmpty())
        return;
    replace(m_editor.selection(), text);
}

void TextView::deleteBackward()
{
    const TextRange range = m_editor.backwardDeletion();
    if (range.length > 0)
        replace(range, QString());
}

void TextView::moveSelection(int position, bool extend)
{
    m_editor.moveCaret(position, extend);
    selectionChanged();
}

bool TextView::handleKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    syncLayout();
    if (key == Qt::Key_Delete) {
        const TextRange range = m_editor.forwardDeletion();
        if (range.length > 0)
            replace(range, QString());
        return true;
    }
    const std::optional<int> target = m_editor.caretTarget(key, modifiers);
    if (!target)
        return false;
    moveSelection(*target, modifiers & Qt::ShiftModifier);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Touches

void TextView::touchesBegan(const TouchSet& touches, Event* event)
{
    // A view neither editable nor both scrollable and selectable hands touches to View; each touch
    // method repeats this test.
    if (!m_editable && !(m_scrollEnabled && m_selectable)) {
        View::touchesBegan(touches, event);
        return;
    }
    const QPointF point = touches.first()->locationInView(this);
    m_touchStart = m_touchLast = point;
    m_dragging = m_selecting = false;
    m_touchAnchor = positionAtPoint(point);
}

void TextView::touchesMoved(const TouchSet& touches, Event* event)
{
    if (!m_editable && !(m_scrollEnabled && m_selectable)) {
        View::touchesMoved(touches, event);
        return;
    }
    // In the superview's terms: scrolling moves this view's own coordinates under the finger.
    const QPointF point = touches.first()->locationInView(this);
    if (!m_dragging && !m_selecting) {
        // The first move past the slop decides: scroll if content is taller than the view, else
        // select if editing, else ignore and decide again next move.
        if (QLineF(m_touchStart, point).length() <= kTextViewTapSlop)
            return;
        const bool scrollable = m_scrollEnabled && contentSize().height() > bounds().height();
        if (scrollable)
            m_dragging = true;
        else if (isFirstResponder())
            m_selecting = true;
        else
            return;
    }
    if (m_dragging) {
        const QPointF delta = point - m_touchLast;
        // A finger moving down 10 lowers the offset by 10, so content follows the finger within
        // the scroll range.
        setContentOffset(clampedOffset(contentOffset() - QPointF(0, delta.y())));
        // The finger stays on the same content point.
        m_touchLast = touches.first()->locationInView(this);
        return;
    }
    const int position = positionAtPoint(point);
    m_editor.selectFrom(m_touchAnchor, position);
    update();
    m_touchLast = point;
}

void TextView::touchesEnded(const TouchSet& touches, Event* event)
{
    if (!m_editable && !(m_scrollEnabled && m_selectable)) {
        View::touchesEnded(touches, event);
        return;
    }
    Touch* touch = touches.first();
    const bool wasDrag = m_dragging || m_selecting;
    m_dragging = m_selecting = false;
    // A scroll or drag selection ends without moving the caret; taps on a view that is not
    // editable do nothing.
    if (wasDrag || !m_editable)
        return;
    const int position = positionAtPoint(touch->locationInView(this));
    if (!isFirstResponder()) {
        const TextRange previous = m_editor.selection();
        // The caret is set at the tap so becomeFirstResponder scrolls it into view; a refusal
        // restores the old selection.
        m_editor.setSelection({ position, 0 });
        if (!becomeFirstResponder())
            m_editor.setSelection(previous);
        return;
    }
    // A double or later tap selects the word under the touch.
    if (touch->tapCount() >= 2) {
        const TextRange word = m_editor.wordAt(position);
        m_editor.setSelection(word);
        selectionChanged();
        return;
    }
    moveSelection(position, false);
}

void TextView::touchesCancelled(const TouchSet& touches, Event* event)
{
    if (!m_editable && !(m_scrollEnabled && m_selectable)) {
        View::touchesCancelled(touches, event);
        return;
    }
    // Only tracking state resets; scroll and selection already made stay.
    m_dragging = m_selecting = false;
}
