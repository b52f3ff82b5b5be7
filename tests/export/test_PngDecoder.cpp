// Stored pictures decoded with the pixels and format Qt's reader gives (Image::imageWithData),
// whether read here (plain 8-bit RGB and RGBA, stored ink) or by Qt (every other kind), into
// the picture handed in for reuse only when nothing else shares it.
#include "FakeExportHost.h"
#include "platform/foundation/PngDecoder.h"
#include "platform/foundation/Image.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QColorSpace>
#include <QTest>
#include <QtEndian>
#include <libdeflate.h>

namespace test_PngDecoder {

namespace {

// Straight alpha of every value, colour also under alpha 0, as stored ink may hold it.
QImage ink(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                qRgba((x * 13 + seed) % 256, (y * 29) % 256, (x * y + seed) % 256,
                    (x * 7 + y * 3 + seed) % 256));
    return image;
}

// `png` with its header claiming another size (the data stays as it was).
QByteArray claimingSize(QByteArray png, quint32 width, quint32 height)
{
    const qsizetype header = png.indexOf("IHDR");
    qToBigEndian<quint32>(width, png.data() + header + 4);
    qToBigEndian<quint32>(height, png.data() + header + 8);
    const quint32 crc = libdeflate_crc32(0, png.constData() + header, 17);
    qToBigEndian<quint32>(crc, png.data() + header + 17);
    return png;
}

} // namespace

class TestPngDecoder : public QObject {
    Q_OBJECT

private slots:
    void decodesAsQtDoes_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("ink") << FakeExportHost::png(ink(61, 47, 0));
        QTest::newRow("opaque") << FakeExportHost::png(
            ImageFixtures::noise(53, 29, 2).convertToFormat(QImage::Format_RGB32));
        QTest::newRow("grey") << FakeExportHost::png(
            ImageFixtures::noise(20, 10, 3).convertToFormat(QImage::Format_Grayscale8));
        QTest::newRow("palette") << FakeExportHost::png(
            ink(20, 10, 4).convertToFormat(QImage::Format_Indexed8));
        QTest::newRow("16 bits a sample")
            << FakeExportHost::png(ink(20, 10, 5).convertToFormat(QImage::Format_RGBA64));
        QImage profiled = ink(20, 10, 6);
        profiled.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
        QTest::newRow("colour profile") << FakeExportHost::png(profiled);
        QByteArray cut = FakeExportHost::png(ink(61, 47, 7));
        cut.remove(cut.indexOf("IDAT") + 60, 40);
        QTest::newRow("damaged") << cut;
        QTest::newRow("no PNG") << QByteArray("not a picture");
        QTest::newRow("a header claiming a huge picture") << claimingSize(FakeExportHost::png(ink(61, 47, 8)), 30000, 30000);
    }

    void decodesAsQtDoes()
    {
        QFETCH(QByteArray, data);
        const QImage qt = Image::imageWithData(data);
        const QImage ours = PngDecoder().decode(data);
        QCOMPARE(ours.format(), qt.format());
        QCOMPARE(ours, qt);
        QCOMPARE(ours.devicePixelRatio(), qt.devicePixelRatio());
    }

    void aKeptPictureIsReusedUnlessShared()
    {
        PngDecoder decoder;
        const QByteArray first = FakeExportHost::png(ink(64, 48, 1)),
                         second = FakeExportHost::png(ink(64, 48, 2));
        QImage kept = decoder.decode(first);
        const uchar* memory = kept.constBits();
        const QImage again = decoder.decode(second, std::move(kept));
        QCOMPARE(again.constBits(), memory);
        QCOMPARE(again, Image::imageWithData(second));
        // Another page still shows it: decoding goes elsewhere.
        const QImage shown = again;
        const QImage third = decoder.decode(first, again);
        QCOMPARE(third, Image::imageWithData(first));
        QCOMPARE(shown, Image::imageWithData(second));
        // A picture of another size is not used.
        QCOMPARE(decoder.decode(FakeExportHost::png(ink(10, 10, 3)), decoder.decode(first)),
            Image::imageWithData(FakeExportHost::png(ink(10, 10, 3))));
    }
};

INKWARDEN_TEST_MAIN(TestPngDecoder)

} // namespace test_PngDecoder

#include "test_PngDecoder.moc"
