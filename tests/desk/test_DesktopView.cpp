/*
 * Checks the container that lifts the desk above a keyboard or panel. DesktopView moves its own
 * frame upward through scrollBy and scrollRectToVisible, within a limit that depends on its
 * parent's height and the accessory height. When built always-in-portrait it also carries a drag
 * strip and two scroll arrows, and a finger on the strip drags the frame. Each case builds a
 * window, a parent of the desk's size and a DesktopView inside it, sets the accessory height
 * before scrolling, and then reads the frame. The manual clock lets an animated move be inspected
 * midway by advancing the driver.
 */
#include "desk/DesktopView.h"
#include "platform/ui/ImageView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_DesktopView {

namespace {

// A parent of the desk's root size with a container in it. Landscape parents lie at x -300 so
// that the drag strip (x 914-1014 of the container) is inside the window.
struct Stage {
    Window window;
    // The window is declared first, so it is constructed before the driver is handed its address.
    TestDriver driver { &window };
    std::shared_ptr<View> parent;
    std::shared_ptr<DesktopView> desktop;

    Stage(bool portraitParent, const QRectF& frame, bool alwaysInPortrait)
    {
        // Set before any view exists, so animations started later move only as far as the test
        // advances the driver's clock.
        TestDriver::useManualClock();
        // The parent's height, 1004 or 748, is what the scroll limits in the rows below differ by.
        parent = std::make_shared<View>(portraitParent ? QRectF(0, 20, 768, 1004) : QRectF(-300, 20, 1024, 748));
        window.addSubview(parent);
        desktop = std::make_shared<DesktopView>(frame, alwaysInPortrait);
        parent->addSubview(desktop);
    }
    // A null target view converts into window coordinates, which is where the driver's touches are
    // given.
    QPointF windowPoint(const QPointF& inDesktop) const { return desktop->convertPointToView(inDesktop, nullptr); }
};

} // namespace

class TestDesktopView : public QObject {
    Q_OBJECT
private slots:
    void creation()
    {
        // Without always-in-portrait there is no strip and no arrows, so the container starts with
        // no subviews and a fully transparent background.
        DesktopView plain(QRectF(0, 44, 768, 960), false);
        QVERIFY(plain.subviews().empty());
        QCOMPARE(plain.accessoryHeight(), 0.0f);
        QCOMPARE(plain.backgroundColor().alpha(), 0);

        DesktopView upright(QRectF(0, 44, 1024, 960), true);
        // The strip is found by its tag; it covers the last 100 points of the 1024 width over the
        // full height.
        View* strip = upright.viewWithTag(DesktopView::kDragStripTag);
        QVERIFY(strip);
        QCOMPARE(strip->frame(), QRectF(914, 0, 100, 960));
        QVERIFY(!strip->backgroundPattern().isNull());
        QCOMPARE(upright.scrollArrowUp()->frame(), QRectF(952, 64, 24, 24));
        QCOMPARE(upright.scrollArrowDown()->frame(), QRectF(952, 704, 18, 18));
        QVERIFY(!upright.scrollArrowDown()->image().isNull());
        // Only the height changes here, and the strip follows it from 960 to 1000.
        upright.setFrame(QRectF(0, 44, 1024, 1000));
        QCOMPARE(strip->frame().height(), 1000.0); // grows with the container
    }

