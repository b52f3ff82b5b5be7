#pragma once
// The font of a text box by PostScript name. A name the font list does not know (a notebook
// written elsewhere, a font since removed) falls back to the seeded default face at the same
// size, so the text still shows and measures instead of vanishing with an empty font. The mapping
// is StoredFont's, shared with the paper catalogue's fitted font sizes.
#include "core/ui_common/StoredFont.h"
#include "platform/ui/Font.h"

class TextBoxFont {
public:
    static constexpr const char* kFallbackFontName = StoredFont::kFallbackFontName;

    // A size that is missing, not positive or not finite becomes the label size.
    static Font fontNamed(const QString& postScriptName, double pointSize);
};
