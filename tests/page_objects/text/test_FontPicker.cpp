// The font lists: the style rule's order, the family list's rows, selection, taps and the style
// list, and the names stored notebooks use resolving to their metric twins.
#include "page_objects/text/FontOptions.h"
#include "page_objects/text/FontOptionsViewController.h"
#include "page_objects/text/FontPickerViewController.h"
#include "page_objects/text/TextBoxFont.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>

// Registers the list type so QTest can use it as a data column in styleRuleOrder_data.
Q_DECLARE_METATYPE(QList<FontOption>)

namespace test_FontPicker {

namespace {

// Keeps each chosen font name and its sender in two lists with matching indexes, and counts
// dismiss requests.
class Chooser : public FontPickerViewControllerDelegate {
public:
    void fontPickerViewControllerDidSelectFont(ViewController* sender, const Font& font) override
    {
        chosen << font.fontName();
        senders << sender;
    }
    void fontPickerViewControllerDismiss(ViewController*) override { ++dismissed; }
    QStringList chosen;
    QList<ViewController*> senders;
    int dismissed = 0;
};

// The test family of the style rule's examples, and a family of one face.
struct SampleFamilies {
    // Registers five faces under the family "Sample", each backed by an Arial face; the condensed
    // one reuses ArialMT. It also registers a one-face family, "solo single". The destructor
    // unregisters both families, so later tests never see them. It must be built before Shown so
    // the picker's family list includes them.
    SampleFamilies()
    {
        const QStringList names { "Sample", "Sample-Bold", "Sample-Italic", "Sample-BoldItalic", "Sample-Condensed" };
        const QStringList like { "ArialMT", "Arial-BoldMT", "Arial-ItalicMT", "Arial-BoldItalicMT", "ArialMT" };
        for (int i = 0; i < names.size(); ++i)
            Font::registerFace(names[i], "Sample", like[i]);
        Font::registerFace("Solo", "solo single", "ArialMT");
    }
    ~SampleFamilies()
    {
        Font::unregisterFamily("Sample");
        Font::unregisterFamily("solo single");
    }
};

// Turns a flat list of alternating label and face-name strings into options. The loop needs i + 1
// < size, so a trailing unpaired string is dropped; { "Bold", "S-Bold", "x" } gives one option.
QList<FontOption> rows(const QStringList& pairs)
{
    QList<FontOption> out;
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        out.append({ pairs[i], pairs[i + 1] });
    return out;
}

// Builds a window and driver, puts the picker inside a navigation controller and runs the
// appearance transition. It then advances the manual clock 0.1 s, so each test starts with the
// table on screen. window is declared before driver, so driver(&window) receives an already
// constructed window.
struct Shown {
    explicit Shown(const QString& current)
        : driver(&window)
    {
        TestDriver::useManualClock();
        window.makeKeyWindow();
        picker = std::make_shared<FontPickerViewController>();
        picker->setDelegate(&chooser);
        picker->setCurrentFont(current);
        // styleList expects the style list to carry over this 300 by 500 size.
        picker->setContentSizeForViewInPopover(QSizeF(300, 500));
        navigation = std::make_shared<NavigationController>(picker);
        navigation->view()->setFrame(QRectF(0, 20, 300, 540));
        window.addSubview(navigation->view());
        navigation->beginAppearanceTransition(true, false);
        navigation->endAppearanceTransition();
        driver.advance(0.1);
    }
    // Returns the family's index in the picker's list, or -1 when it is absent. The index is
    // narrowed to int for IndexPath.
    int row(const QString& family) const { return int(picker->families().indexOf(family)); }

