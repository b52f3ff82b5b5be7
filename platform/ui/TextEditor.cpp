#include "platform/ui/TextEditor.h"

#include "platform/ui/StringDrawing.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr QChar kBullet(0x2022);

bool isLineBreak(QChar c)
{
    return c == '\n' || c == '\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

} // namespace

TextEditor::TextEditor(QGraphicsItem* parent)
    : m_item(new QGraphicsTextItem(parent))
    , m_font(Font::systemFontOfSize(Font::labelFontSize()))
{
    m_item->setTextInteractionFlags(Qt::NoTextInteraction);
    m_item->setAcceptedMouseButtons(Qt::NoButton);
    m_item->setAcceptHoverEvents(false);
    m_item->setFlag(QGraphicsItem::ItemIsFocusable, false);
    // Below the owner's subviews, whose z values start at 0.
    m_item->setZValue(-1);
    QTextDocument* doc = m_item->document();
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(false);
    rebuild();
}

void TextEditor::setText(const QString& text)
{
    m_text = text;
    if (m_secure) {
        m_boundaries.clear();
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
        m_boundaries.push_back(0);
        while (finder.toNextBoundary() > 0)
            m_boundaries.push_back(finder.position());
        if (m_boundaries.back() != m_text.size())
            m_boundaries.push_back(int(m_text.size()));
    }
    rebuild();
    clampSelectionToText();
}

void TextEditor::clampSelectionToText()
{
    if (m_selection.end() > m_text.size())
        m_selection = { int(m_text.size()), 0 };
    else
        clampSelection(m_selection);
}

void TextEditor::replace(const TextRange& range, const QString& replacement)
{
    const int size = int(m_text.size());
    const int start = std::clamp(range.location, 0, size);
    const int end = std::clamp(range.location + std::max(0, range.length), start, size);
    if (m_secure) {
        // Bullets stand for characters, not positions: the whole text is shown again.
        QString text = m_text;
        text.replace(start, end - start, replacement);
        setText(text);
    } else {
        m_text.replace(start, end - start, replacement);
        // The document holds the shown text, position for position: only the touched paragraphs
        // are laid out again, not the whole text at every key.
        QString shown = replacement;
        if (!m_wraps)
            for (QChar& c : shown)
                if (isLineBreak(c))
                    c = ' ';
        QTextCursor cursor(m_item->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.insertText(shown);
        relayout();
        placeFirstLine();
    }
    setSelection({ start + int(replacement.size()), 0 });
}

void TextEditor::setFont(const Font& font)
{
    if (font.isNull())
        return;
    m_font = font;
    rebuild();
}

void TextEditor::setTextColor(const QColor& color)
{
    m_color = color.isValid() ? color : QColor(Qt::black);
    m_item->setDefaultTextColor(m_color);
}

void TextEditor::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment & Qt::AlignHorizontal_Mask;
    rebuild();
}

void TextEditor::setWraps(bool wraps)
{
    m_wraps = wraps;
    rebuild();
}

void TextEditor::setLayoutWidth(double width)
{
    width = std::max(0.0, width);
    if (width == m_layoutWidth)
        return;
    m_layoutWidth = width;
    if (m_wraps)
        m_item->setTextWidth(std::max(1.0, m_layoutWidth));
}

void TextEditor::setSecure(bool secure)
{
    if (secure == m_secure)
        return;
    m_secure = secure;
    setText(m_text);
}

void TextEditor::setOrigin(const QPointF& origin)
{
    m_origin = origin;
    m_item->setPos(origin + QPointF(0, m_lineShift));
}

QString TextEditor::displayText() const
{
    if (m_secure)
        return QString(qsizetype(m_boundaries.empty() ? 0 : m_boundaries.size() - 1), kBullet);
    if (m_wraps)
        return m_text;
    QString line = m_text;
    for (QChar& c : line)
        if (isLineBreak(c))
            c = ' ';
    return line;
}

