/*
 * Drives MigrationProgressViewController once inside a launched Application and once in a bare
 * Window. startsOnTheTurnAfterItWasDrawn adds the view inside a single RunLoop turn and checks
 * what loading set up. It then runs the loop until idle and counts the delegate's start calls,
 * while a probe records whether the view was already laid out and displayed at the call.
 * layoutFollowsTheOrientation rotates a shown screen and compares its frames and the background
 * picture's point size with each orientation's row. It then samples the rendered message text.
 */
#include "platform/services/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/MigrationProgressViewController.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTest>

namespace test_MigrationProgressViewController {

// The data-upgrade screen: its layout in both orientations, the idle timer, and the start request
// that reaches the delegate only on the turn after the screen was loaded and drawn.
namespace {

class RecordingDelegate : public MigrationProgressViewControllerDelegate {
public:
    // Counts each start request and runs probe, if one is set, at the moment of the call so a test
    // can inspect the screen right then.
    void migrationProgressViewControllerStartMigration() override
    {
        ++starts;
        if (probe)
            probe();
    }
    int starts = 0;
    std::function<void()> probe;
};

// An empty delegate is enough to build and launch the Application.
class Launcher : public ApplicationDelegate { };

} // namespace

class TestMigrationProgressViewController : public QObject {
    Q_OBJECT
private slots:
    void init() { TestDriver::useManualClock(); }

    void startsOnTheTurnAfterItWasDrawn_data()
    {
        QTest::addColumn<bool>("withDelegate");
        QTest::newRow("with a delegate") << true;
        QTest::newRow("without one") << false;
    }

    void startsOnTheTurnAfterItWasDrawn()
    {
        QFETCH(bool, withDelegate);
        Launcher launcher;
        Application app(&launcher);
        app.launch();
        RecordingDelegate delegate;
        auto screen = std::make_shared<MigrationProgressViewController>();
        if (withDelegate)
            screen->setDelegate(&delegate);
        bool drawn = false;
        // probe runs only through the delegate, so without one drawn stays false; that is why
        // drawn is compared with withDelegate.
        delegate.probe = [&] { drawn = !screen->view()->needsDisplay() && !screen->view()->needsLayout(); };
        // The view is added inside one turn, so the checks below run after loading but before any
        // later turn.
        RunLoop::main().performTurn([&] { app.window()->addSubview(screen->view()); });
        QCOMPARE(delegate.starts, 0); // never inside loading
        // Loading disables the idle timer, starts the spinner and hides the progress bar, and
        // these checks hold whether or not a delegate is set.
        QVERIFY(app.isIdleTimerDisabled());
        QVERIFY(screen->spinner()->isAnimating());
        QVERIFY(screen->progressView()->isHidden());
        QCOMPARE(screen->mainMessageLabel()->text(), localized("DataMigrationMessage"));
        QCOMPARE(screen->subMessageLabel()->text(), localized("DoNotInterrput"));
        // The start request can arrive only in the turns run here.
        QVERIFY(RunLoop::main().runUntilIdle());
        QCOMPARE(delegate.starts, withDelegate ? 1 : 0);
        QCOMPARE(drawn, withDelegate);
        // A second run with nothing new to load must not ask again.
        QVERIFY(RunLoop::main().runUntilIdle());
        QCOMPARE(delegate.starts, withDelegate ? 1 : 0); // once per loaded view
        QVERIFY(screen->spinner()->isAnimating()); // spins the same without a delegate
    }

    void layoutFollowsTheOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QRectF>("background");
        QTest::addColumn<QRectF>("main");
        QTest::addColumn<QRectF>("sub");
        QTest::addColumn<QRectF>("spinner");
        QTest::addColumn<QSize>("picture");
        // The landscape row is the portrait one shifted right by 128, half of 1024 − 768, which
        // keeps the 728-wide labels centred: (768 − 728) / 2 = 20 and (1024 − 728) / 2 = 148. The
        // upside-down row repeats portrait.
        QTest::newRow("portrait") << 1 << QRectF(0, 0, 768, 1024) << QRectF(20, 689, 728, 39)
                                  << QRectF(20, 781, 728, 39) << QRectF(366, 736, 37, 37) << QSize(768, 1024);
        QTest::newRow("landscape") << 3 << QRectF(0, -20, 1024, 768) << QRectF(148, 472, 728, 39)
                                   << QRectF(148, 564, 728, 39) << QRectF(494, 519, 37, 37) << QSize(1024, 768);
        QTest::newRow("upside down") << 2 << QRectF(0, 0, 768, 1024) << QRectF(20, 689, 728, 39)
                                     << QRectF(20, 781, 728, 39) << QRectF(366, 736, 37, 37) << QSize(768, 1024);
    }

    void layoutFollowsTheOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(QRectF, background);
        QFETCH(QRectF, main);
        QFETCH(QRectF, sub);
        QFETCH(QRectF, spinner);
        QFETCH(QSize, picture);
        Window window;
        TestDriver driver(&window);
        window.makeKeyWindow();
        auto screen = std::make_shared<MigrationProgressViewController>();
        window.addSubview(screen->view());
        driver.flush();
        // Rotating while it shows moves everything to the other column and swaps the picture.
        window.setDeviceOrientation(orientation);
        // Moves the manual clock forward so the rotation has finished before the frames are read.
        driver.advance(2);
        QCOMPARE(screen->interfaceOrientation(), orientation);
        QCOMPARE(screen->backgroundImageView()->frame(), background);
        QCOMPARE(screen->mainMessageLabel()->frame(), main);
        QCOMPARE(screen->subMessageLabel()->frame(), sub);
        QCOMPARE(screen->spinner()->frame(), spinner);
        const QImage image = screen->backgroundImageView()->image();
        // Dividing by the device pixel ratio gives the picture's size in points, whatever scale it
        // was loaded at.
        QCOMPARE(QSizeF(image.size()) / image.devicePixelRatio(), QSizeF(picture));

        const QImage shot = driver.renderScene(2);
        QVERIFY(!TestPictures::save(shot, QString("migration-screen-%1.png").arg(orientation)).isEmpty());
        // The white message text shows over the dark picture.
        const QRectF text = screen->mainMessageLabel()->convertRectToView(screen->mainMessageLabel()->bounds(), nullptr);
        int light = 0;
        // At scale 2, stepping 2 pixels moves one point along the label's middle row. More than 10
        // samples lighter than 200 means white text was drawn there.
        for (int x = int(text.left()) * 2; x < int(text.right()) * 2; x += 2)
            light += ImageFixtures::pixel(shot, x, int(text.center().y() * 2)).lightness() > 200;
        QVERIFY(light > 10);
    }
};

INKWARDEN_TEST_MAIN(TestMigrationProgressViewController)

} // namespace test_MigrationProgressViewController

#include "test_MigrationProgressViewController.moc"
