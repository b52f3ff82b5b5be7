/*
 * Runs a single-line text field on Control: drawRect paints the border, background, placeholder
 * and clear button, while a TextEditor inside a clipping rect item holds the text, selection and
 * caret. placeText is the shared layout step that setters, edits, caret moves and responder
 * changes call to move the clip onto textRect and set the editor's origin for alignment or
 * horizontal scroll. Keyboard and clear-button edits run through replace or clearButtonTapped,
 * which re-place the text and send ControlEventEditingChanged. Touch tracking records an anchor
 * and a clear-button hit on begin, turns movement past the slop into drag selection, and acts on
 * taps at the end.
 */
#include "platform/ui/TextField.h"

#include "platform/foundation/Geometry.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/Window.h"

#include <QGraphicsRectItem>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

constexpr double kFieldTapSlop = 6;
constexpr double kClearButtonGap = 4;
constexpr double kDefaultFontSize = 12;

QColor placeholderColor()
{
    return QColor(178, 178, 178);
}

} // namespace

TextField::TextField(const QRectF& frame)
    : Control(frame)
    , m_clip(new QGraphicsRectItem(this))
    , m_editor(m_clip)
{
    m_clip->setPen(Qt::NoPen);
    m_clip->setBrush(Qt::NoBrush);
    // The editor's content is cut to the clip's rect, so a line longer than the text rect shows
    // only inside it while scrolled.
    m_clip->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    m_clip->setAcceptedMouseButtons(Qt::NoButton);
    m_clip->setZValue(-1);
    m_editor.setWraps(false);
    m_editor.setFont(Font::systemFontOfSize(kDefaultFontSize));
    setContentVerticalAlignment(ControlContentVerticalAlignment::Top);
    placeText();
}

TextField::~TextField() = default;

// ---------------------------------------------------------------------------------------------
// Properties

void TextField::setText(const QString& text)
{
    const bool wasEmpty = m_editor.text().isEmpty();
    m_editor.setText(text);
    // The caret collapses at the end, e.g. "abc" gives selection {3, 0}; the scroll restarts from
    // zero for placeText.
    m_editor.setSelection({ int(text.size()), 0 });
    m_scroll = 0;
    // Only a flip between empty and non-empty changes what drawRect shows, so other text changes
    // skip the redisplay.
    if (wasEmpty != text.isEmpty())
        setNeedsDisplay(); // placeholder and clear button
    placeText();
}

void TextField::setPlaceholder(const QString& placeholder)
{
    m_placeholder = placeholder;
    setNeedsDisplay();
}

void TextField::setFont(const Font& font)
{
    // A null font restores the 12-point system font; the text is placed again because line height
    // and width come from the editor.
    m_editor.setFont(font.isNull() ? Font::systemFontOfSize(kDefaultFontSize) : font);
    setNeedsDisplay();
    placeText();
}

void TextField::setTextColor(const QColor& color)
{
    m_editor.setTextColor(color);
}

void TextField::setTextAlignment(int alignment)
{
    if (alignment < 0 || alignment > 2) {
        qWarning("TextField::setTextAlignment: %d is not 0 (left), 1 (centre) or 2 (right)", alignment);
        return;
    }
    m_alignment = alignment;
    setNeedsDisplay();
    placeText();
}

void TextField::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    setNeedsDisplay();
    placeText();
}

void TextField::setBackground(const QImage& image)
{
    m_background = image;
    setNeedsDisplay();
}

void TextField::setClearButtonMode(ViewMode mode)
{
    m_clearButtonMode = mode;
    setNeedsDisplay();
    placeText();
}

void TextField::setSecureTextEntry(bool secure)
{
    m_traits.secureTextEntry = secure;
    m_editor.setSecure(secure);
    placeText();
}

void TextField::setSelectedRange(const TextRange& range)
{
    m_editor.setSelection(range);
    placeText();
}

void TextField::send(int events)
{
    sendActionsForControlEvents(events);
}

void TextField::stateDidChange()
{
    // Disabling a field while it edits resigns it through resignFirstResponder, so the delegate
    // can still refuse unless editing is forced.
    if (!isEnabled() && isFirstResponder())
        resignFirstResponder();
    setNeedsDisplay();
}

void TextField::reloadInputViews()
{
    if (!isFirstResponder())
        return;
    if (Keyboard* keyboard = Keyboard::forWindow(window()))
        keyboard->reloadInputViews();
}

