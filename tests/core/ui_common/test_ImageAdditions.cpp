/*
 * Tests ImageAdditions, whose operations work on point sizes and device pixel ratios. init sets
 * the main screen scale to 2, so most results are expected at ratio 2, with pixel coordinates
 * twice the point coordinates. Some tests switch to scale 1 so that points equal pixels. Checks
 * read single pixels, or whole rows and columns, to find exactly where content lands after
 * scaling, cropping, overlaying, rotating, stretching or turning a photo upright. Every operation
 * must return a null image for a null input.
 */
#include "core/ui_common/ImageAdditions.h"
#include "platform/services/Paths.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Screen.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <numbers>

namespace test_ImageAdditions {

using namespace ImageFixtures;

namespace {

// Rows [first, last] of column x are opaque, the rest of the column transparent.
bool opaqueRowsAre(const QImage& image, int x, int first, int last)
{
    // Alpha must be exactly 255 inside the range and exactly 0 outside it, so any soft or blended
    // edge fails.
    for (int y = 0; y < image.height(); ++y) {
        const int alpha = pixel(image, x, y).alpha();
        const bool inside = y >= first && y <= last;
        if (inside ? alpha != 255 : alpha != 0)
            return false;
    }
    return true;
}

// 4 x 2 stored pixels: red top-left, green top-right, white elsewhere.
QImage tagged(ImageOrientation flag)
{
    // Only the orientation flag is set; the stored pixels are left as they are. The red and green
    // marks then show where scaleAndRotateImage moves the stored corners.
    QImage image = solid(4, 2, Qt::white);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(3, 0, Qt::green);
    Image::setOrientation(image, flag);
    return image;
}

} // namespace

class TestImageAdditions : public QObject {
    Q_OBJECT
private slots:
    // Scale 2 is the default for every test, so a test that switches to scale 1 does not affect
    // the next one.
    void init() { Screen::setMainScale(2); }
    void cleanup()
    {
        Screen::setMainScale(2);
        // Clears the bundle directory that imageFromFileReadsTheBundleAfresh set to a temporary
        // directory.
        Paths::setBundleDirectory({});
    }

    // The first lookup finds nothing. After the files are written, the same name loads, so a
    // missing file is not remembered between calls. At scale 2 the 48 × 48 @2x file is used: 24 ×
    // 24 points at ratio 2.
    void imageFromFileReadsTheBundleAfresh()
    {
        QTemporaryDir bundle;
        Paths::setBundleDirectory(bundle.path());
        QVERIFY(ImageAdditions::imageFromFile("scroll-arrow.png").isNull());
        QVERIFY(writePng(bundle.path(), "scroll-arrow.png", solid(24, 24, Qt::red)));
        QVERIFY(writePng(bundle.path(), "scroll-arrow@2x.png", solid(48, 48, Qt::blue)));
        const QImage image = ImageAdditions::imageFromFile("scroll-arrow.png");
        QCOMPARE(Image::pointSize(image), QSizeF(24, 24));
        QCOMPARE(image.devicePixelRatio(), 2.0);
    }

    // The aspect ratio is kept and the image is centred, with transparent space around it. For
    // example, 100 × 50 into 50 × 50 uses factor 0.5, giving 50 × 25 placed at y = (50 − 25) / 2 =
    // 12.5. The row 10 × 20 into 40 × 40 uses factor 2, giving 20 × 40 placed at x = 10.
    void scalingProportionally_data()
    {
        QTest::addColumn<QSize>("source"); // points, at scale 1
        QTest::addColumn<QSizeF>("target"); // points
        QTest::addColumn<QRectF>("drawnRect"); // points
        QTest::newRow("page to thumbnail fills exactly")
            << QSize(1472, 1728) << QSizeF(184, 216) << QRectF(0, 0, 184, 216);
        QTest::newRow("wide into square: centred vertically")
            << QSize(100, 50) << QSizeF(50, 50) << QRectF(0, 12.5, 50, 25);
        QTest::newRow("tall into square: centred horizontally")
            << QSize(50, 100) << QSizeF(50, 50) << QRectF(12.5, 0, 25, 50);
        QTest::newRow("same size") << QSize(30, 20) << QSizeF(30, 20) << QRectF(0, 0, 30, 20);
        QTest::newRow("enlarged") << QSize(10, 20) << QSizeF(40, 40) << QRectF(10, 0, 20, 40);
    }
    void scalingProportionally()
    {
        QFETCH(QSize, source);
        QFETCH(QSizeF, target);
        QFETCH(QRectF, drawnRect);
        const QImage scaled = ImageAdditions::imageByScalingProportionallyToSize(
            solid(source.width(), source.height(), Qt::red), target);
        QCOMPARE(Image::pointSize(scaled), target);
        QCOMPARE(scaled.devicePixelRatio(), 2.0);
        // At scale 2 every edge above falls on a whole pixel.
        const QRect px(int(drawnRect.x() * 2), int(drawnRect.y() * 2), int(drawnRect.width() * 2),
            int(drawnRect.height() * 2));
        // The column through the centre must be opaque exactly from the drawn rect's top to its
        // bottom.
        QVERIFY(opaqueRowsAre(scaled, px.center().x(), px.top(), px.bottom()));
        // The row through the centre must be opaque exactly from the drawn rect's left to its
        // right.
        for (int x = 0; x < scaled.width(); ++x) {
            const bool inside = x >= px.left() && x <= px.right();
            QCOMPARE(pixel(scaled, x, px.center().y()).alpha(), inside ? 255 : 0);
        }
    }

