#pragma once
// The classic paper numbers 0 to 17 of older data and the paper and cover themes they stand for.
// A number outside the table (or none) stands for row 0.
#include <QString>
#include <optional>

class ClassicPaperTable {
public:
    static constexpr int kRowCount = 18;

    // The row a stored number means: the number itself when it is 0 to 17, else 0.
    static int rowForNumber(std::optional<int> number);
    static QString paperThemeForNumber(std::optional<int> number);
    static QString coverThemeForNumber(std::optional<int> number);
    // The first row whose paper is `paperGUID`; none for a paper outside the table.
    static std::optional<int> numberForPaperTheme(const QString& paperGUID);
};