// ---------------------------------------------------------------------------------------------
// Geometry

QMarginsF TextField::borderInsets() const
{
    switch (m_borderStyle) {
    case BorderStyle::Line:
        return { 3, 2, 3, 2 };
    case BorderStyle::Bezel:
        return { 6, 4, 6, 4 };
    case BorderStyle::RoundedRect:
        return { 8, 3, 8, 3 };
    default:
        return {};
    }
}

bool TextField::isClearButtonShown() const
{
    if (m_editor.text().isEmpty())
        return false;
    switch (m_clearButtonMode) {
    case ViewMode::Always:
        return true;
    case ViewMode::WhileEditing:
        return isEditing();
    case ViewMode::UnlessEditing:
        return !isEditing();
    default:
        return false;
    }
}

QRectF TextField::clearButtonRect() const
{
    const QRectF b = bounds();
    const QMarginsF insets = borderInsets();
    // The button is 19 points square unless the field is shorter, inside the right inset (at least
    // 2) and vertically centred. Example: a 200x30 RoundedRect field at the origin gives x = 200 -
    // 8 - 19 = 173, y = (30 - 19) / 2 = 5.5.
    const double size = std::min(kClearButtonSize, b.height());
    return { b.right() - std::max(insets.right(), 2.0) - size, b.top() + (b.height() - size) / 2, size,
        size };
}

QRectF TextField::textRect() const
{
    // Example: that field with the button shown gives 8..192 after insets, then right = 173 - 4 =
    // 169, a text rect 161 wide and 24 high.
    QRectF area = bounds().marginsRemoved(borderInsets());
    if (isClearButtonShown())
        area.setRight(std::max(area.left(), clearButtonRect().left() - kClearButtonGap));
    if (area.width() < 0 || area.height() < 0)
        area.setSize(area.size().expandedTo(QSizeF(0, 0)));
    return area;
}

double TextField::lineTop(const QRectF& area) const
{
    const double lh = m_editor.lineHeight();
    switch (contentVerticalAlignment()) {
    case ControlContentVerticalAlignment::Top:
        return 0;
    case ControlContentVerticalAlignment::Bottom:
        return area.height() - lh;
    default:
        return (area.height() - lh) / 2;
    }
}

void TextField::placeText() const
{
    const QRectF area = textRect();
    // Editor coordinates are relative to the text rect's corner; caretRectForPosition and
    // positionAtPoint translate by this position.
    m_clip->setPos(area.topLeft());
    m_clip->setRect(QRectF(QPointF(0, 0), area.size()));
    const double width = m_editor.textSize().width();
    double x = 0;
    // Text that fits never scrolls and only alignment moves it. Example: area 100, text 60 gives x
    // = 20 centred, 40 right-aligned.
    if (width <= area.width()) {
        m_scroll = 0;
        if (m_alignment == 1)
            x = (area.width() - width) / 2;
        else if (m_alignment == 2)
            x = area.width() - width;
    } else if (isEditing()) {
        // A line longer than the field scrolls so the caret stays in sight.
        const QRectF caret = m_editor.caretRect(m_editor.selection().end());
        const double caretX = caret.center().x() - m_editor.origin().x();
        // Scroll just enough to keep the caret and its width inside the right edge, or back to the
        // left edge. Example, with kCaretWidth as w: area 100, text 250, scroll 0, caretX 180
        // gives scroll 80 + w, within the clamp 0..150 + w, so the origin is -(80 + w).
        if (caretX - m_scroll > area.width() - TextEditor::kCaretWidth)
            m_scroll = caretX - area.width() + TextEditor::kCaretWidth;
        if (caretX - m_scroll < 0)
            m_scroll = caretX;
        m_scroll = std::clamp(m_scroll, 0.0, width - area.width() + TextEditor::kCaretWidth);
        x = -m_scroll;
    } else {
        // When not editing, a long line shows its start.
        m_scroll = 0;
    }
    m_editor.setOrigin(QPointF(x, lineTop(area)));
    const_cast<TextField*>(this)->update();
}

QRectF TextField::caretRectForPosition(int position) const
{
    return m_editor.caretRect(position).translated(m_clip->pos());
}

QRectF TextField::caretRectInWindow() const
{
    return convertRectToView(caretRectForPosition(selectedRange().end()), nullptr);
}

