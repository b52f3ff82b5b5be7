#include "core/store/ClassicPaperTable.h"

namespace {
struct Row {
    const char* paper;
    const char* cover;
};

constexpr Row kRows[ClassicPaperTable::kRowCount] = {
    { "3896f9e7-66c4-4ab1-b3ea-3440389d711d", "182227a8-c185-4b9c-9313-43d2f3603046" },
    { "eb77d8fe-147e-4c8c-81cd-dd5ffabdfa17", "22b50020-4193-49b5-bad4-9613f8985677" },
    { "ce818a8c-b594-49ed-9166-9ee72b8d1f2a", "c9f2a440-b02a-465f-b188-da9f883dd3fa" },
    { "0441b195-d5c5-4d27-8ebf-99e38a35e800", "58b30e7d-41f6-476e-9581-42e37dd7c3d2" },
    { "392e3b3d-e243-46c0-9423-97c72e489f22", "a82a7cf3-ba00-44fd-a3fa-5449558f3829" },
    { "d7da966a-92e3-4064-bf3c-5978f595fff6", "8c339f70-65f5-409a-9d72-d3fd9b1ae941" },
    { "965b2fdb-b265-4251-9bf0-db6ff3b36153", "da8b3d6e-9cf1-4827-83fe-ef6dcf7903b4" },
    { "353c5f5a-c4a5-4738-ba12-26cef4eadf5d", "da8b3d6e-9cf1-4827-83fe-ef6dcf7903b4" },
    { "c23af7f3-0567-48a3-9afb-7ed80eaed22c", "81e7aeed-1f2c-42ee-a06a-3665c1fa8cb0" },
    { "e5045935-3923-4b35-b5ae-6709a0444d88", "d14a6a69-b6de-43c1-8d9f-d600b4dda093" },
    { "48781aaf-a45c-4b89-bd1b-b4c0a0c269de", "1d9e5935-ec6e-4762-89f2-04860056b5e1" },
    { "ec61b25e-c08f-45cc-8bfe-8f59c971a954", "1eeef65b-5e0b-4f87-b8a0-4b7f8e85aaa9" },
    { "78af7d13-4700-4d27-8939-8cf6fd9ecd5d", "79c99a25-1f1f-4aac-98c1-db9f4935ba23" },
    { "17b488da-739f-497c-b775-f5d31e6d8448", "b79ca17b-bc44-4ffc-b86e-9ad60e16aa20" },
    { "94c5b410-b00a-4b01-a78a-8347ea8bf73f", "b79ca17b-bc44-4ffc-b86e-9ad60e16aa20" },
    { "67d2756d-324e-45cc-82e2-4874b30be078", "0748f96a-f69a-4225-9d98-9ca6fc84f446" },
    { "039cd786-2055-438d-b95e-b4cd3c41d071", "9227c445-5760-4985-817a-943e68957b6d" },
    { "737c5f89-61ac-4587-b87a-7ec665656eee", "84a5f0a6-a002-4dc1-8679-bb5becbd5445" },
};
} // namespace

int ClassicPaperTable::rowForNumber(std::optional<int> number)
{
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
