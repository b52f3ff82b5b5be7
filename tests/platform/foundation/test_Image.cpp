/*
 * Qt Test cases for the image layer: how the orientation flag changes drawing and point size, how
 * decoding matches Qt's own reader, how `ImageCanvas` sizes and fills itself, and how shrinking,
 * repeated drawing and `StretchableImage` caps render. Local helpers supply the inputs and
 * references. `taggedStoredImage` and `translucentNoise` make source pixels, `png` and `readByQt`
 * encode data and decode it the reference way, and `upright` draws an image through
 * `Image::drawImage` so its orientation is applied. `at` turns a `Corner` into a pixel position
 * for a given size. Rows store corners as `int` and cast them back to `Corner` when checking.
 */
#include "platform/foundation/Image.h"
#include "platform/foundation/ImageCanvas.h"
#include "platform/foundation/StretchableImage.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace test_Image {

using namespace ImageFixtures;

namespace {

enum Corner { TL, TR, BL, BR };

// Right and bottom are the last pixel indices. For `QSize(2, 4)`, BR is (1, 3).
QPoint at(Corner c, QSize size)
{
    const int r = size.width() - 1;
    const int b = size.height() - 1;
    switch (c) {
    case TL:
        return { 0, 0 };
    case TR:
        return { r, 0 };
    case BL:
        return { 0, b };
    default:
        return { r, b };
    }
}

// 4 x 2 stored pixels: red top-left, green top-right, the rest white.
QImage taggedStoredImage()
{
    QImage image = solid(4, 2, Qt::white);
    image.setPixelColor(0, 0, Qt::red);
    image.setPixelColor(3, 0, Qt::green);
    return image;
}

// Straight alpha of every value, colour also under alpha 0.
QImage translucentNoise(int w, int h, int seed)
{
    // `Format_ARGB32` is non-premultiplied, so colour channels keep their values even where alpha
    // is 0.
    QImage image(w, h, QImage::Format_ARGB32);
    // The seed shifts the red and blue patterns, so each row of the decoding test gets different
    // pixels. Alpha `(x*7 + y*3) % 256` varies across the image.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba((x * 13 + seed) % 256, (y * 29) % 256, (x * y + seed) % 256, (x * 7 + y * 3) % 256));
    return image;
}

// Encodes to PNG in memory. A failed write is not checked and would give empty bytes.
QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

// What Qt's reader alone makes of the data, as the decoding had it before the faster one.
QImage readByQt(const QByteArray& data, double scale)
{
    // Reference decode: with auto-transform off the pixels stay as stored, which is how the image
    // layer keeps them. The ratio is set afterwards so it can be compared with the scale passed to
    // `Image`.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    QImage image = reader.read();
    image.setDevicePixelRatio(scale);
    return image;
}

// Draws the whole image into a scale-1 canvas of its point size, so the result shows the
// orientation as applied by `drawImage`.
QImage upright(const QImage& image)
{
    ImageCanvas canvas(Image::pointSize(image), false, 1);
    Image::drawImage(canvas.painter(), image, QRectF(QPointF(), Image::pointSize(image)));
    return canvas.image();
}

} // namespace

