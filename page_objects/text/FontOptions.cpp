/*
 * Orders a family's face names into style rows. The first face with no dash, or one containing
 * Regular, becomes Regular. Next each rule in kRules claims at most one remaining face by suffix.
 * The leftovers are then sorted case-insensitively and labelled by the text after their first
 * dash. Each input name ends up in exactly one row.
 */
#include "page_objects/text/FontOptions.h"

#include "core/ui_common/StringAdditions.h"
#include "platform/ui/Font.h"

#include <algorithm>

namespace {

struct SuffixRule {
    QStringList suffixes;
    const char* displayName;
};

// Rules are tried top to bottom. Each suffix includes the dash, so -Italic does not match
// X-BoldItalic. Pairs such as -Bold and -BoldMT share a label, so a family holding both faces
// shows two Bold rows.
const SuffixRule kRules[] = {
    { { "-Book" }, "Book" },
    { { "-Medium" }, "Medium" },
    { { "-Light" }, "Light" },
    { { "-Thin" }, "Thin" },
    { { "-Roman" }, "Roman" },
    { { "-ItalicMT" }, "Italic" },
    { { "-Italic" }, "Italic" },
    { { "-BookIta", "-BookIt" }, "Book Italic" },
    { { "-Oblique" }, "Oblique" },
    { { "-MediumItalic" }, "Medium Italic" },
    { { "-Bold" }, "Bold" },
    { { "-BoldMT" }, "Bold" },
    { { "-Black" }, "Black" },
    { { "-Wide" }, "Wide" },
    { { "-CondensedExtraBold" }, "Condensed Extra Bold" },
    { { "-BoldItalicMT" }, "Bold Italic" },
    { { "-BoldItalic" }, "Bold Italic" },
    { { "-BlackItalic" }, "Black Italic" },
    { { "-BoldOblique" }, "Bold Oblique" },
};

bool matchesRule(const QString& name, const SuffixRule& rule)
{
    return std::any_of(rule.suffixes.begin(), rule.suffixes.end(),
        [&](const QString& suffix) { return StringAdditions::endsWith(name, suffix); });
}

} // namespace

QList<FontOption> FontOptions::getFontOptionsForFamily(const QString& familyName)
{
    return optionsForFontNames(Font::fontNamesForFamilyName(familyName));
}

QList<FontOption> FontOptions::optionsForFontNames(QStringList names)
{
    QList<FontOption> rows;
    // Only the first such name is taken; a second one goes on to the rules or the sorted rest.
    const auto regular = std::find_if(names.begin(), names.end(), [](const QString& name) {
        return !name.contains(QLatin1Char('-')) || name.contains(QLatin1String("Regular"));
    });
    if (regular != names.end()) {
        rows.append({ QStringLiteral("Regular"), *regular });
        names.erase(regular);
    }
    for (const SuffixRule& rule : kRules) {
        const auto match = std::find_if(
            names.begin(), names.end(), [&](const QString& name) { return matchesRule(name, rule); });
        if (match == names.end())
            continue;
        rows.append({ QString::fromLatin1(rule.displayName), *match });
        names.erase(match);
    }
    std::stable_sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& name : names) {
        const qsizetype dash = name.indexOf(QLatin1Char('-'));
        // Example: Foo-SemiBold is shown as SemiBold; a name without a dash keeps its full name.
        rows.append({ dash < 0 ? name : name.mid(dash + 1), name });
    }
    return rows;
}
