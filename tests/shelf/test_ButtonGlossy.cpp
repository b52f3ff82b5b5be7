// The glossy button background and the settings row: the rounded-rectangle geometry, the colour
// conversion, the caustic colour (its hue kept on the colour circle), the shading curve, what a
// rendered gloss looks like, and the row's layout and selected colours.
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/foundation/Screen.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/ButtonGlossy.h"
#include "shelf/MultilineTextCell.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QTest>
#include <cmath>

namespace test_ButtonGlossy {

// init sets the main screen scale to 2 before every test. That is why a 300 × 40 button gets a 600
// × 80 picture.
class TestButtonGlossy : public QObject {
    Q_OBJECT
private slots:
    void init() { Screen::setMainScale(2); }

    void rgbToHsv_data()
    {
        QTest::addColumn<QList<float>>("rgb");
        QTest::addColumn<QList<float>>("hsv");
        QTest::newRow("yellow") << QList<float> { 1, 1, 0 } << QList<float> { 1.0f / 6, 1, 1 };
        QTest::newRow("magenta") << QList<float> { 1, 0, 1 } << QList<float> { 5.0f / 6, 1, 1 };
        QTest::newRow("black") << QList<float> { 0, 0, 0 } << QList<float> { 0, 0, 0 };
        QTest::newRow("red") << QList<float> { 1, 0, 0 } << QList<float> { 0, 1, 1 };
        // Hue is measured in turns. For (0.5, 0.5, 0.25), the tie of red and green is taken as
        // red: hue (0.5 − 0.25) / 0.25 / 6 = 1/6, saturation 0.25 / 0.5 = 0.5, value 0.5.
        QTest::newRow("red tied with green counts as red") << QList<float> { 0.5, 0.5, 0.25 } << QList<float> { 1.0f / 6, 0.5, 0.5 };
        QTest::newRow("blue") << QList<float> { 0, 0, 0.5 } << QList<float> { 2.0f / 3, 1, 0.5 };
        // Red is largest and green smallest, so hue = (0 − 0.18) / 1 / 6 = −0.03, which wraps to
        // 0.97.
        QTest::newRow("rose, just under a full turn") << QList<float> { 1, 0, 0.18f } << QList<float> { 0.97f, 1, 1 };
        QTest::newRow("grey") << QList<float> { 0.5, 0.5, 0.5 } << QList<float> { 0, 0, 0.5 };
    }
    void rgbToHsv()
    {
        QFETCH(QList<float>, rgb);
        QFETCH(QList<float>, hsv);
        // Starts at −1, so an output the call leaves unwritten fails the check.
        float h = -1, s = -1, v = -1;
        ButtonGlossy::convertRGBToHSV(rgb[0], rgb[1], rgb[2], &h, &s, &v);
        // The hue check is looser (1e-3) than the others, and the hue is printed on failure.
        QVERIFY2(std::abs(h - hsv[0]) < 1e-3, qPrintable(QString::number(h)));
        QVERIFY(std::abs(s - hsv[1]) < 1e-5);
        QVERIFY(std::abs(v - hsv[2]) < 1e-5);
    }

    // A grey gets a yellowish caustic at saturation 0.2; a hue of 0.8 is pulled towards magenta;
    // a hue near a full turn is taken as just below red and pulled towards yellow, and the
    // result lies on the colour circle (in [0, 1)).
    void causticColour_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<double>("hueFrom");
        QTest::addColumn<double>("hueTo");
        QTest::addColumn<double>("saturation");
        QTest::newRow("grey") << QColor::fromRgbF(0.5, 0.5, 0.5) << 1.0 / 6 - 1e-3 << 1.0 / 6 + 1e-3 << 0.2;
        QTest::newRow("purple pulled to magenta") << QColor::fromHsvF(0.8, 1, 1) << 0.8 << 5.0 / 6 << 1.0;
        QTest::newRow("rose at 0.97 turns orange-red") << QColor::fromHsvF(0.97, 1, 1) << 0.0 << 0.05 << 1.0;
        // The expected saturation 0.923 equals the base's own, (0.65 − 0.05) / 0.65. The hue must
        // lie between red and yellow.
        QTest::newRow("red") << QColor::fromRgbF(0.65, 0.05, 0.05) << 0.0 << 1.0 / 6 << 0.923;
    }
    void causticColour()
    {
        QFETCH(QColor, base);
        QFETCH(double, hueFrom);
        QFETCH(double, hueTo);
        QFETCH(double, saturation);
        const QColor caustic = ButtonGlossy::causticColor(base);
        QVERIFY(caustic.isValid());
        // The hue is printed on failure. The saturation may differ by at most 0.01.
        QVERIFY2(caustic.hsvHueF() >= hueFrom && caustic.hsvHueF() <= hueTo, qPrintable(QString::number(caustic.hsvHueF())));
        QVERIFY(std::abs(caustic.hsvSaturationF() - saturation) < 0.01);
    }

