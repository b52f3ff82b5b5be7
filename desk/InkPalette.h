#pragma once
// The fixed table of 34 ink colours. Every stored colour setting of pens and highlighters is an
// index into it: a pen colour index p (0-16) means entry 17 + p, a highlighter colour index h
// (0-7) means entry h; entries 8-16 are black and no tool addresses them.
//
// Stored indices are clamped into their tool's range when read, so a damaged record or one from
// an older version never addresses a colour outside the tool's own part of the table.
#include <QColor>
#include <QtGlobal>
#include <optional>

class InkPalette {
public:
    static constexpr int kEntryCount = 34;
    static constexpr int kFirstPenEntry = 17;
    static constexpr int kPenColorCount = 17;
    static constexpr int kHighlighterColorCount = 8;
    // What an unset stored index reads as (the data model's defaults).
    static constexpr int kDefaultPenColorIndex = 16;
    static constexpr int kDefaultHighlighterColorIndex = 0;

    // The word 0x00RRGGBB of an entry; 0 (black) outside the table.
    static quint32 word(int entry);
    // red = RR / 255, green = GG / 255, blue = BB / 255 in single precision, alpha 1.
    static QColor colorForWord(quint32 word);
    static QColor colorAtEntry(int entry);

    // A stored index clamped into 0-16 (pen) or 0-7 (highlighter); unset gives the default.
    static int penColorIndex(std::optional<int> stored);
    static int highlighterColorIndex(std::optional<int> stored);
    static int penEntry(std::optional<int> stored) { return kFirstPenEntry + penColorIndex(stored); }
    static int highlighterEntry(std::optional<int> stored) { return highlighterColorIndex(stored); }

    static QColor penColor(std::optional<int> stored) { return colorAtEntry(penEntry(stored)); }
    static QColor highlighterColor(std::optional<int> stored) { return colorAtEntry(highlighterEntry(stored)); }
};
