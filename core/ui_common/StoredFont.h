#pragma once
// The font a stored PostScript name stands for (a notebook's default font, a text box's font), the
// same wherever it is drawn or measured: the platform's face of that name (the built-in names map
// onto their metric twins), else a face of the host's own fonts (loaded on first need), else the
// default face "ArialMT", so that text never vanishes and a size fitted to a line height matches
// the face the text is drawn in.
#include "platform/ui/Font.h"

class StoredFont {
public:
    static constexpr const char* kFallbackFontName = "ArialMT";

    // A size that is not positive or not finite becomes the label size.
    static Font fontNamed(const QString& postScriptName, double pointSize);
};
