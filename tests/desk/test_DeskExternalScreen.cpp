// The desk mirrored on a real second screen. The test starts an X server of its own (Xvfb, one
// 2390 x 1024 framebuffer) and runs the scenario in a child process on it (Qt's xcb platform);
// the second screen is a RandR monitor 1024 x 768 at (1366, 0), which xrandr adds and removes
// while the child runs, as a projector plugged in and pulled out.
//
// The child writes one mouse stroke while the screen comes and goes (nothing of the stroke is
// lost, the external window shows the ink as the screen shows it, the desk's window keeps the
// focus), then opens the desk with the screen already there: the live text boxes in text mode
// and the page turned a quarter in landscape; last, a third screen comes and goes.
#include "DeskScene.h"
#include "ink/ExternalScreenGLView.h"
#include "ink/ExternalScreenMirroring.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "page_objects/text/TextPlacementView.h"
#include "page_objects/text/TextViewInternal.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QApplication>
#include <QGraphicsView>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

namespace test_DeskExternalScreen {

namespace {

constexpr const char* kChildVariable = "INKWARDEN_EXTERNAL_SCREEN_CHILD";
const QRect kExternalMonitor(1366, 0, 1024, 768);

bool runXrandr(const QStringList& arguments)
{
    QProcess xrandr;
    xrandr.setProcessChannelMode(QProcess::ForwardedChannels);
    xrandr.start(QStringLiteral("xrandr"), arguments);
    return xrandr.waitForFinished(20000) && xrandr.exitStatus() == QProcess::NormalExit && xrandr.exitCode() == 0;
}

// Plugs a monitor in (or pulls it out) and waits until Qt has heard of it.
bool plugMonitor(const QString& name, const QRect& rect, bool in)
{
    QSignalSpy spy(qApp, in ? &QGuiApplication::screenAdded : &QGuiApplication::screenRemoved);
    const QString geometry
        = QStringLiteral("%1/271x%2/203+%3+%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
    const bool ran = in ? runXrandr({ "--setmonitor", name, geometry, "none" }) : runXrandr({ "--delmonitor", name });
    return ran && (spy.count() > 0 || spy.wait(20000));
}

bool plugExternalMonitor(bool in)
{
    return plugMonitor(QStringLiteral("external"), kExternalMonitor, in);
}

bool isInk(QColor c)
{
    return qGray(c.rgb()) < 110;
}

bool hasInkIn(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixelColor(x, y)))
                return true;
    return false;
}

bool isPaper(QColor c)
{
    return qGray(c.rgb()) > 200;
}

// The pixel the X server shows at a point of the external monitor.
QColor shownOnExternalMonitor(QPointF point)
{
    const QPoint at = kExternalMonitor.topLeft() + point.toPoint();
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

void saveExternalMonitor(const QString& name)
{
    const QRect r = kExternalMonitor;
    TestPictures::save(QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage(), name);
}

// Waits (with the event loop running) until the monitor shows what `shown` asks for.
bool monitorShows(const std::function<bool()>& shown)
{
    return QTest::qWaitFor(shown, 20000);
}

struct ShownDesk : DeskScene {
    ShownDesk()
        : DeskScene(1, [](ShelfItem*, ApplicationDefaults* settings) { settings->setTextFunctionHint(false); })
    {
        QGraphicsView* view = window->graphicsView();
        view->resize(768, 1024); // one pixel a point: window points are viewport points
        view->move(0, 0);
        window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }
    WritingSurfaceView* surface() const { return desk->writingView(); }
    QWidget* viewport() const { return window->graphicsView()->viewport(); }
    QPoint onViewport(QPointF surfacePoint) { return inWindow(surface(), surfacePoint).toPoint(); }
};

} // namespace

// Runs on the child's own X server.
class TestDeskExternalScreenChild : public QObject {
    Q_OBJECT
private slots:
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup()
    {
        TestAccess::setInstantAnimations(false);
        // A case that failed half-way leaves its monitors plugged in: pull them out so the next
        // case starts with one screen.
        for (const char* name : { "third", "external" }) {
            if (QGuiApplication::screens().size() > 1)
                runXrandr({ "--delmonitor", QString::fromLatin1(name) });
        }
        QTest::qWaitFor([] { return QGuiApplication::screens().size() == 1; }, 5000);
    }