    Window window;
    TestDriver driver;
    Chooser chooser;
    std::shared_ptr<FontPickerViewController> picker;
    std::shared_ptr<NavigationController> navigation;
};

} // namespace

class TestFontPicker : public QObject {
    Q_OBJECT
private slots:
    // Each row gives face names in any order and the labelled options the style rule must produce,
    // with Regular, Italic, Bold and Bold Italic ahead of the rest.
    void styleRuleOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<FontOption>>("expected");
        QTest::newRow("the sample family")
            << QStringList { "Sample", "Sample-Bold", "Sample-Italic", "Sample-BoldItalic", "Sample-Condensed" }
            << rows({ "Regular", "Sample", "Italic", "Sample-Italic", "Bold", "Sample-Bold", "Bold Italic",
                   "Sample-BoldItalic", "Condensed", "Sample-Condensed" });
        // Sample-BoldMT comes first in the input yet follows Regular in the output, still labelled
        // "Bold".
        QTest::newRow("BoldMT waits for its own rule")
            << QStringList { "Sample-BoldMT", "Sample" } << rows({ "Regular", "Sample", "Bold", "Sample-BoldMT" });
        QTest::newRow("a second -Bold joins the rest")
            << QStringList { "Sample", "Sample-Bold", "Other-Bold" }
            << rows({ "Regular", "Sample", "Bold", "Sample-Bold", "Bold", "Other-Bold" });
        // The label is everything after the first dash, "Extra-Heavy", not just its last part.
        QTest::newRow("the rest shows what follows the first dash")
            << QStringList { "Sample-Extra-Heavy" } << rows({ "Extra-Heavy", "Sample-Extra-Heavy" });
        QTest::newRow("no regular face") << QStringList { "Sample-Light", "Sample-Bold" }
                                         << rows({ "Light", "Sample-Light", "Bold", "Sample-Bold" });
        QTest::newRow("Regular in the name")
            << QStringList { "Sample-Bold", "Sample-Regular" } << rows({ "Regular", "Sample-Regular", "Bold", "Sample-Bold" });
        // S-Book becomes "Book" and S-BookIt "Book Italic", while S-BookIta falls to the rest
        // under its raw suffix "BookIta".
        QTest::newRow("book styles") << QStringList { "S-BookIt", "S-Book", "S-BookIta" }
                                     << rows({ "Book", "S-Book", "Book Italic", "S-BookIt", "BookIta", "S-BookIta" });
        QTest::newRow("rest sorted ignoring case")
            << QStringList { "S", "S-zeta", "S-Alpha" } << rows({ "Regular", "S", "Alpha", "S-Alpha", "zeta", "S-zeta" });
    }
    void styleRuleOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<FontOption>, expected);
        // The comparison covers order as well as content, so a right set in the wrong order fails.
        QCOMPARE(FontOptions::optionsForFontNames(names), expected);
    }

    // The family list: sorted ignoring case, each row in its family's first style, a detail
    // button only for families of several faces, the current family selected on the next turn.
    void familyRows()
    {
        SampleFamilies samples;
        Shown s(QStringLiteral("Sample-Italic"));
        const QStringList families = s.picker->families();
        // Checks each adjacent pair for non-decreasing order, ignoring case; an empty or
        // one-family list passes.
        for (int i = 1; i < families.size(); ++i)
            QVERIFY(families[i - 1].compare(families[i], Qt::CaseInsensitive) <= 0);
        QVERIFY(families.contains("solo single"));
        // The current font Sample-Italic selects the row of its family, "Sample".
        QCOMPARE(s.picker->tableView()->indexPathForSelectedRow(), IndexPath::indexPathForRow(s.row("Sample"), 0));

        TableView* table = s.picker->tableView();
        // Scrolls the one-face family to the middle and flushes so its cell is laid out before it
        // is fetched.
        table->scrollToRowAtIndexPath(IndexPath::indexPathForRow(s.row("solo single"), 0), TableViewScrollPosition::Middle, false);
        s.driver.flush();
        TableViewCell* solo = table->cellForRowAtIndexPath(IndexPath::indexPathForRow(s.row("solo single"), 0));
        QVERIFY(solo);
        QCOMPARE(solo->accessoryType(), TableViewCellAccessoryType::None);
        TableViewCell* sample = table->cellForRowAtIndexPath(IndexPath::indexPathForRow(s.row("Sample"), 0));
        QVERIFY(sample);
        // The five-face family gets the detail button; the one-face family above gets none.
        QCOMPARE(sample->accessoryType(), TableViewCellAccessoryType::DetailDisclosureButton);
        // The row's label is drawn in the family's first style at the standard label size.
        QCOMPARE(sample->textLabel()->font().fontName(), QStringLiteral("Sample"));
        QCOMPARE(sample->textLabel()->font().pointSize(), Font::labelFontSize());
    }

    // A tap on the current font's family keeps its style; on another family it gives that
    // family's first style; without a delegate nothing is sent.
    void rowTaps()
    {
        SampleFamilies samples;
        Shown s(QStringLiteral("Sample-BoldItalic"));
        // With Sample-BoldItalic current, tapping Sample keeps that style and tapping Arial gives
        // ArialMT. Row 9999 is out of range and reports nothing, so exactly two names are
        // recorded.
        s.picker->tableViewDidSelectRowAtIndexPath(s.picker->tableView(), IndexPath::indexPathForRow(s.row("Sample"), 0));
        s.picker->tableViewDidSelectRowAtIndexPath(s.picker->tableView(), IndexPath::indexPathForRow(s.row("Arial"), 0));
        s.picker->tableViewDidSelectRowAtIndexPath(s.picker->tableView(), IndexPath::indexPathForRow(9999, 0));
        QCOMPARE(s.chooser.chosen, (QStringList { "Sample-BoldItalic", "ArialMT" }));
        QCOMPARE(s.chooser.senders.first(), s.picker.get());
        // With the delegate cleared, a valid tap must not add to the recorded names, so the count
        // stays at 2.
        s.picker->setDelegate(nullptr);
        s.picker->tableViewDidSelectRowAtIndexPath(s.picker->tableView(), IndexPath::indexPathForRow(s.row("Arial"), 0));
        QCOMPARE(s.chooser.chosen.size(), 2);
    }

    // The detail button pushes the family's styles with the current font checked (another
    // family's first style when the current font is not of it); a style tap reports that face
    // with the navigation controller as sender.
    void styleList()
    {
        SampleFamilies samples;
        Shown s(QStringLiteral("ArialMT"));
        // The accessory handler is called directly. The one-second advance lets the push finish
        // before the top view controller is read.
        s.picker->tableViewAccessoryButtonTappedForRowWithIndexPath(
            s.picker->tableView(), IndexPath::indexPathForRow(s.row("Sample"), 0));
        s.driver.advance(1);
        // ArialMT is not a Sample face, so the current font switches to the family's first style,
        // "Sample".
        QCOMPARE(s.picker->currentFont(), QStringLiteral("Sample"));
        auto* styles = dynamic_cast<FontOptionsViewController*>(s.navigation->topViewController());
        QVERIFY(styles);
        QCOMPARE(styles->title(), QStringLiteral("Sample"));
        QCOMPARE(styles->contentSizeForViewInPopover(), QSizeF(300, 500));
        // Five faces give five options in style-rule order: Regular, Italic, Bold, Bold Italic,
        // Condensed. So row 1 is Italic and row 3 is Sample-BoldItalic.
        QCOMPARE(styles->fontOptionsArray().size(), 5);
        TableViewCell* regular = styles->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(0, 0));
        TableViewCell* italic = styles->tableView()->cellForRowAtIndexPath(IndexPath::indexPathForRow(1, 0));
        QCOMPARE(regular->accessoryType(), TableViewCellAccessoryType::Checkmark);
        QCOMPARE(italic->accessoryType(), TableViewCellAccessoryType::None);
        QCOMPARE(italic->textLabel()->text(), QStringLiteral("Italic"));
        QCOMPARE(italic->textLabel()->font().fontName(), QStringLiteral("Sample-Italic"));
        styles->tableViewDidSelectRowAtIndexPath(styles->tableView(), IndexPath::indexPathForRow(3, 0));
        QCOMPARE(s.chooser.chosen, QStringList { "Sample-BoldItalic" });
        // A pick in the style list names the navigation controller as sender, not the picker.
        QCOMPARE(s.chooser.senders.first(), s.navigation.get());
    }

    void rotationAsksToClose()
    {
        Shown s(QStringLiteral("ArialMT"));
        // Orientation value 3 is accepted, and announcing the rotation asks the delegate once to
        // dismiss the picker.
        QVERIFY(s.picker->shouldAutorotateToInterfaceOrientation(3));
        s.picker->willRotateToInterfaceOrientation(3, 0.3);
        QCOMPARE(s.chooser.dismissed, 1);
    }

    // The names the seed and stored notebooks use are their metric twins, so sizes and line
    // heights match; an unknown name falls back to a real face.
    void storedNamesResolveToMetricTwins_data()
    {
        // Three stored names, each paired with the Liberation family expected to back it; an
        // unknown name falls back to Liberation Sans.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("twin");
        QTest::newRow("ArialMT") << "ArialMT" << "Liberation Sans";
        QTest::newRow("TimesNewRomanPSMT") << "TimesNewRomanPSMT" << "Liberation Serif";
        QTest::newRow("CourierNewPSMT") << "CourierNewPSMT" << "Liberation Mono";
        QTest::newRow("unknown") << "Zapfino" << "Liberation Sans";
    }
    void storedNamesResolveToMetricTwins()
    {
        QFETCH(QString, name);
        QFETCH(QString, twin);
        const Font font = TextBoxFont::fontNamed(name, 24);
        QVERIFY(!font.isNull());
        QCOMPARE(QFontInfo(font.qfont()).family(), twin);
        // The reference is the twin family at pixel size 24 with hinting off. So the line height
        // of a font asked for at size 24 must equal its exact line spacing.
        QFont reference(twin);
        reference.setPixelSize(24);
        reference.setHintingPreference(QFont::PreferNoHinting);
        QCOMPARE(font.lineHeight(), QFontMetricsF(reference).lineSpacing());
    }

    // The host's other families join the list with PostScript-like names that resolve to them.
    void hostFamiliesJoinTheList()
    {
        // Host families are loaded first. The test is skipped when P052 is not installed, since
        // every check below depends on it.
        Font::loadSystemFamilies();
        if (!Font::familyNames().contains(QStringLiteral("P052")))
            QSKIP("fonts-urw-base35 (tools/setup) is not installed");
        const QStringList faces = Font::fontNamesForFamilyName(QStringLiteral("P052"));
        QVERIFY(faces.contains(QStringLiteral("P052-Roman")));
        QVERIFY(faces.contains(QStringLiteral("P052-Bold")));
        const Font roman = Font::fontWithName(QStringLiteral("P052-Roman"), 20);
        QVERIFY(QFontInfo(roman.qfont()).family().startsWith(QStringLiteral("P052")));
        // The P052 family's first option is labelled "Roman" with the face P052-Roman.
        QCOMPARE(FontOptions::getFontOptionsForFamily(QStringLiteral("P052")).first(),
            (FontOption { QStringLiteral("Roman"), QStringLiteral("P052-Roman") }));
        // Built-in families keep their place and their backing families are not listed twice.
        QCOMPARE(Font::familyNames().first(), QStringLiteral("Arial"));
        // The families that back built-in names, and the emoji and symbol families, must stay out
        // of the visible list.
        QVERIFY(!Font::familyNames().contains(QStringLiteral("Liberation Sans")));
        QVERIFY(!Font::familyNames().contains(QStringLiteral("Noto Color Emoji")));
        QVERIFY(!Font::familyNames().contains(QStringLiteral("Standard Symbols PS")));
    }
};

INKWARDEN_TEST_MAIN(TestFontPicker)

} // namespace test_FontPicker

#include "test_FontPicker.moc"