class TestImage : public QObject {
    Q_OBJECT
private slots:
    // Where the stored top-left and top-right pixels must appear once drawn, from the EXIF
    // definition of each orientation (which visual side row 0 and column 0 are).
    void drawingHonoursTheOrientationFlag_data()
    {
        // `seen` is the drawn size. The four quarter-turn flags swap the 4 x 2 stored image to 2 x
        // 4.
        QTest::addColumn<ImageOrientation>("flag");
        QTest::addColumn<QSize>("seen");
        QTest::addColumn<int>("topLeftGoesTo");
        QTest::addColumn<int>("topRightGoesTo");
        QTest::newRow("up") << ImageOrientation::Up << QSize(4, 2) << int(TL) << int(TR);
        QTest::newRow("up mirrored") << ImageOrientation::UpMirrored << QSize(4, 2) << int(TR) << int(TL);
        QTest::newRow("down") << ImageOrientation::Down << QSize(4, 2) << int(BR) << int(BL);
        QTest::newRow("down mirrored") << ImageOrientation::DownMirrored << QSize(4, 2) << int(BL) << int(BR);
        QTest::newRow("left mirrored") << ImageOrientation::LeftMirrored << QSize(2, 4) << int(TL) << int(BL);
        // Right: stored row 0 becomes the right-hand column, so stored top-left lands top-right
        // and stored top-right lands bottom-right.
        QTest::newRow("right") << ImageOrientation::Right << QSize(2, 4) << int(TR) << int(BR);
        QTest::newRow("right mirrored")
            << ImageOrientation::RightMirrored << QSize(2, 4) << int(BR) << int(TR);
        QTest::newRow("left") << ImageOrientation::Left << QSize(2, 4) << int(BL) << int(TL);
    }
    void drawingHonoursTheOrientationFlag()
    {
        QFETCH(ImageOrientation, flag);
        QFETCH(QSize, seen);
        QFETCH(int, topLeftGoesTo);
        QFETCH(int, topRightGoesTo);
        QImage stored = taggedStoredImage();
        Image::setOrientation(stored, flag);
        // `pointSize` already reports the turned size before anything is drawn.
        QCOMPARE(Image::pointSize(stored), QSizeF(seen));
        const QImage shown = upright(stored);
        QCOMPARE(shown.size(), seen);
        QVERIFY(near(
            pixel(shown, at(Corner(topLeftGoesTo), seen).x(), at(Corner(topLeftGoesTo), seen).y()), Qt::red));
        QVERIFY(near(pixel(shown, at(Corner(topRightGoesTo), seen).x(), at(Corner(topRightGoesTo), seen).y()),
            Qt::green));
    }

    void photoKeepsItsPixelsAndCarriesTheExifOrientation_data()
    {
        // EXIF values 1 to 8 map one-to-one onto the flags, in enum order.
        QTest::addColumn<int>("exif");
        QTest::addColumn<ImageOrientation>("flag");
        QTest::newRow("1") << 1 << ImageOrientation::Up;
        QTest::newRow("2") << 2 << ImageOrientation::UpMirrored;
        QTest::newRow("3") << 3 << ImageOrientation::Down;
        QTest::newRow("4") << 4 << ImageOrientation::DownMirrored;
        QTest::newRow("5") << 5 << ImageOrientation::LeftMirrored;
        QTest::newRow("6") << 6 << ImageOrientation::Right;
        QTest::newRow("7") << 7 << ImageOrientation::RightMirrored;
        QTest::newRow("8") << 8 << ImageOrientation::Left;
    }
    void photoKeepsItsPixelsAndCarriesTheExifOrientation()
    {
        QFETCH(int, exif);
        QFETCH(ImageOrientation, flag);
        const QImage photo = Image::imageWithData(jpegWithExifOrientation(solid(30, 20, Qt::gray), exif));
        QVERIFY(!photo.isNull());
        QCOMPARE(photo.size(), QSize(30, 20)); // stored pixels, not turned
        QCOMPARE(Image::orientation(photo), flag);
        // Values 5 to 8 are quarter turns, so 30 x 20 stored pixels measure 20 x 30 points.
        QCOMPARE(Image::pointSize(photo), Image::isQuarterTurn(flag) ? QSizeF(20, 30) : QSizeF(30, 20));
    }

    void pngDataLeavesTheFlagBehind()
    {
        QImage image = solid(6, 4, Qt::blue, 2);
        Image::setOrientation(image, ImageOrientation::Right);
        // `pngRepresentation` writes the pixels without the flag, so the image reads back as Up.
        // Passing 2 gives the read-back image a device pixel ratio of 2.
        const QImage back = Image::imageWithData(Image::pngRepresentation(image), 2);
        QCOMPARE(back.size(), QSize(6, 4));
        QCOMPARE(back.devicePixelRatio(), 2.0);
        QCOMPARE(Image::orientation(back), ImageOrientation::Up);
        // Even a PNG saved with the key by plain QImage::save reads back as its EXIF says.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        QCOMPARE(Image::orientation(Image::imageWithData(bytes)), ImageOrientation::Up);
        // Bytes that are not an image decode to a null image.
        QVERIFY(Image::imageWithData("not an image").isNull());
    }

