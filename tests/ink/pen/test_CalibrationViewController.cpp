// The calibration screen in a real window, driven by pen packets through the engine (and once
// through a socket-pair accessory), the way a pen on the tablet would drive it.
#include "ink/pen/CalibrationStore.h"
#include "ink/pen/CalibrationViewController.h"
#include "ink/pen/SmartPenDelegate.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/accessory/AccessoryManager.h"
#include "platform/services/Paths.h"
#include "platform/services/StringTable.h"
#include "platform/services/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/StringDrawing.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/StreamFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace test_CalibrationViewController {

namespace {

const QString kFlynote = QStringLiteral("com.yifangdigital.flynote");
const QString kStudio = QStringLiteral("com.mpen4u.mnote.studioi");
constexpr int kReports = CalibrationSampler::kSamplesPerTarget;

QByteArray packet(quint8 status, QPoint raw)
{
    const qint16 x = qint16(raw.x()), y = qint16(raw.y());
    const char bytes[6] = { char(0x80), char(status), char(x & 0xFF), char((x >> 8) & 0xFF), char(y & 0xFF),
        char((y >> 8) & 0xFF) };
    return QByteArray(bytes, 6);
}

// The point as the engine hands it to the calibration screen (scaled to the screen, not yet
// turned) for a point of the screen's root view in an orientation.
QPointF unturned(QPointF p, int orientation)
{
    switch (orientation) {
    case 1:
        return { 768 - p.x(), 1004 - p.y() };
    case 2:
        return { p.x(), p.y() + 20 };
    case 3:
        return { p.y() + 20, 1024 - p.x() };
    case 4:
        return { 748 - p.y(), p.x() };
    default:
        return p;
    }
}

// Raw pen coordinates that the engine scales back to exactly the (whole) screen point.
QPoint rawFor(QPointF screen)
{
    const int x = int(screen.x()), y = int(screen.y());
    return { (7280 * x + 767) / 768 - 3600, (9510 * y + 1023) / 1024 + 1320 };
}

QPoint rawForRootPoint(QPointF p, int orientation)
{
    return rawFor(unturned(p, orientation));
}

// The tip down on `p` and `reports - 1` moves there, then lifted.
QByteArray stroke(QPointF p, int orientation, int reports = kReports)
{
    const QPoint raw = rawForRootPoint(p, orientation);
    QByteArray out;
    for (int i = 0; i < reports; ++i)
        out += packet(0x89, raw);
    out += packet(0x88, raw);
    return out;
}

void feed(SmartPenEngine& engine, const QByteArray& packets)
{
    for (qsizetype i = 0; i + 6 <= packets.size(); i += 6)
        engine.parsePacket(reinterpret_cast<const quint8*>(packets.constData() + i));
}

QList<QPointF> targetsFor(QSizeF bounds)
{
    const double w = bounds.width(), h = bounds.height();
    QList<QPointF> out;
    for (double y : { 50.0, h / 2, h - 50 }) {
        for (double x : { 50.0, w / 2, w - 50 })
            out << QPointF(x, y);
    }
    return out;
}

QStringList keysOnDisk()
{
    QSettings file(UserDefaults::standardUserDefaults().filePath(), QSettings::IniFormat);
    return file.allKeys();
}

using StreamFixtures::waitUntil;
using StreamFixtures::writeAll;

// The screen the calibration is presented over: it turns to every orientation.
class Screen : public ViewController {
public:
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
};

class DeskStandIn : public SmartPenDelegate {
public:
    void penOutOfRange() override { ++events; }
    void penUpEvent(QPointF) override { ++events; }
    void penDownEvent(QPointF) override { ++events; }
    void penMoveEvent(QPointF) override { ++events; }
    void penHoverEvent(QPointF) override { ++events; }
    void penConnected() override { }
    void penDisconnected() override { }
    int getCurrentOrientation() override { return 1; }
    int events = 0;
};

// A window with a screen turned to `orientation` and the calibration presented over it.
struct Stage {
    explicit Stage(int orientation = 1)
    {
        engine.setProtocolString(kFlynote);
        window.addSubview(screen->view());
        window.setDeviceOrientation(orientation);
        driver.advance(2);
        calibration = std::make_shared<CalibrationViewController>(engine);
        screen->presentModalViewController(calibration, false);
        driver.flush();
    }

