/*
 * Maps palette entries to colours: word looks an entry up in kWords and gives 0 outside it,
 * colorForWord splits 0x00RRGGBB into float channels, and the index helpers clamp stored pen or
 * highlighter indices before the header turns them into entries.
 */
#include "desk/InkPalette.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<quint32, InkPalette::kEntryCount> kWords {
    // Highlighters 0-7.
    0xFFFF00, 0xFFA800, 0xFF11E8, 0xFF0042, 0xDE00FF, 0x185FFF, 0x00FFFC, 0x2AFF00,
    // Not addressed by any tool.
    0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000,
    // Pens 0-16.
    0xED1C24, 0x9E0B0F, 0xF7941D, 0xA3620A, 0xFFF200, 0x8DC63F, 0x00A651, 0x007236, 0x00AEEF,
    0x0054A6, 0x003471, 0x440E62, 0xEC008C, 0x9E005D, 0xFFFFFF, 0x959595, 0x000000,
};

int clampIndex(std::optional<int> stored, int fallback, int count)
{
    // Out-of-range values take the nearest end: a stored pen index of 20 gives 16 and -3 gives 0.
    return stored ? std::clamp(*stored, 0, count - 1) : fallback;
}

} // namespace

quint32 InkPalette::word(int entry)
{
    return entry >= 0 && entry < kEntryCount ? kWords[std::size_t(entry)] : 0;
}

QColor InkPalette::colorForWord(quint32 word)
{
    // For example, 0x102030 gives red 16/255, green 32/255 and blue 48/255.
    const float r = float((word >> 16) & 0xFF) / 255.0f;
    const float g = float((word >> 8) & 0xFF) / 255.0f;
    const float b = float(word & 0xFF) / 255.0f;
    return QColor::fromRgbF(r, g, b, 1.0f);
}

QColor InkPalette::colorAtEntry(int entry)
{
    return colorForWord(word(entry));
}

int InkPalette::penColorIndex(std::optional<int> stored)
{
    return clampIndex(stored, kDefaultPenColorIndex, kPenColorCount);
}

int InkPalette::highlighterColorIndex(std::optional<int> stored)
{
    return clampIndex(stored, kDefaultHighlighterColorIndex, kHighlighterColorCount);
}