    // Plain RGB and RGBA pictures go through the faster decoder, everything else through Qt's
    // reader: either way the picture is the one Qt's reader makes, down to its resolution,
    // colour space and text, from data and from a file.
    void picturesDecodeAsQtsReaderMakesThem_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("translucent") << png(translucentNoise(61, 47, 1));
        QTest::newRow("opaque") << png(noise(300, 200, 2).convertToFormat(QImage::Format_RGB32));
        QImage dense = translucentNoise(40, 30, 3);
        // Different x and y densities, so a swapped axis would fail the comparison.
        dense.setDotsPerMeterX(11811);
        dense.setDotsPerMeterY(5906);
        QTest::newRow("its own resolution") << png(dense);
        QTest::newRow("one pixel") << png(translucentNoise(1, 1, 4));
        QImage described = translucentNoise(20, 10, 5);
        // Non-ASCII text checks that the text chunk survives decoding unchanged.
        described.setText("Title", "Notizen — заметки");
        QTest::newRow("text") << png(described);
        QImage profiled = translucentNoise(20, 10, 6);
        profiled.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        QTest::newRow("colour profile") << png(profiled);
        QTest::newRow("grey") << png(noise(20, 10, 7).convertToFormat(QImage::Format_Grayscale8));
        QTest::newRow("palette") << png(translucentNoise(20, 10, 8).convertToFormat(QImage::Format_Indexed8));
        QByteArray cut = png(translucentNoise(61, 47, 9));
        // Dropping 40 bytes inside the compressed data damages the image. Whatever Qt's reader
        // makes of it, even a null image, ours must match.
        cut.remove(cut.indexOf("IDAT") + 60, 40);
        QTest::newRow("damaged") << cut;
        // JPEG bytes are still written to a file ending in `.png`.
        QTest::newRow("a JPEG") << jpegWithExifOrientation(solid(30, 20, Qt::gray), 6);
    }
    void picturesDecodeAsQtsReaderMakesThem()
    {
        QFETCH(QByteArray, data);
        // The temporary folder and the file in it are removed when the test slot returns.
        QTemporaryDir folder;
        const QString path = folder.filePath("picture.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(data) == data.size());
        file.close();
        const QImage qt = readByQt(data, 2);
        // Both entry points, from bytes and from a file, are held to the same reference.
        for (const QImage& ours : { Image::imageWithData(data, 2), Image::imageWithContentsOfFile(path, 2) }) {
            QCOMPARE(ours.isNull(), qt.isNull());
            QCOMPARE(ours.format(), qt.format());
            QCOMPARE(ours, qt);
            // A failed decode stays at ratio 1, so the scale must not be applied to a null result.
            QCOMPARE(ours.devicePixelRatio(), qt.isNull() ? 1.0 : 2.0);
            QCOMPARE(ours.dotsPerMeterX(), qt.dotsPerMeterX());
            QCOMPARE(ours.dotsPerMeterY(), qt.dotsPerMeterY());
            QCOMPARE(ours.colorSpace(), qt.colorSpace());
            // Only the keys the reference has are compared.
            for (const QString& key : qt.textKeys())
                QCOMPARE(ours.text(key), qt.text(key));
        }
    }

    void canvasPixelsRoundUpButIgnoreFloatingPointDust_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pixels");
        QTest::newRow("whole") << 184.0 << 2.0 << 368;
        // 2000/1.5 × 2 = 2666.67, which rounds up to 2667.
        QTest::newRow("third") << 2000.0 / 1.5 << 2.0 << 2667;
        QTest::newRow("half at 1") << 12.5 << 1.0 << 13;
        // The excess above 50 is floating-point residue and must not round up to 51.
        QTest::newRow("dust") << 50.000000000000007 << 1.0 << 50;
        QTest::newRow("zero") << 0.0 << 2.0 << 0;
        // Negative and oversized results give 0 pixels rather than a wrapped or overflowing size.
        QTest::newRow("negative") << -3.0 << 2.0 << 0;
        QTest::newRow("absurd") << 1e9 << 2.0 << 0;
    }
    void canvasPixelsRoundUpButIgnoreFloatingPointDust()
    {
        QFETCH(double, points);
        QFETCH(double, scale);
        QFETCH(int, pixels);
        QCOMPARE(ImageCanvas::pixelsFor(points, scale), pixels);
    }

    void canvasIsTransparentAtTheScreenScaleInPoints()
    {
        // 10 x 5 points at scale 2 makes 20 x 10 pixels.
        ImageCanvas canvas(QSizeF(10, 5), false, 2);
        canvas.painter().fillRect(QRectF(0, 0, 5, 5), Qt::red);
        const QImage image = canvas.image();
        QCOMPARE(image.size(), QSize(20, 10));
        QCOMPARE(image.devicePixelRatio(), 2.0);
        // The red fill covers points 0 to 5, which is pixels 0 to 9. Pixel 10 is outside it and
        // must still be fully transparent.
        QVERIFY(near(pixel(image, 9, 9), Qt::red));
        QCOMPARE(pixel(image, 10, 0).alpha(), 0);
        // A zero dimension makes the canvas invalid, and its image is null.
        ImageCanvas empty(QSizeF(0, 5));
        QVERIFY(!empty.isValid());
        QVERIFY(empty.image().isNull());
    }

    // One white column in eight: an eighth-size picture is dark grey all over, not black where the
    // sampling happened to miss the white.
    void shrinkingAveragesInsteadOfSkippingPixels()
    {
        // A white column at each x divisible by 8.
        QImage lines = solid(64, 64, Qt::black);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; x += 8)
                lines.setPixelColor(x, y, Qt::white);
        }
        // 4 x 4 points at scale 2 gives 8 x 8 pixels. Each one covers 8 x 8 source pixels, exactly
        // one column of them white, so the average is about 255/8 ≈ 32.
        ImageCanvas canvas(QSizeF(4, 4), false, 2);
        Image::drawImage(canvas.painter(), lines, QRectF(0, 0, 4, 4));
        const QImage small = canvas.image();
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The red channel stands for the grey level.
                const int grey = pixel(small, x, y).red();
                QVERIFY2(grey > 20 && grey < 45, qPrintable(QString("(%1, %2): %3").arg(x).arg(y).arg(grey)));
            }
        }
    }

    // A picture drawn at its own pixel size on whole pixels (a thumbnail scrolled by whole points)
    // is copied rather than sampled: the same pixels as the filtered drawing, blended alike.
    // Likewise one drawn again and again at another size (a background stretched below a bar):
    // sampled once, then copied, with the painter's own filter.
    void pictureAtItsOwnSizeKeepsEveryPixel_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QSizeF>("stretch");
        const QSizeF own(1, 1);
        QTest::newRow("scale 1") << 1.0 << QPointF(3, 5) << own;
        QTest::newRow("scale 2") << 2.0 << QPointF(3, 5) << own;
        QTest::newRow("scale 2, half points") << 2.0 << QPointF(3.5, 0.5) << own;
        QTest::newRow("scale 2, between pixels") << 2.0 << QPointF(3.25, 5) << own;
        QTest::newRow("stretched") << 2.0 << QPointF(3, 5) << QSizeF(1.5, 1.25);
        QTest::newRow("a little smaller") << 2.0 << QPointF(1.5, 2) << QSizeF(35.0 / 37, 21.0 / 23);
        QTest::newRow("stretched, between pixels") << 2.0 << QPointF(3.25, 5) << QSizeF(1.5, 1.25);
    }

    void pictureAtItsOwnSizeKeepsEveryPixel()
    {
        QFETCH(double, scale);
        QFETCH(QPointF, origin);
        QFETCH(QSizeF, stretch);
        // Translucent noise, premultiplied as stored thumbnails are.
        QImage picture(37, 23, QImage::Format_ARGB32_Premultiplied);
        // A fixed-seed linear congruential step, so every run draws the same noise.
        quint32 seed = 12345;
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The top byte is alpha. Red and green are scaled by a/255 to stay at or below
                // alpha, and blue, their mean, does too, as premultiplied data requires.
                const quint32 a = seed >> 24, r = (seed >> 16 & 0xff) * a / 255, g = (seed >> 8 & 0xff) * a / 255;
                line[x] = a << 24 | r << 16 | g << 8 | (r + g) / 2;
            }
        }
        // With the ratio set, the picture's own point size is its pixel size divided by `scale`.
        picture.setDevicePixelRatio(scale);
        // Target size in points is pixels × stretch / scale. For example, 37 x 23 at scale 2 with
        // stretch 1 gives 18.5 x 11.5 points.
        const QRectF rect(origin,
            QSizeF(picture.width() * stretch.width(), picture.height() * stretch.height()) / scale);
        // Each call uses a fresh canvas with the same opaque background and smooth-transform hint.
        // It draws either through `Image::drawImage` or straight through `QPainter::drawImage`.
        auto draw = [&](bool throughImage) {
            ImageCanvas canvas(QSizeF(30, 20), false, scale);
            canvas.painter().fillRect(QRectF(0, 0, 30, 20), QColor(90, 140, 60));
            canvas.painter().setRenderHint(QPainter::SmoothPixmapTransform);
            if (throughImage)
                Image::drawImage(canvas.painter(), picture, rect);
            else
                canvas.painter().drawImage(rect, picture, QRectF(QPointF(), QSizeF(picture.size())));
            return canvas.image();
        };
        // Qt's own filtered drawing is the reference for both later drawings.
        const QImage sampled = draw(false);
        // The first drawing at a size samples, the next ones copy what was sampled.
        QCOMPARE(draw(true), sampled);
        QCOMPARE(draw(true), sampled);
    }

    // 30 x 10 points: red 0-9, green 10-19, blue 20-29.
    void stretchingKeepsTheCaps_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<QMarginsF>("insets");
        QTest::addColumn<bool>("leftTopForm");
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<int>>("redGreenBlueFrom"); // first point x of each colour, -1 = none
        // With 100 points wide and caps of 10: red keeps 0-9, green stretches over 10-89, and blue
        // keeps 90-99.
        QTest::newRow("caps 10, scale 1")
            << 1.0 << QMarginsF(10, 0, 10, 0) << false << 100.0 << QList<int> { 0, 10, 90 };
        QTest::newRow("caps 10, scale 2")
            << 2.0 << QMarginsF(10, 0, 10, 0) << false << 100.0 << QList<int> { 0, 10, 90 };
        // Only 10 points are available for 20 points of caps. Red takes 0-4 and blue 5-9, with no
        // green left.
        QTest::newRow("narrower than the caps")
            << 1.0 << QMarginsF(10, 0, 10, 0) << false << 10.0 << QList<int> { 0, -1, 5 };
        // Left cap 10 and one stretching point: red 0-9, the stretched green point fills out to
        // 80, then the remaining 19 points end it, with green 81-89 and blue 90-99.
        QTest::newRow("left cap 10: one point stretches")
            << 1.0 << QMarginsF(10, 0, 0, 0) << true << 100.0 << QList<int> { 0, 10, 90 };
    }
    void stretchingKeepsTheCaps()
    {
        QFETCH(double, scale);
        QFETCH(QMarginsF, insets);
        QFETCH(bool, leftTopForm);
        QFETCH(double, width);
        QFETCH(QList<int>, redGreenBlueFrom);
        // Pixels per point. The source is built at `k` pixels for every point.
        const int k = int(scale);
        QImage source = solid(30 * k, 10 * k, Qt::red, scale);
        // Columns `10k` to `20k` turn green and the rest turn blue.
        for (int x = 10 * k; x < 30 * k; ++x) {
            for (int y = 0; y < 10 * k; ++y)
                source.setPixelColor(x, y, x < 20 * k ? QColor(Qt::green) : QColor(Qt::blue));
        }
        const StretchableImage stretchable = leftTopForm
            ? StretchableImage::withLeftCapWidth(source, int(insets.left()), int(insets.top()))
            : StretchableImage(source, insets);
        ImageCanvas canvas(QSizeF(width, 10), false, scale);
        stretchable.draw(canvas.painter(), QRectF(0, 0, width, 10));
        const QImage out = canvas.image();
        const QColor colours[3] = { Qt::red, Qt::green, Qt::blue };
        for (int c = 0; c < 3; ++c) {
            const int from = redGreenBlueFrom[c];
            if (from < 0)
                continue;
            // A colour's span ends where the next colour that is present starts, or at the full
            // width.
            int to = int(width);
            for (int n = c + 1; n < 3; ++n) {
                if (redGreenBlueFrom[n] >= 0) {
                    to = redGreenBlueFrom[n];
                    break;
                }
            }
            // Only the first and last point of each span are sampled.
            for (int x : { from, to - 1 }) {
                // The last point is read at its last device pixel, the first at its first, both on
                // the middle row `5k`. This keeps each sample inside its own point.
                const QColor seen = pixel(out, x * k + (x == to - 1 ? k - 1 : 0), 5 * k);
                QVERIFY2(near(seen, colours[c], 3), qPrintable(QString("x %1: %2").arg(x).arg(seen.name())));
            }
        }
    }
};

INKWARDEN_TEST_MAIN(TestImage)

} // namespace test_Image

#include "test_Image.moc"