    QPointF target(int i) const { return calibration->sampler().perfectDisplaySample()[size_t(i)]; }
    int orientation() const { return calibration->interfaceOrientation(); }
    // Holds the pen on the current target for a whole sample.
    void completeTarget() { feed(engine, stroke(target(calibration->curPoint()), orientation())); }
    void completeAll()
    {
        for (int i = calibration->curPoint(); i < CalibrationSampler::kTargetCount; ++i)
            completeTarget();
    }
    void rotate(int to)
    {
        window.setDeviceOrientation(to);
        driver.advance(2);
    }

    AccessoryManager manager;
    SmartPenEngine engine { manager, UserDefaults::standardUserDefaults() };
    Window window;
    TestDriver driver { &window };
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::shared_ptr<CalibrationViewController> calibration;
};

QString storedKey(const QString& protocol, int orientation, const char* kind, int i)
{
    return CalibrationStore::key(protocol, orientation, kind, i);
}

} // namespace

class TestCalibrationViewController : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
        m_home = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_home->path());
        UserDefaults::standardUserDefaults().reload();
    }

    void nineTargetsInOrderStoreTheCalibration_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QSizeF>("bounds");
        QTest::newRow("portrait") << 1 << QSizeF(768, 1004);
        QTest::newRow("upside down") << 2 << QSizeF(768, 1004);
        QTest::newRow("landscape right") << 3 << QSizeF(1024, 748);
        QTest::newRow("landscape left") << 4 << QSizeF(1024, 748);
    }

    void nineTargetsInOrderStoreTheCalibration()
    {
        QFETCH(int, orientation);
        QFETCH(QSizeF, bounds);
        Stage stage(orientation);
        auto& c = *stage.calibration;
        QCOMPARE(c.interfaceOrientation(), orientation);
        QCOMPARE(c.view()->bounds().size(), bounds);
        const QList<QPointF> targets = targetsFor(bounds);

        // The pen lands a few points off each target; the averages are what it reported.
        const QPointF offset(-3, 4);
        for (int i = 0; i < CalibrationSampler::kTargetCount; ++i) {
            QCOMPARE(c.curPoint(), i);
            QCOMPARE(c.crosshair()->center(), targets[i]);
            QVERIFY(!c.crosshair()->isHidden());
            QVERIFY(c.successLabel()->isHidden());
            feed(stage.engine, stroke(targets[i] + offset, orientation));
            stage.driver.advance(1);
        }
        QVERIFY(c.sampler().isFinished());
        QVERIFY(!c.successLabel()->isHidden());
        QCOMPARE(c.successLabel()->text(), localized("CalibrationComplete"));
        QVERIFY(c.failureLabel()->isHidden());
        QCOMPARE(c.crosshair()->alpha(), 0.0);

        const QStringList keys = keysOnDisk();
        QCOMPARE(keys.size(), 36);
        const QString prefix = QStringLiteral("%1.%2.").arg(kFlynote).arg(orientation);
        for (const QString& key : keys)
            QVERIFY2(key.startsWith(prefix), qPrintable(key));
        auto& defaults = UserDefaults::standardUserDefaults();
        for (int i = 0; i < CalibrationSampler::kTargetCount; ++i) {
            QCOMPARE(defaults.integerForKey(storedKey(kFlynote, orientation, "XD", i)), int(targets[i].x()));
            QCOMPARE(defaults.integerForKey(storedKey(kFlynote, orientation, "YD", i)), int(targets[i].y()));
            QCOMPARE(defaults.integerForKey(storedKey(kFlynote, orientation, "XP", i)),
                int(targets[i].x() + offset.x()));
            QCOMPARE(defaults.integerForKey(storedKey(kFlynote, orientation, "YP", i)),
                int(targets[i].y() + offset.y()));
        }
        QVERIFY(stage.engine.isPenCalibrated());

        // Finished: the pen changes nothing more.
        feed(stage.engine, stroke(targets[0], orientation));
        QCOMPARE(c.curPoint(), CalibrationSampler::kTargetCount - 1);
        QVERIFY(!c.successLabel()->isHidden());
    }

    // A target counts reports strictly within 25 points of it on both axes.
    void vicinityOf25Points_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<bool>("near");
        QTest::newRow("on target") << QPointF(0, 0) << true;
        QTest::newRow("25 right") << QPointF(25, 0) << false;
        QTest::newRow("24.9 right") << QPointF(24.9, 0) << true;
        QTest::newRow("25 above") << QPointF(0, -25) << false;
        QTest::newRow("24.9 left and below") << QPointF(-24.9, 24.9) << true;
        QTest::newRow("24 left, 26 below") << QPointF(-24, 26) << false;
    }

    void vicinityOf25Points()
    {
        QFETCH(QPointF, offset);
        QFETCH(bool, near);
        Stage stage;
        auto& c = *stage.calibration;
        const QPointF at = stage.target(0) + offset;
        c.penDownEventForCalibration(unturned(at, 1));
        QCOMPARE(c.currentSample(), near ? 1 : 0);
        QCOMPARE(!c.ripple()->isHidden(), near);
        for (int i = 1; i < kReports; ++i)
            c.penMoveEventForCalibration(unturned(at, 1));
        QCOMPARE(c.curPoint(), near ? 1 : 0);
    }

    // While the pen is held on the target the ripple pulses around it; straying from the target
    // or lifting the pen hides it and starts the target over.
    void holdingStrayingAndLifting_data()
    {
        QTest::addColumn<int>("heldReports");
        QTest::addColumn<QPointF>("then");
        QTest::addColumn<bool>("lift");
        QTest::newRow("99 then 25 off") << 99 << QPointF(25, 0) << false;
        QTest::newRow("1 then 30 off") << 1 << QPointF(0, 30) << false;
        QTest::newRow("50 then lifted") << 50 << QPointF() << true;
        QTest::newRow("99 then lifted") << 99 << QPointF() << true;
    }

    void holdingStrayingAndLifting()
    {
        QFETCH(int, heldReports);
        QFETCH(QPointF, then);
        QFETCH(bool, lift);
        Stage stage;
        auto& c = *stage.calibration;
        const QPointF target = stage.target(0);
        const QPoint raw = rawForRootPoint(target, 1);
        for (int i = 0; i < heldReports; ++i)
            feed(stage.engine, packet(0x89, raw));
        QCOMPARE(c.currentSample(), heldReports);
        ImageView& ripple = *c.ripple();
        QVERIFY(!ripple.isHidden());
        QVERIFY(ripple.isAnimating());
        QCOMPARE(ripple.center(), c.crosshair()->center());
        QCOMPARE(ripple.animationImages().size(), 2);
        QVERIFY(!ripple.animationImages().first().isNull());
        QCOMPARE(ripple.animationDuration(), CalibrationViewController::kRippleCycle);
        // It keeps pulsing, frame after frame, while the pen stays down.
        QSet<qint64> frames;
        for (int i = 0; i < 6; ++i) {
            stage.driver.advance(0.05);
            QVERIFY(ripple.isAnimating());
            QVERIFY(!ripple.shownImage().isNull());
            frames << ripple.shownImage().cacheKey();
        }
        QCOMPARE(frames.size(), 2);

        feed(stage.engine, lift ? packet(0x88, raw) : packet(0x89, rawForRootPoint(target + then, 1)));
        QCOMPARE(c.currentSample(), 0);
        QCOMPARE(c.curPoint(), 0);
        QVERIFY(ripple.isHidden());
        QVERIFY(!ripple.isAnimating());

        // The target takes a whole new sample.
        if (!lift)
            feed(stage.engine, packet(0x88, raw));
        stage.completeTarget();
        QCOMPARE(c.curPoint(), 1);
        QVERIFY(ripple.isHidden());
        QCOMPARE(c.crosshair()->center(), stage.target(1));
    }

    // Nothing is stored unless the samples give a calibration for a pen protocol; the screen
    // says why and starts the targets again.
    void nothingStoredWithoutAUsableCalibration_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QString>("message");
        // Eight skipped targets keep no samples: the averages all lie on one line.
        QTest::newRow("unusable samples") << kFlynote << 8 << "CalibrationFailed";
        QTest::newRow("no pen") << QString() << 0 << "CalibrationNoPen";
        QTest::newRow("not a pen protocol") << "com.example.tablet" << 0 << "CalibrationNoPen";
    }

    void nothingStoredWithoutAUsableCalibration()
    {
        QFETCH(QString, protocol);
        QFETCH(int, skipped);
        QFETCH(QString, message);
        Stage stage;
        stage.engine.setProtocolString(protocol);
        auto& c = *stage.calibration;
        for (int i = 0; i < skipped; ++i)
            c.testAction();
        QCOMPARE(c.curPoint(), skipped);
        stage.completeAll();
        stage.driver.advance(1);

        QVERIFY(keysOnDisk().isEmpty());
        QVERIFY(!stage.engine.isPenCalibrated());
        QVERIFY(c.successLabel()->isHidden());
        QVERIFY(!c.failureLabel()->isHidden());
        QCOMPARE(c.failureLabel()->text(), localized(message));
        QVERIFY(c.failureLabel()->text() != message);
        // Back at the first target, ready for another try.
        QCOMPARE(c.curPoint(), 0);
        QVERIFY(!c.sampler().isFinished());
        QCOMPARE(c.crosshair()->center(), stage.target(0));
        QCOMPARE(c.crosshair()->alpha(), 1.0);

        // The message stays until the first target is done again; then a good run is stored.
        stage.engine.setProtocolString(kFlynote);
        stage.completeTarget();
        QVERIFY(c.failureLabel()->isHidden());
        stage.completeAll();
        QVERIFY(!c.successLabel()->isHidden());
        QCOMPARE(keysOnDisk().size(), 36);
    }

    void testActionSkipsATargetButNotTheLast()
    {
        Stage stage;
        auto& c = *stage.calibration;
        feed(stage.engine, packet(0x89, rawForRootPoint(stage.target(0), 1)));
        QVERIFY(!c.ripple()->isHidden());
        c.testAction();
        QCOMPARE(c.curPoint(), 1);
        QCOMPARE(c.currentSample(), 0);
        QVERIFY(c.ripple()->isHidden());
        QCOMPARE(c.crosshair()->center(), stage.target(1));
        for (int i = 0; i < 10; ++i)
            c.testAction();
        QCOMPARE(c.curPoint(), CalibrationSampler::kTargetCount - 1);
        QCOMPARE(c.crosshair()->center(), stage.target(CalibrationSampler::kTargetCount - 1));
    }

    // Every rotation lays the screen out for the new orientation and starts the targets again;
    // the calibration is stored for the orientation the ninth target was completed in.
    void rotationLaysOutAgain_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QSizeF>("bounds");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("portrait to landscape right") << 1 << 3 << QSizeF(1024, 748) << true;
        QTest::newRow("portrait to landscape left") << 1 << 4 << QSizeF(1024, 748) << true;
        QTest::newRow("portrait to upside down") << 1 << 2 << QSizeF(768, 1004) << false;
        QTest::newRow("landscape right to portrait") << 3 << 1 << QSizeF(768, 1004) << false;
        QTest::newRow("landscape right to left") << 3 << 4 << QSizeF(1024, 748) << true;
    }

    void rotationLaysOutAgain()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QSizeF, bounds);
        QFETCH(bool, landscape);
        Stage stage(from);
        auto& c = *stage.calibration;
        stage.completeTarget();
        stage.completeTarget();
        feed(stage.engine, packet(0x89, rawForRootPoint(stage.target(2), from)));
        QCOMPARE(c.curPoint(), 2);
        QVERIFY(!c.ripple()->isHidden());

        const QList<QPointF> targets = targetsFor(bounds);
        // Laid out again as the rotation animation starts.
        stage.window.setDeviceOrientation(to);
        QVERIFY(stage.window.isRotating());
        QCOMPARE(c.interfaceOrientation(), to);
        QCOMPARE(c.curPoint(), 0);
        QCOMPARE(c.crosshair()->center(), targets[0]);
        stage.driver.advance(2);
        QVERIFY(!stage.window.isRotating());

        const auto& placed = c.sampler().perfectDisplaySample();
        QCOMPARE(QList<QPointF>(placed.begin(), placed.end()), targets);
        QCOMPARE(c.curPoint(), 0);
        QCOMPARE(c.currentSample(), 0);
        QVERIFY(c.ripple()->isHidden());
        QCOMPARE(c.crosshair()->center(), targets[0]);
        QCOMPARE(c.bgImageView()->transform(), landscape ? QTransform(0, 1, -1, 0, 0, 0) : QTransform());
        QCOMPARE(c.bgImageView()->frame(), landscape ? QRectF(0, 0, 1024, 768) : QRectF(0, 0, 768, 1024));
        QCOMPARE(c.bgImageView()->bounds().size(), QSizeF(768, 1024));

        Label& help = *c.helpMessageLabel();
        QCOMPARE(help.frame().top(), c.calibrationLabel()->frame().bottom() + 30);
        const QSizeF measured = StringDrawing::sizeWithFont(
            help.text(), help.font(), QSizeF(help.frame().width(), 9999), help.lineBreakMode());
        QCOMPARE(help.frame().height(), measured.height());
        QVERIFY(measured.height() > help.font().lineHeight());
        // The texts stay centred and clear of the targets' row in the middle.
        for (Label* label : { c.smartPenLabel(), c.calibrationLabel(), &help, c.successLabel() })
            QCOMPARE(label->center().x(), bounds.width() / 2);
        QVERIFY(help.frame().bottom() < targets[3].y() - c.ripple()->bounds().height() / 2);
        QVERIFY(c.view()->bounds().contains(c.closeButton()->frame()));

        stage.completeAll();
        QCOMPARE(keysOnDisk().size(), 36);
        QVERIFY(UserDefaults::standardUserDefaults().hasKey(storedKey(kFlynote, to, "XD", 1)));
        QVERIFY(!UserDefaults::standardUserDefaults().hasKey(storedKey(kFlynote, from, "XD", 1)));
    }

    // The screen takes the pen from the desk while it exists and lets go when it closes.
    void closingHandsThePenBack()
    {
        auto stage = std::make_unique<Stage>();
        DeskStandIn desk;
        stage->engine.setDelegate(&desk);
        auto second = std::make_shared<CalibrationViewController>(stage->engine);
        QCOMPARE(stage->engine.delegate(), nullptr);
        QCOMPARE(stage->engine.calibrationDelegate(), second.get());
        second.reset();
        QCOMPARE(stage->engine.calibrationDelegate(), nullptr);

        // The one on screen is the calibration delegate again once the stand-in is gone.
        auto& engine = stage->engine;
        engine.setCalibrationDelegate(stage->calibration.get());
        std::weak_ptr<CalibrationViewController> shown = stage->calibration;
        stage->calibration.reset();
        Button* close = shown.lock()->closeButton();
        stage->driver.tap(close->convertPointToView(close->bounds().center(), nullptr));
        stage->driver.advance(2);
        QCOMPARE(stage->screen->modalViewController(), nullptr);
        stage->driver.flush();
        QVERIFY(shown.expired());
        QCOMPARE(engine.calibrationDelegate(), nullptr);
        feed(engine, stroke(QPointF(50, 50), 1));
        QCOMPARE(desk.events, 0);
    }

    // Packets written into a pen accessory complete the screen.
    void completedThroughAPenAccessory()
    {
        Stage stage;
        const int pen = stage.manager.attachSocketPair({ kStudio });
        QVERIFY(pen >= 0);
        QCOMPARE(stage.engine.protocolString(), kStudio);
        auto& c = *stage.calibration;
        QByteArray all;
        for (const QPointF& target : targetsFor(QSizeF(768, 1004)))
            all += stroke(target, 1);
        QVERIFY(writeAll(pen, all));
        QVERIFY(waitUntil([&] { return c.sampler().isFinished(); }));
        QVERIFY(!c.successLabel()->isHidden());
        QVERIFY(UserDefaults::standardUserDefaults().hasKey(storedKey(kStudio, 1, "YP", 8)));
        QCOMPARE(keysOnDisk().size(), 36);
        ::close(pen);
        QVERIFY(waitUntil([&] { return stage.manager.connectedAccessories().isEmpty(); }));
    }

    // Pictures of the screen while a target is held (portrait) and once done (landscape), for
    // looking at by eye (TestPictures); a few pixels checked.
    void screenshots()
    {
        Stage stage;
        auto& c = *stage.calibration;
        stage.completeTarget();
        stage.completeTarget();
        stage.driver.advance(1);
        feed(stage.engine, packet(0x89, rawForRootPoint(stage.target(2), 1)));
        stage.driver.advance(0.52);
        QImage portrait = stage.driver.renderScene(1);
        QVERIFY(!TestPictures::save(portrait, "calibration-portrait.png").isEmpty());
        // The crosshair's red centre on the third target (root point (718, 50), window y + 20).
        const QColor centre = ImageFixtures::pixel(portrait, 718, 70);
        QVERIFY2(centre.red() > 150 && centre.green() < 110, qPrintable(centre.name()));
        // The ripple's tint around it.
        const QColor ring = ImageFixtures::pixel(portrait, 718 - 36, 70);
        QVERIFY2(ring.blue() > ring.red(), qPrintable(ring.name()));

        stage.rotate(3);
        stage.completeAll();
        stage.driver.advance(1);
        QImage landscape = stage.driver.renderScene(1);
        QVERIFY(!TestPictures::save(landscape, "calibration-landscape-done.png").isEmpty());
        QVERIFY(!c.successLabel()->isHidden());
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

INKWARDEN_TEST_MAIN(TestCalibrationViewController)

} // namespace test_CalibrationViewController

#include "test_CalibrationViewController.moc"
