/*
 * Tests the colour and string helpers. ColorAdditions packs a colour's channels into a 0xRRGGBB
 * integer and unpacks one back, and the tests check truncation, dropped alpha and exact round
 * trips. StringAdditions covers a suffix test with its own rules, rewriting a resource name to its
 * .jpg or @2x form, and producing upper-case GUID strings. Most checks are data-driven rows in the
 * QTest style.
 */
#include "core/ui_common/ColorAdditions.h"
#include "core/ui_common/StringAdditions.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QTest>

namespace test_ColorStringAdditions {

class TestColorStringAdditions : public QObject {
    Q_OBJECT
private slots:
    void hexValue_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("hex");
        QTest::newRow("red") << QColor::fromRgbF(1, 0, 0) << 0xFF0000;
        // 0.5 × 255 = 127.5 becomes 0x7F (127), so each channel is truncated rather than rounded.
        QTest::newRow("half red truncates to 127") << QColor::fromRgbF(0.5, 0, 0) << 0x7F0000;
        QTest::newRow("channels") << QColor(0x12, 0x34, 0x56) << 0x123456;
        // Only 24 bits come back: the alpha of 0.2 does not appear in the value.
        QTest::newRow("alpha ignored") << QColor::fromRgbF(0, 0, 1, 0.2f) << 0x0000FF;
        // 0.3f is slightly above 0.3, and × 255 it gives about 76.500003. Truncated, that is 76
        // (0x4C), while rounding would give 77 (0x4D).
        QTest::newRow("grey 0.3") << QColor::fromRgbF(0.3f, 0.3f, 0.3f) << 0x4C4C4C;
        QTest::newRow("white") << QColor(Qt::white) << 0xFFFFFF;
        // An HSV colour with hue 120 at full saturation and value is converted to RGB first, which
        // gives pure green.
        QTest::newRow("hsv") << QColor::fromHsv(120, 255, 255) << 0x00FF00;
    }
    void hexValue()
    {
        QFETCH(QColor, color);
        QFETCH(int, hex);
        QCOMPARE(ColorAdditions::hexValue(color), hex);
    }

    // A colour stored as 0xRRGGBB and read back as channel / 255 must give the same number.
    void everyChannelValueSurvivesTheRoundTrip()
    {
        // All 256 grey levels are checked, because with truncation a float product landing just
        // below v would come out as v − 1.
        for (int v = 0; v < 256; ++v) {
            const QColor color = QColor::fromRgbF(v / 255.0, v / 255.0, v / 255.0);
            QCOMPARE(ColorAdditions::hexValue(color), (v << 16) | (v << 8) | v);
        }
        // colorWithHexValue must be the exact inverse of hexValue for mixed channel values.
        for (int hex : { 0xFF8000, 0x123456, 0x000000, 0xFFFFFF, 0x01FE7F })
            QCOMPARE(ColorAdditions::hexValue(ColorAdditions::colorWithHexValue(hex)), hex);
        const QColor orange = ColorAdditions::colorWithHexValue(0xFF8000);
        QCOMPARE(orange.redF(), 1.0f);
        // 0x80 is 128, so green is 128 / 255 ≈ 0.50196. The float channel is compared within 1e-4.
        QVERIFY(qAbs(orange.greenF() - 128 / 255.0) < 1e-4);
        QCOMPARE(orange.alphaF(), 1.0f);
    }

    // The result is true only where the first occurrence of the suffix ends at the end of the
    // text. So "ab.ab" with "ab" is false, and "Sample-BoldMT" with "-Bold" is false. An empty
    // suffix is always false, even when the text is empty too. Case is significant.
    void endsWith_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("result");
        QTest::newRow("page.png .png") << "page.png"
                                       << ".png" << true;
        QTest::newRow("ab.ab ab: first occurrence at the start") << "ab.ab"
                                                                 << "ab" << false;
        QTest::newRow("empty suffix") << "page.png"
                                      << "" << false;
        QTest::newRow("both empty") << ""
                                    << "" << false;
        QTest::newRow("longer suffix") << "png"
                                       << ".png" << false;
        QTest::newRow("absent") << "page.jpg"
                                << ".png" << false;
        QTest::newRow("whole") << "Sample"
                               << "Sample" << true;
        QTest::newRow("Sample-BoldMT -Bold") << "Sample-BoldMT"
                                             << "-Bold" << false;
        QTest::newRow("Sample-BoldItalic -Italic: absent") << "Sample-BoldItalic"
                                                           << "-Italic" << false;
        QTest::newRow("Sample-BoldItalic -BoldItalic") << "Sample-BoldItalic"
                                                       << "-BoldItalic" << true;
        QTest::newRow("case matters") << "page.PNG"
                                      << ".png" << false;
    }
    void endsWith()
    {
        QFETCH(QString, text);
        QFETCH(QString, suffix);
        QFETCH(bool, result);
        QCOMPARE(StringAdditions::endsWith(text, suffix), result);
    }

    // The extension is looked for only in the last path component, so "paper.d/full" counts as
    // having no extension. The .jpg form replaces any extension with ".jpg". The @2x form puts
    // "@2x." before the extension, which leaves a trailing dot when there is none.
    void resourceNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("jpg");
        QTest::addColumn<QString>("retina");
        QTest::newRow("full.png") << "full.png"
                                  << "full.jpg"
                                  << "full@2x.png";
        QTest::newRow("no extension") << "full"
                                      << "full.jpg"
                                      << "full@2x.";
        QTest::newRow("two dots") << "a.b.png"
                                  << "a.b.jpg"
                                  << "a.b@2x.png";
        QTest::newRow("dotted folder") << "paper.d/full.png"
                                       << "paper.d/full.jpg"
                                       << "paper.d/full@2x.png";
        QTest::newRow("dotted folder, plain name") << "paper.d/full"
                                                   << "paper.d/full.jpg"
                                                   << "paper.d/full@2x.";
    }
    void resourceNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, jpg);
        QFETCH(QString, retina);
        QCOMPARE(StringAdditions::pngToJpgResourceExtension(name), jpg);
        QCOMPARE(StringAdditions::retinaResourceName(name), retina);
    }

    // The result must be 8-4-4-4-12 upper-case hexadecimal digits with no braces, and two calls
    // must differ.
    void guidsAreNewUpperCaseUuids()
    {
        const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        const QString a = StringAdditions::stringWithGUID();
        const QString b = StringAdditions::stringWithGUID();
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        QVERIFY(form.match(b).hasMatch());
        QVERIFY(a != b);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestColorStringAdditions)

} // namespace test_ColorStringAdditions

#include "test_ColorStringAdditions.moc"
