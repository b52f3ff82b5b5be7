// Where a touch on the zoom panel or on the zoom target overlay begins decides what it does; each
// zone holds its left and top edges but not its right and bottom ones. The panel's drag handle
// lies on whole points.
#include "core/store/DataServices.h"
#include "desk/ZoomManagerView.h"
#include "desk/ZoomPanel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "tests/driver/TestDriver.h"

#include <QTest>

namespace test_ZoomTouchZones {

class TestZoomTouchZones : public QObject {
    Q_OBJECT
private slots:
    void init() { TestDriver::useManualClock(); }

    // The panel (768 wide): the handle's zone (369, 3, 31, 34). The overlay: T = (120, 100, 233,
    // 134) with line height 200, so the grip's square is (333, 214, 40, 40) and the target's grown
    // frame (110, 90, 253, 220); the margin's strip (100, 0, 20, 864).
    void zones_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QString>("zone");
        QTest::newRow("handle zone, left edge") << "panel" << QPointF(369, 20) << "resizing";
        QTest::newRow("handle zone, right edge") << "panel" << QPointF(400, 20) << "none";
        QTest::newRow("handle zone, bottom edge") << "panel" << QPointF(380, 37) << "none";
        QTest::newRow("grip, left edge") << "overlay" << QPointF(333, 240) << "sizing";
        QTest::newRow("grip, right edge") << "overlay" << QPointF(373, 240) << "scrolling";
        QTest::newRow("grip, bottom edge") << "overlay" << QPointF(350, 254) << "moving";
        QTest::newRow("target, bottom edge") << "overlay" << QPointF(250, 310) << "scrolling";
        QTest::newRow("margin, left edge") << "overlay" << QPointF(100, 400) << "margin";
        QTest::newRow("margin, right edge") << "overlay" << QPointF(120, 400) << "scrolling";
    }
    void zones()
    {
        QFETCH(QString, part);
        QFETCH(QPointF, at);
        QFETCH(QString, zone);
        Window window;
        TestDriver driver(&window);
        auto panel
            = std::make_shared<ZoomPanel>(QRectF(0, 680, 768, 300), DataServices::sharedDataServices());
        auto overlay = std::make_shared<ZoomManagerView>(QRectF(16, 62, 736, 864));
        overlay->setLineHeight(200);
        overlay->setTargetRect(QRectF(120, 100, 233, 134));
        overlay->setZoomMargin(110);
        window.addSubview(part == "panel" ? std::static_pointer_cast<View>(panel) : overlay);
        driver.flush();
        View* view = part == "panel" ? static_cast<View*>(panel.get()) : overlay.get();
        driver.began(view->convertPointToView(at, nullptr));
        QString began = "none";
        if (part == "panel" && panel->isResizing())
            began = "resizing";
        else if (part == "overlay" && overlay->isSizing())
            began = "sizing";
        else if (part == "overlay" && overlay->isMoving())
            began = "moving";
        else if (part == "overlay" && overlay->isMarginAdjusting())
            began = "margin";
        else if (part == "overlay" && overlay->isScrolling())
            began = "scrolling";
        QCOMPARE(began, zone);
    }

    // The handle is the whole-point rectangle holding (W / 2 - 8, 11, 17, 18).
    void theHandleLiesOnWholePoints_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QRectF>("handle");
        QTest::newRow("768") << 768.0 << QRectF(376, 11, 17, 18);
        QTest::newRow("767") << 767.0 << QRectF(375, 11, 18, 18);
    }
    void theHandleLiesOnWholePoints()
    {
        QFETCH(double, width);
        QFETCH(QRectF, handle);
        ZoomPanel panel(QRectF(0, 680, width, 300), DataServices::sharedDataServices());
        panel.setNeedsLayout();
        panel.layoutIfNeeded();
        QCOMPARE(panel.heightChangerImageView()->frame(), handle);
    }
};

INKWARDEN_TEST_MAIN(TestZoomTouchZones)

} // namespace test_ZoomTouchZones

#include "test_ZoomTouchZones.moc"