    void aStrokeGoesOnWhileTheScreenComesAndGoes()
    {
        ShownDesk scene;
        QCOMPARE(QGuiApplication::screens().size(), 1);
        WritingSurfaceView* surface = scene.surface();
        QVERIFY(!surface->extScreenActive());

        // One stroke of 30 moves along y = 300: the screen comes after the 10th, goes after the 20th.
        auto at = [](int i) { return QPointF(100 + i * 18, 300); };
        QTest::mousePress(scene.viewport(), Qt::LeftButton, {}, scene.onViewport(at(0)));
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(scene.viewport(), scene.onViewport(at(i)));

        QVERIFY(plugExternalMonitor(true));
        QVERIFY(surface->extScreenActive());
        Window* external = surface->externalScreen().extWindow();
        QVERIFY(external);
        QCOMPARE(external->externalScreen()->geometry(), kExternalMonitor);
        QCOMPARE(external->graphicsView()->geometry(), kExternalMonitor);
        // Touches stay on the device: its window stays the key window and keeps the focus.
        QCOMPARE(Window::keyWindow(), scene.window.get());
        QVERIFY(QGuiApplication::focusWindow() != external->graphicsView()->windowHandle());
        // The page fitted into 1024 x 768, upright.
        ExternalScreenGLView* mirror = surface->externalScreen().extGLView();
        QCOMPARE(mirror->frame(), QRectF(184, 0, 656, 768));

        for (int i = 11; i <= 20; ++i)
            QTest::mouseMove(scene.viewport(), scene.onViewport(at(i)));
        // The mirror's buffer (one pixel a page point) has the stroke from its start (the curve
        // lags a few points behind the pen).
        const QImage mirrored = mirror->presentedImage();
        for (int i : { 2, 9, 14, 17 })
            QVERIFY2(isInk(mirrored.pixelColor(at(i).toPoint())), qPrintable(QStringLiteral("no ink at move %1").arg(i)));
        QVERIFY(isPaper(mirrored.pixelColor(QPoint(400, 500))));
        // And the monitor shows it, fitted: page point p at (184 + p.x * 656 / 736, p.y * 768 / 864).
        const double k = 656.0 / 736;
        const QPointF inked(184 + at(15).x() * k, at(15).y() * 768 / 864);
        // The X server may show the window's picture a part at a time: wait for both.
        QVERIFY(monitorShows(
            [&] { return isInk(shownOnExternalMonitor(inked)) && isPaper(shownOnExternalMonitor(QPointF(512, 600))); }));
        saveExternalMonitor(QStringLiteral("external-screen-portrait.png"));
        QVERIFY(!isPaper(shownOnExternalMonitor(QPointF(90, 400)))); // the background beside the page

        QVERIFY(plugExternalMonitor(false));
        QVERIFY(!surface->extScreenActive());
        QVERIFY(!surface->externalScreen().extWindow());
        for (int i = 21; i <= 30; ++i)
            QTest::mouseMove(scene.viewport(), scene.onViewport(at(i)));
        QTest::mouseRelease(scene.viewport(), Qt::LeftButton, {}, scene.onViewport(at(30)));

        // One stroke, whole: every part of it is on the page.
        QCOMPARE(surface->ink().undoManager().undoCount(), 1);
        const QImage page = surface->ink().getUIImage();
        for (int i : { 1, 5, 10, 11, 15, 20, 21, 25, 29 })
            QVERIFY2(qAlpha(page.pixel(at(i).toPoint())) > 120, qPrintable(QStringLiteral("no ink at move %1").arg(i)));
    }

