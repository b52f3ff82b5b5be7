/*
 * Holds the compile-time tables from which the bundle generator builds every built-in paper, cover
 * and shelf theme. Each paper and cover row ties a GUID constant from ThemeGUIDs.h to a
 * string-table key, the GUID of its category row, a drawing style and the base name of its images,
 * and titleFrameFor adds the label frame each cover style needs. Every table is an inline
 * constexpr std::array, so all including files see one definition and the row count is fixed in
 * the type: a row beyond the count fails to compile, while a missing row leaves a trailing entry
 * value-initialised with null pointers and zeros.
 */
#pragma once
// The built-in covers, papers and shelf themes: one table each. The theme lists
// (CoverThemes.plist and the others) and all their artwork are generated from these tables, so a
// theme is added or changed here and nowhere else, its GUID in core/store/ThemeGUIDs.h, which the
// application reads too. Names are string-table keys
// (resources/Localizable.strings); within a category the catalogues sort by the key.
#include "../../core/store/ThemeGUIDs.h"

#include <array>

namespace themes {

// ---- Papers -------------------------------------------------------------------------------------

enum class PaperKind { Plain, Ruled, Legal, Grid, Dots, Engineering, Music, Cornell, Storyboard, Planner };

// The page-edge colour numbers of the paper catalogue; the paper face takes the same colour.
enum PaperColour { White = 0, Beige = 1, Yellow = 2, Blue = 3, Green = 4 };

// One row of the paper category list; paper rows name their category by the same ThemeGUIDs
// constant that appears in guid here, not by position.
struct PaperCategoryDef {
    const char* guid;
    const char* nameKey;
};

// Five categories; the Landscape one holds exactly the thirteen paper rows whose landscape flag is
// set, and no portrait paper uses it.
inline constexpr std::array<PaperCategoryDef, 5> kPaperCategories { {
    { ThemeGUIDs::kPaperCategoryLined, "PaperCategoryLined" },
    { ThemeGUIDs::kPaperCategoryGrids, "PaperCategoryGrids" },
    { ThemeGUIDs::kPaperCategoryPlain, "PaperCategoryPlain" },
    { ThemeGUIDs::kPaperCategoryStudy, "PaperCategoryStudy" },
    { ThemeGUIDs::kPaperCategoryLandscape, "PaperCategoryLandscape" },
} };

// One paper's catalogue entry: identity and category for the lists, then kind, colour and spacing
// for drawing, and the base name its three images share.
struct PaperDef {
    const char* guid;
    const char* nameKey;
    // Holds one of the kPaperCategories guid constants rather than an index, so reordering the
    // category table needs no change to the paper rows.
    const char* category;
    // Storyboard and Planner appear only on landscape rows; Legal is used both by the yellow legal
    // pad and by the landscape row keyed PaperLandscapeRuledYellow.
    PaperKind kind;
    // PaperColour is a plain enum, so rows write White or Beige unqualified and each value
    // converts to its number 0 to 4 implicitly.
    PaperColour colour;
    bool landscape; // drawn for a page turned a quarter (spine up); locks new notebooks
    double pitch; // ruling, grid or staff pitch in points; 0 where the kind has none
    // Equals pitch on every row except Plain rows (pitch 0, line height 40) and Music rows (staff
    // pitch 12, line height 40), so it cannot be derived from pitch.
    double lineHeight; // default_line_height
    const char* image; // base name: <image>.png, <image>-thumb.png, <image>-export.png
};

// The first eighteen are the classic papers 0-17 in order; then the landscape papers.
// clang-format off
inline constexpr std::array<PaperDef, 31> kPapers { {
    { ThemeGUIDs::kPaperWideRuledWhite, "PaperWideRuledWhite", ThemeGUIDs::kPaperCategoryLined, PaperKind::Ruled, White, false, 48, 48, "paper-wide-ruled-white" },
    { ThemeGUIDs::kPaperLegalPadYellow, "PaperLegalPadYellow", ThemeGUIDs::kPaperCategoryLined, PaperKind::Legal, Yellow, false, 40, 40, "paper-legal-pad-yellow" },
    { ThemeGUIDs::kPaperCollegeRuledWhite, "PaperCollegeRuledWhite", ThemeGUIDs::kPaperCategoryLined, PaperKind::Ruled, White, false, 40, 40, "paper-college-ruled-white" },
    { ThemeGUIDs::kPaperCollegeRuledBeige, "PaperCollegeRuledBeige", ThemeGUIDs::kPaperCategoryLined, PaperKind::Ruled, Beige, false, 40, 40, "paper-college-ruled-beige" },
    { ThemeGUIDs::kPaperCollegeRuledBlue, "PaperCollegeRuledBlue", ThemeGUIDs::kPaperCategoryLined, PaperKind::Ruled, Blue, false, 40, 40, "paper-college-ruled-blue" },
    { ThemeGUIDs::kPaperCollegeRuledGreen, "PaperCollegeRuledGreen", ThemeGUIDs::kPaperCategoryLined, PaperKind::Ruled, Green, false, 40, 40, "paper-college-ruled-green" },
    { ThemeGUIDs::kPaperGridWhite, "PaperGridWhite", ThemeGUIDs::kPaperCategoryGrids, PaperKind::Grid, White, false, 32, 32, "paper-grid-white" },
    { ThemeGUIDs::kPaperGridBlue, "PaperGridBlue", ThemeGUIDs::kPaperCategoryGrids, PaperKind::Grid, Blue, false, 32, 32, "paper-grid-blue" },
    { ThemeGUIDs::kPaperDotGridWhite, "PaperDotGridWhite", ThemeGUIDs::kPaperCategoryGrids, PaperKind::Dots, White, false, 32, 32, "paper-dot-grid-white" },
    { ThemeGUIDs::kPaperDotGridBeige, "PaperDotGridBeige", ThemeGUIDs::kPaperCategoryGrids, PaperKind::Dots, Beige, false, 32, 32, "paper-dot-grid-beige" },
    { ThemeGUIDs::kPaperPlainWhite, "PaperPlainWhite", ThemeGUIDs::kPaperCategoryPlain, PaperKind::Plain, White, false, 0, 40, "paper-plain-white" },
    { ThemeGUIDs::kPaperPlainBeige, "PaperPlainBeige", ThemeGUIDs::kPaperCategoryPlain, PaperKind::Plain, Beige, false, 0, 40, "paper-plain-beige" },
    { ThemeGUIDs::kPaperPlainYellow, "PaperPlainYellow", ThemeGUIDs::kPaperCategoryPlain, PaperKind::Plain, Yellow, false, 0, 40, "paper-plain-yellow" },
    { ThemeGUIDs::kPaperMusicStaffWhite, "PaperMusicStaffWhite", ThemeGUIDs::kPaperCategoryStudy, PaperKind::Music, White, false, 12, 40, "paper-music-staff-white" },
    { ThemeGUIDs::kPaperMusicStaffBeige, "PaperMusicStaffBeige", ThemeGUIDs::kPaperCategoryStudy, PaperKind::Music, Beige, false, 12, 40, "paper-music-staff-beige" },
    { ThemeGUIDs::kPaperCornellWhite, "PaperCornellWhite", ThemeGUIDs::kPaperCategoryStudy, PaperKind::Cornell, White, false, 40, 40, "paper-cornell-white" },
    { ThemeGUIDs::kPaperEngineeringGreen, "PaperEngineeringGreen", ThemeGUIDs::kPaperCategoryGrids, PaperKind::Engineering, Green, false, 32, 32, "paper-engineering-green" },
    { ThemeGUIDs::kPaperNarrowRuledWhite, "PaperNarrowRuledWhite", ThemeGUIDs::kPaperCategoryLined, PaperKind::Ruled, White, false, 32, 32, "paper-narrow-ruled-white" },

    { ThemeGUIDs::kPaperLandscapeRuledWhite, "PaperLandscapeRuledWhite", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Ruled, White, true, 40, 40, "paper-landscape-ruled-white" },
    { ThemeGUIDs::kPaperLandscapeRuledBeige, "PaperLandscapeRuledBeige", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Ruled, Beige, true, 40, 40, "paper-landscape-ruled-beige" },
    { ThemeGUIDs::kPaperLandscapeRuledYellow, "PaperLandscapeRuledYellow", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Legal, Yellow, true, 40, 40, "paper-landscape-ruled-yellow" },
    { ThemeGUIDs::kPaperLandscapeRuledBlue, "PaperLandscapeRuledBlue", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Ruled, Blue, true, 40, 40, "paper-landscape-ruled-blue" },
    { ThemeGUIDs::kPaperLandscapeRuledGreen, "PaperLandscapeRuledGreen", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Ruled, Green, true, 40, 40, "paper-landscape-ruled-green" },
    { ThemeGUIDs::kPaperLandscapeGridWhite, "PaperLandscapeGridWhite", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Grid, White, true, 32, 32, "paper-landscape-grid-white" },
    { ThemeGUIDs::kPaperLandscapeDotGridBlue, "PaperLandscapeDotGridBlue", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Dots, Blue, true, 32, 32, "paper-landscape-dot-grid-blue" },
    { ThemeGUIDs::kPaperLandscapeMusicStaffWhite, "PaperLandscapeMusicStaffWhite", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Music, White, true, 12, 40, "paper-landscape-music-staff-white" },
    { ThemeGUIDs::kPaperLandscapeStoryboardWhite, "PaperLandscapeStoryboardWhite", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Storyboard, White, true, 32, 32, "paper-landscape-storyboard-white" },
    { ThemeGUIDs::kPaperLandscapeWeeklyPlannerBeige, "PaperLandscapeWeeklyPlannerBeige", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Planner, Beige, true, 32, 32, "paper-landscape-weekly-planner-beige" },
    { ThemeGUIDs::kPaperLandscapeCornellYellow, "PaperLandscapeCornellYellow", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Cornell, Yellow, true, 40, 40, "paper-landscape-cornell-yellow" },
    { ThemeGUIDs::kPaperLandscapePlainWhite, "PaperLandscapePlainWhite", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Plain, White, true, 0, 40, "paper-landscape-plain-white" },
    { ThemeGUIDs::kPaperLandscapeEngineeringGreen, "PaperLandscapeEngineeringGreen", ThemeGUIDs::kPaperCategoryLandscape, PaperKind::Engineering, Green, true, 32, 32, "paper-landscape-engineering-green" },
} };
// clang-format on

// ---- Covers -------------------------------------------------------------------------------------

enum class CoverStyle { Leather, Cloth, Stripes, Dots, Tartan, Chevron, Mosaic, Waves, Guide };

// Same shape as PaperCategoryDef; cover rows refer to these rows by their guid constant.
struct CoverCategoryDef {
    const char* guid;
    const char* nameKey;
};

// Three cover categories; the orange guide cover sits in Classic rather than in a category of its
// own.
inline constexpr std::array<CoverCategoryDef, 3> kCoverCategories { {
    { ThemeGUIDs::kCoverCategoryClassic, "CoverCategoryClassic" },
    { ThemeGUIDs::kCoverCategoryCloth, "CoverCategoryCloth" },
    { ThemeGUIDs::kCoverCategoryPatterns, "CoverCategoryPatterns" },
} };

// One cover's catalogue entry; its style selects both the pattern kind and, through titleFrameFor,
// where the title label goes.
struct CoverDef {
    const char* guid;
    const char* nameKey;
    const char* category;
    CoverStyle style;
    // Colours are packed as 0xRRGGBB with no alpha byte: base 0x8e2127 is red 0x8e, green 0x21,
    // blue 0x27.
    unsigned base; // main colour 0xRRGGBB
    unsigned accent; // second colour (pattern, thread, band)
    // Every Leather row uses the same 0x2b2620; the Cloth and pattern rows vary it per cover, for
    // instance 0xf3f5f7 on the slate linen's base 0x4d5b6b.
    unsigned title; // cover_title_label_color
    const char* image; // base name: <image>-shelf.png, <image>-full.png, -corner, -top, -bottom, -right
};

// In the order of the classic cover column (0-17, two shared); 1d9e5935 is the user guide's.
// clang-format off
inline constexpr std::array<CoverDef, 16> kCovers { {
    { ThemeGUIDs::kCoverClassicBlack, "CoverClassicBlack", ThemeGUIDs::kCoverCategoryClassic, CoverStyle::Leather, 0x26262a, 0x8a8a90, 0x2b2620, "cover-classic-black" },
    { ThemeGUIDs::kCoverClassicRed, "CoverClassicRed", ThemeGUIDs::kCoverCategoryClassic, CoverStyle::Leather, 0x8e2127, 0xd9a78a, 0x2b2620, "cover-classic-red" },
    { ThemeGUIDs::kCoverClassicNavy, "CoverClassicNavy", ThemeGUIDs::kCoverCategoryClassic, CoverStyle::Leather, 0x1f2f52, 0x9fb2d6, 0x2b2620, "cover-classic-navy" },
    { ThemeGUIDs::kCoverClassicTan, "CoverClassicTan", ThemeGUIDs::kCoverCategoryClassic, CoverStyle::Leather, 0x9a6536, 0xe8c89a, 0x2b2620, "cover-classic-tan" },
    { ThemeGUIDs::kCoverClassicGreen, "CoverClassicGreen", ThemeGUIDs::kCoverCategoryClassic, CoverStyle::Leather, 0x24503a, 0xb5d1a8, 0x2b2620, "cover-classic-green" },
    { ThemeGUIDs::kCoverLinenSand, "CoverLinenSand", ThemeGUIDs::kCoverCategoryCloth, CoverStyle::Cloth, 0xcdb891, 0x7b6440, 0x4a3b24, "cover-linen-sand" },
    { ThemeGUIDs::kCoverLinenSlate, "CoverLinenSlate", ThemeGUIDs::kCoverCategoryCloth, CoverStyle::Cloth, 0x4d5b6b, 0xd6dde6, 0xf3f5f7, "cover-linen-slate" },
    { ThemeGUIDs::kCoverLinenRose, "CoverLinenRose", ThemeGUIDs::kCoverCategoryCloth, CoverStyle::Cloth, 0xc98b8f, 0x7c3f46, 0x5a262d, "cover-linen-rose" },
    { ThemeGUIDs::kCoverLinenOlive, "CoverLinenOlive", ThemeGUIDs::kCoverCategoryCloth, CoverStyle::Cloth, 0x6b6d3a, 0xe9e3c4, 0xf6f2de, "cover-linen-olive" },
    { ThemeGUIDs::kCoverGuideOrange, "CoverGuideOrange", ThemeGUIDs::kCoverCategoryClassic, CoverStyle::Guide, 0xe0672a, 0xfff4e6, 0x7a2e0e, "cover-guide-orange" },
    { ThemeGUIDs::kCoverPatternStripes, "CoverPatternStripes", ThemeGUIDs::kCoverCategoryPatterns, CoverStyle::Stripes, 0x1d3557, 0xf1ece0, 0x1d3557, "cover-pattern-stripes" },
    { ThemeGUIDs::kCoverPatternDots, "CoverPatternDots", ThemeGUIDs::kCoverCategoryPatterns, CoverStyle::Dots, 0x1f7a7a, 0xf4efe1, 0x17585a, "cover-pattern-dots" },
    { ThemeGUIDs::kCoverPatternTartan, "CoverPatternTartan", ThemeGUIDs::kCoverCategoryPatterns, CoverStyle::Tartan, 0xa3262c, 0x1f4a36, 0x6e1a1e, "cover-pattern-tartan" },
    { ThemeGUIDs::kCoverPatternChevron, "CoverPatternChevron", ThemeGUIDs::kCoverCategoryPatterns, CoverStyle::Chevron, 0xd9a536, 0x55585e, 0x3d3f44, "cover-pattern-chevron" },
    { ThemeGUIDs::kCoverPatternMosaic, "CoverPatternMosaic", ThemeGUIDs::kCoverCategoryPatterns, CoverStyle::Mosaic, 0x2e4a62, 0xe07a5f, 0x2e4a62, "cover-pattern-mosaic" },
    { ThemeGUIDs::kCoverPatternWaves, "CoverPatternWaves", ThemeGUIDs::kCoverCategoryPatterns, CoverStyle::Waves, 0x243b6b, 0xeef2f7, 0x243b6b, "cover-pattern-waves" },
} };
// clang-format on

// The notebook title's frame on the shelf-tile picture (132 x 151 points), by style. The full cover
// is the tile's cover area enlarged 6.6 times from (8, -10 / 6.6), so the same frame also fits the
// full-size cover's label.
struct TitleFrame {
    // The frame's corner and size in tile points; the Leather frame, for example, spans x 26 to
    // 106 and y 24 to 56.
    double x, y, width, height;
};

// Leather, Guide and Cloth have their own frames; the six pattern styles fall to the default, as
// would any style added later without a case. Every frame ends inside the tile's 132-point width,
// the widest reach being Cloth's 40 + 74 = 114.
inline constexpr TitleFrame titleFrameFor(CoverStyle style)
{
    switch (style) {
    case CoverStyle::Leather:
        return { 26, 24, 80, 32 };
    case CoverStyle::Guide:
        return { 24, 20, 84, 32 };
    case CoverStyle::Cloth:
        return { 40, 48, 74, 36 };
    default:
        return { 27, 54, 78, 32 };
    }
}

// ---- Shelf themes -------------------------------------------------------------------------------

enum class ShelfStyle { Walnut, Gallery, LightWood, Black, Oak };

// One shelf theme: the base name of its images and the colour and shadow of its title text and of
// its item text.
struct ShelfDef {
    ShelfStyle style;
    const char* image; // base name of its images: <image>-toolbar.png and the others
    // Colours in the same 0xRRGGBB packing as the cover colours.
    unsigned titleText, titleShadow;
    // Both rows give the title shadow offset -1 and the item shadow offset 1, so the two kinds of
    // text have shadows offset with opposite signs.
    int titleShadowOffset;
    unsigned itemText, itemShadow;
    int itemShadowOffset;
};

// Themes 0 and 1 of ShelfThemes.plist.
inline constexpr std::array<ShelfDef, 2> kShelfThemes { {
    { ShelfStyle::Walnut, "shelf-walnut", 0xf6ecdc, 0x2a170b, -1, 0xf1e4cc, 0x26150a, 1 },
    { ShelfStyle::Gallery, "shelf-gallery", 0xffffff, 0x23272d, -1, 0x4b5057, 0xffffff, 1 },
} };

// Icons and knobs the bundle carries for three known stored shelf themes.
struct StoredShelfArtDef {
    // The style of the stored theme these images belong to.
    ShelfStyle style;
    // Base names of the theme's icon image and of its knob image.
    const char* icon;
    const char* knob;
};

// Uses exactly the three ShelfStyle values that kShelfThemes leaves out, so each of the five
// styles appears in one of the two tables only.
inline constexpr std::array<StoredShelfArtDef, 3> kStoredShelfArt { {
    { ShelfStyle::LightWood, "shelftheme-woodlight", "knob-defwoodlight" },
    { ShelfStyle::Black, "shelftheme-bl", "knob-black" },
    { ShelfStyle::Oak, "shelftheme-oak", "knob-oak" },
} };

} // namespace themes
