/*
 * Tests PenPacketReader, which takes pen bytes into a ring through append and then passes each
 * whole 6-byte packet to a callback from parse. The helpers build packets as header, status, then
 * x and y as little-endian 16-bit values, and feed pushes one piece of a stream and collects what
 * parse yields. The tests pin which header/status pairs start a packet, resynchronising after a
 * broken packet at every split point, skipping garbage, holding back an incomplete packet, and a
 * ring that fills to one byte short of its size and wraps.
 */
#include "ink/pen/PenPacketReader.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_PenPacketReader {

namespace {

QByteArray packet(quint8 header, quint8 status, qint16 x, qint16 y)
{
    // Bytes 2 to 5 hold x then y, low byte first; x = -3600 becomes 0xF0 then 0xF1.
    const char bytes[6] = { char(header), char(status), char(x & 0xFF), char((x >> 8) & 0xFF), char(y & 0xFF),
        char((y >> 8) & 0xFF) };
    return QByteArray(bytes, 6);
}

// Packets with the four header values and coordinates whose bytes cannot pass for a packet start.
QList<QByteArray> samplePackets()
{
    return { packet(0x80, 0x88, 16, 32), packet(0x81, 0x89, 1000, 5000), packet(0x82, 0x8B, -3600, 1320),
        packet(0x83, 0x80, 0, 0), packet(0x80, 0x8F, 4000, 10000) };
}

QList<QByteArray> feed(PenPacketReader& reader, const QByteArray& bytes)
{
    QList<QByteArray> out;
    // The pieces in these tests fit in the ring's free space, so a short take would mean lost
    // bytes.
    const int taken = reader.append(bytes.constData(), int(bytes.size()));
    Q_ASSERT(taken == bytes.size());
    // Each packet reaches the callback as a pointer to its 6 bytes and is copied into the list.
    reader.parse([&](const quint8* p) { out << QByteArray(reinterpret_cast<const char*>(p), 6); });
    return out;
}

} // namespace

class TestPenPacketReader : public QObject {
    Q_OBJECT
private slots:
    void packetStartTest_data()
    {
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("starts");
        // Rows sit on each side of the accepted ranges: headers 0x80 to 0x83 with statuses 0x80 to
        // 0x8F start a packet, and 0x84, 0x7F and 0x90 do not.
        QTest::newRow("0x80 0x80") << 0x80 << 0x80 << true;
        QTest::newRow("0x83 0x8F") << 0x83 << 0x8F << true;
        QTest::newRow("header 0x84") << 0x84 << 0x88 << false;
        QTest::newRow("header 0x7F") << 0x7F << 0x88 << false;
        QTest::newRow("status 0x90") << 0x80 << 0x90 << false;
        QTest::newRow("status 0x7F") << 0x80 << 0x7F << false;
    }

    void packetStartTest()
    {
        QFETCH(int, header);
        QFETCH(int, status);
        QFETCH(bool, starts);
        QCOMPARE(PenPacketReader::startsPacket(quint8(header), quint8(status)), starts);
    }

    // A stream that begins inside a packet, delivered in two pieces split at every offset,
    // yields the whole packets after the broken one, in order.
    void resynchronisesAcrossEverySplit()
    {
        const QList<QByteArray> packets = samplePackets();
        // start cuts 0 to 5 bytes off the first packet; at 0 the packet is whole and is expected
        // as well.
        for (int start = 0; start < 6; ++start) {
            QByteArray stream = packets.first().mid(start);
            for (qsizetype i = 1; i < packets.size(); ++i)
                stream += packets[i];
            const QList<QByteArray> expected = start == 0 ? packets : packets.mid(1);
            // split runs up to stream.size() inclusive, so either piece may be empty.
            for (int split = 0; split <= stream.size(); ++split) {
                PenPacketReader reader;
                QList<QByteArray> got = feed(reader, stream.left(split));
                got += feed(reader, stream.mid(split));
                QVERIFY2(
                    got == expected, qPrintable(QStringLiteral("start %1 split %2").arg(start).arg(split)));
                // Nothing is left over, because the stream ends on a packet boundary and the
                // broken head was discarded.
                QCOMPARE(reader.available(), 0);
            }
        }
    }

    void garbageBetweenPacketsIsSkipped()
    {
        PenPacketReader reader;
        // No two neighbouring bytes here form a valid pair: 0x01, 0x84, 0x88, 0x7F and 0x90 fail
        // as headers, 0x80 fails with status 0x7F, and the zeros fail as well.
        const QByteArray stream = QByteArray("\x01\x84\x88\x80\x7f\x90", 6) + packet(0x80, 0x89, 7, 9)
            + QByteArray("\x00\x00", 2) + packet(0x81, 0x88, 10, 11);
        const QList<QByteArray> got = feed(reader, stream);
        QCOMPARE(got, (QList<QByteArray> { packet(0x80, 0x89, 7, 9), packet(0x81, 0x88, 10, 11) }));
    }

    void anIncompletePacketWaitsForTheRest()
    {
        PenPacketReader reader;
        const QByteArray p = packet(0x80, 0x89, 300, 400);
        QVERIFY(feed(reader, p.left(5)).isEmpty());
        // The 5 bytes stay buffered until the sixth arrives.
        QCOMPARE(reader.available(), 5);
        QCOMPARE(feed(reader, p.mid(5)), QList<QByteArray> { p });
    }

    // The ring never runs over bytes it has not parsed; it wraps around cleanly.
    void ringKeepsUnparsedBytesAndWraps()
    {
        PenPacketReader reader;
        const QByteArray lots(2000, '\x01');
        // One slot stays empty, so a full ring holds kRingSize - 1 bytes and the rest of the 2000
        // is refused.
        QCOMPARE(reader.append(lots.constData(), int(lots.size())), PenPacketReader::kRingSize - 1);
        QCOMPARE(reader.freeSpace(), 0);
        QCOMPARE(reader.append(lots.constData(), 10), 0);
        reader.parse([](const quint8*) { QFAIL("no packet in filler"); });
        // parse drops filler only while a whole packet's worth remains, which leaves 5 bytes.
        QCOMPARE(reader.available(), 5);

        QList<QByteArray> got;
        QByteArray stream;
        for (int i = 0; i < 400; ++i)
            stream += packet(0x80 | (i & 3), 0x89, qint16(i), qint16(2 * i));
        for (qsizetype at = 0; at < stream.size(); at += PenPacketReader::kChunkSize) {
            const QByteArray chunk = stream.mid(at, PenPacketReader::kChunkSize);
            // Each chunk fits because the previous parse freed the packets it consumed.
            QCOMPARE(reader.append(chunk.constData(), int(chunk.size())), int(chunk.size()));
            reader.parse([&](const quint8* p) { got << QByteArray(reinterpret_cast<const char*>(p), 6); });
        }
        QCOMPARE(got.size(), 400);
        // Packet 399 has header 0x80 | 3 and y 798.
        QCOMPARE(got.last(), packet(0x83, 0x89, 399, 798));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestPenPacketReader)

} // namespace test_PenPacketReader

#include "test_PenPacketReader.moc"
