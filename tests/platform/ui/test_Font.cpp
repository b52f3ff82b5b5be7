/*
 * Checks that Font resolves face names onto installed backing families with the right weight,
 * slant and size, and that StringDrawing measures and draws text from the resulting metrics. The
 * data-driven slots feed rows from their _data twins; the others build fonts directly through the
 * static Font factories. QTest runs slots in declaration order, so familiesAndFacesInAFixedOrder
 * sees only the built-in families before testFamiliesCanBeAddedAndRemoved registers "Sample". That
 * test unregisters "Sample" again before it returns.
 */
#include "platform/ui/Font.h"
#include "platform/foundation/ImageCanvas.h"
#include "platform/ui/StringDrawing.h"
#include "support/TestMain.h"

#include <QFontInfo>
#include <QTest>

namespace test_Font {

class TestFont : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the face name asked for, the family Font should report, the family QFontInfo
    // reports for the loaded file, and the expected bold and italic flags.
    void namesResolveOntoTheInstalledTwins_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("backing");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::newRow("ArialMT") << "ArialMT"
                                 << "Arial"
                                 << "Liberation Sans" << false << false;
        QTest::newRow("Arial-BoldMT") << "Arial-BoldMT"
                                      << "Arial"
                                      << "Liberation Sans" << true << false;
        QTest::newRow("Helvetica") << "Helvetica"
                                   << "Helvetica"
                                   << "Liberation Sans" << false << false;
        QTest::newRow("Helvetica-BoldOblique") << "Helvetica-BoldOblique"
                                               << "Helvetica"
                                               << "Liberation Sans" << true << true;
        QTest::newRow("TimesNewRomanPSMT") << "TimesNewRomanPSMT"
                                           << "Times New Roman"
                                           << "Liberation Serif" << false << false;
        QTest::newRow("Courier") << "Courier"
                                 << "Courier"
                                 << "Liberation Mono" << false << false;
        // A DejaVu face is installed under its own name, so the reported family and the backing
        // family coincide.
        QTest::newRow("DejaVuSans-Bold") << "DejaVuSans-Bold"
                                         << "DejaVu Sans"
                                         << "DejaVu Sans" << true << false;
    }
    void namesResolveOntoTheInstalledTwins()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(QString, backing);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        // The font is built at 15 points, and the test expects QFontInfo to report 15 pixels for
        // it.
        const Font font = Font::fontWithName(name, 15);
        QVERIFY(!font.isNull());
        // fontName keeps the name that was asked for, not the backing file's name.
        QCOMPARE(font.fontName(), name);
        QCOMPARE(font.familyName(), family);
        QCOMPARE(font.pointSize(), 15.0);
        // The real file, not a look-alike the host happens to have.
        const QFontInfo info(font.qfont());
        QCOMPARE(info.family(), backing);
        QCOMPARE(info.bold(), bold);
        QCOMPARE(info.italic(), italic);
        QCOMPARE(info.pixelSize(), 15);
    }

    // An unknown face yields a null Font that converts to false, has zero metrics and measures as
    // an empty QSizeF.
    void unknownNamesGiveNoFont()
    {
        const Font none = Font::fontWithName("NoSuchFace-Bold", 12);
        QVERIFY(none.isNull());
        QVERIFY(!none);
        QCOMPARE(none.lineHeight(), 0.0);
        QCOMPARE(StringDrawing::sizeWithFont("text", none), QSizeF());
        // A size of zero also yields a null font, even for a known face.
        QVERIFY(Font::fontWithName("ArialMT", 0).isNull());
        QVERIFY(Font::fontWithName("arialmt", 12).isNull()); // names are exact
    }

    void systemFonts()
    {
        // The system font maps onto the Helvetica family, and its bold form carries the face name
        // "Helvetica-Bold".
        QCOMPARE(Font::systemFontOfSize(14).familyName(), QString("Helvetica"));
        QCOMPARE(Font::boldSystemFontOfSize(13).fontName(), QString("Helvetica-Bold"));
        QCOMPARE(Font::boldSystemFontOfSize(13).pointSize(), 13.0);
        QCOMPARE(Font::labelFontSize(), 17.0);
    }

    void familiesAndFacesInAFixedOrder()
    {
        // Only built-in families are present here, listed alphabetically, because the registration
        // test runs later.
        const QStringList families = Font::familyNames();
        QCOMPARE(families,
            (QStringList { "Arial", "Courier", "Courier New", "DejaVu Sans", "DejaVu Sans Mono",
                "DejaVu Serif", "Helvetica", "Times New Roman" }));
        // A family lists its faces in the order regular, bold, italic, bold-italic.
        QCOMPARE(Font::fontNamesForFamilyName("Arial"),
            (QStringList { "ArialMT", "Arial-BoldMT", "Arial-ItalicMT", "Arial-BoldItalicMT" }));
        // Every listed face must resolve back to the family it was listed under.
        for (const QString& family : families) {
            for (const QString& face : Font::fontNamesForFamilyName(family))
                QCOMPARE(Font::fontWithName(face, 10).familyName(), family);
        }
        QVERIFY(Font::fontNamesForFamilyName("Nothing").isEmpty());
    }

    void testFamiliesCanBeAddedAndRemoved()
    {
        const QStringList names { "Sample", "Sample-Bold", "Sample-Italic", "Sample-BoldItalic",
            "Sample-Condensed" };
        const QStringList like { "ArialMT", "Arial-BoldMT", "Arial-ItalicMT", "Arial-BoldItalicMT",
            "ArialMT" };
        // Each new face borrows an existing face through `like`. "Sample-Condensed" borrows
        // ArialMT a second time, so a borrowed face may repeat while the new names must differ.
        for (int i = 0; i < names.size(); ++i)
            QVERIFY(Font::registerFace(names[i], "Sample", like[i]));
        QVERIFY(!Font::registerFace("Sample", "Sample", "ArialMT")); // taken
        // Registration fails when the face to borrow does not exist.
        QVERIFY(!Font::registerFace("Other", "Other", "NoSuchFace"));
        // Registered faces are listed in registration order, not sorted.
        QCOMPARE(Font::fontNamesForFamilyName("Sample"), names);
        // A registered family is appended after the built-in ones.
        QCOMPARE(Font::familyNames().last(), QString("Sample"));
        QCOMPARE(Font::fontWithName("Sample-Bold", 12).familyName(), QString("Sample"));
        // The bold comes from the borrowed Arial-BoldMT file.
        QVERIFY(QFontInfo(Font::fontWithName("Sample-Bold", 12).qfont()).bold());
        Font::unregisterFamily("Sample");
        QVERIFY(Font::fontWithName("Sample", 12).isNull());
        // Unregistering a built-in family has no effect, so ArialMT still resolves below.
        Font::unregisterFamily("Arial"); // built in: stays
        QVERIFY(!Font::fontWithName("ArialMT", 12).isNull());
    }

    // Liberation Sans has Arial's metrics: the line height is 1.15 x the size, which makes the
    // paper catalogue's "first size whose line reaches 50" 44.
    void lineHeightFollowsTheSize()
    {
        for (int size : { 10, 12, 20, 43, 44, 100 }) {
            const Font font = Font::fontWithName("ArialMT", size);
            // The tolerance is 2% of the size: at size 20 the line height must lie within 0.4 of
            // 23.
            QVERIFY2(qAbs(font.lineHeight() - 1.15 * size) <= 0.02 * size, qPrintable(QString::number(size)));
            QVERIFY(font.ascender() > 0);
            QVERIFY(font.descender() < 0);
            // The line height equals ascender minus descender plus leading; the descender is
            // negative, so subtracting it adds its depth.
            QVERIFY(qAbs(font.ascender() - font.descender() + font.leading() - font.lineHeight()) < 1e-6);
        }
        int first = 0;
        // Sizes are scanned upward from 1, and the loop stops at the first size whose line height
        // reaches 50: 43 gives about 49.45 and 44 about 50.6.
        for (int s = 1; s < 1000 && !first; ++s) {
            if (Font::fontWithName("ArialMT", s).lineHeight() >= 50)
                first = s;
        }
        QCOMPARE(first, 44);
    }

    void singleLineWidthsAreStableAndWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("expected");
        // Arial's advance widths (which Liberation shares), rounded up.
        QTest::newRow("Hello World") << "ArialMT" << 12.0 << "Hello World" << QSizeF(62, 14);
        QTest::newRow("Options") << "Helvetica-Bold" << 13.0 << "Options" << QSizeF(50, 15);
        // Empty text has zero width but still one line's height, ceil(12 × 1.15 = 13.8) = 14.
        QTest::newRow("empty") << "ArialMT" << 12.0 << "" << QSizeF(0, 14);
    }
    void singleLineWidthsAreStableAndWhole()
    {
        QFETCH(QString, name);
        QFETCH(double, size);
        QFETCH(QString, text);
        QFETCH(QSizeF, expected);
        const QSizeF measured = StringDrawing::sizeWithFont(text, Font::fontWithName(name, size));
        QCOMPARE(measured, expected);
        // Measuring again with a freshly built font must give the identical size.
        QCOMPARE(StringDrawing::sizeWithFont(text, Font::fontWithName(name, size)), measured);
    }

    void wrappedHeightCountsWholeLinesWithinTheLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("limit");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("lines");
        // At 20 points "m" is 16.66 wide, "a" and "b" 11.12, a space 5.56: "mmmm mmmm" needs 138.8.
        const QString three = "mmmm mmmm mmmm";
        QTest::newRow("fits on one line")
            << "one two" << QSizeF(500, 9999) << int(LineBreakMode::WordWrap) << 1;
        // "mmmm mmmm" needs 138.8, which exceeds 100, while "mmmm" is 66.64, so each word goes on
        // its own line: 3 lines.
        QTest::newRow("wraps between words")
            << three << QSizeF(100, 9999) << int(LineBreakMode::WordWrap) << 3;
        // The height limit of 57.5 holds two lines (46) but not three (69), so partial lines are
        // dropped.
        QTest::newRow("height limit keeps whole lines")
            << three << QSizeF(100, 2.5 * 23) << int(LineBreakMode::WordWrap) << 2;
        // A height below one line still reports one line.
        QTest::newRow("at least one line")
            << three << QSizeF(100, 5) << int(LineBreakMode::TailTruncation) << 1;
        // Three newlines give four lines, and the empty line between them counts.
        QTest::newRow("explicit breaks")
            << "a\nb\n\nc" << QSizeF(500, 9999) << int(LineBreakMode::WordWrap) << 4;
        // Six m's are 99.96 wide and seven 116.62, so 40 m's need ceil(40 / 6) = 7 lines.
        QTest::newRow("long word breaks inside, 6 per line")
            << QString(40, 'm') << QSizeF(100, 9999) << int(LineBreakMode::WordWrap) << 7;
        // "aaa" (33.36) takes a line. "bbbbbbbb" (88.96) exceeds 80, so it breaks after seven b's
        // (77.84), leaving one b: 3 lines.
        QTest::newRow("word wrap keeps words whole")
            << "aaa bbbbbbbb" << QSizeF(80, 9999) << int(LineBreakMode::WordWrap) << 3;
        // "aaa " (38.92) plus three b's (33.36) makes 72.28 on line one, and the remaining five
        // b's (55.6) fill line two.
        QTest::newRow("character wrap fills lines")
            << "aaa bbbbbbbb" << QSizeF(80, 9999) << int(LineBreakMode::CharacterWrap) << 2;
        // A zero-sized limit means no limit, so everything fits on one line.
        QTest::newRow("no width limit") << three << QSizeF(0, 0) << int(LineBreakMode::WordWrap) << 1;
    }
    void wrappedHeightCountsWholeLinesWithinTheLimit()
    {
        QFETCH(QString, text);
        QFETCH(QSizeF, limit);
        QFETCH(int, mode);
        QFETCH(int, lines);
        const Font font = Font::fontWithName("ArialMT", 20); // line height 23
        const QSizeF size = StringDrawing::sizeWithFont(text, font, limit, LineBreakMode(mode));
        // Heights are whole lines rounded up: three lines at 23 give 69.
        QCOMPARE(size.height(), std::ceil(lines * font.lineHeight()));
        QCOMPARE(size.width(), std::ceil(size.width()));
        // The width bound is checked only when a width limit was given.
        if (limit.width() > 0)
            QVERIFY(size.width() <= limit.width());
    }

    void truncatedTextStaysInsideItsRectangle()
    {
        const Font font = Font::systemFontOfSize(14);
        const QString text = "A line that is much too long for the rectangle it is drawn into";
        // The canvas is drawn at scale 1, so image pixels match points: the rectangle spans x 10
        // to 130.
        ImageCanvas canvas(QSizeF(300, 40), false, 1);
        const QRectF rect(10, 10, 120, 20);
        canvas.painter().setPen(Qt::black);
        const QSizeF drawn = StringDrawing::drawInRect(
            canvas.painter(), text, rect, font, LineBreakMode::TailTruncation, Qt::AlignLeft);
        const QImage image = canvas.image();
        int inkRight = -1;
        int inkLeft = 1000;
        // Any pixel with nonzero alpha counts as ink; the scan records the leftmost and rightmost
        // ink columns.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).alpha() > 0) {
                    inkRight = std::max(inkRight, x);
                    inkLeft = std::min(inkLeft, x);
                }
            }
        }
        // Ink past x 60 shows that text was drawn across half of the rectangle.
        QVERIFY(inkRight > 60); // something was drawn
        QVERIFY(inkRight < 131); // and the "…" kept it inside
        QVERIFY(inkLeft >= 10);
        // Tail truncation keeps the text to a single line.
        QCOMPARE(drawn.height(), std::ceil(font.lineHeight()));
    }
};

INKWARDEN_TEST_MAIN(TestFont)

} // namespace test_Font

#include "test_Font.moc"