    // scrollBy: d moves the content up; limits by parent height, accessory and mode.
    void scrollBy_data()
    {
        QTest::addColumn<bool>("portraitParent");
        QTest::addColumn<bool>("alwaysInPortrait");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<float>("accessory");
        QTest::addColumn<float>("d");
        QTest::addColumn<QRectF>("expected");

        // Portrait is 768 by 960 at y 44, upright is 1024 by 960 at y 44, and landscape is 980 by
        // 748 at x 44, y 0.
        const QRectF portrait(0, 44, 768, 960), upright(0, 44, 1024, 960), landscape(44, 0, 980, 748);
        QTest::newRow("portrait, no keyboard stays at 44") << true << false << portrait << 0.0f << 100.0f
                                                          << QRectF(0, 44, 768, 960);
        // 44 − 100 = −56, which is still above the limit that the 264-point keyboard allows.
        QTest::newRow("portrait, keyboard 264, up 100") << true << false << portrait << 264.0f << 100.0f
                                                        << QRectF(0, -56, 768, 960);
        // A lift of 300 would reach −256, so the frame stops at −220, which is 44 − 264.
        QTest::newRow("portrait, keyboard 264, up 300 clamps") << true << false << portrait << 264.0f << 300.0f
                                                               << QRectF(0, -220, 768, 960);
        // Scrolling down never takes the frame below its resting y of 44.
        QTest::newRow("portrait, down past the top") << true << false << portrait << 264.0f << -50.0f
                                                     << QRectF(0, 44, 768, 960);
        // 44 − 10.7 = 33.3, and the frame keeps only the whole 33.
        QTest::newRow("portrait, fraction dropped") << true << false << portrait << 264.0f << 10.7f
                                                    << QRectF(0, 33, 768, 960);
        QTest::newRow("landscape, panel 352, up 100") << false << false << landscape << 352.0f << 100.0f
                                                      << QRectF(44, -100, 980, 748);
        // 0 − 400 would pass the panel, so the frame stops at −352, which is 0 − 352.
        QTest::newRow("landscape, up 400 clamps") << false << false << landscape << 352.0f << 400.0f
                                                  << QRectF(44, -352, 980, 748);
        QTest::newRow("landscape, down past 0") << false << false << landscape << 352.0f << -30.0f
                                                << QRectF(44, 0, 980, 748);
        QTest::newRow("upright, up 100") << false << true << upright << 0.0f << 100.0f
                                         << QRectF(0, -56, 1024, 960);
        // Even with no accessory the 960-high container overhangs the 748-high parent, and −212 =
        // 748 − 960 is how far it may rise.
        QTest::newRow("upright, up 300 clamps at -212") << false << true << upright << 0.0f << 300.0f
                                                        << QRectF(0, -212, 1024, 960);
        QTest::newRow("upright, accessory 100 lowers the limit") << false << true << upright << 100.0f << 300.0f
                                                                 << QRectF(0, -256, 1024, 960);
        // Half a point of accessory is dropped, so the limit stays at −212.
        QTest::newRow("upright, limit's fraction dropped") << false << true << upright << 0.5f << 300.0f
                                                           << QRectF(0, -212, 1024, 960);
        QTest::newRow("upright, down stays at 44") << false << true << upright << 0.0f << -10.0f
                                                   << QRectF(0, 44, 1024, 960);
        // On a portrait parent the upright container takes the same −220 limit as the portrait
        // rows.
        QTest::newRow("upright on a portrait parent") << true << true << upright << 264.0f << 300.0f
                                                      << QRectF(0, -220, 1024, 960);
    }
    void scrollBy()
    {
        QFETCH(bool, portraitParent);
        QFETCH(bool, alwaysInPortrait);
        QFETCH(QRectF, frame);
        QFETCH(float, accessory);
        QFETCH(float, d);
        QFETCH(QRectF, expected);
        Stage stage(portraitParent, frame, alwaysInPortrait);
        // The accessory height is set first because it sets the limit that scrollBy clamps
        // against.
        stage.desktop->setAccessoryHeight(accessory);
        stage.desktop->scrollBy(d);
        QCOMPARE(stage.desktop->frame(), expected);
        // Only an always-in-portrait container has arrows to check.
        if (alwaysInPortrait) {
            // The arrows keep their place below the parent's top.
            QCOMPARE(stage.desktop->scrollArrowUp()->frame(), QRectF(952, 64 - expected.y(), 24, 24));
            QCOMPARE(stage.desktop->scrollArrowDown()->frame(), QRectF(952, 704 - expected.y(), 24, 24));
        }
    }

    void withoutParentTheLandscapeLimitsApply()
    {
        TestDriver::useManualClock();
        DesktopView desktop(QRectF(0, 44, 768, 960), false);
        desktop.scrollBy(100);
        // With no parent the frame comes out at x 44 and y 44 − 100 = −56.
        QCOMPARE(desktop.frame(), QRectF(44, -56, 768, 960));
    }

