#pragma once
// How a view's picture is placed in its bounds; the platform's numbers.
#include <QRectF>
#include <QSizeF>

enum class ContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3, // stretched like ScaleToFill
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// Where a picture of `content` size goes in `bounds` under `mode` (may reach outside the bounds).
QRectF contentModeRect(ContentMode mode, const QSizeF& content, const QRectF& bounds);