int TextField::positionAtPoint(const QPointF& point) const
{
    return m_editor.positionAt(point - m_clip->pos());
}

void TextField::layoutSubviews()
{
    Control::layoutSubviews();
    setNeedsDisplay();
    placeText();
}

// ---------------------------------------------------------------------------------------------
// Drawing

void TextField::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF b = bounds();
    if (!m_background.isNull() && m_borderStyle != BorderStyle::RoundedRect)
        painter.drawImage(b, m_background);
    switch (m_borderStyle) {
    case BorderStyle::Line:
        painter.setPen(QPen(QColor(77, 77, 77), 1));
        painter.setBrush(Qt::NoBrush);
        // Half-point insets put the 1-point pen on pixel centres so the border is not smeared
        // across two pixels.
        painter.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case BorderStyle::Bezel:
        painter.setPen(QPen(QColor(140, 140, 140), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(b.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(QPen(QColor(90, 90, 90), 1));
        painter.drawLine(QPointF(b.left() + 1, b.top() + 1.5), QPointF(b.right() - 1, b.top() + 1.5));
        break;
    case BorderStyle::RoundedRect: {
        QPainterPath path;
        path.addRoundedRect(b.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        painter.fillPath(path, Qt::white);
        painter.setPen(QPen(QColor(160, 160, 160), 1));
        painter.drawPath(path);
        break;
    }
    default:
        break;
    }
    const QRectF area = textRect();
    // The placeholder shows only for empty text, in the same line box and alignment as the text,
    // truncated at its tail.
    if (m_editor.text().isEmpty() && !m_placeholder.isEmpty()) {
        painter.setPen(placeholderColor());
        const QRectF line(area.left(), area.top() + lineTop(area), area.width(), m_editor.lineHeight());
        StringDrawing::drawInRect(painter, m_placeholder, line, font(), LineBreakMode::TailTruncation,
            toQtAlignment(static_cast<TextAlignment>(m_alignment)));
    }
    if (isClearButtonShown()) {
        const QRectF r = clearButtonRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(170, 170, 170));
        painter.drawEllipse(r);
        // The cross spans the middle 40% of the circle; its stroke is a tenth of the width but at
        // least 1.5, e.g. 1.9 for 19 points.
        const QRectF cross = r.marginsRemoved(
            QMarginsF(r.width() * 0.3, r.height() * 0.3, r.width() * 0.3, r.height() * 0.3));
        painter.setPen(QPen(Qt::white, std::max(1.5, r.width() / 10), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
}

void TextField::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    // Selection and caret are painted in clip coordinates, clipped to the text rect widened by a
    // caret width on each side so a caret at either edge is not cut.
    if (presentation && isEditing()) {
        painter.save();
        painter.translate(m_clip->pos());
        painter.setClipRect(m_clip->rect().adjusted(-TextEditor::kCaretWidth, 0, TextEditor::kCaretWidth, 0),
            Qt::IntersectClip);
        m_editor.paintSelection(painter, true);
        painter.restore();
    }
}

// ---------------------------------------------------------------------------------------------
// First responder

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!window() || !canBecomeFirstResponder())
        return false;
    const auto keep = weak_from_this().lock();
    // The strong reference above keeps the field alive through callbacks. Order matters: the
    // delegate may veto before anything changes; after the switch the field redraws and re-places
    // (a long line now scrolls to the caret), then tells the delegate, then sends the event.
    if (m_delegate && !m_delegate->textFieldShouldBeginEditing(this))
        return false;
    if (!Responder::becomeFirstResponder())
        return false;
    setNeedsDisplay();
    placeText();
    if (m_delegate)
        m_delegate->textFieldDidBeginEditing(this);
    send(ControlEventEditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return Responder::resignFirstResponder();
    const auto keep = weak_from_this().lock();
    // While editing is being forced to end, the delegate gets no chance to refuse.
    if (!View::isForcingEndEditing() && m_delegate && !m_delegate->textFieldShouldEndEditing(this))
        return false;
    if (!Responder::resignFirstResponder())
        return false;
    m_selecting = false;
    setNeedsDisplay();
    placeText();
    if (m_delegate)
        m_delegate->textFieldDidEndEditing(this);
    send(ControlEventEditingDidEnd);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Editing

void TextField::changed()
{
    setNeedsDisplay();
    placeText();
}

bool TextField::replace(const TextRange& range, const QString& replacement)
{
    const auto keep = weak_from_this().lock();
    if (m_delegate && !m_delegate->textFieldShouldChangeCharactersInRange(this, range, replacement))
        return false;
    m_editor.replace(range, replacement);
    changed();
    send(ControlEventEditingChanged);
    return true;
}

void TextField::insertText(const QString& text)
{
    if (text.isEmpty())
        return;
    // Only a lone newline counts as Return: it asks textFieldShouldReturn, ignores the answer and
    // inserts nothing. A lone "\r" becomes a space below.
    if (text == QLatin1String("\n")) {
        const auto keep = weak_from_this().lock();
        if (m_delegate)
            m_delegate->textFieldShouldReturn(this);
        return;
    }
    QString line = text;
    // Other line and paragraph breaks become spaces, e.g. pasting "a\nb" inserts "a b" over the
    // selection.
    for (QChar& c : line)
        if (c == '\n' || c == '\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = ' ';
    replace(m_editor.selection(), line);
}

void TextField::deleteBackward()
{
    const TextRange range = m_editor.backwardDeletion();
    if (range.length > 0)
        replace(range, QString());
}

void TextField::moveSelection(int position, bool extend)
{
    m_editor.moveCaret(position, extend);
    placeText();
}

bool TextField::handleKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    // Forward delete is consumed even with nothing after the caret.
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

void TextField::clearButtonTapped()
{
    const auto keep = weak_from_this().lock();
    // The clearing below runs whether or not becoming first responder succeeded, and it is not
    // offered to textFieldShouldChangeCharactersInRange.
    if (!isFirstResponder())
        becomeFirstResponder();
    if (m_editor.text().isEmpty())
        return;
    m_editor.setText(QString());
    m_editor.setSelection({});
    changed();
    send(ControlEventEditingChanged);
}

// ---------------------------------------------------------------------------------------------
// Touches

bool TextField::beginTrackingWithTouch(Touch* touch, Event*)
{
    const QPointF point = touch->locationInView(this);
    m_touchStart = point;
    m_selecting = false;
    // The clear button's hit area grows by 4 points on each side; the release is tested against
    // the same area.
    m_touchOnClear
        = isClearButtonShown() && Geometry::contains(clearButtonRect().adjusted(-4, -4, 4, 4), point);
    m_touchAnchor = positionAtPoint(point);
    return true;
}

bool TextField::continueTrackingWithTouch(Touch* touch, Event*)
{
    if (m_touchOnClear || !isFirstResponder())
        return true;
    const QPointF point = touch->locationInView(this);
    // A touch stays a tap until it leaves the slop; once selecting, every move extends from the
    // anchor, even back inside it.
    if (!m_selecting && QLineF(m_touchStart, point).length() <= kFieldTapSlop)
        return true;
    m_selecting = true;
    const int position = positionAtPoint(point);
    m_editor.selectFrom(m_touchAnchor, position);
    placeText();
    return true;
}

void TextField::endTrackingWithTouch(Touch* touch, Event*)
{
    const QPointF point = touch->locationInView(this);
    if (m_touchOnClear) {
        m_touchOnClear = false;
        // The button fires only if it still shows and the release is still over it; elsewhere the
        // tap is dropped.
        if (isClearButtonShown() && Geometry::contains(clearButtonRect().adjusted(-4, -4, 4, 4), point))
            clearButtonTapped();
        return;
    }
    if (m_selecting) {
        m_selecting = false;
        return;
    }
    const int position = positionAtPoint(point);
    if (!isFirstResponder()) {
        const TextRange previous = m_editor.selection();
        // The caret is set at the tap first so becomeFirstResponder places the text around it; a
        // refusal restores the old selection.
        m_editor.setSelection({ position, 0 });
        if (!becomeFirstResponder())
            m_editor.setSelection(previous);
        else
            moveSelection(position, false);
        return;
    }
    // A double or later tap selects the word under the touch.
    if (touch->tapCount() >= 2) {
        const TextRange word = m_editor.wordAt(position);
        m_editor.setSelection(word);
        placeText();
        return;
    }
    moveSelection(position, false);
}

void TextField::cancelTrackingWithEvent(Event*)
{
    m_touchOnClear = false;
    m_selecting = false;
}
