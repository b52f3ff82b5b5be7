#pragma once
// A text box's text drawn straight from its record, without building the box (a FlexibleTextView
// with its text area, outline and close button) just to draw it once: for pictures of a page's
// text layer. The box stands where FlexibleTextView::rebuiltFromTextEntry puts it (margin,
// orientation and turn, the text area's padding), its text is laid out as the box's text area
// lays it out (font, fixed line height, alignment, wrapping at the area's width) and drawn
// through the same document layout, so the pixels are the box's.
#include <memory>

class QPainter;
class QTextDocument;
class TextEntry;

class TextEntryDrawing {
public:
    TextEntryDrawing();
    ~TextEntryDrawing();
    TextEntryDrawing(const TextEntryDrawing&) = delete;
    TextEntryDrawing& operator=(const TextEntryDrawing&) = delete;

    // Draws the record's text over what the painter holds, whose origin is the writing area's
    // top left, in points.
    void draw(TextEntry* entry, QPainter& painter);

private:
    // One document, laid out again for each record.
    std::unique_ptr<QTextDocument> m_document;
};
