// What lies wholly under an opaque view in front of it (the screen below a full-screen modal) is
// not painted, and is painted again whenever something of it would show: while the modal slides
// in or out, after it is dismissed, under covers that leave a gap or let it through.
#include "platform/ui/Layer.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/MouseDriver.h"
#include "support/TestMain.h"
#include "tests/driver/TestDriver.h"

#include <QGraphicsView>
#include <QTest>

namespace test_WindowOcclusion {

namespace {

// Two distinct colours, so a pixel check tells whether the lower view or the sheet shows.
const QColor kBelowColour(200, 30, 30);
const QColor kSheetColour(30, 60, 200);

// Counts the times the scene paints it.
class PaintCounter : public View {
public:
    using View::View;
    // Counts only presentation paints. Other paint passes leave it unchanged.
    int paints = 0;

protected:
    void paintContent(QPainter& painter, bool presentation) override
    {
        if (presentation)
            ++paints;
        View::paintContent(painter, presentation);
    }
};

// A full-screen modal of one opaque colour that goes away when touched.
class Sheet : public ViewController {
public:
    void loadView() override
    {
        ViewController::loadView();
        view()->setBackgroundColor(kSheetColour);
    }
    // Any touch that ends on the sheet dismisses it, animated. The first test's click relies on
    // this.
    void touchesEnded(const TouchSet&, Event*) override { dismissModalViewControllerAnimated(true); }
};

// Reads the picture at twice the point coordinates, matching the renderScene(2) calls in this
// file.
QColor shown(const QImage& picture, QPointF point)
{
    return ImageFixtures::pixel(picture, int(point.x() * 2), int(point.y() * 2));
}

// Each value is one way of setting up the front view in coverMustBeOpaqueOverTheWholeScreen. The
// data rows pair it with whether the view below must still be painted.
enum class Cover {
    Opaque,
    OpaquePattern,
    QuarterTurned,
    ClearHoldingAnOpaqueView,
    OnePointShort,
    Translucent,
    TranslucentPattern,
    Faded,
    Rounded,
    Tilted,
    Hidden,
    OpaqueViewInASmallerClip,
};

} // namespace

class TestWindowOcclusion : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestDriver::useManualClock();
        // Animations stay on so the modal's slide takes place over driver.advance time.
        ViewAnimation::setAnimationsEnabled(true);
    }

    void screenUnderAFullScreenModalIsPaintedOnlyWhileItShows()
    {
        Window window;
        TestDriver driver(&window);
        MouseDriver mouse(&window, &driver);
        auto screen = std::make_shared<ViewController>();
        auto below = std::make_shared<PaintCounter>(screen->view()->bounds());
        below->setBackgroundColor(kBelowColour);
        screen->view()->addSubview(below);
        window.addSubview(screen->view());
        // At 0 and 0.15 seconds into the slide the top point still shows the view below. By 0.15
        // the bottom point already shows the sheet.
        const QPointF top(384, 100), bottom(384, 1000);

        auto sheet = std::make_shared<Sheet>();
        screen->presentModalViewController(sheet, true);
        driver.flush();
        // Sliding in: what it does not cover yet shows.
        for (double step : { 0.0, 0.15 }) {
            driver.advance(step);
            // Reset before each render so the count belongs to that render alone.
            below->paints = 0;
            const QImage picture = driver.renderScene(2);
            QVERIFY(below->paints > 0);
            QVERIFY(ImageFixtures::near(shown(picture, top), kBelowColour));
        }
        QVERIFY(ImageFixtures::near(shown(driver.renderScene(2), bottom), kSheetColour));

        // 0.35 seconds in all: the sheet has appeared and covers the screen.
        driver.advance(0.2);
        QCOMPARE(sheet->appearanceState(), ViewController::AppearanceState::Appeared);
        below->paints = 0;
        const QImage covered = driver.renderScene(2);
        // The widget grab must also leave the covered view unpainted.
        window.graphicsView()->viewport()->grab(); // the window on the monitor
        QCOMPARE(below->paints, 0);
        QVERIFY(ImageFixtures::near(shown(covered, top), kSheetColour));
        QVERIFY(ImageFixtures::near(shown(covered, bottom), kSheetColour));
        QVERIFY(ImageFixtures::near(shown(covered, QPointF(20, 10)), Qt::black)); // the strip

        // Dismissed by a click: sliding away it uncovers the screen again.
        mouse.click(QPointF(384, 500));
        // 0.15 seconds into the dismissal, the top shows the screen again and the view below is
        // painted.
        driver.advance(0.15);
        below->paints = 0;
        QVERIFY(ImageFixtures::near(shown(driver.renderScene(2), top), kBelowColour));
        QVERIFY(below->paints > 0);
        driver.advance(0.2);
        // After 0.35 seconds the modal is gone.
        QCOMPARE(screen->modalViewController(), nullptr);
        below->paints = 0;
        const QImage after = driver.renderScene(2);
        QVERIFY(below->paints > 0);
        QVERIFY(ImageFixtures::near(shown(after, bottom), kBelowColour));
        // A picture handed out earlier is not drawn over by later ones.
        QVERIFY(ImageFixtures::near(shown(covered, top), kSheetColour));
    }

    void coverMustBeOpaqueOverTheWholeScreen_data()
    {
        QTest::addColumn<Cover>("cover");
        QTest::addColumn<bool>("belowPainted");
        QTest::newRow("opaque") << Cover::Opaque << false;
        QTest::newRow("opaque pattern") << Cover::OpaquePattern << false;
        QTest::newRow("a quarter turned (landscape)") << Cover::QuarterTurned << false;
        QTest::newRow("clear, holding an opaque view") << Cover::ClearHoldingAnOpaqueView << false;
        QTest::newRow("one point short") << Cover::OnePointShort << true;
        QTest::newRow("translucent colour") << Cover::Translucent << true;
        QTest::newRow("translucent pattern") << Cover::TranslucentPattern << true;
        QTest::newRow("faded") << Cover::Faded << true;
        QTest::newRow("rounded corners") << Cover::Rounded << true;
        QTest::newRow("tilted") << Cover::Tilted << true;
        QTest::newRow("hidden") << Cover::Hidden << true;
        QTest::newRow("opaque view in a smaller clip") << Cover::OpaqueViewInASmallerClip << true;
    }

    void coverMustBeOpaqueOverTheWholeScreen()
    {
        QFETCH(Cover, cover);
        QFETCH(bool, belowPainted);
        Window window;
        TestDriver driver(&window);
        auto below = std::make_shared<PaintCounter>(window.bounds());
        below->setBackgroundColor(kBelowColour);
        window.addSubview(below);
        // Below the status strip, as a screen lies.
        const QRectF area(0, 20, 768, 1004);
        auto front = std::make_shared<View>(area);
        front->setBackgroundColor(kSheetColour);
        switch (cover) {
        case Cover::Opaque:
            break;
        case Cover::OpaquePattern:
            front->setBackgroundPattern(ImageFixtures::solid(8, 8, kSheetColour));
            break;
        case Cover::QuarterTurned:
            // Bounds of 1004 x 768 turned a quarter give a 768 x 1004 footprint over the same
            // area, so it still covers.
            front->setBounds(QRectF(0, 0, 1004, 768));
            front->setTransform(QTransform().rotate(90));
            break;
        case Cover::ClearHoldingAnOpaqueView: {
            // The clear view fills the window, but its opaque child covers the whole area.
            front->setFrame(window.bounds());
            front->setBackgroundColor(Qt::transparent);
            auto inner = std::make_shared<View>(area);
            inner->setBackgroundColor(kSheetColour);
            front->addSubview(inner);
            break;
        }
        case Cover::OnePointShort:
            // Leaves a row one point high uncovered, so the view below must be painted.
            front->setFrame(area.adjusted(0, 0, 0, -1));
            break;
        case Cover::Translucent:
            // Alpha 250 of 255 lets the view below through.
            front->setBackgroundColor(QColor(30, 60, 200, 250));
            break;
        case Cover::TranslucentPattern:
            front->setBackgroundPattern(ImageFixtures::solid(8, 8, QColor(30, 60, 200, 250)));
            break;
        case Cover::Faded:
            front->setAlpha(0.99);
            break;
        case Cover::Rounded:
            // Rounded corners leave the four corners uncovered.
            front->layer()->setCornerRadius(4);
            break;
        case Cover::Tilted:
            // Turned by 5 degrees, this view is not counted as a cover, although its frame is far
            // larger than the window.
            front->setFrame(QRectF(-400, -400, 1600, 1800));
            front->setTransform(QTransform().rotate(5));
            break;
        case Cover::Hidden:
            front->setHidden(true);
            break;
        case Cover::OpaqueViewInASmallerClip: {
            // The clip ends 100 points short, so the bottom of the full-size opaque child is cut
            // away and the view below shows there.
            front->setFrame(area.adjusted(0, 0, 0, -100));
            front->setBackgroundColor(Qt::transparent);
            front->setClipsToBounds(true);
            auto inner = std::make_shared<View>(QRectF(QPointF(), area.size()));
            inner->setBackgroundColor(kSheetColour);
            front->addSubview(inner);
            break;
        }
        }
        window.addSubview(front);
        driver.flush();
        below->paints = 0;
        // Only the paint count is checked, so the picture is dropped.
        driver.renderScene(2);
        QCOMPARE(below->paints > 0, belowPainted);

        // Leaving the window, the cover takes the occlusion with it at once.
        front->removeFromSuperview();
        below->paints = 0;
        // Grabbed straight after the removal with no flush, so the occlusion must already be gone.
        window.graphicsView()->viewport()->grab();
        QVERIFY(below->paints > 0);
    }
};

INKWARDEN_TEST_MAIN(TestWindowOcclusion)

} // namespace test_WindowOcclusion

#include "test_WindowOcclusion.moc"
