/*
 * Drives a WritingSurfaceView placed in a Window through TestDriver's synthetic touches. It checks
 * the drawn scene, the points the delegate receives, undo steps, palm rejection, auxiliary input,
 * interaction enabling and orientation. init builds a fresh environment at scale 2, a window, the
 * view at kOrigin, a driver and a blue 4-point brush for every test, and cleanup tears them down
 * in reverse order. Touch positions are given in view points and shifted into the window with
 * inWindow. Rendered pixels are read at twice the window coordinates.
 */
#include "InkTestSupport.h"
#include "ink/WritingSurfaceView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

namespace test_WritingSurfaceView {

namespace {
// Where the surface lies in the window, in points.
const QPointF kOrigin(16, 100);

// Touches are sent in window coordinates, so view points are shifted by the view's origin.
QPointF inWindow(QPointF viewPoint)
{
    return viewPoint + kOrigin;
}

// Accepts strongly blue pixels, matching the blue brush set in init, and rejects white paper.
bool isInk(QColor c)
{
    return c.blue() > 150 && c.red() < 120 && c.green() < 120;
}
} // namespace

class TestWritingSurfaceView : public QObject {
    Q_OBJECT

    std::unique_ptr<InkEnvironment> env;
    std::unique_ptr<Window> window;
    std::shared_ptr<WritingSurfaceView> view;
    std::unique_ptr<TestDriver> driver;
    RecordingDelegate delegate;

private slots:
    void init()
    {
        // Scale 2 is why rendered scenes and page images are read at doubled coordinates.
        env = std::make_unique<InkEnvironment>(2);
        TestDriver::useManualClock();
        window = std::make_unique<Window>();
        QString error;
        view = WritingSurfaceView::create(QRectF(kOrigin, QSizeF(736, 864)), &error);
        QVERIFY2(view, qPrintable(error));
        window->addSubview(view);
        driver = std::make_unique<TestDriver>(window.get());
        // The delegate member persists across tests, so it is reset to an empty recorder each
        // time.
        delegate = RecordingDelegate();
        view->ink().setDelegate(&delegate);
        QImage paper(736, 924, QImage::Format_RGB32);
        paper.fill(Qt::white);
        view->ink().setBackgroundTexture(paper, {}, {});
        view->ink().setBrushWidth(4);
        view->ink().setColor(QColor(0, 0, 255));
        view->ink().publishCanvas();
    }
    // The driver was built on the window, so it goes first, and the environment goes last.
    void cleanup()
    {
        driver.reset();
        view.reset();
        window.reset();
        env.reset();
    }

    void writingWithTouchesShowsTheStrokeInTheWindow()
    {
        const int id = driver->began(inWindow({ 100, 200 }));
        for (int i = 1; i <= 20; ++i)
            driver->moved(id, inWindow({ 100.0 + i * 15, 200.0 + i * 2 }));
        // Visible in the frame of the last move already.
        const QImage during = driver->renderScene(2);
        // The moves step 15 in x and 2 in y, so at x 200 the line is near y 213, doubled for the
        // scene.
        QVERIFY(isInk(during.pixelColor(QPointF(inWindow({ 200, 213 }) * 2).toPoint())));
        driver->ended(id, inWindow({ 400, 240 }));

        QCOMPARE(delegate.points.front().type, int(kFirstVertex));
        QCOMPARE(delegate.points.back().type, int(kLastVertex));
        // The GL point is the view point times 2 with y flipped against the 864-point height:
        // 100,200 becomes 200, (864-200)*2.
        QCOMPARE(delegate.points.front().glPoint, QPointF(200, (864 - 200) * 2));
        // One completed stroke makes one undo step.
        QCOMPARE(view->ink().undoManager().undoCount(), 1);

        const QImage scene = driver->renderScene(2);
        for (const QPointF p : { QPointF(115, 202), QPointF(250, 220), QPointF(370, 236) })
            QVERIFY2(isInk(scene.pixelColor((inWindow(p) * 2).toPoint())),
                qPrintable(QString("no ink at %1,%2").arg(p.x()).arg(p.y())));
        // Points well below and above the line stay white.
        QCOMPARE(scene.pixelColor((inWindow({ 250, 400 }) * 2).toPoint()), QColor(Qt::white));
        QCOMPARE(scene.pixelColor((inWindow({ 250, 180 }) * 2).toPoint()), QColor(Qt::white));
        // The page image holds the same stroke.
        QVERIFY(alphaAt(view->ink().getUIImage(), 500, 440) > 200);
    }

