/*
 * Checks the general pasteboard's image support on top of Qt's system clipboard. One test
 * round-trips an image through setImage and image(). The other places raw bytes under a MIME type
 * on the clipboard, as another program would, and checks which of them hasImage() and image()
 * accept.
 */
#include "platform/foundation/Pasteboard.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

namespace test_Pasteboard {

namespace {

// The single green pixel at (3, 5) on a red field makes a flipped, shifted or scaled read show up
// as a wrong colour.
QImage sample()
{
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40));
    image.setPixelColor(3, 5, QColor(10, 220, 30));
    return image;
}

} // namespace

class TestPasteboard : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with an empty clipboard, so an earlier test's image cannot satisfy
    // hasImage().
    void init() { QGuiApplication::clipboard()->clear(); }

    void imageRoundTrip()
    {
        Pasteboard& board = Pasteboard::generalPasteboard();
        QVERIFY(!board.hasImage());
        QVERIFY(board.image().isNull());
        board.setImage(sample());
        QVERIFY(board.hasImage());
        const QImage back = board.image();
        QCOMPARE(back.size(), QSize(12, 8));
        QCOMPARE(back.pixelColor(0, 0), QColor(200, 30, 40));
        QCOMPARE(back.pixelColor(3, 5), QColor(10, 220, 30));
        // Setting a null image must leave no image on the pasteboard.
        board.setImage(QImage());
        QVERIFY(!board.hasImage());
    }

    // Another program's image item, in any format Qt reads, is accepted; other items are not
    // images.
    void foreignItems_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("image");
        QTest::newRow("png") << "image/png" << QByteArray("PNG") << true;
        QTest::newRow("bmp") << "image/bmp" << QByteArray("BMP") << true;
        QTest::newRow("jpeg") << "image/jpeg" << QByteArray("JPG") << true;
        // The type says PNG but the bytes stay the placeholder text, so a failed decode must count
        // as no image.
        QTest::newRow("broken png") << "image/png" << QByteArray() << false;
        QTest::newRow("text") << "text/plain" << QByteArray() << false;
    }
    void foreignItems()
    {
        QFETCH(QString, mime);
        QFETCH(QByteArray, format);
        QFETCH(bool, image);
        QByteArray bytes("not an image");
        // When a format is given, the placeholder is cleared and the sample is encoded into the
        // same byte array through the buffer.
        if (!format.isEmpty()) {
            QBuffer buffer(&bytes);
            bytes.clear();
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(sample().save(&buffer, format.constData()));
        }
        auto* data = new QMimeData;
        data->setData(mime, bytes);
        // The clipboard takes ownership of the QMimeData, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        Pasteboard& board = Pasteboard::generalPasteboard();
        QCOMPARE(board.hasImage(), image);
        if (image) {
            QCOMPARE(board.image().size(), QSize(12, 8));
            // A foreign image decodes at a device pixel ratio of 1, so its logical size equals the
            // encoded 12 by 8 pixels.
            QCOMPARE(board.image().devicePixelRatio(), 1.0);
        }
    }
};

INKWARDEN_TEST_MAIN(TestPasteboard)

} // namespace test_Pasteboard

#include "test_Pasteboard.moc"
