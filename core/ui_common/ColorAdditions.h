#pragma once
// Colours as 0xRRGGBB integers, the form the store and the palettes keep them in.
#include <QColor>

class ColorAdditions {
public:
    // ((r x 255) << 16) + ((g x 255) << 8) + (b x 255), each product truncated towards zero;
    // alpha is ignored, grey and other colour models count through their RGB equivalent.
    static int hexValue(const QColor& color);
    // The colour of a stored 0xRRGGBB: each byte / 255, alpha 1.
    static QColor colorWithHexValue(int value);
};