    void scrollIsAnimatedWithTheDefaultDuration()
    {
        Stage stage(true, QRectF(0, 44, 768, 960), false);
        stage.desktop->setAccessoryHeight(264);
        stage.desktop->scrollBy(200);
        // The model frame takes its end value at once; only the presentation layer moves over
        // time.
        QCOMPARE(stage.desktop->frame().y(), -156.0);
        QVERIFY(ViewAnimation::isAnimating(stage.desktop.get()));
        stage.driver.advance(ViewAnimation::kDefaultDuration / 2);
        // The presentation centre minus half of the 960 height gives the top edge currently shown.
        const double shown = stage.desktop->presentationCenter().y() - 480;
        QVERIFY(shown < 44 && shown > -156);
        stage.driver.advance(ViewAnimation::kDefaultDuration);
        // One more full duration has passed, so the shown top rests at −156.
        QCOMPARE(stage.desktop->presentationCenter().y() - 480, -156.0);
    }

    void accessoryBackToZeroReturnsToTheTop()
    {
        Stage stage(true, QRectF(0, 44, 768, 960), false);
        stage.desktop->setAccessoryHeight(264);
        stage.desktop->scrollBy(250);
        // 44 − 250 = −206, which is inside the −220 limit.
        QCOMPARE(stage.desktop->frame().y(), -206.0);
        stage.desktop->setAccessoryHeight(0);
        // Dropping the accessory to zero brings the frame back to 44 with no further scroll call.
        QCOMPARE(stage.desktop->frame().y(), 44.0);
    }

    // scrollRectToVisible from a position (frame y) with an accessory.
    void scrollRectToVisible_data()
    {
        QTest::addColumn<bool>("portraitParent");
        QTest::addColumn<double>("startY");
        QTest::addColumn<float>("accessory");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("y");

        QTest::newRow("empty rect brings back to the top") << true << -100.0 << 264.0f << QRectF() << 44.0;
        QTest::newRow("visible rect: no move") << true << 44.0 << 264.0f << QRectF(0, 100, 300, 200) << 44.0;
        // At −80 the rect's bottom at 800 lands at 720 in the parent, 20 above the keyboard's top
        // at 1004 − 264 = 740.
        QTest::newRow("below the keyboard: lifted just enough") << true << 44.0 << 264.0f
                                                                << QRectF(0, 600, 300, 200) << -80.0;
        QTest::newRow("far below: lifted to the limit") << true << 44.0 << 264.0f << QRectF(0, 900, 300, 200)
                                                        << -220.0;
        // The rect is taller than the visible area, so −56 puts its top at 100 onto the resting
        // line at 44.
        QTest::newRow("taller than the view: top kept at the top line") << true << 44.0 << 264.0f
                                                                        << QRectF(0, 100, 300, 900) << -56.0;
        QTest::newRow("above the top after a scroll") << true << -100.0 << 264.0f << QRectF(0, -50, 300, 100)
                                                      << 44.0;
        // At −100 the rect spans 300 to 500 in the parent, already above 740, so the frame does
        // not move.
        QTest::newRow("scrolled, rect already shown") << true << -100.0 << 264.0f << QRectF(0, 400, 300, 200)
                                                      << -100.0;
        // At −224 the rect's bottom at 600 lands at 376, 20 above the panel's top at 748 − 352 =
        // 396.
        QTest::newRow("landscape: lifted above the panel") << false << 0.0 << 352.0f << QRectF(0, 500, 300, 100)
                                                           << -224.0;
    }
    void scrollRectToVisible()
    {
        QFETCH(bool, portraitParent);
        QFETCH(double, startY);
        QFETCH(float, accessory);
        QFETCH(QRectF, rect);
        QFETCH(double, y);
        const QRectF frame = portraitParent ? QRectF(0, 44, 768, 960) : QRectF(44, 0, 980, 748);
        Stage stage(portraitParent, frame, false);
        stage.desktop->setAccessoryHeight(accessory);
        // The starting y is set directly, after the accessory, so the row's start position is not
        // clamped by a scroll.
        stage.desktop->setFrame(QRectF(frame.x(), startY, frame.width(), frame.height()));
        stage.desktop->scrollRectToVisible(rect);
        QCOMPARE(stage.desktop->frame().y(), y);
    }

