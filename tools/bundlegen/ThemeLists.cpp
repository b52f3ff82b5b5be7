// The theme lists of the bundle, written from the tables of ThemeDefinitions.h:
// CoverThemes.plist, CoverCategories.plist, PaperThemes.plist, PaperCategories.plist (dictionaries
// keyed by GUID) and ShelfThemes.plist (an array of the two built-in shelf themes).
#include "ArtRegistry.h"
#include "ThemeDefinitions.h"

#include <QSaveFile>
#include <QXmlStreamWriter>
#include <cstdio>
#include <map>
#include <variant>
#include <vector>

using namespace themes;

namespace {

// A property-list value small enough for these lists.
struct Value;
using Dict = std::vector<std::pair<QString, Value>>;
struct Value {
    std::variant<QString, qint64, double, Dict> v;
    Value(const char* s)
        : v(QString::fromUtf8(s))
    {
    }
    Value(const QString& s)
        : v(s)
    {
    }
    Value(int i)
        : v(qint64(i))
    {
    }
    Value(unsigned i)
        : v(qint64(i))
    {
    }
    Value(double d)
        : v(d)
    {
    }
    Value(Dict d)
        : v(std::move(d))
    {
    }
};

// Each alternative becomes its plist element; a dictionary writes a key element and then its value
// for each pair, in vector order, recursing for nested dictionaries.
void writeValue(QXmlStreamWriter& xml, const Value& value)
{
    if (const auto* s = std::get_if<QString>(&value.v)) {
        xml.writeTextElement("string", *s);
    } else if (const auto* i = std::get_if<qint64>(&value.v)) {
        xml.writeTextElement("integer", QString::number(*i));
    } else if (const auto* d = std::get_if<double>(&value.v)) {
        // 'g' with 10 gives up to ten significant digits in the shorter of fixed or exponent form,
        // so 0.5 is written as 0.5 and 1e-12 keeps its exponent.
        xml.writeTextElement("real", QString::number(*d, 'g', 10));
    } else {
        xml.writeStartElement("dict");
        for (const auto& [key, item] : std::get<Dict>(value.v)) {
            xml.writeTextElement("key", key);
            writeValue(xml, item);
        }
        xml.writeEndElement();
    }
}

// With array false the roots go directly under the plist element, so each caller passes one
// dictionary; with array true they are wrapped in one array. On an open or commit failure it
// reports the path on stderr and returns false.
bool writePlist(const ArtContext& context, const QString& name, const std::vector<Value>& roots, bool array)
{
    const QString path = context.outDir().filePath(name);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
    // leaves the previous list in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "bundlegen: cannot write %s\n", qPrintable(path));
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    // A negative indent means tabs, here one tab per nesting level.
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument();
    xml.writeStartElement("plist");
    xml.writeAttribute("version", "1.0");
    if (array)
        xml.writeStartElement("array");
    for (const Value& v : roots)
        writeValue(xml, v);
    if (array)
        xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    // Commit also fails if any write while streaming failed, so errors during writing are caught
    // here.
    if (!file.commit()) {
        std::fprintf(stderr, "bundlegen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Dictionaries keyed by GUID, in GUID order so the files are the same on every build.
template <typename T, typename F> Value keyedByGuid(const T& table, F entry)
{
    // std::map orders the GUID strings. Emplace keeps the first entry for a GUID, so a later table
    // entry with the same GUID is not written.
    std::map<QString, Value> sorted;
    for (const auto& item : table)
        sorted.emplace(QString::fromUtf8(item.guid), entry(item));
    Dict dict;
    // The values are moved out because the map is discarded on return.
    for (auto& [key, value] : sorted)
        dict.emplace_back(key, std::move(value));
    return Value(std::move(dict));
}

// For example, png("b-shelf") gives "b-shelf.png".
QString png(const QString& base)
{
    return base + ".png";
}

const ArtRegistration lists("theme-lists", [](const ArtContext& context) {
    // &= does not short-circuit, so every list is still written after an earlier one fails, and
    // all failures reach stderr before the single fail call.
    bool ok = true;
    ok &= writePlist(context, "CoverCategories.plist",
        { keyedByGuid(kCoverCategories, [](const CoverCategoryDef& c) { return Value(c.nameKey); }) }, false);
    ok &= writePlist(context, "PaperCategories.plist",
        { keyedByGuid(kPaperCategories, [](const PaperCategoryDef& c) { return Value(c.nameKey); }) }, false);

    ok &= writePlist(context, "CoverThemes.plist",
        { keyedByGuid(kCovers,
            [](const CoverDef& c) {
                const QString base = c.image;
                const TitleFrame f = titleFrameFor(c.style);
                // All image names derive from the cover's image base: base b gives b-shelf.png,
                // b-full.png and so on. The title frame comes from the cover's style through
                // titleFrameFor.
                return Value(Dict {
                    { "cover_name", c.nameKey },
                    { "cover_category", c.category },
                    { "cover_title_label_frame_x", f.x },
                    { "cover_title_label_frame_y", f.y },
                    { "cover_title_label_frame_width", f.width },
                    { "cover_title_label_frame_height", f.height },
                    { "cover_title_label_color", c.title },
                    { "cover_shelf_image", png(base + "-shelf") },
                    { "cover_full_image", png(base + "-full") },
                    { "cover_corner_image", png(base + "-corner") },
                    { "cover_top_image", png(base + "-top") },
                    { "cover_bottom_image", png(base + "-bottom") },
                    { "cover_right_image", png(base + "-right") },
                });
            }) },
        false);

    ok &= writePlist(context, "PaperThemes.plist",
        { keyedByGuid(kPapers,
            [](const PaperDef& p) {
                const QString base = p.image;
                return Value(Dict {
                    { "paper_name", p.nameKey },
                    { "paper_category", p.category },
                    { "paper_thumbnail_image", png(base + "-thumb") },
                    { "paper_full_image", png(base) },
                    { "paper_export_background_image", png(base + "-export") },
                    { "paper_bunch_theme", int(p.colour) },
                    { "default_line_height", p.lineHeight },
                });
            }) },
        false);

    // Unlike the keyed lists, shelves keep the order of kShelfThemes and are written as an array
    // of dictionaries.
    std::vector<Value> shelves;
    for (const ShelfDef& s : kShelfThemes) {
        const QString base = s.image;
        shelves.emplace_back(Dict {
            { "icon_image", png(base + "-icon") },
            { "shelf_toolbar_image", png(base + "-toolbar") },
            { "shelf_portrait_image", png(base + "-portrait") },
            { "shelf_landscape_image", png(base + "-landscape") },
            { "shelf_portrait_hidden_image", png(base + "-portrait-hidden") },
            { "shelf_landscape_hidden_image", png(base + "-landscape-hidden") },
            { "desk_toolbar_image", png(base + "-desk-toolbar") },
            { "pen_rack_image", png(base + "-pen-rack") },
            { "marker_rack_image", png(base + "-marker-rack") },
            { "eraser_rack_image", png(base + "-eraser-rack") },
            { "size_knob_image", png(base + "-knob") },
            { "title_text_color", s.titleText },
            { "title_text_shadow_color", s.titleShadow },
            { "title_text_shadow_offset", s.titleShadowOffset },
            { "shelf_item_text_color", s.itemText },
            { "shelf_item_text_shadow_color", s.itemShadow },
            { "shelf_item_text_shadow_offset", s.itemShadowOffset },
        });
    }
    ok &= writePlist(context, "ShelfThemes.plist", shelves, true);
    if (!ok)
        context.fail("theme lists");
});

} // namespace
