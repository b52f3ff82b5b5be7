/*
 * Tests SmartPenEngine from raw packet decoding to delegate calls, with packets passed straight to
 * parsePacket and with bytes written into the AccessoryManager's socket pairs. Recorder implements
 * both the desk delegate and the calibration delegate and logs every call into one list, so the
 * tests can check which receiver heard what and in which order. Calibrations are saved per
 * protocol string and orientation through CalibrationStore into UserDefaults under a temporary
 * data root that init replaces before each test. reloadCalibrationData loads them for the
 * orientation the delegate reports. Socket tests use waitUntil for events that arrive
 * asynchronously.
 */
#include "ink/pen/CalibrationStore.h"
#include "ink/pen/SmartPenCalibrationDelegate.h"
#include "ink/pen/SmartPenDelegate.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/accessory/AccessoryManager.h"
#include "platform/services/Paths.h"
#include "platform/services/UserDefaults.h"
#include "platform/foundation/RunLoop.h"
#include "support/StreamFixtures.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace test_SmartPenEngine {

namespace {

// Pen protocol strings; each serves both as an accessory protocol and as the key a calibration is
// saved under.
const QString kStudio = QStringLiteral("com.mpen4u.mnote.studioi");
const QString kCreglei = QStringLiteral("com.cregleipen.myProtocol");
const QString kFlynote = QStringLiteral("com.yifangdigital.flynote");
const QString kYifang = QStringLiteral("com.yifangdigital.myprotocol");

// Same layout as the reader tests' packet, but status comes first and the header defaults to 0x80.
QByteArray packet(quint8 status, qint16 x, qint16 y, quint8 header = 0x80)
{
    const char bytes[6] = { char(header), char(status), char(x & 0xFF), char((x >> 8) & 0xFF), char(y & 0xFF),
        char((y >> 8) & 0xFF) };
    return QByteArray(bytes, 6);
}

// The pointer lives only as long as data; callers pass a temporary packet, which lasts until the
// end of the full expression.
const quint8* bytes(const QByteArray& data)
{
    return reinterpret_cast<const quint8*>(data.constData());
}

QString pointText(QPointF p)
{
    // arg(double) prints whole values without decimals, so (381, -138) logs as 381,-138.
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// Both delegates, logging into one list in the order the engine calls them.
class Recorder : public SmartPenDelegate, public SmartPenCalibrationDelegate {
public:
    void penOutOfRange() override { log("out"); }
    void penUpEvent(QPointF p) override { log("up " + pointText(p)); }
    void penDownEvent(QPointF p) override { log("down " + pointText(p)); }
    void penMoveEvent(QPointF p) override { log("move " + pointText(p)); }
    void penHoverEvent(QPointF p) override { log("hover " + pointText(p)); }
    void penConnected() override { log("connected"); }
    void penDisconnected() override { log("disconnected"); }
    // The engine reads this when reloading calibration and when turning points; the tests set it
    // per case.
    int getCurrentOrientation() override { return orientation; }
    void penDownEventForCalibration(QPointF p) override { log("cal-down " + pointText(p)); }
    void penMoveEventForCalibration(QPointF p) override { log("cal-move " + pointText(p)); }
    void penUpEventForCalibration(QPointF p) override { log("cal-up " + pointText(p)); }

    // Event names only, for sequences where the points do not matter.
    QStringList names() const
    {
        // Each entry is a word, followed by x,y for point events; this keeps only the word.
        QStringList out;
        for (const QString& entry : events)
            out << entry.section(' ', 0, 0);
        return out;
    }

    int orientation = 1;
    QStringList events;
    // Set once any call arrives off the main thread and never cleared.
    bool offMainThread = false;

private:
    void log(const QString& entry)
    {
        offMainThread = offMainThread || !RunLoop::main().isMainThread();
        events << entry;
    }
};

// Display and pen samples alike: the stored calibration maps every point to itself.
void storePerfectCalibration(const QString& protocol, int orientation)
{
    // Nine targets on a 3x3 grid of the 768x1024 screen (x at 50, 384, 718 and y at 50, 502, 954).
    // Passing the same list as both sample sets makes the stored matrix the identity.
    const CalibrationStore::PointsF targets { { { 50, 50 }, { 384, 50 }, { 718, 50 }, { 50, 502 },
        { 384, 502 }, { 718, 502 }, { 50, 954 }, { 384, 954 }, { 718, 954 } } };
    CalibrationStore store(UserDefaults::standardUserDefaults());
    QCOMPARE(store.save(protocol, orientation, targets, targets), CalibrationStore::Result::Saved);
}

// A delegate that is a QObject, as the desk's and the calibration screen's controllers are.
class ObjectRecorder : public QObject, public Recorder { };

using StreamFixtures::waitUntil;
using StreamFixtures::writeAll;

} // namespace

class TestSmartPenEngine : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        RunLoop::main().useManualClock(1000);
        // A fresh data root per test keeps calibrations saved by one test out of the next; reload
        // makes UserDefaults read from it.
        m_home = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_home->path());
        UserDefaults::standardUserDefaults().reload();
    }

    void rawPoints_data()
    {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<QPoint>("raw");
        // Coordinates are signed little-endian: 10 00 is 16, 20 00 is 32, ff 7f is 32767 and 00 80
        // is -32768.
        QTest::newRow("example") << QByteArray("\x80\x88\x10\x00\x20\x00", 6) << QPoint(16, 32);
        QTest::newRow("negative") << packet(0x89, -3600, -1) << QPoint(-3600, -1);
        QTest::newRow("extremes") << QByteArray("\x83\x8f\xff\x7f\x00\x80", 6) << QPoint(32767, -32768);
    }

    void rawPoints()
    {
        QFETCH(QByteArray, packet);
        QFETCH(QPoint, raw);
        QCOMPARE(SmartPenEngine::getPoint(bytes(packet)), raw);
    }

    void uncalibratedPointsSpanTheScreen_data()
    {
        QTest::addColumn<QPoint>("raw");
        QTest::addColumn<QPointF>("screen");
        // Raw x from -3600 to 3680 spans 0 to 768, and raw y from 1320 to 10830 spans 0 to 1024.
        // The point (16, 32) maps to 381.47, -138.69, and the expected point drops the fractions
        // toward zero.
        QTest::newRow("example") << QPoint(16, 32) << QPointF(381, -138);
        QTest::newRow("top left") << QPoint(-3600, 1320) << QPointF(0, 0);
        QTest::newRow("bottom right") << QPoint(3680, 10830) << QPointF(768, 1024);
        QTest::newRow("middle") << QPoint(40, 6075) << QPointF(384, 512);
    }

    void uncalibratedPointsSpanTheScreen()
    {
        QFETCH(QPoint, raw);
        QFETCH(QPointF, screen);
        AccessoryManager manager;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        QCOMPARE(engine.shiftPointToScreenUncalibrated(raw), screen);
    }

    void orientations_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QPointF>("point");
        // From (100, 200): portrait gives (768 - 100, 1004 - 200), upside down moves y up 20,
        // landscape right gives (1024 - 200, 100 - 20) and landscape left gives (200, 748 - 100).
        // Orientations 0 and 5 leave the point alone.
        QTest::newRow("1 portrait") << 1 << QPointF(668, 804);
        QTest::newRow("2 upside down") << 2 << QPointF(100, 180);
        QTest::newRow("3 landscape right") << 3 << QPointF(824, 80);
        QTest::newRow("4 landscape left") << 4 << QPointF(200, 648);
        QTest::newRow("0 none") << 0 << QPointF(100, 200);
        QTest::newRow("5 unknown") << 5 << QPointF(100, 200);
    }

    void orientations()
    {
        QFETCH(int, orientation);
        QFETCH(QPointF, point);
        QCOMPARE(SmartPenEngine::fixPointOrientation(QPointF(100, 200), orientation), point);
    }

    // The example bytes hover at raw (16, 32): (381, -138) on the screen, (381, -158) upside
    // down, unchanged by a perfect calibration.
    void examplePacketHoversThroughAStoredCalibration()
    {
        // Saved for orientation 2, which the recorder reports, so the reload picks this
        // calibration.
        storePerfectCalibration(kFlynote, 2);
        AccessoryManager manager;
        Recorder recorder;
        recorder.orientation = 2;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        engine.setDelegate(&recorder);
        engine.setProtocolString(kFlynote);
        engine.reloadCalibrationData();
        engine.parsePacket(bytes(QByteArray("\x80\x88\x10\x00\x20\x00", 6)));
        QCOMPARE(recorder.events, QStringList { "hover 381,-158" });
    }

    void penStates_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("events");
        const int out = -1; // 0x80 with every coordinate byte 0
        // Statuses 0x81, 0x89, 0x8B and 0x8F mean the tip touches and 0x88 means hovering. The
        // first touch is a down and later touches are moves; the first hover after a touch is an
        // up and later hovers are hovers.
        QTest::newRow("down, move, up, hover") << QList<int> { 0x89, 0x8B, 0x88,
            0x88 } << QStringList { "cal-down", "down", "cal-move", "move", "up", "cal-up", "hover" };
        QTest::newRow("hover, then a stroke") << QList<int> { 0x88, 0x81, 0x8F,
            0x88 } << QStringList { "hover", "down", "cal-down", "cal-move", "move", "up", "cal-up" };
        // Going out of range while touching sends the up to both receivers before out, and out
        // goes only to the desk delegate.
        QTest::newRow("out of range while touching lifts the tip") << QList<int> { 0x89, out, 0x88,
            0x89 } << QStringList { "down", "cal-down", "up", "cal-up", "out", "hover", "down", "cal-down" };
        QTest::newRow("out of range while hovering")
            << QList<int> { 0x88, out, 0x88 } << QStringList { "hover", "out", "hover" };
        // With coordinates (1, 2) these statuses give no event; only 0x80 at (0, 0) counts as out
        // of range.
        QTest::newRow("0x80 with a coordinate, even values")
            << QList<int> { 0x80, 0x82, 0x8E, 0x90 } << QStringList {};
    }

    void penStates()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, events);
        AccessoryManager manager;
        Recorder recorder;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        engine.setDelegate(&recorder);
        engine.setCalibrationDelegate(&recorder);
        for (int status : statuses)
            engine.parsePacket(bytes(status < 0 ? packet(0x80, 0, 0) : packet(quint8(status), 1, 2)));
        // A move reaches the calibration screen first; a down the desk first.
        QStringList expected = events;
        // Rows may list a down and its cal-down in either order. Swapping each cal-down that
        // directly precedes a down puts the desk's down first.
        for (int i = 0; i + 1 < expected.size(); ++i) {
            if (expected[i] == "cal-down" && expected[i + 1] == "down")
                expected.swapItemsAt(i, i + 1);
        }
        QCOMPARE(recorder.names(), expected);
    }

    void pointsForEachReceiver()
    {
        // Saved for orientation 3, the one the recorder reports.
        storePerfectCalibration(kStudio, 3);
        AccessoryManager manager;
        Recorder recorder;
        recorder.orientation = 3;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        engine.setProtocolString(kStudio);
        engine.setDelegate(&recorder);
        engine.setCalibrationDelegate(&recorder);
        engine.reloadCalibrationData();
        // Screen (384, 512): landscape right turns it into (1024 - 512, 384 - 20).
        engine.parsePacket(bytes(packet(0x89, 40, 6075)));
        // The second touch is a move and the hover lifts the tip. The calibration delegate gets
        // the down and the move at the unturned (384, 512).
        engine.parsePacket(bytes(packet(0x89, 40, 6075)));
        engine.parsePacket(bytes(packet(0x88, 40, 6075)));
        QCOMPARE(recorder.events,
            (QStringList { "down 512,364", "cal-down 384,512", "cal-move 384,512", "move 512,364",
                "up 512,364", "cal-up 512,364" }));
    }

    // Without a delegate the orientation is 0: points stay unturned, a reload changes nothing.
    void missingDelegateCountsAsOrientationZero()
    {
        AccessoryManager manager;
        Recorder recorder;
        recorder.orientation = 1;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        engine.setProtocolString(kCreglei);
        engine.setDelegate(&recorder);
        engine.reloadCalibrationData();
        const CalibrationMatrix portrait = engine.calibrationMatrix();
        // No calibration is saved for kCreglei in this fresh data root, yet the reload for
        // orientation 1 gives a usable matrix.
        QVERIFY(portrait.isUsable());
        engine.setDelegate(nullptr);
        engine.reloadCalibrationData();
        // With no delegate the orientation is 0, and the loaded fields match the ones loaded for
        // orientation 1.
        QCOMPARE(engine.calibrationMatrix().X0, portrait.X0);
        QCOMPARE(engine.calibrationMatrix().N, portrait.N);

        engine.setCalibrationDelegate(&recorder);
        recorder.events.clear();
        // Only the calibration delegate is set, so the touch and the lift reach it alone.
        engine.parsePacket(bytes(packet(0x89, 40, 6075)));
        engine.parsePacket(bytes(packet(0x88, 40, 6075)));
        QCOMPARE(recorder.names(), (QStringList { "cal-down", "cal-up" }));
    }

    void anUnusableMatrixRepeatsTheLastPoint()
    {
        AccessoryManager manager;
        Recorder recorder;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        engine.setDelegate(&recorder);
        // No protocol is set, so nothing is loaded and the matrix is unusable.
        QVERIFY(!engine.calibrationMatrix().isUsable());
        engine.parsePacket(bytes(packet(0x88, 40, 6075)));
        engine.parsePacket(bytes(packet(0x88, 900, 200)));
        // Neither raw point is mapped; the delegate gets the point the engine started with, (0,
        // 0).
        QCOMPARE(recorder.events, (QStringList { "hover 0,0", "hover 0,0" }));
    }

    void reloadPrefersTheUsersCalibration()
    {
        storePerfectCalibration(kYifang, 1);
        AccessoryManager manager;
        Recorder recorder;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        engine.setDelegate(&recorder);
        engine.setProtocolString(kYifang);
        // Only orientation 1 has a saved user calibration; the other orientations still load a
        // matrix with N > 0 that is not the identity.
        for (int orientation : { 4, 3, 2, 1 }) {
            recorder.orientation = orientation;
            engine.reloadCalibrationData();
            const CalibrationMatrix& m = engine.calibrationMatrix();
            QVERIFY(m.N > 0);
            // Only the user's own perfect calibration is the identity.
            QCOMPARE(m.Xx == m.N && m.X0 == 0 && m.Yy == m.N && m.Y0 == 0, orientation == 1);
        }
        // Neither a user's nor a maker's calibration for an unknown protocol: the matrix stays.
        engine.setProtocolString("com.example.other");
        recorder.orientation = 2;
        engine.reloadCalibrationData();
        // The identity from the orientation-1 reload stays, because nothing can be loaded for the
        // unknown protocol.
        QCOMPARE(engine.calibrationMatrix().Xx, engine.calibrationMatrix().N);
    }

    void calibratedInAnyOrientation()
    {
        AccessoryManager manager;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        engine.setProtocolString(kFlynote);
        QVERIFY(!engine.isPenCalibrated());
        // The check reads the store each time it is asked, so saving after the engine exists
        // changes the answer, and a calibration for orientation 4 alone is enough.
        storePerfectCalibration(kFlynote, 4);
        QVERIFY(engine.isPenCalibrated());
        engine.setProtocolString(kStudio);
        QVERIFY(!engine.isPenCalibrated());
        engine.setProtocolString(QString());
        QVERIFY(!engine.isPenCalibrated());
    }

    // First accessory that speaks any pen protocol, with the first of its protocols in the
    // engine's order.
    void startupPicksAConnectedPen()
    {
        AccessoryManager manager;
        const int a = manager.attachSocketPair({ "com.example.keyboard" });
        // b lists kYifang before kCreglei, yet the engine picks kCreglei, so the engine's own
        // order decides. c is never chosen because b comes first.
        const int b = manager.attachSocketPair({ kYifang, kCreglei });
        const int c = manager.attachSocketPair({ kStudio });
        Recorder recorder;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        QVERIFY(engine.isPenConnected());
        QCOMPARE(engine.protocolString(), kCreglei);
        // Closing the test's ends of the socket pairs lets the manager drop the accessories.
        for (int fd : { a, b, c })
            ::close(fd);
    }

    // Delegates that are destroyed while the engine lives hear nothing more, and the engine
    // reads them as gone.
    void destroyedDelegatesHearNothing()
    {
        AccessoryManager manager;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        auto recorder = std::make_unique<ObjectRecorder>();
        engine.setDelegate(recorder.get());
        engine.setCalibrationDelegate(recorder.get());
        recorder.reset();
        // Both getters return null once the QObject is gone, without any call to the setters.
        QVERIFY(!engine.delegate());
        QVERIFY(!engine.calibrationDelegate());
        engine.setProtocolString(kFlynote);
        engine.parsePacket(bytes(packet(0x89, 16, 32)));
        engine.parsePacket(bytes(packet(0x88, 16, 32)));
        engine.reloadCalibrationData();
        // Connecting, writing and leaving call no delegate either.
        const int pen = manager.attachSocketPair({ kFlynote });
        QVERIFY(engine.isPenConnected());
        QVERIFY(writeAll(pen, packet(0x89, 1, 2)));
        ::close(pen);
        // The manager notices the closed socket asynchronously, so the test waits before checking
        // the connection.
        QVERIFY(waitUntil([&] { return manager.connectedAccessories().isEmpty(); }));
        QVERIFY(!engine.isPenConnected());
    }

    void pensComingAndGoing()
    {
        AccessoryManager manager;
        Recorder recorder;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        engine.setDelegate(&recorder);
        QVERIFY(!engine.isPenConnected());

        // An accessory without a pen protocol neither connects the engine nor calls the delegate.
        const int keyboard = manager.attachSocketPair({ "com.example.keyboard" });
        QVERIFY(recorder.events.isEmpty());
        const int first = manager.attachSocketPair({ kFlynote });
        QCOMPARE(recorder.events, QStringList { "connected" });
        QCOMPARE(engine.protocolString(), kFlynote);
        // A second pen replaces the first.
        const int second = manager.attachSocketPair({ kStudio });
        QCOMPARE(recorder.events, (QStringList { "connected", "connected" }));
        QCOMPARE(engine.protocolString(), kStudio);
        // Only the new pen is read.
        QVERIFY(writeAll(first, packet(0x89, 1, 2)));
        QVERIFY(writeAll(second, packet(0x88, 1, 2)));
        QVERIFY(waitUntil([&] { return recorder.events.size() == 3; }));
        QCOMPARE(recorder.names().last(), "hover");
        // Removing the hover leaves the two connected events, so the count below shows that the
        // closes add nothing.
        recorder.events.removeLast();

        // Other accessories leaving, the replaced pen included, change nothing.
        ::close(keyboard);
        ::close(first);
        // Only the second pen is still attached.
        QVERIFY(waitUntil([&] { return manager.connectedAccessories().size() == 1; }));
        QCOMPARE(recorder.events.size(), 2);
        QVERIFY(engine.isPenConnected());

        ::close(second);
        QVERIFY(waitUntil([&] { return manager.connectedAccessories().isEmpty(); }));
        QCOMPARE(recorder.events.last(), "disconnected");
        QVERIFY(!engine.isPenConnected());
        // Disconnecting also clears the protocol string.
        QVERIFY(engine.protocolString().isEmpty());
    }

    // A pen that cannot be opened (here: another reader holds it) is not reported connected.
    void connectedOnlyWhenASessionOpened()
    {
        AccessoryManager manager;
        Recorder first, second;
        SmartPenEngine holder(manager, UserDefaults::standardUserDefaults());
        holder.setDelegate(&first);
        SmartPenEngine other(manager, UserDefaults::standardUserDefaults());
        other.setDelegate(&second);
        // The warning comes during attachSocketPair, so it is registered before the attach.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Smart pen: cannot open a session .*"));
        const int pen = manager.attachSocketPair({ kFlynote });
        QCOMPARE(first.events, QStringList { "connected" });
        // The second engine opened no session, so it reports no connection now and no
        // disconnection later.
        QVERIFY(second.events.isEmpty());
        QVERIFY(!other.isPenConnected());
        ::close(pen);
        QVERIFY(waitUntil([&] { return manager.connectedAccessories().isEmpty(); }));
        QCOMPARE(first.events.last(), "disconnected");
        QVERIFY(second.events.isEmpty());
    }

    // Packets written into the accessory reach the delegate on the main thread, in order, in
    // screen points; leading bytes of a broken packet are skipped.
    void packetsFromTheAccessoryReachTheDelegate()
    {
        storePerfectCalibration(kCreglei, 2);
        AccessoryManager manager;
        Recorder recorder;
        recorder.orientation = 2;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        engine.setDelegate(&recorder);
        const int pen = manager.attachSocketPair({ kCreglei });
        // The protocol comes from the connection, so the reload follows the attach; clearing drops
        // the connected event.
        engine.reloadCalibrationData();
        recorder.events.clear();

        // The stream opens with the last 3 bytes of a packet, which must be skipped.
        QByteArray stream = packet(0x88, 7, 7).mid(3);
        stream += packet(0x89, 40, 6075); // screen (384, 512)
        stream += packet(0x89, -1780, 6075); // (192, 512)
        stream += packet(0x89, -1780, 10830); // (192, 1024)
        stream += packet(0x88, -1780, 10830);
        QVERIFY(writeAll(pen, stream));
        QVERIFY(waitUntil([&] { return recorder.events.size() == 4; }));
        // Orientation 2 moves each y up by 20 and the perfect calibration changes nothing else, so
        // (384, 512) arrives as (384, 492).
        QCOMPARE(recorder.events,
            (QStringList { "down 384,492", "move 192,492", "move 192,1004", "up 192,1004" }));
        QVERIFY(!recorder.offMainThread);
        ::close(pen);
        QVERIFY(waitUntil([&] { return recorder.events.size() == 5; }));
        QCOMPARE(recorder.events.last(), "disconnected");
    }

    // Far more than the ring holds, in one write: nothing is lost or reordered.
    void aBurstLosesNothing()
    {
        AccessoryManager manager;
        Recorder recorder;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        // Only the calibration delegate is set, so no connected event is counted.
        engine.setCalibrationDelegate(&recorder);
        const int pen = manager.attachSocketPair({ kStudio });
        constexpr int count = 400;
        QByteArray burst;
        for (int i = 0; i < count - 1; ++i)
            burst += packet(0x89, qint16(-3600 + (7280 * i + 767) / 768), 1320); // screen x = i
        burst += packet(0x88, 0, 1320);
        QVERIFY(writeAll(pen, burst));
        // 400 events: one cal-down, 398 cal-moves and the final cal-up, with points that follow
        // the uncalibrated mapping.
        QVERIFY(waitUntil([&] { return recorder.events.size() == count; }));
        QCOMPARE(recorder.events.first(), "cal-down 0,0");
        for (int i = 1; i < count - 1; ++i)
            QCOMPARE(recorder.events[i], QStringLiteral("cal-move %1,0").arg(i));
        QCOMPARE(recorder.names().last(), "cal-up");
        ::close(pen);
        QVERIFY(waitUntil([&] { return manager.connectedAccessories().isEmpty(); }));
    }

    void aPenLeavingMidStrokeLiftsTheTipFirst()
    {
        AccessoryManager manager;
        Recorder recorder;
        SmartPenEngine engine(manager, UserDefaults::standardUserDefaults());
        engine.setDelegate(&recorder);
        const int pen = manager.attachSocketPair({ kFlynote });
        QVERIFY(writeAll(pen, packet(0x89, 40, 6075)));
        QVERIFY(waitUntil([&] { return recorder.events.size() == 2; }));
        ::close(pen);
        QVERIFY(waitUntil([&] { return recorder.events.size() == 4; }));
        QCOMPARE(recorder.names(), (QStringList { "connected", "down", "up", "disconnected" }));
        // The up carries the point of the down.
        QCOMPARE(recorder.events[2].section(' ', 1), recorder.events[1].section(' ', 1));
    }

private:
    // One temporary data root per test; replacing it in init deletes the previous one.
    std::unique_ptr<QTemporaryDir> m_home;
};

INKWARDEN_TEST_GUILESS_MAIN(TestSmartPenEngine)

} // namespace test_SmartPenEngine

#include "test_SmartPenEngine.moc"
