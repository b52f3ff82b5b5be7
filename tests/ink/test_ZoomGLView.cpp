// The magnified writing view: a stroke written in it lands on the page at the zoom rectangle's
// origin plus the point divided by the factor, and the zoom pass draws it back where the finger
// wrote, at every factor and scale; beyond the page the view shows grey; while a zoomed stroke is
// in progress the screen keeps its picture; a stroke left open is ended once.
#include "InkTestSupport.h"
#include "ink/WritingSurfaceView.h"
#include "ink/ZoomGLView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

namespace test_ZoomGLView {

namespace {
// The zoom view lies over the lower part of the surface, as the panel lies over the page.
const QRectF kZoomFrame(20, 500, 698, 400);

QPointF centreOf(const QRect& r)
{
    return QRectF(r).center();
}

bool near(QPointF a, QPointF b, double tolerance)
{
    return qAbs(a.x() - b.x()) <= tolerance && qAbs(a.y() - b.y()) <= tolerance;
}

// The blue ink of the tests' pen (paper is white).
QRect blueInk(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 100)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QString text(QPointF p)
{
    return QString("(%1, %2)").arg(p.x(), 0, 'f', 1).arg(p.y(), 0, 'f', 1);
}
} // namespace

class TestZoomGLView : public QObject {
    Q_OBJECT

    std::unique_ptr<InkEnvironment> env;
    std::unique_ptr<Window> window;
    std::shared_ptr<WritingSurfaceView> surface;
    std::shared_ptr<ZoomGLView> zoom;
    std::unique_ptr<TestDriver> driver;

    void setUp(int scale, float factor, QPointF origin)
    {
        env = std::make_unique<InkEnvironment>(scale);
        TestDriver::useManualClock();
        window = std::make_unique<Window>();
        QString error;
        surface = WritingSurfaceView::create(QRectF(0, 0, 736, 864), &error);
        QVERIFY2(surface, qPrintable(error));
        window->addSubview(surface);
        zoom = std::make_shared<ZoomGLView>(kZoomFrame);
        window->addSubview(zoom);
        driver = std::make_unique<TestDriver>(window.get());
        QImage paper(736, 924, QImage::Format_RGB32);
        paper.fill(Qt::white);
        surface->ink().setBackgroundTexture(paper, {}, {});
        surface->ink().setBrushWidth(4);
        surface->ink().setColor(QColor(0, 0, 255));
        zoom->setZoomFactor(factor);
        surface->setZoomGLView(zoom);
        surface->setCurrentZoomRect(QRectF(origin, QSizeF(698 / factor, 400 / factor)));
        surface->ink().publishCanvas();
    }

    // A short finger stroke in the zoom view, from a to b in its points.
    void write(QPointF a, QPointF b, bool lift = true)
    {
        const int id = driver->began(a + kZoomFrame.topLeft());
        for (int i = 1; i <= 6; ++i) {
            driver->advance(0.01);
            driver->moved(id, a + (b - a) * (i / 6.0) + kZoomFrame.topLeft());
        }
        if (lift)
            driver->ended(id, b + kZoomFrame.topLeft());
    }

private slots:
    void cleanup()
    {
        driver.reset();
        zoom.reset();
        surface.reset();
        window.reset();
        env.reset();
    }

    void strokeLandsWhereTheMappingSays_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<float>("factor");
        QTest::newRow("scale 1, 1.3") << 1 << 1.3f;
        QTest::newRow("scale 1, 3.0") << 1 << 3.0f;
        QTest::newRow("scale 2, 1.5") << 2 << 1.5f;
        QTest::newRow("scale 2, 2.0") << 2 << 2.0f;
        QTest::newRow("scale 2, 2.5") << 2 << 2.5f;
        QTest::newRow("scale 2, 3.0") << 2 << 3.0f;
    }
    void strokeLandsWhereTheMappingSays()
    {
        QFETCH(int, scale);
        QFETCH(float, factor);
        const QPointF origin(100, 200);
        setUp(scale, factor, origin);
        // The point mapping itself: (30, 60) at factor 3 is page point (110, 220).
        QVERIFY(near(zoom->pagePointForViewPoint(QPointF(30, 60)), QPointF(30 / factor, 60 / factor), 1e-4));
        write(QPointF(150, 90), QPointF(180, 90));
        driver->runUntilIdle();

        // On the page: origin + point / factor.
        const QImage page = surface->ink().getUIImage();
        const QRect onPage = inkBounds(page, 100);
        QVERIFY(!onPage.isEmpty());
        const QPointF expectedPage = (origin + QPointF(165, 90) / factor) * scale;
        QVERIFY2(near(centreOf(onPage), expectedPage, 3 * scale), qPrintable(text(centreOf(onPage)) + " vs " + text(expectedPage)));

        // In the zoom view: where the finger wrote (the forward pass is the exact inverse).
        const QImage magnified = zoom->drawable().image();
        QCOMPARE(magnified.size(), QSize(698 * scale, 400 * scale));
        const QRect inZoom = blueInk(magnified);
        const QPointF expectedZoom = QPointF(165, 90) * scale;
        QVERIFY2(near(centreOf(inZoom), expectedZoom, 3 * scale * factor),
            qPrintable(text(centreOf(inZoom)) + " vs " + text(expectedZoom)));
        QVERIFY(zoom->didWriteAfterLastMove());
    }

