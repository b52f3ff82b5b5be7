// The zoom panel over a written page in portrait and landscape, and the target overlay close up,
// rendered at scale 2 for looking at by eye (TestPictures), with a few pixels checked: the panel's
// writing view shows the page magnified with the ink written through it, the target's frame and
// base line are drawn on the page.
#include "DeskScene.h"
#include "desk/DeskZoomController.h"
#include "desk/ZoomManagerView.h"
#include "desk/ZoomPanel.h"
#include "ink/ZoomGLView.h"
#include "support/ImageFixtures.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTest>
#include <cmath>

namespace test_ZoomGallery {

namespace {

void zoomNotebook(ShelfItem* notebook, ApplicationDefaults*)
{
    notebook->setZoomModeActive(true);
    notebook->setZoomFactor(2.5f);
    notebook->setZoomWindowHeight(300);
    notebook->setZoomLineHeight(34);
    notebook->setZoomMargin(40);
    notebook->setZoomAutoscrollWidth(90);
}

// Handwriting-like loops along the panel's line guide, in the zoom view's frame offsets.
void writeWords(DeskScene& s, double y)
{
    DeskZoomController& zoom = s.desk->zoomController();
    ZoomPanel* panel = zoom.zoomPanel();
    auto at = [&](QPointF p) { return panel->convertPointToView(zoom.zoomGLView()->frame().topLeft() + p, nullptr); };
    double x = 30;
    for (int word = 0; word < 4; ++word) {
        const double length = 70 + 25 * word;
        auto point = [&](double t) {
            const double a = t * length / 7.0;
            return QPointF(x + length * t - 6 * std::cos(a), y - 14 - 14 * std::sin(a));
        };
        const int id = s.driver->began(at(point(0)));
        const int steps = int(length / 4);
        for (int i = 1; i <= steps; ++i) {
            s.driver->advance(0.016);
            s.driver->moved(id, at(point(double(i) / steps)));
        }
        s.driver->ended(id, at(point(1)));
        s.driver->runUntilIdle();
        x += length + 30;
    }
}

} // namespace

class TestZoomGallery : public QObject {
    Q_OBJECT
private slots:
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup()
    {
        TestAccess::setInstantAnimations(false);
        RunLoop::main().runUntilIdle();
    }

    void panelOverAWrittenPage_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("name");
        QTest::newRow("portrait") << 1 << "zoom-panel-portrait.png";
        QTest::newRow("landscape") << 3 << "zoom-panel-landscape.png";
    }
    void panelOverAWrittenPage()
    {
        QFETCH(int, orientation);
        QFETCH(QString, name);
        DeskScene s(2, zoomNotebook, orientation);
        s.driver->runUntilIdle();
        DeskZoomController& zoom = s.desk->zoomController();
        QVERIFY(zoom.isZoomModeOn());
        zoom.setZoomAreaPosition(QPointF(60, 120));
        const int guide = int(2.5 * 34);
        writeWords(s, guide);
        s.driver->advance(1); // the autoscroll may move the target on
        s.driver->runUntilIdle();
        s.driver->flush();
        const QImage picture = s.driver->renderScene(2);
        TestPictures::save(picture, name);
        // The writing view shows paper (light) and, below the line guide's words, ink (dark).
        ZoomGLView* view = zoom.zoomGLView();
        const QRectF shown = view->convertRectToView(view->bounds(), nullptr);
        int dark = 0;
        for (int y = int(shown.top() + 5); y < int(shown.bottom() - 5); y += 2) {
            for (int x = int(shown.left() + 5); x < int(shown.right() - 5); x += 2) {
                if (ImageFixtures::pixel(picture, x * 2, y * 2).lightness() < 80)
                    ++dark;
            }
        }
        QVERIFY2(dark > 200, qPrintable(QString::number(dark)));
        QVERIFY(ImageFixtures::pixel(picture, int(shown.center().x() * 2), int((shown.bottom() - 8) * 2)).lightness() > 180);
    }

    void targetOverlay()
    {
        DeskScene s(2, zoomNotebook);
        s.driver->runUntilIdle();
        DeskZoomController& zoom = s.desk->zoomController();
        zoom.setZoomAreaPosition(QPointF(120, 200));
        writeWords(s, int(2.5 * 34));
        s.driver->runUntilIdle();
        s.driver->flush();
        ZoomManagerView* overlay = zoom.zoomManagerView();
        const QRectF target = overlay->convertRectToView(overlay->targetRect(), nullptr);
        const QImage picture = s.driver->renderScene(2);
        const QRectF around = target.adjusted(-130, -40, 40, 60);
        TestPictures::save(picture.copy(QRectF(around.topLeft() * 2, around.size() * 2).toRect()), "zoom-target.png");
        // The base line is blue, one line below the target's top.
        const QColor base = ImageFixtures::pixel(picture, int((target.left() + 20) * 2), int((target.top() + 34 - 0.5) * 2));
        QVERIFY2(base.blue() > base.red() + 40, qPrintable(base.name()));
        // The margin line is red at x = 40 - 1.5.
        const QPointF margin = overlay->convertPointToView(QPointF(38.5, 400), nullptr);
        bool red = false;
        for (int dy = 0; dy < 10 && !red; ++dy) {
            const QColor c = ImageFixtures::pixel(picture, int(margin.x() * 2), int((margin.y() + dy) * 2));
            red = c.red() > c.blue() + 40;
        }
        QVERIFY(red);
    }
};

INKWARDEN_TEST_MAIN(TestZoomGallery)

} // namespace test_ZoomGallery

#include "test_ZoomGallery.moc"