    void hueWrapping_data()
    {
        QTest::addColumn<float>("hue");
        QTest::addColumn<float>("wrapped");
        QTest::newRow("inside") << 0.5f << 0.5f;
        QTest::newRow("just below red") << -0.03f << 0.97f;
        QTest::newRow("a full turn") << 1.0f << 0.0f;
        QTest::newRow("beyond a turn") << 1.25f << 0.25f;
        // In float, 1 − 1e-9 rounds to 1.0f, so the result must come out as 0 to stay below 1.
        QTest::newRow("a tiny negative") << -1e-9f << 0.0f;
    }
    void hueWrapping()
    {
        QFETCH(float, hue);
        QFETCH(float, wrapped);
        const float result = ButtonGlossy::wrapHue(hue);
        QVERIFY2(std::abs(result - wrapped) < 1e-6, qPrintable(QString::number(result)));
        // Besides the value, the result must lie in [0, 1) for every row.
        QVERIFY(result >= 0 && result < 1);
    }

    // Every base hue, including those moved below zero, gives a valid caustic on the circle.
    void causticHueStaysOnTheCircle()
    {
        // Checks 1001 hues from 0 up, the last capped at 0.9999 so it stays below a full turn.
        for (int i = 0; i <= 1000; ++i) {
            const double hue = std::min(i / 1000.0, 0.9999);
            const QColor caustic = ButtonGlossy::causticColor(QColor::fromHsvF(hue, 0.9, 0.8));
            QVERIFY2(caustic.isValid(), qPrintable(QString::number(hue)));
            QVERIFY(caustic.hsvHueF() >= 0 && caustic.hsvHueF() < 1);
        }
    }

    // The upper half fades from the base lightened by 0.8 f to the base lightened by 0.2 f; the
    // lower half starts at the base and ends at the caustic colour.
    void shadingCurve()
    {
        const QColor base = QColor::fromRgbF(0.65, 0.05, 0.05);
        const ButtonGlossy::GlossParameters p = ButtonGlossy::glossParameters(base);
        // For this base, luminance is 0.299 × 0.65 + 0.587 × 0.05 + 0.114 × 0.05 ≈ 0.229, so f ≈
        // 0.745. The value at 0 is then 0.65 × (1 − 0.596) + 0.596 ≈ 0.859.
        const float f = std::pow(0.299f * 0.65f + 0.587f * 0.05f + 0.114f * 0.05f, 0.2f);
        float out[4];
        ButtonGlossy::evaluateGlossyShading(p, 0, out);
        QVERIFY(std::abs(out[0] - (0.65f * (1 - 0.8f * f) + 0.8f * f)) < 1e-4);
        QCOMPARE(out[3], 1.0f);
        // Just below the midpoint the tolerance is 1e-3. At 0.5 the curve jumps to the base colour
        // itself.
        ButtonGlossy::evaluateGlossyShading(p, 0.4999f, out);
        QVERIFY(std::abs(out[0] - (0.65f * (1 - 0.2f * f) + 0.2f * f)) < 1e-3);
        ButtonGlossy::evaluateGlossyShading(p, 0.5f, out);
        QVERIFY(std::abs(out[0] - 0.65f) < 1e-5);
        QVERIFY(std::abs(out[1] - 0.05f) < 1e-5);
        ButtonGlossy::evaluateGlossyShading(p, 1, out);
        for (int i = 0; i < 4; ++i)
            QVERIFY(std::abs(out[i] - p.caustic[i]) < 1e-5);
    }

