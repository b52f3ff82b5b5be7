#pragma once
// The text, caret and selection of one text input, laid out and painted by a QGraphicsTextItem
// that is a child item of the input (TextView, TextField). Not a view itself.
//
// Positions are UTF-16 indices into text(). Lines lie font.lineHeight() apart with each baseline
// at the line's top plus the font's ascent and wrap as StringDrawing wraps, so text measured with
// StringDrawing and text shown here agree. Caret steps go by characters (grapheme clusters): an
// emoji, a letter with its accents, a lone U+200B are one step each. A secure editor shows one
// bullet per character.
#include "platform/ui/Font.h"
#include "platform/ui/TextRange.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>
#include <vector>

class QGraphicsItem;
class QGraphicsTextItem;
class QPainter;
class QTextLayout;

class TextEditor {
public:
    // The text item becomes a child of parent, below the parent's subviews.
    explicit TextEditor(QGraphicsItem* parent);
    TextEditor(const TextEditor&) = delete;
    TextEditor& operator=(const TextEditor&) = delete;

    const QString& text() const { return m_text; }
    // Keeps the selection where it still fits, else moves it to the end.
    void setText(const QString& text);
    // Replaces a range of the text (clamped to it) and puts the caret after the replacement;
    // only the paragraphs it touches are laid out again.
    void replace(const TextRange& range, const QString& replacement);
    const Font& font() const { return m_font; }
    void setFont(const Font& font);
    QColor textColor() const { return m_color; }
    void setTextColor(const QColor& color);
    // Qt::AlignLeft, AlignHCenter or AlignRight, within the layout width when wrapping.
    void setAlignment(Qt::Alignment alignment);
    // Wrapping: lines break at the layout width. Otherwise the text is one line: line breaks
    // show as spaces and the owner places the line.
    void setWraps(bool wraps);
    void setLayoutWidth(double width);
    double layoutWidth() const { return m_layoutWidth; }
    void setSecure(bool secure);
    // Where the text's top-left corner lies in the parent's coordinates.
    void setOrigin(const QPointF& origin);
    QPointF origin() const { return m_origin; }

    double lineHeight() const;
    // Widest line and all lines' height, rounded up to whole points.
    QSizeF textSize() const;
    int lineCount() const;

    TextRange selection() const { return m_selection; }
    // Clamped to the text; ends inside a character move to its start. The selection's start
    // becomes its anchor.
    void setSelection(const TextRange& range);
    // Selects from anchor to position, whichever comes first; the anchor stays fixed.
    void selectFrom(int anchor, int position);
    // Places the caret at position, or with extend moves the selection's free end there.
    void moveCaret(int position, bool extend);
    // Where a caret key (arrows, Home, End; Ctrl for the text's ends) moves the caret; none for
    // other keys. Without wrapping, up and Home go to the start, down and End to the end.
    std::optional<int> caretTarget(int key, Qt::KeyboardModifiers modifiers) const;
    // What Backspace and Delete remove: the selection, else the character before or after the
    // caret (empty at the text's ends).
    TextRange backwardDeletion() const;
    TextRange forwardDeletion() const;
    // Character boundaries around a position (0 and the length at the ends).
    int previousCharacter(int position) const;
    int nextCharacter(int position) const;
    int snapToCharacter(int position) const;
    TextRange wordAt(int position) const;
    // The start and end of the line (as shown) that holds the position.
    int lineStart(int position) const;
    int lineEnd(int position) const;
    // The position one line up or down at about the same x; the text's ends past the first or
    // last line.
    int positionAbove(int position) const;
    int positionBelow(int position) const;

    // In the parent's coordinates.
    QRectF caretRect(int position) const;
    int positionAt(const QPointF& point) const;
    QList<QRectF> selectionRects(const TextRange& range) const;
    // The caret (empty selection) or the selection highlight, under the text.
    void paintSelection(QPainter& painter, bool showCaret) const;

    QGraphicsTextItem* item() const { return m_item; }

    static constexpr double kCaretWidth = 2;
    static QColor caretColor() { return QColor(66, 107, 242); }
    static QColor highlightColor() { return QColor(181, 213, 255); }

private:
    // The end of the selection that caret keys move.
    int selectionHead() const;
    void clampSelection(const TextRange& range);
    void rebuild();
    void relayout() const;
    void placeFirstLine();
    void clampSelectionToText();
    int toDisplay(int position) const;
    int fromDisplay(int position) const;
    QString displayText() const;
    void lineAt(int displayPosition, const QTextLayout** layout, int* lineIndex, int* blockStart) const;
    double lineTop(const QTextLayout* layout, int line) const;

    QGraphicsTextItem* m_item;
    QString m_text;
    Font m_font;
    QColor m_color = Qt::black;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_wraps = true;
    double m_layoutWidth = 0;
    bool m_secure = false;
    QPointF m_origin;
    double m_lineShift = 0; // how far the text item lies below the origin
    TextRange m_selection;
    int m_anchor = 0; // the fixed end of a selection that keys or a drag extend
    std::vector<int> m_boundaries; // character boundaries of a secure text, 0 and length included
};