    void thePalmBesideThePenNeverWrites()
    {
        const int pen = driver->newId();
        const int palm = driver->newId();
        // The palm is lower (y 520 vs 300), so the pen wins, and the palm's moves never draw.
        driver->send({ { palm, TouchPhase::Began, inWindow({ 420, 520 }) },
            { pen, TouchPhase::Began, inWindow({ 300, 300 }) } });
        for (int i = 1; i <= 10; ++i)
            driver->send({ { palm, TouchPhase::Moved, inWindow({ 420.0 + i * 5, 520.0 + i * 3 }) },
                { pen, TouchPhase::Moved, inWindow({ 300.0 + i * 10, 300 }) } });
        driver->send({ { palm, TouchPhase::Ended, inWindow({ 470, 550 }) },
            { pen, TouchPhase::Ended, inWindow({ 400, 300 }) } });
        const QRect ink = inkBounds(view->ink().getUIImage());
        QVERIFY(!ink.isEmpty());
        // The pen runs from 300 to 400 at y 300, which is 600 to 800 at y 600 in page pixels. The
        // rectangle allows a 20-pixel margin for brush width.
        QVERIFY2(QRect(580, 580, 240, 40).contains(ink),
            qPrintable(QString("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
        // Once both touches end, none remains active.
        QCOMPARE(view->activeTouch(), nullptr);
    }

    void aCancelledTouchCompletesItsStroke()
    {
        const int id = driver->began(inWindow({ 100, 100 }));
        driver->moved(id, inWindow({ 150, 100 }));
        QVERIFY(view->activeTouch());
        driver->moved(id, inWindow({ 200, 100 }));
        // Cancelling finishes the stroke with a last vertex and an undo step rather than
        // discarding it.
        driver->cancelAllTouches();
        QCOMPARE(delegate.points.back().type, int(kLastVertex));
        QCOMPARE(view->ink().undoManager().undoCount(), 1);
        QVERIFY(!view->ink().strokeInProgress());
    }

    void withAuxiliaryInputFingersDoNotWrite()
    {
        view->setAuxiliaryInputAvailable(true);
        const int id = driver->began(inWindow({ 100, 100 }));
        driver->moved(id, inWindow({ 200, 100 }));
        driver->ended(id, inWindow({ 300, 100 }));
        QVERIFY(delegate.points.empty());
        // The smart pen's points arrive directly and still draw.
        view->processVertex({ 100, 100 }, kFirstVertex);
        view->processVertex({ 100, 100 }, kLastVertex);
        QCOMPARE(view->ink().undoManager().undoCount(), 1);
    }

    void completionTakesNoTouchesAndKeepsTheOwnersChoice()
    {
        struct Probe : RecordingDelegate {
            WritingSurfaceView* view = nullptr;
            QList<bool> interaction;
            // Records whether the view accepts interaction at each writing-position callback, so
            // the state during stroke completion can be seen.
            void writingPositionChanged() override { interaction << view->isUserInteractionEnabled(); }
        } probe;
        probe.view = view.get();
        view->ink().setDelegate(&probe);
        const int id = driver->began(inWindow({ 100, 100 }));
        driver->ended(id, inWindow({ 140, 100 }));
        // During completion interaction was off once, and afterwards it is back on.
        QCOMPARE(probe.interaction, QList<bool> { false });
        QVERIFY(view->isUserInteractionEnabled());

        view->setUserInteractionEnabled(false); // for example read-only, with a pen writing
        view->processVertex({ 300, 300 }, kFirstVertex);
        view->processVertex({ 300, 300 }, kLastVertex);
        // When the owner had turned interaction off, completion leaves it off.
        QVERIFY(!view->isUserInteractionEnabled());
        // The probe is local to this test, so the longer-lived view must not keep pointing at it.
        view->ink().setDelegate(&delegate);
    }

    void orientationReachesTouchesAndWristProtection()
    {
        view->setIsLandscape(true);
        view->setIsInverted(true);
        // One orientation, the engine's, steers both.
        QVERIFY(view->isLandscape() && view->ink().isLandscape());
        QVERIFY(view->isInverted() && view->ink().isInverted());
        // The view and the engine share one orientation, so their point conversions agree.
        QCOMPARE(view->converPointToGLPoint({ 10, 20 }), view->ink().converPointToGLPoint({ 10, 20 }));
        // Inverted landscape: the touch with the largest x is the pen.
        const int left = driver->newId();
        const int right = driver->newId();
        driver->send({ { left, TouchPhase::Began, inWindow({ 200, 400 }) },
            { right, TouchPhase::Began, inWindow({ 500, 400 }) } });
        // activePosition is in view coordinates, so it equals the point before inWindow was
        // applied.
        QCOMPARE(view->activePosition(), QPointF(500, 400));
        // Leaves no touch active before cleanup destroys the driver and view.
        driver->cancelAllTouches();
    }
};

INKWARDEN_TEST_MAIN(TestWritingSurfaceView)

} // namespace test_WritingSurfaceView

#include "test_WritingSurfaceView.moc"
