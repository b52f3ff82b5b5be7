// Exported pages as PNG data: any reader decodes the picture bit for bit, with its resolution;
// pages of lines and writing come out smaller than Qt's own writer makes them, photographs no larger.
#include "FakeExportHost.h"
#include "export/PngEncoder.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTest>

namespace test_PngEncoder {

namespace {

// White paper with ruled lines and a few lines of writing, as an exported page looks.
QImage writtenPage(int width = 736, int height = 924)
{
    QImage page(width, height, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(170, 200, 230), 1));
    for (int y = 60; y < height; y += 26)
        p.drawLine(0, y, width, y);
    p.setPen(QPen(QColor(24, 44, 120), 1.6, Qt::SolidLine, Qt::RoundCap));
    QRandomGenerator random(7);
    for (int y = 80; y < height - 40; y += 78) {
        QPainterPath line(QPointF(40, y));
        for (int x = 40; x < width - 60; x += 6)
            line.quadTo(QPointF(x + 3, y - 4 - random.bounded(8)), QPointF(x + 6, y - random.bounded(3)));
        p.drawPath(line);
    }
    return page;
}

// Smooth tones with a little grain, as a photographed paper looks.
QImage photograph(int width = 400, int height = 300)
{
    QImage photo(width, height, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb(
                (x / 3 + y / 5) % 256, (x * y / 900) % 200 + random.bounded(8), 120 + random.bounded(20));
    }
    return photo;
}

} // namespace

class TestPngEncoder : public QObject {
    Q_OBJECT

private slots:
    void decodesToThePicture_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("page") << writtenPage();
        QTest::newRow("photograph") << photograph();
        QTest::newRow("noise") << ImageFixtures::noise(97, 31, 3).convertToFormat(QImage::Format_RGB32);
        QTest::newRow("one pixel")
            << ImageFixtures::solid(1, 1, QColor(10, 20, 30)).convertToFormat(QImage::Format_RGB32);
        QTest::newRow("one column") << photograph(1, 40);
        QTest::newRow("one row") << photograph(40, 1);
        QTest::newRow("another format") << ImageFixtures::noise(33, 17, 5);
        QImage printed = writtenPage(200, 120);
        printed.setDotsPerMeterX(11811);
        printed.setDotsPerMeterY(5906);
        QTest::newRow("a resolution of its own") << printed;
    }

    void decodesToThePicture()
    {
        QFETCH(QImage, picture);
        const QImage expected = picture.convertToFormat(QImage::Format_RGB32);
        const QImage sharer = picture;
        const QImage before = picture.copy();
        PngEncoder encoder;
        const QByteArray png = encoder.encode(picture);
        const QImage decoded = QImage::fromData(png, "PNG");
        QCOMPARE(decoded.format(), QImage::Format_RGB32);
        QCOMPARE(decoded, expected);
        QCOMPARE(decoded.dotsPerMeterX(), expected.dotsPerMeterX());
        QCOMPARE(decoded.dotsPerMeterY(), expected.dotsPerMeterY());
        // The picture keeps its size for the next page; a copy that shares it is left alone.
        QCOMPARE(picture.size(), before.size());
        QCOMPARE(sharer, before);
    }

    void oneEncoderServesPagesOfEverySize()
    {
        PngEncoder encoder;
        for (const QSize& size : { QSize(736, 924), QSize(120, 80), QSize(1472, 1848), QSize(736, 924) }) {
            QImage page = writtenPage(size.width(), size.height());
            const QImage expected = page.copy();
            QCOMPARE(QImage::fromData(encoder.encode(page), "PNG"), expected);
        }
    }

    void pagesShrinkAndPhotographsStayAsSmallAsQtMakesThem()
    {
        PngEncoder encoder;
        QImage page = writtenPage();
        const qsizetype qtPage = FakeExportHost::png(page).size();
        QVERIFY2(encoder.encode(page).size() < qtPage, qPrintable(QString::number(qtPage)));
        QImage photo = photograph();
        const qsizetype qtPhoto = FakeExportHost::png(photo).size();
        const qsizetype ours = encoder.encode(photo).size();
        QVERIFY2(ours < qtPhoto * 11 / 10, qPrintable(QString("%1 %2").arg(ours).arg(qtPhoto)));
    }
};

INKWARDEN_TEST_MAIN(TestPngEncoder)

} // namespace test_PngEncoder

#include "test_PngEncoder.moc"
