// Reading pictures the user picks: any size and format Qt reads, upright, and a clear error
// (never a crash or an unbounded allocation) for damaged, huge or foreign files.
#include "platform/ui/PictureReader.h"
#include "support/ImageFixtures.h"
#include "support/PictureFixtures.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace test_PictureReader {

using Error = PictureReader::Error;

namespace {
// A JPEG whose picture data fills most of the file.
QByteArray noisyJpeg()
{
    // The colour of each channel changes from one pixel to the next, so the compressed picture
    // data is large next to the header. The cuts at two thirds of the file and two bytes before
    // its end then land inside the picture data rather than in the header.
    QImage image(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x * 5 + y * 91) % 256));
    // The JPEG is encoded into memory through a QBuffer at quality 90; the tests write it to disk
    // themselves under the name each one needs.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}
} // namespace

class TestPictureReader : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Each row pairs the bytes of a file with the Error the reader must report. The Error is
    // stored as an int, and the test compares it as an int.
    void badFilesGiveAnErrorAndNoImage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("expected");
        // Row name: the first 120 bytes of the fixture end inside the JPEG header.
        QTest::newRow("JPEG cut short in its header") << PictureFixtures::truncatedJpeg(120) << int(Error::Damaged);
        QTest::newRow("JPEG start then garbage") << PictureFixtures::jpegWithGarbage() << int(Error::Damaged);
        QTest::newRow("text named .jpg") << QByteArray("just some text\n") << int(Error::NotAPicture);
        QTest::newRow("empty file") << QByteArray() << int(Error::NotAPicture);
        // Only the first 400 bytes of the 30000 x 20000 JPEG are written, so there is no pixel
        // data to decode. The reader must refuse the file from the size its header declares,
        // before it allocates anything for the pixels.
        QTest::newRow("JPEG of 30000 x 20000") << PictureFixtures::plainGreyJpeg(30000, 20000).left(400)
                                               << int(Error::TooLarge);
        // The same kind of size that aHugeJpegIsReadScaledDown reads as a JPEG is refused here: a
        // bitmap has no scaled decoding to fall back on.
        QTest::newRow("bitmap of 12000 x 9000 (no scaled decoding)")
            << PictureFixtures::bmpHeaderOnly(12000, 9000) << int(Error::TooLarge);
        // Decodable, with its lower part grey: refused like any picture that cannot be used.
        const QByteArray photo = noisyJpeg();
        // Integer arithmetic: two thirds of the noisy JPEG, rounded down. That keeps the header
        // and part of the picture data.
        QTest::newRow("JPEG cut in its picture data") << photo.left(photo.size() * 2 / 3) << int(Error::Damaged);
        // Dropping the last two bytes removes only the end marker. It is the smallest cut the
        // reader must still refuse.
        QTest::newRow("JPEG without its end marker") << photo.left(photo.size() - 2) << int(Error::Damaged);
    }

    // A whole JPEG still reads with bytes after its end (some cameras append data there).
    void aWholeJpegWithTrailingBytesReads()
    {
        // 64 zero bytes are appended after a complete JPEG. The picture must still come back at
        // its full 160 x 120.
        const QString path = PictureFixtures::write(m_dir.path(), "trailing.jpg", noisyJpeg() + QByteArray(64, '\0'));
        const PictureReader::Result result = PictureReader::read(path);
        QCOMPARE(int(result.error), int(Error::None));
        QCOMPARE(result.image.size(), QSize(160, 120));
    }
    // Both entry points, the full read and a thumbnail into a 150 x 150 box, must give the same
    // error, a null image and a non-empty message key for the user.
    void badFilesGiveAnErrorAndNoImage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, expected);
        // Every row is written under a .jpg name, so the extension tells the reader nothing. The
        // text file and the empty file must still come out as NotAPicture.
        const QString path = PictureFixtures::write(m_dir.path(), "picked.jpg", bytes);
        QVERIFY(!path.isEmpty());
        for (const auto& result : { PictureReader::read(path), PictureReader::thumbnail(path, QSize(150, 150)) }) {
            QCOMPARE(int(result.error), expected);
            QVERIFY(result.image.isNull());
            QVERIFY(!PictureReader::messageKey(result.error).isEmpty());
        }
    }

    void aMissingFileIsReportedAsMissing()
    {
        // gone.png is never created in the temporary directory. A missing file has its own error,
        // separate from the empty file's NotAPicture.
        QCOMPARE(int(PictureReader::read(m_dir.filePath("gone.png")).error), int(Error::Missing));
    }

    // 12,000 x 9,000 pixels would need 432 MB as decoded pixels: the JPEG decodes scaled down.
    void aHugeJpegIsReadScaledDown()
    {
        // The plain grey 12000 x 9000 JPEG is read whole here, unlike the 400-byte header-only
        // file above.
        const QString path = PictureFixtures::write(m_dir.path(), "huge.jpg", PictureFixtures::plainGreyJpeg(12000, 9000));
        const PictureReader::Result result = PictureReader::read(path);
        QVERIFY2(result.ok(), qPrintable(PictureReader::messageKey(result.error)));
        // storedSize keeps the dimensions the file declares, while the image itself is the
        // decoded, smaller one.
        QCOMPARE(result.storedSize, QSize(12000, 9000));
        // 12000 / 4 = 3000 and 9000 / 4 = 2250: a quarter-scale decode, about 27 MB of 4-byte
        // pixels instead of 432 MB.
        QCOMPARE(result.image.size(), QSize(3000, 2250));
        // The centre pixel must still be mid grey, with a tolerance of 3 for JPEG rounding.
        QVERIFY(ImageFixtures::near(result.image.pixelColor(1500, 1125), QColor(128, 128, 128), 3));
        // The thumbnail keeps the 4:3 shape inside the 300 x 300 box: 300 wide and 300 * 9000 /
        // 12000 = 225 high.
        QCOMPARE(PictureReader::thumbnail(path, QSize(300, 300)).image.size(), QSize(300, 225));
    }

    // EXIF 6: stored turned a quarter counter-clockwise; the left of the stored pixels is the top.
    void anExifRotatedPhotoComesUpright_data()
    {
        // Each row gives the EXIF orientation, the size the upright picture must have and a point
        // that must be red. The stored picture is 80 x 40 with red at its left, as the "as stored"
        // row shows.
        QTest::addColumn<int>("exif");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("redAt");
        // Orientations 6 and 8 are quarter turns, so the 80 x 40 stored picture comes out 40 x 80.
        // Red moves to the top for 6 and to the bottom for 8.
        QTest::newRow("6, turned clockwise") << 6 << QSize(40, 80) << QPoint(20, 10);
        QTest::newRow("8, turned counter-clockwise") << 8 << QSize(40, 80) << QPoint(20, 70);
        // Half a turn keeps 80 x 40 but moves red from the left to the right, (70, 20).
        QTest::newRow("3, half a turn") << 3 << QSize(80, 40) << QPoint(70, 20);
        QTest::newRow("1, as stored") << 1 << QSize(80, 40) << QPoint(10, 20);
    }
    void anExifRotatedPhotoComesUpright()
    {
        QFETCH(int, exif);
        QFETCH(QSize, size);
        QFETCH(QPoint, redAt);
        const QImage stored = PictureFixtures::twoColours(80, 40, Qt::red, Qt::blue);
        const QString path = PictureFixtures::write(
            m_dir.path(), "turned.jpg", ImageFixtures::jpegWithExifOrientation(stored, exif));
        const PictureReader::Result result = PictureReader::read(path);
        QVERIFY(result.ok());
        QCOMPARE(result.image.size(), size);
        // A tolerance of 40 allows for JPEG compression of the colours.
        QVERIFY(ImageFixtures::near(result.image.pixelColor(redAt), Qt::red, 40));
        // The point mirrored through the centre must be blue. For row 6, (20, 10) maps to (40 - 1
        // - 20, 80 - 1 - 10) = (19, 69).
        const QPoint opposite(size.width() - 1 - redAt.x(), size.height() - 1 - redAt.y());
        QVERIFY(ImageFixtures::near(result.image.pixelColor(opposite), Qt::blue, 40));
    }

    // Scaled decoding and the turn together: the box bounds the upright picture.
    void aRotatedPhotoIsScaledUprightIntoTheBox()
    {
        // The stored picture is 400 x 200; under orientation 6 it is 200 x 400 upright.
        const QImage stored = PictureFixtures::twoColours(400, 200, Qt::red, Qt::blue);
        const QString path = PictureFixtures::write(
            m_dir.path(), "turned-large.jpg", ImageFixtures::jpegWithExifOrientation(stored, 6));
        const PictureReader::Result result = PictureReader::thumbnail(path, QSize(100, 100));
        QVERIFY(result.ok());
        // The 100 x 100 box bounds the upright 200 x 400 picture, giving 50 x 100, not the 100 x
        // 50 the stored shape would give.
        QCOMPARE(result.image.size(), QSize(50, 100));
        // Red at the top and blue at the bottom show that the turn was applied as well as the
        // scaling.
        QVERIFY(ImageFixtures::near(result.image.pixelColor(25, 10), Qt::red, 40));
        QVERIFY(ImageFixtures::near(result.image.pixelColor(25, 90), Qt::blue, 40));
    }

    // Formats of Qt's image plugins (WebP, TIFF and others of the installed plugins) read alike.
    void pluginFormatsAreRead_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("webp") << QByteArray("webp");
        QTest::newRow("tiff") << QByteArray("tiff");
    }
    void pluginFormatsAreRead()
    {
        QFETCH(QByteArray, format);
        // The format is taken from the writer list because the test must first create the file
        // with Qt itself.
        if (!QImageWriter::supportedImageFormats().contains(format))
            QSKIP("no Qt image plugin for this format here");
        const QString path = m_dir.filePath("picture." + QString::fromLatin1(format));
        QVERIFY(PictureFixtures::twoColours(60, 40, Qt::red, Qt::blue).save(path, format.constData(), 100));
        // nameFilters must offer the extension of each readable format, for example "*.webp".
        QVERIFY(PictureReader::nameFilters().contains("*." + QString::fromLatin1(format)));
        const PictureReader::Result result = PictureReader::read(path);
        QVERIFY(result.ok());
        QCOMPARE(result.image.size(), QSize(60, 40));
        // (10, 20) lies in the red left half of the 60 x 40 picture.
        QVERIFY(ImageFixtures::near(result.image.pixelColor(10, 20), Qt::red, 40));
    }

    void aPngIsReadAsItIs()
    {
        // PNG is lossless, so the colour check at (2, 2) uses near's default tolerance.
        const QImage stored = PictureFixtures::twoColours(30, 20, Qt::green, Qt::white);
        QVERIFY(ImageFixtures::writePng(m_dir.path(), "plain.png", stored));
        const PictureReader::Result result = PictureReader::read(m_dir.filePath("plain.png"));
        QVERIFY(result.ok());
        QCOMPARE(result.image.size(), QSize(30, 20));
        QVERIFY(ImageFixtures::near(result.image.pixelColor(2, 2), Qt::green));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestPictureReader)

} // namespace test_PictureReader

#include "test_PictureReader.moc"
