/*
 * Exercises the navigation controller in a window driven by a manual clock, so nothing moves until
 * the driver advances. Each test builds a stack of controllers, mostly recorders that append their
 * lifecycle calls to one shared log. It then pushes, pops, taps back, presents or rotates,
 * advances the driver, and checks the filtered log, view frames, bar contents and whether popped
 * controllers are released. In the expected logs, the trailing 1 or 0 matches whether that step
 * was animated. The `_data` slots feed table rows into the test slot of the same name.
 */
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PopoverController.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_NavigationController {

namespace {

using Log = QStringList;
// The same set goes to every recorder made by recorder() below.
const std::set<int> kEvery { 1, 2, 3, 4 };

// The title is set to the log name, so the bar title and the stack-title checks use the same
// strings as the log lines.
std::shared_ptr<RecordingViewController> recorder(const QString& name, Log* log)
{
    auto vc = std::make_shared<RecordingViewController>(name, log, kEvery);
    vc->setTitle(name);
    return vc;
}

// A view's frame in another view's coordinates.
QRectF frameIn(const View* view, const View* other)
{
    // Converting the view's own bounds, not its frame, gives its rectangle in the other view's
    // coordinates even through parents in between; a top view under the 44-point bar comes out as
    // (0, 44, 768, 960).
    return view->convertRectToView(view->bounds(), other);
}

// Only the appearance calls, the ones these tests are about.
Log appearance(const Log& log)
{
    // Keeps the log order; one substring test matches both the will and did forms.
    Log out;
    for (const QString& line : log)
        if (line.contains("Appear") || line.contains("Disappear"))
            out << line;
    return out;
}

} // namespace

class TestNavigationController : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test slot. With the manual clock each test starts from a
    // stopped clock, and enabling animations makes the animated flags really slide.
    void init()
    {
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
    }

    // Each row gives an operation keyword interpreted in the test, the appearance calls expected
    // once the transition ends, and the stack titles right after the call. In the pop-to-root row,
    // b is removed from between a and c yet gets no call.
    void pushAndPopSendAppearanceCallsInOrder_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Log>("expected");
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("push animated")
            << "push d animated"
            << Log { "c willDisappear 1", "d willAppear 1", "c didDisappear 1", "d didAppear 1" }
            << QStringList { "a", "b", "c", "d" };
        QTest::newRow("push at once")
            << "push d" << Log { "c willDisappear 0", "d willAppear 0", "c didDisappear 0", "d didAppear 0" }
            << QStringList { "a", "b", "c", "d" };
        QTest::newRow("pop animated")
            << "pop animated"
            << Log { "c willDisappear 1", "b willAppear 1", "c didDisappear 1", "b didAppear 1" }
            << QStringList { "a", "b" };
        QTest::newRow("pop to root: the middle one hears nothing")
            << "root" << Log { "c willDisappear 1", "a willAppear 1", "c didDisappear 1", "a didAppear 1" }
            << QStringList { "a" };
        QTest::newRow("user taps back")
            << "back" << Log { "c willDisappear 1", "b willAppear 1", "c didDisappear 1", "b didAppear 1" }
            << QStringList { "a", "b" };
        QTest::newRow("pops itself") << "self"
                                     << Log { "c willDisappear 1", "b willAppear 1", "c didDisappear 1",
                                            "b didAppear 1" }
                                     << QStringList { "a", "b" };
    }
    // Starts every row from the same stack a, b, c, shown in a window with the log cleared. It
    // then runs the row's operation and checks the stack at once, the calls after one transition
    // duration, and the layout and release of c afterwards.
    void pushAndPopSendAppearanceCallsInOrder()
    {
        QFETCH(QString, operation);
        QFETCH(Log, expected);
        QFETCH(QStringList, stack);
        Window window;
        TestDriver driver(&window);
        Log log;
        auto nav = std::make_shared<NavigationController>(recorder("a", &log));
        nav->pushViewController(recorder("b", &log), false);
        nav->pushViewController(recorder("c", &log), false);
        // Adding the view to the window is what makes the top controller appear, unanimated. a and
        // b, lower in the stack, get nothing.
        window.addSubview(nav->view()); // a screen: it has appeared
        QCOMPARE(appearance(log), (Log { "c willAppear 0", "c didAppear 0" }));
        log.clear();

        std::weak_ptr<ViewController> c = nav->viewControllers().back();
        if (operation == "push d animated" || operation == "push d") {
            // endsWith tells the "push d animated" row from the "push d" row.
            nav->pushViewController(recorder("d", &log), operation.endsWith("animated"));
        } else if (operation == "pop animated") {
            QCOMPARE(nav->popViewControllerAnimated(true), c.lock());
        } else if (operation == "root") {
            // Pop to root returns the controllers it removed: here b and c, so two.
            QCOMPARE(nav->popToRootViewControllerAnimated(true).size(), size_t(2));
        } else if (operation == "back") {
            QVERIFY(driver.tapView(nav->navigationBar()->backButton()));
        } else if (operation == "self") {
            // Inside its own call; it must outlive the call.
            auto* self = c.lock().get();
            self->navigationController()->popViewControllerAnimated(true);
            QCOMPARE(self->title(), QString("c"));
        }
        // The stack changes at once; the views slide.
        QStringList titles;
        for (const auto& vc : nav->viewControllers())
            titles << vc->title();
        QCOMPARE(titles, stack);
        // Exactly one transition duration ends the slide; the did calls in the expected log arrive
        // only then.
        driver.advance(NavigationController::kTransitionDuration);
        QCOMPARE(appearance(log), expected);
        QVERIFY(!nav->isTransitioning());
        // Only the top controller's view is shown, filling the room below the bar.
        View* top = nav->topViewController()->view().get();
        // The top view starts under the 44-point bar and takes the remaining 960 points (44 + 960
        // = 1004).
        QCOMPARE(frameIn(top, nav->view().get()), QRectF(0, 44, 768, 960));
        // For every controller, having a loaded view in the window must be true exactly when it is
        // the top one.
        for (const auto& vc : nav->viewControllers())
            QCOMPARE(
                vc->isViewLoaded() && vc->view()->window() == &window, vc.get() == nav->topViewController());
        QCOMPARE(nav->navigationBar()->titleLabel()->text(), stack.last());
        // Lets deferred work finish before the release check below.
        driver.runUntilIdle();
        // Only the pop rows leave fewer than three titles. In the push rows c stays on the stack
        // and is still held.
        if (stack.size() < 3)
            QVERIFY(c.expired()); // a popped controller goes once nobody holds it
    }

    // Columns: the setup keyword, the expected back-button title (empty when no back button
    // shows), whether the left side is the back button, and whether a right view is shown.
    void barShowsTitleBackAndSideItems_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("back");
        QTest::addColumn<bool>("leftIsBack");
        QTest::addColumn<bool>("hasRight");
        // With no back item set, the back button carries the title of the controller below,
        // "Shelf".
        QTest::newRow("back carries the title below") << ""
                                                      << "Shelf" << true << false;
        QTest::newRow("back item of the controller below") << "backItem"
                                                           << "Back" << true << false;
        QTest::newRow("system Done as the back item") << "done"
                                                      << "Done" << true << false;
        // A left item on the top controller takes the place of the back button, so the back title
        // is empty.
        QTest::newRow("left item replaces back") << "left"
                                                 << "" << false << false;
        QTest::newRow("empty custom view as left item") << "customLeft"
                                                        << "" << false << false;
        QTest::newRow("right Save item") << "right"
                                         << "Shelf" << true << true;
    }
    void barShowsTitleBackAndSideItems()
    {
        QFETCH(QString, setup);
        QFETCH(QString, back);
        QFETCH(bool, leftIsBack);
        QFETCH(bool, hasRight);
        Window window;
        TestDriver driver(&window);
        auto root = std::make_shared<ViewController>();
        root->setTitle("Shelf");
        auto top = std::make_shared<ViewController>();
        top->setTitle("Settings");
        auto nav = std::make_shared<NavigationController>(root);
        window.addSubview(nav->view());
        std::shared_ptr<BarButtonItem> item;
        // Back items go on root, the controller below, because the back button shows that
        // controller's item. Left and right items go on top.
        if (setup == "backItem")
            root->navigationItem()->setBackBarButtonItem(
                BarButtonItem::withTitle("Back", BarButtonItem::Style::Bordered));
        if (setup == "done")
            root->navigationItem()->setBackBarButtonItem(
                BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Done));
        if (setup == "left") {
            item = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Cancel);
            top->navigationItem()->setLeftBarButtonItem(item);
        }
        if (setup == "customLeft") {
            item = BarButtonItem::withCustomView(std::make_shared<View>(QRectF(0, 0, 0, 0)));
            top->navigationItem()->setLeftBarButtonItem(item);
        }
        if (setup == "right") {
            item = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Save);
            top->navigationItem()->setRightBarButtonItem(item);
        }
        // Pushed after the setup, so the bar is built from the items already set.
        nav->pushViewController(top, false);
        NavigationBar* bar = nav->navigationBar();
        // The bar spans the full 768-point window width at the top, 44 points high.
        QCOMPARE(bar->frame(), QRectF(0, 0, 768, 44));
        QCOMPARE(bar->titleLabel()->text(), QString("Settings"));
        QCOMPARE(bar->backButtonTitle(), back);
        QCOMPARE(bar->backButton() != nullptr, leftIsBack);
        if (!leftIsBack) {
            // Only the left rows set item, so item->view() is safe to read here.
            QVERIFY(bar->leftView() == item->view());
            QVERIFY(bar->leftView() != nullptr);
        }
        QCOMPARE(bar->rightView() != nullptr, hasRight);
        if (hasRight) {
            QVERIFY(bar->rightView() == item->view());
            QCOMPARE(item->title(), QString("Save"));
            // The right item sits at the right edge; the title between the two.
            QCOMPARE(bar->rightView()->frame().right(), 768 - NavigationBar::kEdgeMargin);
        }
        // The title shows in the middle of the bar and follows the controller's title.
        QVERIFY(qAbs(bar->titleLabel()->frame().center().x() - 384) <= 0.5);
        // Changing the title after the push updates the bar label at once, with no driver advance.
        top->setTitle("Options");
        QCOMPARE(bar->titleLabel()->text(), QString("Options"));
        // On the root, no back button at all.
        nav->popViewControllerAnimated(false);
        // After the unanimated pop, root is top and the bar shows its title with no back button.
        QVERIFY(bar->backButton() == nullptr);
        QCOMPARE(bar->titleLabel()->text(), QString("Shelf"));
    }

    // root's onWillAppear pushes pin during root's own appearance in a popover. root gets
    // willAppear 1, then unanimated disappear calls, never didAppear. pin ends on top, in the
    // window, and root's view is out of it.
    void pushInsideWillAppearOfAControllerBeingShown()
    {
        Window window;
        TestDriver driver(&window);
        auto screen = std::make_shared<View>(QRectF(0, 0, 768, 1024));
        window.addSubview(screen);
        Log log;
        auto root = recorder("root", &log);
        auto nav = std::make_shared<NavigationController>(root);
        bool pushed = false;
        // The hook captures nav and pushed by reference. Both live until the end of the test,
        // which is longer than the popover.
        root->onWillAppear = [&] {
            // The flag makes the push happen only once, even if the hook fires again.
            if (!pushed) {
                pushed = true;
                nav->pushViewController(recorder("pin", &log), false);
            }
        };
        PopoverController popover(nav);
        // The presentation is animated, which is why root's willAppear carries 1 while the nested
        // push logs 0.
        popover.presentPopoverFromRect(QRectF(100, 30, 40, 40), screen.get(), PopoverArrowDirectionUp, true);
        driver.advance(1);
        QCOMPARE(appearance(log),
            (Log { "root willAppear 1", "root willDisappear 0", "root didDisappear 0", "pin willAppear 0",
                "pin didAppear 0" }));
        QCOMPARE(nav->topViewController()->title(), QString("pin"));
        QCOMPARE(nav->viewControllers().size(), size_t(2));
        QCOMPARE(nav->topViewController()->view()->window(), &window);
        QVERIFY(!root->view()->window());
    }

    // The popover's content size follows the top controller's size plus 44 for the bar, and
    // another 44 while the toolbar shows. The test then checks that rotation reaches only
    // top-level and top controllers.
    void popoverSizeFollowsTheTopControllerPlusTheBar()
    {
        Window window;
        TestDriver driver(&window);
        auto screen = std::make_shared<View>(QRectF(0, 0, 768, 1024));
        window.addSubview(screen);
        Log log;
        auto fonts = recorder("fonts", &log);
        fonts->setContentSizeForViewInPopover(QSizeF(300, 500));
        auto nav = std::make_shared<NavigationController>(fonts);
        // 300 x 500 from the controller plus the 44-point bar gives 300 x 544.
        QCOMPARE(nav->contentSizeForViewInPopover(), QSizeF(300, 544));
        PopoverController popover(nav);
        QCOMPARE(popover.popoverContentSize(), QSizeF(300, 544));
        popover.presentPopoverFromRect(QRectF(100, 30, 40, 40), screen.get(), PopoverArrowDirectionUp, false);
        QCOMPARE(popover.contentFrame().size(), QSizeF(300, 544));
        QCOMPARE(nav->view()->bounds().size(), QSizeF(300, 544));
        QCOMPARE(frameIn(fonts->view().get(), nav->view().get()), QRectF(0, 44, 300, 500));

        // A push with another size resizes the popover; popping brings the old size back.
        auto styles = recorder("styles", &log);
        styles->setContentSizeForViewInPopover(QSizeF(400, 600));
        // An animated push to a 400 x 600 controller gives 400 x 644 (600 + 44) once advanced.
        nav->pushViewController(styles, true);
        driver.advance(1);
        QCOMPARE(popover.popoverContentSize(), QSizeF(400, 644));
        QCOMPARE(popover.contentFrame().size(), QSizeF(400, 644));
        QCOMPARE(frameIn(styles->view().get(), nav->view().get()), QRectF(0, 44, 400, 600));
        // The top controller changing its size while shown resizes it too.
        styles->setContentSizeForViewInPopover(QSizeF(400, 300));
        driver.advance(1);
        // The new height 300 plus the bar gives 344; only a driver advance was needed, with no
        // push or pop.
        QCOMPARE(popover.contentFrame().size(), QSizeF(400, 344));
        nav->popViewControllerAnimated(true);
        driver.advance(1);
        // Popping back to fonts restores 300 x 544.
        QCOMPARE(popover.contentFrame().size(), QSizeF(300, 544));
        // The toolbar adds its height; hidden again, it is gone.
        nav->setToolbarHidden(false);
        // 544 + 44 = 588. The toolbar sits at y 544, right below the content.
        QCOMPARE(popover.popoverContentSize(), QSizeF(300, 588));
        QCOMPARE(nav->toolbar()->frame(), QRectF(0, 544, 300, 44));
        nav->setToolbarHidden(true);
        QVERIFY(nav->toolbar()->isHidden());
        QCOMPARE(popover.popoverContentSize(), QSizeF(300, 544));

        // Rotation reaches the top controller alone.
        auto top = recorder("top", &log);
        nav->pushViewController(top, false);
        auto screenController = recorder("screenController", &log);
        // screenController's view goes straight into the window, outside the stack, so it gets its
        // own rotation call.
        window.addSubview(screenController->view());
        log.clear();
        // Only screenController and top log willRotate. fonts, under top in the stack, gets no
        // call, yet its interfaceOrientation still reads 3.
        window.setDeviceOrientation(3);
        driver.advance(1);
        QCOMPARE(
            log.filter("willRotate"), (Log { "screenController willRotate 3 0.4", "top willRotate 3 0.4" }));
        QCOMPARE(fonts->interfaceOrientation(), 3);
    }

    // A navigation controller shown as a page sheet over desk. A push inside it sends the usual
    // calls. Dismissing the sheet sends disappear calls to detail, the top controller, and appear
    // calls to desk, while list hears nothing.
    void stackInAModalPageSheet()
    {
        Window window;
        TestDriver driver(&window);
        Log log;
        auto desk = recorder("desk", &log);
        window.addSubview(desk->view());
        auto list = recorder("list", &log);
        auto nav = std::make_shared<NavigationController>(list);
        nav->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
        desk->presentModalViewController(nav, true);
        driver.advance(1);
        // Cleared after the sheet has finished showing, so only the push's calls remain.
        log.clear();
        auto detail = recorder("detail", &log);
        nav->pushViewController(detail, true);
        // The push links detail to nav at once, before the transition runs.
        QCOMPARE(detail->navigationController(), nav.get());
        driver.advance(1);
        QCOMPARE(appearance(log),
            (Log { "list willDisappear 1", "detail willAppear 1", "list didDisappear 1",
                "detail didAppear 1" }));
        // Inside the page sheet the top view still gets 768 x 960 below the bar.
        QCOMPARE(frameIn(detail->view().get(), nav->view().get()), QRectF(0, 44, 768, 960));
        // Closing the sheet takes the top controller with it.
        log.clear();
        // Unanimated, so all four calls are already logged at the next line without an advance.
        desk->dismissModalViewControllerAnimated(false);
        QCOMPARE(appearance(log),
            (Log { "detail willDisappear 0", "desk willAppear 0", "detail didDisappear 0",
                "desk didAppear 0" }));
    }
};

INKWARDEN_TEST_MAIN(TestNavigationController)

} // namespace test_NavigationController

#include "test_NavigationController.moc"