    // In always-in-portrait landscape a drag on the strip moves the page with the finger.
    void stripDragFollowsTheFinger()
    {
        Stage stage(false, QRectF(0, 44, 1024, 960), true);
        // x 960 lies within the strip, which spans 914 to 1014.
        const QPointF start = stage.windowPoint(QPointF(960, 300));
        const int id = stage.driver.began(start);
        QVERIFY(stage.desktop->beingScrolled());
        // The touch location is kept in the desktop's own coordinates, not the window's.
        QCOMPARE(stage.desktop->touchBeganLocation(), QPointF(960, 300));
        stage.driver.moved(id, start - QPointF(0, 100));
        // The frame follows the finger's travel from the touch start: 100 up gives 44 − 100.
        QCOMPARE(stage.desktop->frame().y(), -56.0);
        stage.driver.moved(id, start - QPointF(0, 150));
        QCOMPARE(stage.desktop->frame().y(), -106.0);
        // At frame y −106 the arrow at 170 sits at 64 in the parent, the same place it started.
        QCOMPARE(stage.desktop->scrollArrowUp()->frame().y(), 170.0);
        stage.driver.moved(id, start - QPointF(0, 400));
        // 400 up would give −356, so the frame stops at the −212 limit.
        QCOMPARE(stage.desktop->frame().y(), -212.0);
        stage.driver.moved(id, start + QPointF(0, 60));
        // 60 below the start would give 104, so the frame stops at the resting 44.
        QCOMPARE(stage.desktop->frame().y(), 44.0);
        stage.driver.ended(id);
        QVERIFY(!stage.desktop->beingScrolled());
    }

    // A strip drag cut short by the system does not leave later drags on the page scrolling.
    void cancelledStripDragEnds()
    {
        Stage stage(false, QRectF(0, 44, 1024, 960), true);
        const QPointF strip = stage.windowPoint(QPointF(960, 300));
        const int first = stage.driver.began(strip);
        stage.driver.moved(first, strip - QPointF(0, 50));
        // After the cancel the frame keeps the −6 (44 − 50) that the first drag left.
        stage.driver.cancelled(first);
        QVERIFY(!stage.desktop->beingScrolled());
        const QPointF page = stage.windowPoint(QPointF(500, 300));
        const int second = stage.driver.began(page);
        stage.driver.moved(second, page - QPointF(0, 100));
        stage.driver.ended(second);
        // A drag on the page, outside the strip, leaves the frame at −6.
        QCOMPARE(stage.desktop->frame().y(), -6.0);
    }

    void dragOffTheStripDoesNotScroll_data()
    {
        QTest::addColumn<bool>("alwaysInPortrait");
        QTest::addColumn<QPointF>("start");
        // x 500 on the page, outside the 914–1014 strip.
        QTest::newRow("upright, on the page") << true << QPointF(500, 300);
        // Same point as the strip drag, but a plain container has no strip.
        QTest::newRow("plain container") << false << QPointF(960, 300);
    }
    void dragOffTheStripDoesNotScroll()
    {
        QFETCH(bool, alwaysInPortrait);
        QFETCH(QPointF, start);
        Stage stage(false, QRectF(0, 44, 1024, 960), alwaysInPortrait);
        const QPointF p = stage.windowPoint(start);
        const int id = stage.driver.began(p);
        stage.driver.moved(id, p - QPointF(0, 120));
        stage.driver.ended(id);
        QVERIFY(!stage.desktop->beingScrolled());
        QCOMPARE(stage.desktop->frame().y(), 44.0);
    }
};

INKWARDEN_TEST_MAIN(TestDesktopView)

} // namespace test_DesktopView

#include "test_DesktopView.moc"
