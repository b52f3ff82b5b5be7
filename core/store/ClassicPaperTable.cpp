/*
 * Maps the classic paper numbers to paper and cover theme GUID strings through one fixed table,
 * kRows, whose index is the number. Both forward lookups pass the number through rowForNumber
 * first, so they never index outside kRows; numberForPaperTheme walks the same table the other
 * way, by paper.
 */
#include "core/store/ClassicPaperTable.h"

#include "core/store/ThemeGUIDs.h"

namespace {
struct Row {
    const char* paper;
    const char* cover;
};

// Covers repeat across rows (kCoverLinenSlate in rows 6 and 7, kCoverPatternTartan in rows 13 and
// 14), so a cover alone does not name a row; only the paper is searched in reverse.
constexpr Row kRows[ClassicPaperTable::kRowCount] = {
    { ThemeGUIDs::kPaperWideRuledWhite, ThemeGUIDs::kCoverClassicBlack },
    { ThemeGUIDs::kPaperLegalPadYellow, ThemeGUIDs::kCoverClassicRed },
    { ThemeGUIDs::kPaperCollegeRuledWhite, ThemeGUIDs::kCoverClassicNavy },
    { ThemeGUIDs::kPaperCollegeRuledBeige, ThemeGUIDs::kCoverClassicTan },
    { ThemeGUIDs::kPaperCollegeRuledBlue, ThemeGUIDs::kCoverClassicGreen },
    { ThemeGUIDs::kPaperCollegeRuledGreen, ThemeGUIDs::kCoverLinenSand },
    { ThemeGUIDs::kPaperGridWhite, ThemeGUIDs::kCoverLinenSlate },
    { ThemeGUIDs::kPaperGridBlue, ThemeGUIDs::kCoverLinenSlate },
    { ThemeGUIDs::kPaperDotGridWhite, ThemeGUIDs::kCoverLinenRose },
    { ThemeGUIDs::kPaperDotGridBeige, ThemeGUIDs::kCoverLinenOlive },
    { ThemeGUIDs::kPaperPlainWhite, ThemeGUIDs::kCoverGuideOrange },
    { ThemeGUIDs::kPaperPlainBeige, ThemeGUIDs::kCoverPatternStripes },
    { ThemeGUIDs::kPaperPlainYellow, ThemeGUIDs::kCoverPatternDots },
    { ThemeGUIDs::kPaperMusicStaffWhite, ThemeGUIDs::kCoverPatternTartan },
    { ThemeGUIDs::kPaperMusicStaffBeige, ThemeGUIDs::kCoverPatternTartan },
    { ThemeGUIDs::kPaperCornellWhite, ThemeGUIDs::kCoverPatternChevron },
    { ThemeGUIDs::kPaperEngineeringGreen, ThemeGUIDs::kCoverPatternMosaic },
    { ThemeGUIDs::kPaperNarrowRuledWhite, ThemeGUIDs::kCoverPatternWaves },
};
} // namespace

int ClassicPaperTable::rowForNumber(std::optional<int> number)
{
    // The empty check comes first so *number is never read from an empty optional. Example: 17
    // gives row 17, while 18, -1 or no number give row 0.
    if (!number || *number < 0 || *number >= kRowCount)
        return 0;
    return *number;
}

QString ClassicPaperTable::paperThemeForNumber(std::optional<int> number)
{
    return QString::fromLatin1(kRows[rowForNumber(number)].paper);
}

QString ClassicPaperTable::coverThemeForNumber(std::optional<int> number)
{
    return QString::fromLatin1(kRows[rowForNumber(number)].cover);
}

std::optional<int> ClassicPaperTable::numberForPaperTheme(const QString& paperGUID)
{
    for (int row = 0; row < kRowCount; ++row) {
        if (paperGUID == QLatin1String(kRows[row].paper))
            return row;
    }
    return std::nullopt;
}