void TextEditor::rebuild()
{
    QTextDocument* doc = m_item->document();
    QTextOption option;
    option.setWrapMode(m_wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setAlignment(m_wraps ? m_alignment : Qt::AlignLeft);
    doc->setDefaultTextOption(option);
    m_item->setFont(m_font.qfont());
    m_item->setTextWidth(m_wraps ? std::max(1.0, m_layoutWidth) : -1);
    m_item->setPlainText(displayText());
    // Lines a fixed line height apart, as StringDrawing sets them.
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(m_font.lineHeight(), QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(format);
    m_item->setDefaultTextColor(m_color);
    // Qt sets fixed-height lines a little above their slot (their baselines at four fifths of the
    // height); move the item so each baseline lies at the line's top plus the ascent.
    relayout();
    placeFirstLine();
}

void TextEditor::placeFirstLine()
{
    const QTextLayout* first = m_item->document()->begin().layout();
    m_lineShift = first && first->lineCount() > 0 ? -first->lineAt(0).y() : 0;
    setOrigin(m_origin);
}

double TextEditor::lineTop(const QTextLayout* layout, int line) const
{
    return layout->position().y() + layout->lineAt(line).y() + m_lineShift;
}

void TextEditor::relayout() const
{
    m_item->document()->documentLayout()->documentSize(); // lays out what is pending
}

int TextEditor::toDisplay(int position) const
{
    if (!m_secure)
        return position;
    const auto it = std::upper_bound(m_boundaries.begin(), m_boundaries.end(), position);
    return std::max(0, int(it - m_boundaries.begin()) - 1);
}

int TextEditor::fromDisplay(int position) const
{
    if (!m_secure)
        return std::clamp(position, 0, int(m_text.size()));
    if (m_boundaries.empty())
        return 0;
    return m_boundaries[size_t(std::clamp(position, 0, int(m_boundaries.size()) - 1))];
}

double TextEditor::lineHeight() const
{
    return m_font.lineHeight();
}

int TextEditor::lineCount() const
{
    relayout();
    int lines = 0;
    for (QTextBlock b = m_item->document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout()->lineCount());
    return lines;
}

QSizeF TextEditor::textSize() const
{
    relayout();
    double widest = 0;
    int lines = 0;
    for (QTextBlock b = m_item->document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        lines += std::max(1, layout->lineCount());
        for (int i = 0; i < layout->lineCount(); ++i)
            widest = std::max(widest, layout->lineAt(i).naturalTextWidth());
    }
    return { StringDrawing::roundUp(widest), StringDrawing::roundUp(std::max(1, lines) * lineHeight()) };
}

void TextEditor::setSelection(const TextRange& range)
{
    clampSelection(range);
    m_anchor = m_selection.location;
}

void TextEditor::selectFrom(int anchor, int position)
{
    clampSelection({ std::min(anchor, position), std::abs(position - anchor) });
    m_anchor = anchor;
}

void TextEditor::moveCaret(int position, bool extend)
{
    if (!extend) {
        setSelection({ position, 0 });
        return;
    }
    selectFrom(m_selection.length == 0 ? m_selection.location : m_anchor, position);
}

int TextEditor::selectionHead() const
{
    return m_selection.length > 0 && m_anchor == m_selection.end() ? m_selection.location : m_selection.end();
}

std::optional<int> TextEditor::caretTarget(int key, Qt::KeyboardModifiers modifiers) const
{
    const bool extend = modifiers & Qt::ShiftModifier;
    const bool textEnds = !m_wraps || (modifiers & Qt::ControlModifier);
    const int head = selectionHead();
    const int size = int(m_text.size());
    switch (key) {
    case Qt::Key_Left:
        return !extend && m_selection.length > 0 ? m_selection.location : previousCharacter(head);
    case Qt::Key_Right:
        return !extend && m_selection.length > 0 ? m_selection.end() : nextCharacter(head);
    case Qt::Key_Up:
        return m_wraps ? positionAbove(head) : 0;
    case Qt::Key_Down:
        return m_wraps ? positionBelow(head) : size;
    case Qt::Key_Home:
        return textEnds ? 0 : lineStart(head);
    case Qt::Key_End:
        return textEnds ? size : lineEnd(head);
    default:
        return std::nullopt;
    }
}

TextRange TextEditor::backwardDeletion() const
{
    if (m_selection.length > 0 || m_selection.location == 0)
        return m_selection;
    const int previous = previousCharacter(m_selection.location);
    return { previous, m_selection.location - previous };
}

TextRange TextEditor::forwardDeletion() const
{
    if (m_selection.length > 0 || m_selection.location >= m_text.size())
        return m_selection;
    return { m_selection.location, nextCharacter(m_selection.location) - m_selection.location };
}

void TextEditor::clampSelection(const TextRange& range)
{
    const int size = int(m_text.size());
    const int start = snapToCharacter(std::clamp(range.location, 0, size));
    int end = start;
    if (range.length > 0) {
        end = std::clamp(range.location + range.length, start, size);
        if (end != snapToCharacter(end))
            end = nextCharacter(snapToCharacter(end)); // a character is selected whole
    }
    m_selection = { start, end - start };
}

int TextEditor::previousCharacter(int position) const
{
    if (position <= 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
    finder.setPosition(std::min(position, int(m_text.size())));
    const int previous = int(finder.toPreviousBoundary());
    return std::max(0, previous);
}

int TextEditor::nextCharacter(int position) const
{
    const int size = int(m_text.size());
    if (position >= size)
        return size;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
    finder.setPosition(std::max(0, position));
    const int next = int(finder.toNextBoundary());
    return next < 0 ? size : next;
}

int TextEditor::snapToCharacter(int position) const
{
    const int size = int(m_text.size());
    if (position <= 0 || position >= size)
        return std::clamp(position, 0, size);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, m_text);
    finder.setPosition(position);
    if (finder.isAtBoundary())
        return position;
    return std::max(0, int(finder.toPreviousBoundary()));
}

TextRange TextEditor::wordAt(int position) const
{
    const int size = int(m_text.size());
    if (size == 0)
        return {};
    position = std::clamp(position, 0, size);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
    finder.setPosition(position);
    int start = position;
    if (!finder.isAtBoundary() || !(finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
        start = std::max(0, int(finder.toPreviousBoundary()));
    finder.setPosition(start);
    int end = int(finder.toNextBoundary());
    if (end < 0)
        end = size;
    return { start, end - start };
}

void TextEditor::lineAt(
    int displayPosition, const QTextLayout** layout, int* lineIndex, int* blockStart) const
{
    relayout();
    QTextDocument* doc = m_item->document();
    QTextBlock block = doc->findBlock(displayPosition);
    if (!block.isValid())
        block = doc->lastBlock();
    const QTextLayout* l = block.layout();
    const int relative = displayPosition - block.position();
    int index = l->lineCount() - 1;
    for (int i = 0; i < l->lineCount(); ++i) {
        const QTextLine line = l->lineAt(i);
        if (relative < line.textStart() + line.textLength()) {
            index = i;
            break;
        }
    }
    *layout = l;
    *lineIndex = std::max(0, index);
    *blockStart = block.position();
}

int TextEditor::lineStart(int position) const
{
    const QTextLayout* layout;
    int index, blockStart;
    lineAt(toDisplay(position), &layout, &index, &blockStart);
    if (layout->lineCount() == 0)
        return fromDisplay(blockStart);
    return fromDisplay(blockStart + layout->lineAt(index).textStart());
}

int TextEditor::lineEnd(int position) const
{
    const QTextLayout* layout;
    int index, blockStart;
    lineAt(toDisplay(position), &layout, &index, &blockStart);
    if (layout->lineCount() == 0)
        return fromDisplay(blockStart);
    const QTextLine line = layout->lineAt(index);
    int end = line.textStart() + line.textLength();
    // A wrapped line ends before the space it broke at, so the caret stays on this line.
    if (index + 1 < layout->lineCount() && end > line.textStart() && layout->text().at(end - 1).isSpace())
        --end;
    return fromDisplay(blockStart + end);
}

QRectF TextEditor::caretRect(int position) const
{
    const QTextLayout* layout;
    int index, blockStart;
    const int display = toDisplay(std::clamp(position, 0, int(m_text.size())));
    lineAt(display, &layout, &index, &blockStart);
    const double lh = lineHeight();
    double x = 0, y = layout->position().y();
    if (layout->lineCount() > 0) {
        x = layout->lineAt(index).cursorToX(display - blockStart);
        y = lineTop(layout, index);
    }
    x += layout->position().x();
    return { m_origin.x() + x - kCaretWidth / 2, m_origin.y() + y, kCaretWidth, lh };
}

int TextEditor::positionAt(const QPointF& point) const
{
    relayout();
    const QPointF local = point - m_origin;
    QTextDocument* doc = m_item->document();
    QTextBlock best;
    int bestLine = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const double top = lineTop(layout, i);
            if (!best.isValid() || local.y() >= top) {
                best = b;
                bestLine = i;
            }
        }
    }
    if (!best.isValid())
        return 0;
    const QTextLayout* layout = best.layout();
    if (layout->lineCount() == 0)
        return fromDisplay(best.position());
    const QTextLine line = layout->lineAt(bestLine);
    int relative = line.xToCursor(local.x() - layout->position().x());
    // Past the end of a wrapped line: before its trailing space, not on the next line.
    const int end = line.textStart() + line.textLength();
    if (relative >= end && bestLine + 1 < layout->lineCount() && end > line.textStart())
        relative = end - 1;
    return snapToCharacter(fromDisplay(best.position() + relative));
}

int TextEditor::positionAbove(int position) const
{
    const QRectF caret = caretRect(position);
    if (caret.top() - m_origin.y() < lineHeight() / 2)
        return 0;
    return positionAt(QPointF(caret.center().x(), caret.center().y() - lineHeight()));
}

int TextEditor::positionBelow(int position) const
{
    const QRectF caret = caretRect(position);
    if (caret.bottom() - m_origin.y() > textSize().height() - lineHeight() / 2)
        return int(m_text.size());
    return positionAt(QPointF(caret.center().x(), caret.center().y() + lineHeight()));
}

QList<QRectF> TextEditor::selectionRects(const TextRange& range) const
{
    relayout();
    QList<QRectF> rects;
    const int a = toDisplay(range.location), b = toDisplay(range.end());
    if (b <= a)
        return rects;
    const double lh = lineHeight();
    QTextDocument* doc = m_item->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const int bs = block.position();
        if (bs + block.length() <= a || bs >= b)
            continue;
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int ls = bs + line.textStart(), le = ls + line.textLength();
            const int from = std::max(a, ls), to = std::min(b, le);
            const bool coversBreak = b > le && (i + 1 == layout->lineCount()) && a <= le;
            if (from > to || (from == to && !coversBreak))
                continue;
            double x1 = line.cursorToX(from - bs), x2 = line.cursorToX(to - bs);
            if (coversBreak)
                x2 = std::max(x2, x1 + 4); // the line break itself shows as a sliver
            rects << QRectF(
                m_origin.x() + layout->position().x() + x1, m_origin.y() + lineTop(layout, i), x2 - x1, lh);
        }
    }
    return rects;
}

void TextEditor::paintSelection(QPainter& painter, bool showCaret) const
{
    if (m_selection.length == 0) {
        if (showCaret)
            painter.fillRect(caretRect(m_selection.location), caretColor());
        return;
    }
    for (const QRectF& r : selectionRects(m_selection))
        painter.fillRect(r, highlightColor());
}
