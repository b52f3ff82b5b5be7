#pragma once
// The built-in covers, papers and shelf themes: one table each. The theme lists
// (CoverThemes.plist and the others) and all their artwork are generated from these tables, so a
// theme is added or changed here and nowhere else. Names are string-table keys
// (resources/Localizable.strings); within a category the catalogues sort by the key.
#include <array>

namespace themes {

// ---- Papers -------------------------------------------------------------------------------------

enum class PaperKind { Plain, Ruled, Legal, Grid, Dots, Engineering, Music, Cornell, Storyboard, Planner };

// The page-edge colour numbers of the paper catalogue; the paper face takes the same colour.
enum PaperColour { White = 0, Beige = 1, Yellow = 2, Blue = 3, Green = 4 };

struct PaperCategoryDef {
    const char* guid;
    const char* nameKey;
};

inline constexpr const char* kPaperCategoryLined = "44ceae74-6f34-46b0-9d94-2cdd7d6394f0";
inline constexpr const char* kPaperCategoryGrids = "e179b3c2-f775-4748-8394-3e0625ff02b2";
inline constexpr const char* kPaperCategoryPlain = "5c3b4093-e351-4125-af3e-b5d5a633fb91";
inline constexpr const char* kPaperCategoryStudy = "6848bbcd-26d3-47db-97cb-6aabb77d32f7";
inline constexpr const char* kPaperCategoryLandscape = "22b299e2-f1f5-4250-a5dc-ab54a996e3d3";

inline constexpr std::array<PaperCategoryDef, 5> kPaperCategories { {
    { kPaperCategoryLined, "PaperCategoryLined" },
    { kPaperCategoryGrids, "PaperCategoryGrids" },
    { kPaperCategoryPlain, "PaperCategoryPlain" },
    { kPaperCategoryStudy, "PaperCategoryStudy" },
    { kPaperCategoryLandscape, "PaperCategoryLandscape" },
} };

struct PaperDef {
    const char* guid;
    const char* nameKey;
    const char* category;
    PaperKind kind;
    PaperColour colour;
    bool landscape; // drawn for a page turned a quarter (spine up); locks new notebooks
    double pitch; // ruling, grid or staff pitch in points; 0 where the kind has none
    double lineHeight; // default_line_height
    const char* image; // base name: <image>.png, <image>-thumb.png, <image>-export.png
};

// The first eighteen are the classic papers 0-17 in order; then the landscape papers.
// clang-format off
inline constexpr std::array<PaperDef, 31> kPapers { {
    { "3896f9e7-66c4-4ab1-b3ea-3440389d711d", "PaperWideRuledWhite", kPaperCategoryLined, PaperKind::Ruled, White, false, 48, 48, "paper-wide-ruled-white" },
    { "eb77d8fe-147e-4c8c-81cd-dd5ffabdfa17", "PaperLegalPadYellow", kPaperCategoryLined, PaperKind::Legal, Yellow, false, 40, 40, "paper-legal-pad-yellow" },
    { "ce818a8c-b594-49ed-9166-9ee72b8d1f2a", "PaperCollegeRuledWhite", kPaperCategoryLined, PaperKind::Ruled, White, false, 40, 40, "paper-college-ruled-white" },
    { "0441b195-d5c5-4d27-8ebf-99e38a35e800", "PaperCollegeRuledBeige", kPaperCategoryLined, PaperKind::Ruled, Beige, false, 40, 40, "paper-college-ruled-beige" },
    { "392e3b3d-e243-46c0-9423-97c72e489f22", "PaperCollegeRuledBlue", kPaperCategoryLined, PaperKind::Ruled, Blue, false, 40, 40, "paper-college-ruled-blue" },
    { "d7da966a-92e3-4064-bf3c-5978f595fff6", "PaperCollegeRuledGreen", kPaperCategoryLined, PaperKind::Ruled, Green, false, 40, 40, "paper-college-ruled-green" },
    { "965b2fdb-b265-4251-9bf0-db6ff3b36153", "PaperGridWhite", kPaperCategoryGrids, PaperKind::Grid, White, false, 32, 32, "paper-grid-white" },
    { "353c5f5a-c4a5-4738-ba12-26cef4eadf5d", "PaperGridBlue", kPaperCategoryGrids, PaperKind::Grid, Blue, false, 32, 32, "paper-grid-blue" },
    { "c23af7f3-0567-48a3-9afb-7ed80eaed22c", "PaperDotGridWhite", kPaperCategoryGrids, PaperKind::Dots, White, false, 32, 32, "paper-dot-grid-white" },
    { "e5045935-3923-4b35-b5ae-6709a0444d88", "PaperDotGridBeige", kPaperCategoryGrids, PaperKind::Dots, Beige, false, 32, 32, "paper-dot-grid-beige" },
    { "48781aaf-a45c-4b89-bd1b-b4c0a0c269de", "PaperPlainWhite", kPaperCategoryPlain, PaperKind::Plain, White, false, 0, 40, "paper-plain-white" },
    { "ec61b25e-c08f-45cc-8bfe-8f59c971a954", "PaperPlainBeige", kPaperCategoryPlain, PaperKind::Plain, Beige, false, 0, 40, "paper-plain-beige" },
    { "78af7d13-4700-4d27-8939-8cf6fd9ecd5d", "PaperPlainYellow", kPaperCategoryPlain, PaperKind::Plain, Yellow, false, 0, 40, "paper-plain-yellow" },
    { "17b488da-739f-497c-b775-f5d31e6d8448", "PaperMusicStaffWhite", kPaperCategoryStudy, PaperKind::Music, White, false, 12, 40, "paper-music-staff-white" },
    { "94c5b410-b00a-4b01-a78a-8347ea8bf73f", "PaperMusicStaffBeige", kPaperCategoryStudy, PaperKind::Music, Beige, false, 12, 40, "paper-music-staff-beige" },
    { "67d2756d-324e-45cc-82e2-4874b30be078", "PaperCornellWhite", kPaperCategoryStudy, PaperKind::Cornell, White, false, 40, 40, "paper-cornell-white" },
    { "039cd786-2055-438d-b95e-b4cd3c41d071", "PaperEngineeringGreen", kPaperCategoryGrids, PaperKind::Engineering, Green, false, 32, 32, "paper-engineering-green" },
    { "737c5f89-61ac-4587-b87a-7ec665656eee", "PaperNarrowRuledWhite", kPaperCategoryLined, PaperKind::Ruled, White, false, 32, 32, "paper-narrow-ruled-white" },

    { "141cf061-8d5b-4949-b190-efce3da76a96", "PaperLandscapeRuledWhite", kPaperCategoryLandscape, PaperKind::Ruled, White, true, 40, 40, "paper-landscape-ruled-white" },
    { "d83126e4-85df-4993-a814-5e9a8a068e1a", "PaperLandscapeRuledBeige", kPaperCategoryLandscape, PaperKind::Ruled, Beige, true, 40, 40, "paper-landscape-ruled-beige" },
    { "0c0ace28-cacb-4d40-b3f9-0472c57bdf30", "PaperLandscapeRuledYellow", kPaperCategoryLandscape, PaperKind::Legal, Yellow, true, 40, 40, "paper-landscape-ruled-yellow" },
    { "72a0a715-1fe2-46c6-bb70-d8da88010867", "PaperLandscapeRuledBlue", kPaperCategoryLandscape, PaperKind::Ruled, Blue, true, 40, 40, "paper-landscape-ruled-blue" },
    { "8a419946-ae9a-4bf8-b01e-cb29e40b0205", "PaperLandscapeRuledGreen", kPaperCategoryLandscape, PaperKind::Ruled, Green, true, 40, 40, "paper-landscape-ruled-green" },
    { "d3dfab8e-4342-4f1e-92f8-103a6fafc9d2", "PaperLandscapeGridWhite", kPaperCategoryLandscape, PaperKind::Grid, White, true, 32, 32, "paper-landscape-grid-white" },
    { "bf77baa3-e173-4ba2-bcd3-fc0745e04acc", "PaperLandscapeDotGridBlue", kPaperCategoryLandscape, PaperKind::Dots, Blue, true, 32, 32, "paper-landscape-dot-grid-blue" },
    { "63ba5647-70e9-4c2c-a20c-d74476206466", "PaperLandscapeMusicStaffWhite", kPaperCategoryLandscape, PaperKind::Music, White, true, 12, 40, "paper-landscape-music-staff-white" },
    { "fff3d4af-eb85-40a9-8f51-d06e364510da", "PaperLandscapeStoryboardWhite", kPaperCategoryLandscape, PaperKind::Storyboard, White, true, 32, 32, "paper-landscape-storyboard-white" },
    { "2ec643d0-9d6b-438a-b881-c254560a65ce", "PaperLandscapeWeeklyPlannerBeige", kPaperCategoryLandscape, PaperKind::Planner, Beige, true, 32, 32, "paper-landscape-weekly-planner-beige" },
    { "c6c41062-0265-4a10-bfa6-38d755d51d10", "PaperLandscapeCornellYellow", kPaperCategoryLandscape, PaperKind::Cornell, Yellow, true, 40, 40, "paper-landscape-cornell-yellow" },
    { "fc624687-0c42-498c-ae98-76ae81149b61", "PaperLandscapePlainWhite", kPaperCategoryLandscape, PaperKind::Plain, White, true, 0, 40, "paper-landscape-plain-white" },
    { "bc9e1464-01ad-4737-83a7-514517cebfa8", "PaperLandscapeEngineeringGreen", kPaperCategoryLandscape, PaperKind::Engineering, Green, true, 32, 32, "paper-landscape-engineering-green" },
} };
// clang-format on

// ---- Covers -------------------------------------------------------------------------------------

enum class CoverStyle { Leather, Cloth, Stripes, Dots, Tartan, Chevron, Mosaic, Waves, Guide };

struct CoverCategoryDef {
    const char* guid;
    const char* nameKey;
};

inline constexpr const char* kCoverCategoryClassic = "a27fe58d-f1d7-4b7a-b146-5cb44edc15e7";
inline constexpr const char* kCoverCategoryCloth = "8153ffe1-9f85-4dca-997a-05e0dc74efcf";
inline constexpr const char* kCoverCategoryPatterns = "42288881-a84f-47b9-b075-30b631f25b1a";

inline constexpr std::array<CoverCategoryDef, 3> kCoverCategories { {
    { kCoverCategoryClassic, "CoverCategoryClassic" },
    { kCoverCategoryCloth, "CoverCategoryCloth" },
    { kCoverCategoryPatterns, "CoverCategoryPatterns" },
} };

struct CoverDef {
    const char* guid;
    const char* nameKey;
    const char* category;
    CoverStyle style;
    unsigned base; // main colour 0xRRGGBB
    unsigned accent; // second colour (pattern, thread, band)
    unsigned title; // cover_title_label_color
    const char* image; // base name: <image>-shelf.png, <image>-full.png, -corner, -top, -bottom, -right
};

// In the order of the classic cover column (0-17, two shared); 1d9e5935 is the user guide's.
// clang-format off
inline constexpr std::array<CoverDef, 16> kCovers { {
    { "182227a8-c185-4b9c-9313-43d2f3603046", "CoverClassicBlack", kCoverCategoryClassic, CoverStyle::Leather, 0x26262a, 0x8a8a90, 0x2b2620, "cover-classic-black" },
    { "22b50020-4193-49b5-bad4-9613f8985677", "CoverClassicRed", kCoverCategoryClassic, CoverStyle::Leather, 0x8e2127, 0xd9a78a, 0x2b2620, "cover-classic-red" },
    { "c9f2a440-b02a-465f-b188-da9f883dd3fa", "CoverClassicNavy", kCoverCategoryClassic, CoverStyle::Leather, 0x1f2f52, 0x9fb2d6, 0x2b2620, "cover-classic-navy" },
    { "58b30e7d-41f6-476e-9581-42e37dd7c3d2", "CoverClassicTan", kCoverCategoryClassic, CoverStyle::Leather, 0x9a6536, 0xe8c89a, 0x2b2620, "cover-classic-tan" },
    { "a82a7cf3-ba00-44fd-a3fa-5449558f3829", "CoverClassicGreen", kCoverCategoryClassic, CoverStyle::Leather, 0x24503a, 0xb5d1a8, 0x2b2620, "cover-classic-green" },
    { "8c339f70-65f5-409a-9d72-d3fd9b1ae941", "CoverLinenSand", kCoverCategoryCloth, CoverStyle::Cloth, 0xcdb891, 0x7b6440, 0x4a3b24, "cover-linen-sand" },
    { "da8b3d6e-9cf1-4827-83fe-ef6dcf7903b4", "CoverLinenSlate", kCoverCategoryCloth, CoverStyle::Cloth, 0x4d5b6b, 0xd6dde6, 0xf3f5f7, "cover-linen-slate" },
    { "81e7aeed-1f2c-42ee-a06a-3665c1fa8cb0", "CoverLinenRose", kCoverCategoryCloth, CoverStyle::Cloth, 0xc98b8f, 0x7c3f46, 0x5a262d, "cover-linen-rose" },
    { "d14a6a69-b6de-43c1-8d9f-d600b4dda093", "CoverLinenOlive", kCoverCategoryCloth, CoverStyle::Cloth, 0x6b6d3a, 0xe9e3c4, 0xf6f2de, "cover-linen-olive" },
    { "1d9e5935-ec6e-4762-89f2-04860056b5e1", "CoverGuideOrange", kCoverCategoryClassic, CoverStyle::Guide, 0xe0672a, 0xfff4e6, 0x7a2e0e, "cover-guide-orange" },
    { "1eeef65b-5e0b-4f87-b8a0-4b7f8e85aaa9", "CoverPatternStripes", kCoverCategoryPatterns, CoverStyle::Stripes, 0x1d3557, 0xf1ece0, 0x1d3557, "cover-pattern-stripes" },
    { "79c99a25-1f1f-4aac-98c1-db9f4935ba23", "CoverPatternDots", kCoverCategoryPatterns, CoverStyle::Dots, 0x1f7a7a, 0xf4efe1, 0x17585a, "cover-pattern-dots" },
    { "b79ca17b-bc44-4ffc-b86e-9ad60e16aa20", "CoverPatternTartan", kCoverCategoryPatterns, CoverStyle::Tartan, 0xa3262c, 0x1f4a36, 0x6e1a1e, "cover-pattern-tartan" },
    { "0748f96a-f69a-4225-9d98-9ca6fc84f446", "CoverPatternChevron", kCoverCategoryPatterns, CoverStyle::Chevron, 0xd9a536, 0x55585e, 0x3d3f44, "cover-pattern-chevron" },
    { "9227c445-5760-4985-817a-943e68957b6d", "CoverPatternMosaic", kCoverCategoryPatterns, CoverStyle::Mosaic, 0x2e4a62, 0xe07a5f, 0x2e4a62, "cover-pattern-mosaic" },
    { "84a5f0a6-a002-4dc1-8679-bb5becbd5445", "CoverPatternWaves", kCoverCategoryPatterns, CoverStyle::Waves, 0x243b6b, 0xeef2f7, 0x243b6b, "cover-pattern-waves" },
} };
// clang-format on

// The notebook title's frame on the shelf-tile picture (132 x 151 points), by style. The full cover
// is the tile's cover area enlarged 6.6 times from (8, -10 / 6.6), so the same frame also fits the
// full-size cover's label.
struct TitleFrame {
    double x, y, width, height;
};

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

struct ShelfDef {
    ShelfStyle style;
    const char* image; // base name of its images: <image>-toolbar.png and the others
    unsigned titleText, titleShadow;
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
    ShelfStyle style;
    const char* icon;
    const char* knob;
};

inline constexpr std::array<StoredShelfArtDef, 3> kStoredShelfArt { {
    { ShelfStyle::LightWood, "shelftheme-woodlight", "knob-defwoodlight" },
    { ShelfStyle::Black, "shelftheme-bl", "knob-black" },
    { ShelfStyle::Oak, "shelftheme-oak", "knob-oak" },
} };

} // namespace themes
