/*
 * Drives PopoverController inside a Window whose time moves only when TestDriver advances its
 * manual clock. The tests cover presenting from a rectangle in any view, picking the arrow and
 * clamping to the 768 x 1024 screen, outside taps that ask the delegate, passthrough views and
 * fades that keep a dismissed popover alive. They also cover the on-screen keyboard and its
 * accessory, and rotation. Scene builds a window with a touch-logging anchor near the top and a
 * touch-logging area below. RecordingViewController, DelegateLog and the TouchLog views all append
 * to one string list, so each test checks the exact order of callbacks and touches.
 */
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/PopoverPresentation.h"
#include "platform/ui/PopoverView.h"
#include "platform/ui/ScrollView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestMain.h"
#include "support/TouchLog.h"
#include "support/TestAccess.h"

#include <QPainter>
#include <QTest>

namespace test_PopoverController {

namespace {

using Log = QStringList;
// The orientations 1 to 4, passed as the accepted set to each RecordingViewController here, so no
// rotation is refused.
const std::set<int> kEvery { 1, 2, 3, 4 };

// Turns a rectangle into text such as "(10,70,336,436)". The geometry checks compare these
// strings, and a failure prints all four numbers.
QString describe(const QRectF& r)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Logs each delegate call into the shared list. The should-dismiss answer comes from allow, and
// didDismiss records whether the popover still counted as visible when it was called.
class DelegateLog : public PopoverControllerDelegate {
public:
    explicit DelegateLog(Log* log)
        : m_log(log)
    {
    }
    bool popoverControllerShouldDismissPopover(PopoverController*) override
    {
        *m_log << "delegate should";
        return allow;
    }
    void popoverControllerDidDismissPopover(PopoverController* popover) override
    {
        *m_log << QStringLiteral("delegate didDismiss visible=%1").arg(popover->isPopoverVisible());
    }
    // Public so a test can refuse dismissal partway through, as
    // touchesInsideAndOnPassthroughViewsAreNotOutside does.
    bool allow = true;

private:
    Log* m_log;
};

// A window with a screen of touch-logging views: an anchor button near the top and a view
// below where outside taps land.
struct Scene {
    // window is declared before driver, so it is constructed first and driver receives a pointer
    // to a built Window.
    Scene()
        : driver(&window)
    {
        // The 768 x 1024 portrait screen is the space the placement rows' frames are measured in.
        screen = std::make_shared<View>(QRectF(0, 0, 768, 1024));
        window.addSubview(screen);
        // The anchor's frame (100, 30, 40, 40) matches the anchor of the first placement row.
        anchor = std::make_shared<TouchLog>(QRectF(100, 30, 40, 40), &log, "anchor");
        screen->addSubview(anchor);
        // below covers y from 600 to 1024, so the outside taps at (400, 800) land on it when no
        // popover takes them.
        below = std::make_shared<TouchLog>(QRectF(0, 600, 768, 424), &log, "below");
        screen->addSubview(below);
    }
    Window window;
    TestDriver driver;
    Log log;
    std::shared_ptr<View> screen;
    std::shared_ptr<TouchLog> anchor;
    std::shared_ptr<TouchLog> below;
};

} // namespace

class TestPopoverController : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with the manual clock, animations on and the on-screen keyboard enabled;
    // cleanup restores the keyboard setting.
    void init()
    {
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
        Keyboard::setOnScreenKeyboardEnabled(true);
    }
    void cleanup() { TestAccess::resetOnScreenKeyboardSetting(); }

