#pragma once
// Horizontal placement of text lines; the platform's numbers (stored by callers as 0, 1, 2).
#include <Qt>

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

inline Qt::Alignment toQtAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center:
        return Qt::AlignHCenter;
    case TextAlignment::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}
