/*
 * One table of constant strings, one for each built-in theme and category, from which both the
 * theme-list generator and the application take their identifiers, so the two share one spelling.
 * Each is an inline constexpr pointer in a namespace, so every file that includes the header sees
 * one definition. The groups are five paper categories, eighteen classic papers, thirteen
 * landscape papers, three cover categories, sixteen covers and three shelf themes. Themes are
 * matched by these exact strings, so editing one changes which theme the code refers to.
 */
#pragma once
// The GUIDs of the built-in themes, written once: the bundle generator makes the theme lists from
// them and the application names the themes it needs (fallbacks, the sample notebook, landscape
// papers, stored shelf themes with bundle art) by them. Header only, with no dependencies, so the
// generator can read it too.

namespace ThemeGUIDs {

// Paper categories.
inline constexpr const char* kPaperCategoryLined = "44ceae74-6f34-46b0-9d94-2cdd7d6394f0";
// The categories are a run of their own; papers and covers refer to a category by one of these
// strings, not by its place in this run.
inline constexpr const char* kPaperCategoryGrids = "e179b3c2-f775-4748-8394-3e0625ff02b2";
inline constexpr const char* kPaperCategoryPlain = "5c3b4093-e351-4125-af3e-b5d5a633fb91";
inline constexpr const char* kPaperCategoryStudy = "6848bbcd-26d3-47db-97cb-6aabb77d32f7";
// The landscape category; the landscape papers listed after the classic run belong with it.
inline constexpr const char* kPaperCategoryLandscape = "22b299e2-f1f5-4250-a5dc-ab54a996e3d3";

// Papers: the classic papers 0-17 in order, then the landscape papers.
inline constexpr const char* kPaperWideRuledWhite = "3896f9e7-66c4-4ab1-b3ea-3440389d711d";
// Classic paper 1. The classic papers are numbered by their place in this run, so inserting one in
// the middle shifts the number of every paper after it.
inline constexpr const char* kPaperLegalPadYellow = "eb77d8fe-147e-4c8c-81cd-dd5ffabdfa17";
inline constexpr const char* kPaperCollegeRuledWhite = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a";
inline constexpr const char* kPaperCollegeRuledBeige = "0441b195-d5c5-4d27-8ebf-99e38a35e800";
inline constexpr const char* kPaperCollegeRuledBlue = "392e3b3d-e243-46c0-9423-97c72e489f22";
inline constexpr const char* kPaperCollegeRuledGreen = "d7da966a-92e3-4064-bf3c-5978f595fff6";
inline constexpr const char* kPaperGridWhite = "965b2fdb-b265-4251-9bf0-db6ff3b36153";
inline constexpr const char* kPaperGridBlue = "353c5f5a-c4a5-4738-ba12-26cef4eadf5d";
inline constexpr const char* kPaperDotGridWhite = "c23af7f3-0567-48a3-9afb-7ed80eaed22c";
inline constexpr const char* kPaperDotGridBeige = "e5045935-3923-4b35-b5ae-6709a0444d88";
inline constexpr const char* kPaperPlainWhite = "48781aaf-a45c-4b89-bd1b-b4c0a0c269de";
inline constexpr const char* kPaperPlainBeige = "ec61b25e-c08f-45cc-8bfe-8f59c971a954";
inline constexpr const char* kPaperPlainYellow = "78af7d13-4700-4d27-8939-8cf6fd9ecd5d";
inline constexpr const char* kPaperMusicStaffWhite = "17b488da-739f-497c-b775-f5d31e6d8448";
inline constexpr const char* kPaperMusicStaffBeige = "94c5b410-b00a-4b01-a78a-8347ea8bf73f";
inline constexpr const char* kPaperCornellWhite = "67d2756d-324e-45cc-82e2-4874b30be078";
inline constexpr const char* kPaperEngineeringGreen = "039cd786-2055-438d-b95e-b4cd3c41d071";
// Classic paper 17, the last of the eighteen; the next line starts the landscape run.
inline constexpr const char* kPaperNarrowRuledWhite = "737c5f89-61ac-4587-b87a-7ec665656eee";
// First of the thirteen landscape papers, which are kept together after the classic run.
inline constexpr const char* kPaperLandscapeRuledWhite = "141cf061-8d5b-4949-b190-efce3da76a96";
inline constexpr const char* kPaperLandscapeRuledBeige = "d83126e4-85df-4993-a814-5e9a8a068e1a";
inline constexpr const char* kPaperLandscapeRuledYellow = "0c0ace28-cacb-4d40-b3f9-0472c57bdf30";
inline constexpr const char* kPaperLandscapeRuledBlue = "72a0a715-1fe2-46c6-bb70-d8da88010867";
inline constexpr const char* kPaperLandscapeRuledGreen = "8a419946-ae9a-4bf8-b01e-cb29e40b0205";
inline constexpr const char* kPaperLandscapeGridWhite = "d3dfab8e-4342-4f1e-92f8-103a6fafc9d2";
inline constexpr const char* kPaperLandscapeDotGridBlue = "bf77baa3-e173-4ba2-bcd3-fc0745e04acc";
inline constexpr const char* kPaperLandscapeMusicStaffWhite = "63ba5647-70e9-4c2c-a20c-d74476206466";
inline constexpr const char* kPaperLandscapeStoryboardWhite = "fff3d4af-eb85-40a9-8f51-d06e364510da";
inline constexpr const char* kPaperLandscapeWeeklyPlannerBeige = "2ec643d0-9d6b-438a-b881-c254560a65ce";
inline constexpr const char* kPaperLandscapeCornellYellow = "c6c41062-0265-4a10-bfa6-38d755d51d10";
inline constexpr const char* kPaperLandscapePlainWhite = "fc624687-0c42-498c-ae98-76ae81149b61";
// Last landscape paper and the end of the papers.
inline constexpr const char* kPaperLandscapeEngineeringGreen = "bc9e1464-01ad-4737-83a7-514517cebfa8";

// Cover categories.
inline constexpr const char* kCoverCategoryClassic = "a27fe58d-f1d7-4b7a-b146-5cb44edc15e7";
// Second of the three cover categories, between the classic and pattern categories.
inline constexpr const char* kCoverCategoryCloth = "8153ffe1-9f85-4dca-997a-05e0dc74efcf";
inline constexpr const char* kCoverCategoryPatterns = "42288881-a84f-47b9-b075-30b631f25b1a";

// Covers.
inline constexpr const char* kCoverClassicBlack = "182227a8-c185-4b9c-9313-43d2f3603046";
// The covers run as five classic ones, then four linen ones, then one guide cover, then six
// patterns, sixteen in all.
inline constexpr const char* kCoverClassicRed = "22b50020-4193-49b5-bad4-9613f8985677";
inline constexpr const char* kCoverClassicNavy = "c9f2a440-b02a-465f-b188-da9f883dd3fa";
inline constexpr const char* kCoverClassicTan = "58b30e7d-41f6-476e-9581-42e37dd7c3d2";
inline constexpr const char* kCoverClassicGreen = "a82a7cf3-ba00-44fd-a3fa-5449558f3829";
inline constexpr const char* kCoverLinenSand = "8c339f70-65f5-409a-9d72-d3fd9b1ae941";
inline constexpr const char* kCoverLinenSlate = "da8b3d6e-9cf1-4827-83fe-ef6dcf7903b4";
inline constexpr const char* kCoverLinenRose = "81e7aeed-1f2c-42ee-a06a-3665c1fa8cb0";
inline constexpr const char* kCoverLinenOlive = "d14a6a69-b6de-43c1-8d9f-d600b4dda093";
// The only guide cover, placed between the linen covers and the patterns.
inline constexpr const char* kCoverGuideOrange = "1d9e5935-ec6e-4762-89f2-04860056b5e1";
inline constexpr const char* kCoverPatternStripes = "1eeef65b-5e0b-4f87-b8a0-4b7f8e85aaa9";
inline constexpr const char* kCoverPatternDots = "79c99a25-1f1f-4aac-98c1-db9f4935ba23";
inline constexpr const char* kCoverPatternTartan = "b79ca17b-bc44-4ffc-b86e-9ad60e16aa20";
inline constexpr const char* kCoverPatternChevron = "0748f96a-f69a-4225-9d98-9ca6fc84f446";
inline constexpr const char* kCoverPatternMosaic = "9227c445-5760-4985-817a-943e68957b6d";
// Last of the sixteen covers.
inline constexpr const char* kCoverPatternWaves = "84a5f0a6-a002-4dc1-8679-bb5becbd5445";

// Stored shelf themes whose icon and knob the bundle carries.
inline constexpr const char* kShelfLightWood = "02a19d73-1076-48ac-aa75-0192a094daf0";
// Second of the three stored shelf themes whose icon and knob come from the bundle.
inline constexpr const char* kShelfBlack = "f67cb391-3f9a-4fd8-b511-225cc38f58d8";
inline constexpr const char* kShelfOak = "df958c73-b7ff-4f90-bff5-6bd510c1a175";

} // namespace ThemeGUIDs