    // The rows expect a radius of 10 less the inset, never below 0, and at most half the shorter
    // side. For example, inset 1 gives 9, and height 12 gives 6.
    void roundedRect_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("inset");
        QTest::addColumn<double>("radius");
        QTest::newRow("a bordered 300 x 40 button's stroke") << QRectF(0.5, 0.5, 299, 39) << 0 << 10.0;
        QTest::newRow("its gloss inside") << QRectF(1, 1, 298, 38) << 1 << 9.0;
        QTest::newRow("half the shorter side at most") << QRectF(0, 0, 100, 12) << 0 << 6.0;
        QTest::newRow("inset 10 and more: square") << QRectF(0, 0, 100, 40) << 12 << 0.0;
        QTest::newRow("empty") << QRectF(0, 0, 0, 40) << 0 << 0.0;
    }
    void roundedRect()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, inset);
        QFETCH(double, radius);
        QCOMPARE(ButtonGlossy::cornerRadiusForRect(rect, unsigned(inset)), radius);
        const QPainterPath path = ButtonGlossy::setPathToRoundedRect(rect, unsigned(inset));
        // The path is empty exactly when the rect is. Otherwise it must fill the rect, so its
        // bounding box equals the rect.
        QCOMPARE(path.isEmpty(), rect.isEmpty());
        if (!rect.isEmpty())
            QCOMPARE(path.boundingRect(), rect);
    }

    // A button 3 points wide keeps its background; a 300 x 40 one gets a picture of its size,
    // light at the top, the base red at the middle, a grey border and clear corners.
    void buttonBackground()
    {
        // A 3-point-wide button must get no background picture.
        Button narrow(QRectF(0, 0, 3, 40));
        ButtonGlossy::setBackgroundToGlossyRectOfColor(narrow, Qt::red, true, ControlStateNormal);
        QVERIFY(narrow.backgroundImageForState(ControlStateNormal).isNull());

        Button wide(QRectF(10, 10, 300, 40));
        ButtonGlossy::setBackgroundToGlossyRectOfColor(wide, QColor::fromRgbF(0.65, 0.05, 0.05), true, ControlStateNormal);
        const QImage image = wide.backgroundImageForState(ControlStateNormal).image();
        // 300 × 40 points at scale 2 give 600 × 80 pixels with a device pixel ratio of 2.
        QCOMPARE(image.size(), QSize(600, 80));
        QCOMPARE(image.devicePixelRatio(), 2.0);
        const QColor top = ImageFixtures::pixel(image, 300, 4);
        // Row 41 lies just past the middle of the 80-pixel height, where the lower half starts at
        // the base colour.
        const QColor middle = ImageFixtures::pixel(image, 300, 41);
        QVERIFY(top.redF() > 0.75 && top.greenF() > 0.4); // lightened towards white
        QVERIFY(ImageFixtures::near(middle, QColor::fromRgbF(0.65, 0.05, 0.05), 6));
        QCOMPARE(ImageFixtures::pixel(image, 0, 0).alpha(), 0);
        // The top middle pixel is on the border and must be within 40 of grey (159, 159, 159). The
        // corner pixel at (0, 0) must be clear.
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(image, 300, 0), QColor(159, 159, 159), 40));
    }

    void settingsRow()
    {
        Window window;
        MultilineTextCell cell(TableViewCellStyle::Default, QStringLiteral("Cell"));
        cell.setFrame(QRectF(0, 0, 300, 44));
        cell.layoutIfNeeded();
        const double w = cell.contentView()->bounds().width();
        QCOMPARE(cell.captionLabel()->frame(), QRectF(16, 8, 110, 28));
        // The content label runs from 126 to w − 18, the right edge it shares with the image view
        // (w − 118 + 100).
        QCOMPARE(cell.contentLabel()->frame(), QRectF(126, 8, w - 144, 28));
        QCOMPARE(cell.contentImageView()->frame(), QRectF(w - 118, 8, 100, 28));
        QCOMPARE(cell.captionLabel()->textColor(), MultilineTextCell::captionColor());
        QCOMPARE(cell.contentLabel()->textAlignment(), TextAlignment::Right);
        QCOMPARE(cell.contentLabel()->numberOfLines(), 0);
        // Selecting turns both labels white. Deselecting restores the caption colour and a black
        // content colour.
        cell.setSelected(true, false);
        QCOMPARE(cell.captionLabel()->textColor(), QColor(Qt::white));
        QCOMPARE(cell.contentLabel()->textColor(), QColor(Qt::white));
        cell.setSelected(false, false);
        QCOMPARE(cell.captionLabel()->textColor(), MultilineTextCell::captionColor());
        QCOMPARE(cell.contentLabel()->textColor(), QColor(Qt::black));
    }
};

INKWARDEN_TEST_MAIN(TestButtonGlossy)

} // namespace test_ButtonGlossy

#include "test_ButtonGlossy.moc"