    // The window repaints only what a view declares: a popover that shrinks would leave a line
    // of its shadow behind if it painted past that.
    void aPopoverPaintsOnlyWithinWhatItDeclares_data()
    {
        QTest::addColumn<int>("arrow");
        QTest::newRow("arrow up") << int(PopoverArrowDirectionUp);
        QTest::newRow("arrow left") << int(PopoverArrowDirectionLeft);
        QTest::newRow("no arrow") << int(PopoverArrowDirectionUnknown);
    }
    // The popover is painted into an image 80 pixels larger, offset by a 40-pixel margin, so any
    // shadow drawn outside its bounds still lands in the image. The box around every
    // non-transparent pixel must fit inside boundingRect.
    void aPopoverPaintsOnlyWithinWhatItDeclares()
    {
        QFETCH(int, arrow);
        PopoverView popover;
        popover.setLayout(QSizeF(300, 200), PopoverArrowDirection(arrow), 100);
        const QPoint margin(40, 40);
        // The image is the popover's bounds grown by twice the 40-pixel margin on each axis.
        QImage image(popover.bounds().size().toSize() + QSize(80, 80), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(margin);
        popover.paint(&painter, nullptr, nullptr);
        painter.end();
        QRect painted;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)))
                    painted |= QRect(x, y, 1, 1);
            }
        }
        const QRectF declared = popover.boundingRect().translated(margin);
        // This first proves the shadow does reach below the bounds; without that, the containment
        // check below could pass trivially.
        QVERIFY(painted.bottom() > margin.y() + popover.bounds().height()); // the shadow
        QVERIFY2(declared.contains(QRectF(painted)),
            qPrintable(QString("painted down to %1, declared %2").arg(painted.bottom() + 1).arg(declared.bottom())));
    }

    // Only an outside tap asks the delegate and then reports didDismiss. A dismissal by code calls
    // neither, and its animated flag shows up as the 1 or 0 in the content's disappearance calls.
    void dismissalCallsTheDelegateOnlyForOutsideTouches_data()
    {
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<bool>("animated");
        QTest::addColumn<Log>("expected");
        QTest::newRow("outside tap") << true << true
                                     << Log { "delegate should", "content willDisappear 1",
                                            "content didDisappear 1", "delegate didDismiss visible=0" };
        QTest::newRow("code, animated")
            << false << true << Log { "content willDisappear 1", "content didDisappear 1" };
        QTest::newRow("code, at once")
            << false << false << Log { "content willDisappear 0", "content didDisappear 0" };
    }
    void dismissalCallsTheDelegateOnlyForOutsideTouches()
    {
        QFETCH(bool, byUser);
        QFETCH(bool, animated);
        QFETCH(Log, expected);
        Scene s;
        auto content = std::make_shared<RecordingViewController>("content", &s.log, kEvery);
        content->setContentSizeForViewInPopover(QSizeF(320, 400));
        PopoverController popover(content);
        DelegateLog delegate(&s.log);
        popover.setDelegate(&delegate);

        // Presenting loads the content view and calls willAppear at once, with animation 1;
        // didAppear waits for the fade.
        popover.presentPopoverFromRect(s.anchor->bounds(), s.anchor.get(), PopoverArrowDirectionAny, true);
        QVERIFY(popover.isPopoverVisible());
        QCOMPARE(s.log, (Log { "content loadView", "content viewDidLoad", "content willAppear 1" }));
        QVERIFY(content->view()->window() == &s.window);
        s.driver.advance(PopoverPresentation::kFadeDuration);
        QCOMPARE(s.log.last(), QString("content didAppear 1"));
        s.log.clear();

        if (byUser) {
            // The tap lands on `below`, outside the popover.
            s.driver.tap(QPointF(400, 800)); // over `below`, outside the popover
        } else {
            popover.dismissPopoverAnimated(animated);
        }
        // Not visible from the start of the dismissal; the fade then ends it.
        QVERIFY(!popover.isPopoverVisible());
        // The clock is advanced so the fade runs to its end before the log is compared.
        s.driver.advance(1);
        QCOMPARE(s.log, expected); // the tap never reached the view below
        // Once the fade has ended, the content view is no longer in the window.
        QVERIFY(content->view()->window() == nullptr);

        // Later touches reach the screen again.
        s.log.clear();
        // With the popover gone, the same point reaches `below` again.
        s.driver.tap(QPointF(400, 800));
        QCOMPARE(s.log, (Log { "below touched" }));
    }

    void touchesInsideAndOnPassthroughViewsAreNotOutside()
    {
        Scene s;
        // The content logs nothing here, so the list holds only touches and delegate calls.
        auto content = std::make_shared<RecordingViewController>("content", nullptr, kEvery);
        content->setContentSizeForViewInPopover(QSizeF(300, 200));
        auto inside = std::make_shared<TouchLog>(QRectF(), &s.log, "inside");
        content->view()->addSubview(inside);
        PopoverController popover(content);
        DelegateLog delegate(&s.log);
        popover.setDelegate(&delegate);
        popover.setPassthroughViews({ s.anchor.get() });
        popover.presentPopoverFromRect(s.anchor->bounds(), s.anchor.get(), PopoverArrowDirectionUp, false);
        // The inside view is sized after presenting, when the content view has the size it is
        // shown at, so it covers the whole content.
        inside->setFrame(content->view()->bounds());
        const QRectF content_ = popover.contentFrame();
        s.driver.tap(content_.center());
        s.driver.tap(QPointF(120, 50)); // the anchor, a passthrough view
        // The frame around the content belongs to the popover: taken, but nothing happens.
        s.driver.tap(QPointF(content_.left() - 3, content_.center().y()));
        QCOMPARE(s.log, (Log { "inside touched", "anchor touched" }));
        QVERIFY(popover.isPopoverVisible());

        // The delegate may refuse: the touch is still taken.
        delegate.allow = false;
        // With allow false, only "delegate should" is added: the popover stays and `below` never
        // sees the tap.
        s.driver.tap(QPointF(400, 800));
        QCOMPARE(s.log, (Log { "inside touched", "anchor touched", "delegate should" }));
        QVERIFY(popover.isPopoverVisible());
    }

    // Each frame is the content size plus 16 across the arrow and 36 along it, kept 10 pixels
    // inside the side and bottom edges. In "above a bottom button", centring on x 620 would give
    // 452, but 452 + 336 = 788 passes 758, so the frame moves to 422. In "too tall", the frame
    // ends at 1014, and 944 - 36 leaves 908 of content shown.
    void placementPicksTheArrowAndClampsToTheScreen_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<int>("arrows");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QSizeF>("shown");
        const int any = PopoverArrowDirectionAny;
        // Sides allows only Left or Right, so the arrow must be one of the two.
        const int sides = PopoverArrowDirectionLeft | PopoverArrowDirectionRight;
        QTest::newRow("below a top button")
            << QRectF(100, 30, 40, 40) << any << QSizeF(320, 400) << int(PopoverArrowDirectionUp)
            << QRectF(10, 70, 336, 436) << QSizeF(320, 400);
        QTest::newRow("above a bottom button")
            << QRectF(600, 960, 40, 40) << any << QSizeF(320, 400) << int(PopoverArrowDirectionDown)
            << QRectF(422, 524, 336, 436) << QSizeF(320, 400);
        QTest::newRow("right of a left view")
            << QRectF(0, 300, 100, 100) << sides << QSizeF(300, 200) << int(PopoverArrowDirectionLeft)
            << QRectF(100, 242, 336, 216) << QSizeF(300, 200);
        QTest::newRow("left of a view at the right edge")
            << QRectF(700, 300, 68, 100) << sides << QSizeF(300, 200) << int(PopoverArrowDirectionRight)
            << QRectF(364, 242, 336, 216) << QSizeF(300, 200);
        QTest::newRow("too tall: clamped")
            << QRectF(100, 30, 40, 40) << int(PopoverArrowDirectionUp) << QSizeF(224, 1024)
            << int(PopoverArrowDirectionUp) << QRectF(10, 70, 240, 944) << QSizeF(224, 908);
        // With only a downward arrow allowed, the frame runs from 30 down to the anchor's top at
        // 200. That is 170 high, so 170 - 36 = 134 of the 400 requested shows.
        QTest::newRow("down only, little room above: the most that shows")
            << QRectF(300, 200, 40, 40) << int(PopoverArrowDirectionDown) << QSizeF(300, 400)
            << int(PopoverArrowDirectionDown) << QRectF(162, 30, 316, 170) << QSizeF(300, 134);
        // Beside a wide view at the left edge the popover would be narrowed (its content cut at
        // the right); above it the content keeps its width and only scrolls.
        QTest::newRow("left edge, too wide beside: above, full width")
            << QRectF(0, 400, 380, 200) << any << QSizeF(400, 500) << int(PopoverArrowDirectionUp)
            << QRectF(10, 600, 416, 414) << QSizeF(400, 378);
        // An empty content still gets a 310 x 36 frame: the content width plus 16, and 36 along
        // the arrow.
        QTest::newRow("bar only: empty content")
            << QRectF(100, 30, 40, 40) << any << QSizeF(294, 0) << int(PopoverArrowDirectionUp)
            << QRectF(10, 70, 310, 36) << QSizeF(294, 0);
    }
    void placementPicksTheArrowAndClampsToTheScreen()
    {
        QFETCH(QRectF, anchor);
        QFETCH(int, arrows);
        QFETCH(QSizeF, size);
        QFETCH(int, arrow);
        QFETCH(QRectF, frame);
        QFETCH(QSizeF, shown);
        Scene s;
        // The anchor rectangle is given in a view that is moved and turned: it is converted.
        auto holder = std::make_shared<View>(QRectF(0, 0, 100, 100));
        holder->setTransform(QTransform().rotate(90));
        holder->setCenter(QPointF(384, 512));
        s.screen->addSubview(holder);
        const QRectF inHolder = holder->convertRectFromView(anchor, nullptr);
        auto content = std::make_shared<RecordingViewController>("content", nullptr, kEvery);
        content->setContentSizeForViewInPopover(size);
        PopoverController popover(content);
        popover.presentPopoverFromRect(inHolder, holder.get(), arrows, false);
        // anchorRect is in window coordinates and must equal the row's window rectangle.
        QCOMPARE(describe(popover.anchorRect()), describe(anchor));
        QCOMPARE(int(popover.popoverArrowDirection()), arrow);
        QCOMPARE(describe(popover.popoverFrame()), describe(frame));
        QCOMPARE(popover.contentFrame().size(), shown);
        QCOMPARE(content->view()->bounds().size(), shown);
        // popoverContentSize reports the requested size even when the shown size was clamped.
        QCOMPARE(popover.popoverContentSize(), size); // what was asked for
    }

    void presentingAgainMovesWithoutCallsAndAnchorsStayPut()
    {
        Scene s;
        auto content = std::make_shared<RecordingViewController>("content", &s.log, kEvery);
        content->setContentSizeForViewInPopover(QSizeF(320, 400));
        // Calling view() loads the content up front, so its load calls fall before the log is
        // cleared.
        content->view();
        PopoverController popover(content);
        DelegateLog delegate(&s.log);
        popover.setDelegate(&delegate);
        popover.presentPopoverFromRect(s.anchor->bounds(), s.anchor.get(), PopoverArrowDirectionAny, true);
        s.driver.advance(1);
        s.log.clear();

        // Later moves of the anchor's view (a scroll) leave the popover where it is.
        const QRectF before = popover.popoverFrame();
        // Moving the anchor's view after presenting leaves the popover frame unchanged; the
        // popover does not follow it.
        s.anchor->setFrame(QRectF(100, 300, 40, 40));
        s.driver.flush();
        QCOMPARE(popover.popoverFrame(), before);

        // Presenting again moves it: no appearance or delegate calls.
        popover.presentPopoverFromRect(QRectF(0, 0, 40, 40), s.below.get(), PopoverArrowDirectionDown, true);
        s.driver.advance(1);
        QCOMPARE(s.log, Log {});
        QVERIFY(popover.isPopoverVisible());
        QCOMPARE(int(popover.popoverArrowDirection()), int(PopoverArrowDirectionDown));
        QCOMPARE(describe(popover.anchorRect()), describe(QRectF(0, 600, 40, 40)));

        // A size change of the content resizes the popover.
        content->setContentSizeForViewInPopover(QSizeF(400, 300));
        s.driver.advance(1);
        QCOMPARE(popover.popoverContentSize(), QSizeF(400, 300));
        QCOMPARE(popover.contentFrame().size(), QSizeF(400, 300));
        QCOMPARE(content->view()->bounds().size(), QSizeF(400, 300));

        // From a view inside a scrolled scroll view: the anchor is where it shows, and stays
        // there when the content scrolls on.
        auto scroll = std::make_shared<ScrollView>(QRectF(0, 100, 768, 400));
        scroll->setContentSize(QSizeF(768, 2000));
        s.screen->addSubview(scroll);
        auto cell = std::make_shared<View>(QRectF(200, 700, 300, 44));
        scroll->addSubview(cell);
        scroll->setContentOffset(QPointF(0, 500));
        popover.presentPopoverFromRect(cell->bounds(), cell.get(), PopoverArrowDirectionAny, false);
        QCOMPARE(describe(popover.anchorRect()), describe(QRectF(200, 300, 300, 44)));
        const QRectF anchored = popover.popoverFrame();
        // The animated scroll to 300 would move the cell to y 500, but the anchor and the frame
        // stay where they were at presentation.
        scroll->setContentOffset(QPointF(0, 300), true);
        s.driver.advance(1);
        QCOMPARE(describe(popover.anchorRect()), describe(QRectF(200, 300, 300, 44)));
        QCOMPARE(popover.popoverFrame(), anchored);
        QCOMPARE(s.log, Log {});
    }

    void dismissOneAndPresentAnotherInOneTurn()
    {
        Scene s;
        auto first = std::make_shared<RecordingViewController>("first", &s.log, kEvery);
        auto second = std::make_shared<RecordingViewController>("second", &s.log, kEvery);
        first->view();
        second->view();
        // Both controllers are built before either presents, so switching between them runs
        // without a turn of the clock in between.
        auto a = std::make_unique<PopoverController>(first);
        auto b = std::make_unique<PopoverController>(second);
        a->presentPopoverFromRect(s.anchor->bounds(), s.anchor.get(), PopoverArrowDirectionAny, false);
        s.log.clear();
        a->dismissPopoverAnimated(false);
        b->presentPopoverFromRect(s.anchor->bounds(), s.anchor.get(), PopoverArrowDirectionAny, false);
        // The switch without animation is synchronous: the first content disappears before the
        // second one appears, all within these two calls.
        QCOMPARE(s.log,
            (Log { "first willDisappear 0", "first didDisappear 0", "second willAppear 0",
                "second didAppear 0" }));
        QVERIFY(!a->isPopoverVisible());
        QVERIFY(b->isPopoverVisible());

        // Presenting one that is still fading out ends the fade first, with its calls.
        s.log.clear();
        // Presenting b while it fades out completes the fade first, so "didDisappear 1" comes
        // before "willAppear 0".
        b->dismissPopoverAnimated(true);
        b->presentPopoverFromRect(s.anchor->bounds(), s.anchor.get(), PopoverArrowDirectionAny, false);
        QCOMPARE(s.log,
            (Log { "second willDisappear 1", "second didDisappear 1", "second willAppear 0",
                "second didAppear 0" }));
        s.driver.advance(1);
        QVERIFY(b->isPopoverVisible());
        QCOMPARE(second->view()->window(), &s.window);
    }

    void aDismissingPopoverLivesUntilItsFadeEnds()
    {
        Scene s;
        auto content = std::make_shared<RecordingViewController>("content", &s.log, kEvery);
        content->view();
        // After the reset, only the popover holds the content. The weak pointer shows how long the
        // content lives.
        std::weak_ptr<ViewController> weakContent = content;
        auto popover = std::make_unique<PopoverController>(content);
        content.reset();
        popover->presentPopoverFromRect(s.anchor->bounds(), s.anchor.get(), PopoverArrowDirectionAny, false);
        // QPointer clears itself when the view is deleted, so it shows whether the popover view
        // still exists.
        QPointer<View> shown = popover->popoverView();
        QVERIFY(shown);
        s.log.clear();
        popover->dismissPopoverAnimated(true);
        // The controller is destroyed in the middle of its fade.
        popover.reset();
        // Still fading, with its content; gone when the fade has run.
        QVERIFY(shown && shown->window() == &s.window);
        QVERIFY(!weakContent.expired());
        s.driver.advance(PopoverPresentation::kFadeDuration);
        // The clock is advanced by the fade duration and pending work is run, after which the view
        // and the content are both gone.
        s.driver.runUntilIdle();
        QVERIFY(!shown);
        QVERIFY(weakContent.expired());
        QCOMPARE(s.log, (Log { "content willDisappear 1", "content didDisappear 1" }));

        // Destroyed while shown: it fades out by itself.
        auto again = std::make_shared<RecordingViewController>("again", &s.log, kEvery);
        auto second = std::make_unique<PopoverController>(again);
        second->presentPopoverFromRect(s.anchor->bounds(), s.anchor.get(), PopoverArrowDirectionAny, false);
        QPointer<View> view = second->popoverView();
        s.log.clear();
        // Destroying a popover that is shown starts its own animated dismissal; the view lasts
        // until the clock moves.
        second.reset();
        QVERIFY(view);
        s.driver.advance(1);
        QVERIFY(!view);
        QCOMPARE(s.log, (Log { "again willDisappear 1", "again didDisappear 1" }));
    }

    void theKeyboardLiesAboveTheDismissalArea()
    {
        Scene s;
        // A text field with a toolbar on the keyboard; a button there switches popovers.
        auto field = std::make_shared<TextField>(QRectF(100, 200, 300, 30));
        s.screen->addSubview(field);
        // A 44-high toolbar is given to the field as its keyboard accessory.
        auto accessory = std::make_shared<Toolbar>(QRectF(0, 0, 0, 44));
        int colourTaps = 0;
        auto colour = BarButtonItem::withTitle(
            "Colour", BarButtonItem::Style::Bordered, Guard(), [&](BarButtonItem*) { ++colourTaps; });
        accessory->setItems({ colour });
        field->setInputAccessoryView(accessory);
        QVERIFY(field->becomeFirstResponder());
        // The keyboard slides in over kSlideDuration before it reports being shown.
        s.driver.advance(Keyboard::kSlideDuration);
        Keyboard* keyboard = Keyboard::forWindow(&s.window);
        QVERIFY(keyboard->isShown());

        auto content = std::make_shared<RecordingViewController>("content", &s.log, kEvery);
        content->setContentSizeForViewInPopover(QSizeF(300, 300));
        PopoverController popover(content);
        DelegateLog delegate(&s.log);
        popover.setDelegate(&delegate);
        // Anchored at a point of the accessory, converted from its coordinates.
        popover.presentPopoverFromRect(
            QRectF(165, 0, 1, 1), accessory.get(), PopoverArrowDirectionDown, false);
        QCOMPARE(describe(popover.anchorRect()),
            describe(accessory->convertRectToView(QRectF(165, 0, 1, 1), nullptr)));
        s.log.clear();

        // The accessory's button and the keys take their touches, also after the popover has
        // been moved; the popover stays.
        popover.presentPopoverFromRect(
            QRectF(35, 0, 1, 1), accessory.get(), PopoverArrowDirectionDown, false);
        QVERIFY(s.driver.tapView(colour->view()));
        QCOMPARE(colourTaps, 1);
        const QRectF keys = keyboard->frame();
        // tapOutsideOverlays returns false for a point 40 pixels above the bottom of the keys: the
        // keyboard is not outside the popover. The real tap there then leaves the popover and the
        // keyboard in place, with nothing logged.
        QVERIFY(!s.driver.tapOutsideOverlays(QPointF(keys.center().x(), keys.bottom() - 40)));
        s.driver.tap(QPointF(keys.center().x(), keys.bottom() - 40));
        QVERIFY(popover.isPopoverVisible());
        QVERIFY(keyboard->isShown());
        QCOMPARE(s.log, Log {});

        // Elsewhere it is an outside touch.
        QVERIFY(s.driver.tapOutsideOverlays(QPointF(700, 100)));
        s.driver.advance(1);
        QVERIFY(!popover.isPopoverVisible());
        QCOMPARE(s.log.last(), QString("delegate didDismiss visible=0"));
    }

    void popoversStayUpThroughRotationAndAreAnchoredAgain()
    {
        Scene s;
        // A screen controller that takes every orientation and moves the anchor on rotation.
        auto screen = std::make_shared<RecordingViewController>("screen", &s.log, kEvery);
        // The screen controller's view is added straight to the window, which makes it the one
        // that receives rotation calls.
        s.window.addSubview(screen->view());
        auto anchor = std::make_shared<View>(QRectF(100, 0, 40, 40));
        screen->view()->addSubview(anchor);
        auto content = std::make_shared<RecordingViewController>("content", &s.log, kEvery);
        content->setContentSizeForViewInPopover(QSizeF(300, 300));
        PopoverController popover(content);
        popover.presentPopoverFromRect(anchor->bounds(), anchor.get(), PopoverArrowDirectionUp, false);
        bool visibleAtDidRotate = false;
        // The callback records visibility during didRotate, to show the popover stays up through
        // the turn.
        screen->onDidRotate = [&] { visibleAtDidRotate = popover.isPopoverVisible(); };
        s.log.clear();
        s.window.setDeviceOrientation(3);
        s.driver.advance(1);
        QVERIFY(visibleAtDidRotate);
        QVERIFY(popover.isPopoverVisible());
        // The content inside the popover receives each rotation call right after the screen, with
        // the same orientation and duration.
        QCOMPARE(s.log,
            (Log { "screen willRotate 3 0.4", "content willRotate 3 0.4", "screen willAnimate 3 0.4",
                "content willAnimate 3 0.4", "screen didRotate 1", "content didRotate 1" }));
        QCOMPARE(content->interfaceOrientation(), 3);
        // Below the anchor as the landscape interface has it, turned with the interface.
        const QRectF anchorInWindow = anchor->convertRectToView(anchor->bounds(), nullptr);
        QCOMPARE(describe(popover.anchorRect()), describe(anchorInWindow));
        // The inverse of interface transform 3 maps the window frame into landscape interface
        // coordinates. 316 = 300 + 16 and 336 = 300 + 36, as in the placement rows.
        const QTransform toInterface = Window::interfaceTransform(3).inverted();
        const QRectF frame = toInterface.mapRect(popover.popoverFrame());
        QCOMPARE(describe(frame), describe(QRectF(10, 60, 316, 336)));
        QVERIFY(!popover.popoverView()->isHidden());

        // Dismissed, its content no longer turns.
        popover.dismissPopoverAnimated(false);
        s.log.clear();
        s.window.setDeviceOrientation(1);
        s.driver.advance(1);
        QVERIFY(!s.log.join(' ').contains("content"));

        // Content made while the interface was upright learns the current orientation before
        // its view loads.
        auto late = std::make_shared<RecordingViewController>("late", &s.log, kEvery);
        s.window.setDeviceOrientation(3);
        s.driver.advance(1);
        int orientationAtLoad = 0;
        late->onLoadView = [&] { orientationAtLoad = late->interfaceOrientation(); };
        PopoverController another(late);
        another.presentPopoverFromRect(anchor->bounds(), anchor.get(), PopoverArrowDirectionAny, false);
        QCOMPARE(orientationAtLoad, 3);
    }
};

INKWARDEN_TEST_MAIN(TestPopoverController)

} // namespace test_PopoverController

#include "test_PopoverController.moc"