    void textModeAndLandscapeOnAScreenThatWasThere()
    {
        QVERIFY(plugExternalMonitor(true));
        {
            ShownDesk scene;
            WritingSurfaceView* surface = scene.surface();
            // Mirroring started with the surface.
            QVERIFY(surface->extScreenActive());
            View* textLayer = surface->externalScreen().extTextLayerView();
            QVERIFY(textLayer);
            // A text box placed with the text tool (a double tap), typed into and finished.
            scene.desk->switchMode(DeskViewController::DeskModeText);
            scene.driver->advance(1);
            QVERIFY(scene.driver->findViews<FlexibleTextView>(textLayer).isEmpty());
            TextPlacementView* placement = scene.desk->textPlacementView();
            const QPointF at = placement->convertPointToView(QPointF(200, 200), nullptr);
            scene.driver->tap(at);
            scene.driver->tap(at);
            FlexibleTextView* box = placement->activeFlexTextView();
            QVERIFY(box);
            box->textView()->setText(QStringLiteral("mirrored words"));
            box->textViewDidChange(box->textView());
            placement->textInputAccessoryDoneAction();
            scene.driver->runUntilIdle();
            QCOMPARE(scene.driver->findViews<OffscreenTextLayerView>(textLayer).size(), 1);
            QCOMPARE(scene.driver->findViews<FlexibleTextView>(textLayer).size(), 1);
            // In text mode the page's own text layer is left out of the mirrored picture.
            const QRect boxArea = box->frame().toRect() & QRect(0, 0, 736, 864);
            QVERIFY(!boxArea.isEmpty());
            QVERIFY(!hasInkIn(surface->externalScreen().extGLView()->presentedImage(), boxArea));
            scene.desk->switchMode(DeskViewController::DeskModePen);
            scene.driver->advance(1);
            QVERIFY(scene.driver->findViews<FlexibleTextView>(textLayer).isEmpty());
            // Another tool: the text is part of the page's picture now.
            QVERIFY(hasInkIn(surface->externalScreen().extGLView()->presentedImage(), boxArea));

            // Turned to landscape: the page is fitted turned a quarter, on the next turn.
            scene.rotate(3);
            QVERIFY(surface->isLandscape());
            const auto layout = ExternalScreenMirroring::layoutForOrientation(
                kExternalMonitor.size(), true, surface->isInverted());
            QCOMPARE(surface->externalScreen().extGLView()->frame(), layout.glFrame);
            // 864 x 736 fitted into 1024 x 768: (61, 0, 902, 768) on the monitor.
            QVERIFY(monitorShows([&] {
                return isPaper(shownOnExternalMonitor(QPointF(512, 384))) && isPaper(shownOnExternalMonitor(QPointF(70, 700)))
                    && !isPaper(shownOnExternalMonitor(QPointF(40, 384)));
            }));
            saveExternalMonitor(QStringLiteral("external-screen-landscape.png"));
            QCOMPARE(Window::keyWindow(), scene.window.get());
        }
        QVERIFY(plugExternalMonitor(false));
    }

    // A further screen takes the mirror over (the last one listed); pulled out, the mirror goes
    // back to the one left. A screen that is not mirrored going leaves the mirror alone.
    void theMirrorFollowsTheLastScreen()
    {
        const QRect third(1366, 768, 1024, 256);
        ShownDesk scene;
        WritingSurfaceView* surface = scene.surface();
        QVERIFY(plugExternalMonitor(true));
        QCOMPARE(surface->externalScreen().extScreen()->geometry(), kExternalMonitor);
        QVERIFY(plugMonitor(QStringLiteral("third"), third, true));
        QVERIFY(surface->extScreenActive());
        QCOMPARE(surface->externalScreen().extScreen()->geometry(), third);
        QCOMPARE(surface->externalScreen().extWindow()->graphicsView()->geometry(), third);
        QVERIFY(plugMonitor(QStringLiteral("third"), third, false));
        QVERIFY(surface->extScreenActive());
        QCOMPARE(surface->externalScreen().extScreen()->geometry(), kExternalMonitor);
        QVERIFY(plugMonitor(QStringLiteral("third"), third, true));
        Window* onThird = surface->externalScreen().extWindow();
        QVERIFY(plugExternalMonitor(false));
        QVERIFY(surface->extScreenActive());
        QCOMPARE(surface->externalScreen().extWindow(), onThird);
        QVERIFY(plugMonitor(QStringLiteral("third"), third, false));
        QVERIFY(!surface->extScreenActive());
        QCOMPARE(Window::keyWindow(), scene.window.get());
    }
};

class TestDeskExternalScreen : public QObject {
    Q_OBJECT
private slots:
    void onARealSecondScreen()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xrandr")).isEmpty())
            QSKIP("needs Xvfb and xrandr (tools/setup installs them)");
        QProcess server;
        server.setProcessChannelMode(QProcess::SeparateChannels);
        server.start(xvfb, { "-displayfd", "1", "-screen", "0", "2390x1024x24", "-nolisten", "tcp" });
        QVERIFY(server.waitForStarted(20000));
        QByteArray display;
        while (!display.endsWith('\n') && server.waitForReadyRead(20000))
            display += server.readAllStandardOutput();
        QVERIFY2(!display.trimmed().isEmpty(), "the X server gave no display number");

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display.trimmed()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("INKWARDEN_EXTERNAL_DISPLAY"));
        // The X keyboard library hands strndup a counted, unterminated name, which the strict
        // string checks of the sanitizer build take for an overflow.
        if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        const bool finished = child.waitForFinished(300000);
        if (!finished)
            child.kill();
        server.terminate();
        server.waitForFinished(20000);
        QVERIFY2(finished, "the child did not finish");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int externalScreenMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        TestDeskExternalScreenChild child;
        return QTest::qExec(&child, argc, argv);
    }
    TestDeskExternalScreen test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace test_DeskExternalScreen

INKWARDEN_TEST_ENTRY(test_DeskExternalScreen::externalScreenMain)
#include "test_DeskExternalScreen.moc"