    // A zero-width target gives a null image and logs the warning. A null source also gives a null
    // image.
    void scalingToNothingLogs()
    {
        QTest::ignoreMessage(QtWarningMsg, "could not scale image");
        QVERIFY(ImageAdditions::imageByScalingProportionallyToSize(solid(10, 10, Qt::red), QSizeF(0, 10))
                    .isNull());
        QVERIFY(ImageAdditions::imageByScalingProportionallyToSize(QImage(), QSizeF(10, 10)).isNull());
    }

    // Each rect is in points; the expected pixels are twice that at scale 2. (0.25, 0, 1, 1) spans
    // 0.5 to 2.5 pixels across, widened to 0 and 3, so the width is 3. (15, 5, 10, 10) spans 30–50
    // by 10–30 pixels, clipped to 40 × 20, which leaves 10 × 10. A rect that lies outside the
    // image or has zero width gives a null image.
    void croppingTakesStoredPixels_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QRect>("pixels"); // of the 40 x 20 pixel, scale 2 source
        QTest::newRow("inside") << QRectF(2, 3, 5, 4) << QRect(4, 6, 10, 8);
        QTest::newRow("widened to whole pixels") << QRectF(0.25, 0, 1, 1) << QRect(0, 0, 3, 2);
        QTest::newRow("cut to the image") << QRectF(15, 5, 10, 10) << QRect(30, 10, 10, 10);
        QTest::newRow("outside") << QRectF(30, 0, 5, 5) << QRect();
        QTest::newRow("empty") << QRectF(1, 1, 0, 3) << QRect();
    }
    void croppingTakesStoredPixels()
    {
        QFETCH(QRectF, rect);
        QFETCH(QRect, pixels);
        QImage source(40, 20, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x)
                source.setPixelColor(x, y, QColor(x * 6, y * 12, 0));
        }
        source.setDevicePixelRatio(2);
        // With orientation Right set, the crop must still be taken in stored pixels and must carry
        // the flag over.
        Image::setOrientation(source, ImageOrientation::Right);
        const QImage part = ImageAdditions::imageAtRect(source, rect);
        if (pixels.isNull()) {
            QVERIFY(part.isNull());
            return;
        }
        QCOMPARE(part.size(), pixels.size());
        QCOMPARE(part.devicePixelRatio(), 2.0);
        QCOMPARE(Image::orientation(part), ImageOrientation::Right);
        QCOMPARE(pixel(part, 0, 0), pixel(source, pixels.left(), pixels.top()));
        QCOMPARE(
            pixel(part, part.width() - 1, part.height() - 1), pixel(source, pixels.right(), pixels.bottom()));
    }

    void scaleUpTo2xKeepsThePointSize()
    {
        // The pixel count is doubled and the ratio set to 2, so the point size stays 10 × 6.
        const QImage up = ImageAdditions::scaleUpTo2x(solid(10, 6, Qt::red));
        QCOMPARE(up.size(), QSize(20, 12));
        QCOMPARE(Image::pointSize(up), QSizeF(10, 6));
        QVERIFY(near(pixel(up, 19, 11), Qt::red));
    }

    void overlay()
    {
        const QImage base = solid(10, 10, Qt::red);
        // A null overlay returns the base itself; the same cacheKey shows no copy was made.
        QCOMPARE(ImageAdditions::overlayImage(base, QImage()).cacheKey(), base.cacheKey());
        QImage half = solid(2, 2, Qt::transparent);
        half.setPixelColor(0, 0, Qt::blue); // stretched over the top-left quarter
        // The 2 × 2 overlay is stretched over the 10-point base, and the output is at scale 2, 20
        // pixels a side. Its one blue pixel covers pixels 0–9 in each direction, and the
        // transparent pixels leave red showing through.
        const QImage out = ImageAdditions::overlayImage(base, half);
        QCOMPARE(Image::pointSize(out), QSizeF(10, 10));
        QVERIFY(near(pixel(out, 2, 2), Qt::blue));
        QVERIFY(near(pixel(out, 17, 17), Qt::red));
    }

    // The source is 100 × 50 with its top four rows red. A positive angle turns it clockwise, so
    // 90° moves the red edge to the right. Radians are accepted through a separate call.
    void rotation_data()
    {
        QTest::addColumn<float>("degrees");
        QTest::addColumn<bool>("radians");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QPoint>("topEdgeSample"); // where the former top edge's middle lands, in points
        QTest::newRow("90: top edge on the right") << 90.f << false << QSizeF(50, 100) << QPoint(49, 50);
        QTest::newRow("-90: top edge on the left") << -90.f << false << QSizeF(50, 100) << QPoint(0, 50);
        QTest::newRow("180: top edge at the bottom") << 180.f << false << QSizeF(100, 50) << QPoint(50, 49);
        QTest::newRow("pi/2 radians")
            << float(std::numbers::pi / 2) << true << QSizeF(50, 100) << QPoint(49, 50);
        QTest::newRow("0") << 0.f << false << QSizeF(100, 50) << QPoint(50, 0);
    }
    void rotation()
    {
        QFETCH(float, degrees);
        QFETCH(bool, radians);
        QFETCH(QSizeF, size);
        QFETCH(QPoint, topEdgeSample);
        QImage source = solid(100, 50, Qt::white);
        for (int x = 0; x < 100; ++x) {
            for (int y = 0; y < 4; ++y)
                source.setPixelColor(x, y, Qt::red);
        }
        const QImage turned = radians ? ImageAdditions::imageRotatedByRadians(source, degrees)
                                      : ImageAdditions::imageRotatedByDegrees(source, degrees);
        QCOMPARE(Image::pointSize(turned), size);
        // The point is doubled into pixels. A tolerance of 8 allows for blending near the red
        // band.
        QVERIFY(near(pixel(turned, topEdgeSample.x() * 2, topEdgeSample.y() * 2), Qt::red, 8));
        // The pixel at (width, height) is the centre of the turned image at scale 2, which must be
        // white.
        QVERIFY(near(pixel(turned, int(size.width()), int(size.height())), Qt::white));
    }

    void rotationByAnOddAngleGrowsTheBox()
    {
        const QImage turned = ImageAdditions::imageRotatedByDegrees(solid(100, 50, Qt::red), 45);
        // The bounding box of a 100 × 50 rectangle turned 45° is (100 + 50) × cos 45° ≈ 106.07 on
        // each side.
        const double side = 150 * std::sqrt(0.5);
        QVERIFY(qAbs(Image::pointSize(turned).width() - side) <= 0.5);
        QCOMPARE(pixel(turned, 0, 0).alpha(), 0);
        QVERIFY(near(pixel(turned, turned.width() / 2, turned.height() / 2), Qt::red));
    }

    void stretchingKeepsTheCaps()
    {
        // 30 x 10 points at scale 2: red | green | blue in thirds.
        QImage source = solid(60, 20, Qt::red, 2);
        for (int x = 20; x < 60; ++x) {
            for (int y = 0; y < 20; ++y)
                source.setPixelColor(x, y, x < 40 ? QColor(Qt::green) : QColor(Qt::blue));
        }
        const QImage out
            = ImageAdditions::stretchImageToSize(source, QSizeF(200, 30), QMarginsF(10, 0, 10, 0));
        QCOMPARE(Image::pointSize(out), QSizeF(200, 30));
        QVERIFY(near(pixel(out, 19, 30), Qt::red, 3));
        QVERIFY(near(pixel(out, 20, 30), Qt::green, 3));
        QVERIFY(near(pixel(out, 379, 30), Qt::green, 3));
        QVERIFY(near(pixel(out, 380, 30), Qt::blue, 3));
    }

    void pageCornersAreRounded()
    {
        // Skipped unless INKWARDEN_BUNDLE is set, which this test needs.
        if (qEnvironmentVariableIsEmpty("INKWARDEN_BUNDLE"))
            QSKIP("INKWARDEN_BUNDLE is not set");
        // Checked at both scales: the corners become transparent, while the middle and the centre
        // of each edge stay blue.
        for (int scale : { 1, 2 }) {
            Screen::setMainScale(scale);
            const QImage rounded = ImageAdditions::imageByAddingPageRoundedCorners(solid(736, 924, Qt::blue));
            QCOMPARE(Image::pointSize(rounded), QSizeF(736, 924));
            const int r = rounded.width() - 1;
            const int b = rounded.height() - 1;
            for (const QPoint corner : { QPoint(0, 0), QPoint(r, 0), QPoint(0, b), QPoint(r, b) })
                QCOMPARE(pixel(rounded, corner.x(), corner.y()).alpha(), 0);
            QVERIFY(near(pixel(rounded, r / 2, b / 2), Qt::blue));
            QVERIFY(near(pixel(rounded, r / 2, 0), Qt::blue));
            QVERIFY(near(pixel(rounded, 0, b / 2), Qt::blue));
        }
    }

    void photosAreLimitedTo2000_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<ImageOrientation>("flag");
        QTest::addColumn<QSizeF>("points");
        // The longer side is limited to 2000 and the aspect ratio is kept: 3000 × 2000 becomes
        // 2000 × 1333.3. A turned photo is limited after it is made upright, giving 1333.3 × 2000.
        QTest::newRow("3000 x 2000") << QSize(3000, 2000) << ImageOrientation::Up << QSizeF(2000, 2000 / 1.5);
        QTest::newRow("1000 x 800 kept") << QSize(1000, 800) << ImageOrientation::Up << QSizeF(1000, 800);
        QTest::newRow("2000 x 3000") << QSize(2000, 3000) << ImageOrientation::Up << QSizeF(2000 / 1.5, 2000);
        QTest::newRow("square above") << QSize(2500, 2500) << ImageOrientation::Up << QSizeF(2000, 2000);
        QTest::newRow("2000 exactly") << QSize(2000, 1000) << ImageOrientation::Up << QSizeF(2000, 1000);
        QTest::newRow("portrait photo turned")
            << QSize(3000, 2000) << ImageOrientation::Right << QSizeF(2000 / 1.5, 2000);
    }
    void photosAreLimitedTo2000()
    {
        QFETCH(QSize, pixels);
        QFETCH(ImageOrientation, flag);
        QFETCH(QSizeF, points);
        // At scale 1, points equal pixels, so the expected sizes read directly.
        Screen::setMainScale(1);
        QImage photo = solid(pixels.width(), pixels.height(), Qt::gray);
        Image::setOrientation(photo, flag);
        const QImage upright = ImageAdditions::scaleAndRotateImage(photo);
        // Turning is applied to the pixels, so the result is flagged Up.
        QCOMPARE(Image::orientation(upright), ImageOrientation::Up);
        const QSizeF size = Image::pointSize(upright);
        // Within the pixel that a fractional side rounds up to.
        QVERIFY2(qAbs(size.width() - points.width()) < 1 && qAbs(size.height() - points.height()) < 1,
            qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
    }

    void photosComeOutUpright_data()
    {
        QTest::addColumn<ImageOrientation>("flag");
        QTest::addColumn<QPoint>("red"); // where the stored top-left pixel appears (of 4 x 2 or 2 x 4)
        QTest::addColumn<QPoint>("green"); // where the stored top-right pixel appears
        // Each row is the stored 4 × 2 image drawn upright under that flag. Left and Right turn it
        // to 2 × 4.
        QTest::newRow("up") << ImageOrientation::Up << QPoint(0, 0) << QPoint(3, 0);
        QTest::newRow("down") << ImageOrientation::Down << QPoint(3, 1) << QPoint(0, 1);
        QTest::newRow("left") << ImageOrientation::Left << QPoint(0, 3) << QPoint(0, 0);
        QTest::newRow("right") << ImageOrientation::Right << QPoint(1, 0) << QPoint(1, 3);
        QTest::newRow("up mirrored") << ImageOrientation::UpMirrored << QPoint(3, 0) << QPoint(0, 0);
        QTest::newRow("down mirrored") << ImageOrientation::DownMirrored << QPoint(0, 1) << QPoint(3, 1);
        QTest::newRow("left mirrored") << ImageOrientation::LeftMirrored << QPoint(0, 0) << QPoint(0, 3);
        QTest::newRow("right mirrored") << ImageOrientation::RightMirrored << QPoint(1, 3) << QPoint(1, 0);
    }
    void photosComeOutUpright()
    {
        QFETCH(ImageOrientation, flag);
        QFETCH(QPoint, red);
        QFETCH(QPoint, green);
        Screen::setMainScale(1);
        const QImage upright = ImageAdditions::scaleAndRotateImage(tagged(flag));
        QVERIFY(near(pixel(upright, red.x(), red.y()), Qt::red));
        QVERIFY(near(pixel(upright, green.x(), green.y()), Qt::green));
    }

    void unknownOrientationIsReported()
    {
        QTest::ignoreMessage(QtCriticalMsg, "Invalid image orientation");
        // 9 is outside the orientation flags, so a critical message is logged and a null image is
        // returned.
        QVERIFY(ImageAdditions::scaleAndRotateImage(tagged(static_cast<ImageOrientation>(9))).isNull());
    }

    void resizedImageIsTheClippedPartOfATransformedCanvas()
    {
        // A 40 x 20 point image at scale 1 on a scale-2 screen is drawn 20 x 10 about the centre.
        const QImage source = solid(40, 20, Qt::red);
        QImage out
            = ImageAdditions::resizedImage(source, QSizeF(40, 20), QTransform(), QRectF(0, 0, 40, 20), true);
        QCOMPARE(Image::pointSize(out), QSizeF(40, 20));
        // The 20 × 10 drawn image is centred in the 40 × 20 canvas, so it spans x = 10–30 and y =
        // 5–15 in points. Samples at x = 9 and x = 31 are transparent, while x = 11 and x = 29 are
        // red.
        QCOMPARE(pixel(out, 2 * 9, 2 * 10).alpha(), 0);
        QVERIFY(near(pixel(out, 2 * 11, 2 * 10), Qt::red));
        QVERIFY(near(pixel(out, 2 * 29, 2 * 14), Qt::red));
        QCOMPARE(pixel(out, 2 * 31, 2 * 10).alpha(), 0);
        // Turned a quarter about the centre: 10 wide, 20 high; the clip moves the origin and its
        // fractional size is enlarged to whole points.
        QTransform quarter;
        quarter.rotate(90);
        // The turned image spans x = 15–25. The clip starts at x = 10 and its width of 19.5 is
        // enlarged to 20, so output point (x, y) is canvas point (x + 10, y).
        out = ImageAdditions::resizedImage(source, QSizeF(40, 20), quarter, QRectF(10, 0, 19.5, 20), false);
        QCOMPARE(Image::pointSize(out), QSizeF(20, 20));
        QVERIFY(near(pixel(out, 2 * 10, 2 * 1), Qt::red)); // (20, 1) on the virtual canvas
        QCOMPARE(pixel(out, 2 * 4, 2 * 10).alpha(), 0); // (14, 10): left of the turned image
        QVERIFY(near(pixel(out, 2 * 6, 2 * 18), Qt::red)); // (16, 18)
        // At scale 1 an identity transform over the whole canvas gives the image back.
        Screen::setMainScale(1);
        out = ImageAdditions::resizedImage(source, QSizeF(40, 20), QTransform(), QRectF(0, 0, 40, 20), false);
        QCOMPARE(out.size(), QSize(40, 20));
        QVERIFY(near(pixel(out, 0, 0), Qt::red));
        QVERIFY(near(pixel(out, 39, 19), Qt::red));
    }

    void nullInNullOut()
    {
        // Every operation must return a null image for a null input, without failing.
        const QImage none;
        QVERIFY(ImageAdditions::imageAtRect(none, QRectF(0, 0, 1, 1)).isNull());
        QVERIFY(ImageAdditions::scaleUpTo2x(none).isNull());
        QVERIFY(ImageAdditions::overlayImage(none, solid(1, 1, Qt::red)).isNull());
        QVERIFY(ImageAdditions::imageRotatedByDegrees(none, 90).isNull());
        QVERIFY(ImageAdditions::stretchImageToSize(none, QSizeF(5, 5), QMarginsF()).isNull());
        QVERIFY(ImageAdditions::imageByAddingPageRoundedCorners(none).isNull());
        QVERIFY(ImageAdditions::scaleAndRotateImage(none).isNull());
        QVERIFY(ImageAdditions::resizedImage(none, QSizeF(5, 5), QTransform(), QRectF(0, 0, 5, 5), false)
                    .isNull());
    }
};

INKWARDEN_TEST_MAIN(TestImageAdditions)

} // namespace test_ImageAdditions

#include "test_ImageAdditions.moc"