    void greyBeyondThePageEdge()
    {
        setUp(2, 3.0f, QPointF(650, 200));
        driver->runUntilIdle();
        const QImage magnified = zoom->drawable().image();
        // The page ends (736 - 650) * 3 = 258 points into the view.
        QCOMPARE(magnified.pixelColor(250 * 2, 100 * 2), QColor(Qt::white));
        // Beyond it the buffer holds the clear colour (0.4, 0.4, 0.4, 0.0), RGBA bytes.
        const uchar* beyond = magnified.constScanLine(100 * 2) + 270 * 2 * 4;
        QCOMPARE(QList<int>({ beyond[0], beyond[1], beyond[2], beyond[3] }), QList<int>({ 102, 102, 102, 0 }));
        // The view shows it as an opaque layer does: grey, not what lies behind it.
        const QImage seen = driver->renderScene(2);
        const QPointF at = kZoomFrame.topLeft() + QPointF(270, 100);
        const QColor grey = seen.pixelColor((at * 2).toPoint());
        QVERIFY2(qAbs(grey.red() - 102) <= 1 && grey.red() == grey.blue() && grey.alpha() == 255, qPrintable(grey.name(QColor::HexArgb)));
        QCOMPARE(seen.pixelColor(((kZoomFrame.topLeft() + QPointF(250, 100)) * 2).toPoint()), QColor(Qt::white));
    }

    void screenWaitsWhileAZoomedStrokeIsOpen()
    {
        setUp(2, 2.0f, QPointF(100, 100));
        driver->runUntilIdle();
        write(QPointF(100, 100), QPointF(300, 120), false);
        QVERIFY(surface->ink().strokeInProgress());
        QCOMPARE(blueInk(surface->ink().screenDrawable().image()), QRect());
        QVERIFY(!blueInk(zoom->drawable().image()).isEmpty());
        // The stroke is ended for the page turn; the finger still on the glass draws nothing more.
        zoom->endOpenStroke();
        QVERIFY(!surface->ink().strokeInProgress());
        const QRect screen = blueInk(surface->ink().screenDrawable().image());
        QVERIFY(!screen.isEmpty());
        const QImage canvas = surface->ink().getUIImage();
        driver->moved(1, QPointF(600, 300) + kZoomFrame.topLeft());
        driver->ended(1, QPointF(600, 300) + kZoomFrame.topLeft());
        driver->runUntilIdle();
        QCOMPARE(inkBounds(surface->ink().getUIImage(), 100), inkBounds(canvas, 100));
        QVERIFY(!surface->ink().strokeInProgress());
    }

    void detachingLetsTheScreenFollowAgain()
    {
        setUp(2, 2.0f, QPointF(0, 0));
        surface->setZoomGLView(nullptr);
        QVERIFY(!zoom->drawable().isValid());
        QVERIFY(!zoom->delegate());
        surface->ink().processVertex(QPointF(100, 100), kFirstVertex);
        surface->ink().processVertex(QPointF(140, 100), kInterimVertex);
        surface->ink().processVertex(QPointF(180, 100), kInterimVertex);
        surface->ink().processVertex(QPointF(220, 100), kInterimVertex);
        QVERIFY(!blueInk(surface->ink().screenDrawable().image()).isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestZoomGLView)

} // namespace test_ZoomGLView

#include "test_ZoomGLView.moc"
