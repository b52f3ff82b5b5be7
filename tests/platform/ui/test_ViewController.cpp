/*
 * Exercises view controllers in a real Window, driven by a TestDriver on a manual clock. It covers
 * lazy view loading, the responder chain through a controller, and appearance callbacks as screens
 * come and go. It also covers modal presentation and dismissal, touch blocking under a modal,
 * nested modals and containers, memory warnings and change signals. Most tests build controllers
 * with recorder(), whose RecordingViewController appends lines such as "desk willAppear 1" to a
 * shared QStringList, so each test checks the exact order of callbacks by comparing that list.
 * Animated steps only complete when a test advances the driver.
 */
#include "platform/ui/Application.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTest>

namespace test_ViewController {

namespace {

// Counts touchesBegan on the view itself, so a test can tell whether a tap reached the desk's
// surface or the sheet's content.
class TouchLog : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet&, Event*) override { ++began; }
    int began = 0;
};

// A controller that takes the touches its view passes on.
class TouchedController : public ViewController {
public:
    // Counts the touches the controller receives; one tap on a plain subview should add exactly
    // one.
    void touchesBegan(const TouchSet&, Event*) override { ++began; }
    int began = 0;
};

// Checks the fallback when loadView leaves the view unset: view() still returns a view and a
// warning is logged.
class PlainLoader : public ViewController {
public:
    void loadView() override { } // forgets to set a view
};

using Log = QStringList;

// Wraps construction of a shared RecordingViewController logging into log; accepted defaults to
// {1}. Tests that turn the device pass {1, 2, 3, 4}, and tests that count touches instead of
// callbacks pass nullptr for the log.
std::shared_ptr<RecordingViewController> recorder(
    const QString& name, Log* log, std::set<int> accepted = { 1 })
{
    return std::make_shared<RecordingViewController>(name, log, std::move(accepted));
}

} // namespace

class TestViewController : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before every test slot. The manual clock makes timing deterministic, since
    // animations move only when a test calls advance, and animations are switched on again for
    // each test.
    void init()
    {
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
    }

    void viewLoadsOnFirstUseThenDidLoad()
    {
        Window window;
        window.makeKeyWindow();
        Log log;
        auto vc = recorder("vc", &log);
        int orientationInLoadView = 0;
        // Captures the orientation seen inside loadView, which runs only when view() is first
        // called below.
        vc->onLoadView = [&] { orientationInLoadView = vc->interfaceOrientation(); };
        QVERIFY(!vc->isViewLoaded());
        QCOMPARE(vc->title(), QString());
        // The first view() call triggers the load: loadView then viewDidLoad, each once. The
        // second call returns the same pointer and logs nothing more.
        const std::shared_ptr<View> root = vc->view();
        QVERIFY(vc->isViewLoaded());
        QCOMPARE(vc->view(), root);
        QCOMPARE(log, (Log { "vc loadView", "vc viewDidLoad" }));
        QCOMPARE(orientationInLoadView, 1);
        // The default view: the screen below the status strip, resizing with its superview.
        QCOMPARE(root->frame(), QRectF(0, 20, 768, 1004));
        QCOMPARE(root->autoresizingMask(), View::FlexibleWidth | View::FlexibleHeight);
        // The loaded root points back to its controller; the end of the test checks that this link
        // is cleared again.
        QCOMPARE(root->viewController(), vc.get());

        // A controller made while the interface is in landscape knows it before its view loads,
        // and its default view has the landscape size.
        window.setInterfaceOrientation(3);
        // In landscape the sides swap: 1024 wide, and 768 less the 20-point strip gives the 748
        // height checked below.
        auto landscape = recorder("landscape", &log);
        QCOMPARE(landscape->interfaceOrientation(), 3);
        landscape->onLoadView = [&] { orientationInLoadView = landscape->interfaceOrientation(); };
        QCOMPARE(landscape->view()->bounds(), QRectF(0, 0, 1024, 748));
        QCOMPARE(orientationInLoadView, 3);

        // A loadView that sets nothing still ends with a view (and a warning).
        PlainLoader plain;
        // The expected warning must be registered before the call that emits it, and the test
        // fails if it never appears.
        QTest::ignoreMessage(QtWarningMsg, "ViewController: loadView set no view; using a plain one");
        QVERIFY(plain.view() != nullptr);

        // The view leaves its controller when replaced or when the controller goes.
        auto other = std::make_shared<View>(QRectF(0, 0, 10, 10));
        // Replacing the view clears the old root's link; resetting vc afterwards clears the link
        // on the view that replaced it.
        vc->setView(other);
        QCOMPARE(root->viewController(), nullptr);
        vc.reset();
        QCOMPARE(other->viewController(), nullptr);
    }

    void controllerSitsBetweenItsViewAndTheSuperview()
    {
        Window window;
        TestDriver driver(&window);
        TouchedController vc;
        auto holder = std::make_shared<View>(QRectF(0, 0, 768, 1024));
        window.addSubview(holder);
        holder->addSubview(vc.view());
        // The chain runs view, then controller, then the superview holder, and the controller
        // still reaches the window through it.
        QCOMPARE(vc.view()->nextResponder(), &vc);
        QCOMPARE(vc.nextResponder(), holder.get());
        QCOMPARE(vc.responderWindow(), &window);
        // A plain subview passes its touches up through the root to the controller.
        auto inner = std::make_shared<View>(QRectF(10, 10, 100, 100));
        vc.view()->addSubview(inner);
        // The tap falls inside inner, a plain View with no touch handling of its own, so only the
        // controller's count can rise.
        driver.tap(QPointF(50, 60));
        QCOMPARE(vc.began, 1);
    }

    void appearanceWhenScreensComeAndGo()
    {
        Window window;
        Log log;
        auto shelf = recorder("shelf", &log);
        auto desk = recorder("desk", &log);
        bool inWindowAtWillAppear = true;
        // Records whether the view already had a window when willAppear fired; the test expects it
        // had none yet.
        shelf->onWillAppear = [&] { inWindowAtWillAppear = shelf->view()->window() != nullptr; };

        window.addSubview(shelf->view());
        QCOMPARE(
            log, (Log { "shelf loadView", "shelf viewDidLoad", "shelf willAppear 0", "shelf didAppear 0" }));
        QVERIFY(!inWindowAtWillAppear);
        // The window's screenController is now shelf, the only controller root it holds.
        QCOMPARE(window.screenController(), shelf.get());
        QCOMPARE(shelf->appearanceState(), ViewController::AppearanceState::Appeared);

        // Switching screens: the new one is added, then the old one removed.
        log.clear();
        // desk is added before shelf is removed, so all of desk's appearance calls are logged
        // before shelf's disappearance calls.
        window.addSubview(desk->view());
        QCOMPARE(window.screenController(), desk.get());
        shelf->view()->removeFromSuperview();
        QCOMPARE(log,
            (Log { "desk loadView", "desk viewDidLoad", "desk willAppear 0", "desk didAppear 0",
                "shelf willDisappear 0", "shelf didDisappear 0" }));

        // Views without a controller, and roots added below the window's level, change nothing.
        log.clear();
        // A controllerless view and shelf's view nested inside holder, rather than being a direct
        // window subview, produce no callbacks and leave screenController alone.
        window.addSubview(std::make_shared<View>(QRectF(0, 0, 10, 10)));
        auto holder = std::make_shared<View>(QRectF(0, 0, 10, 10));
        window.addSubview(holder);
        holder->addSubview(shelf->view());
        // Re-adding a screen only reorders it.
        window.addSubview(desk->view());
        QCOMPARE(log, Log {});
        QCOMPARE(window.screenController(), desk.get());
    }

    // fromPresented chooses whether the modal itself or its presenter calls dismiss; style is
    // stored as an int and cast back in the test.
    void modalPresentationAndDismissalOrder_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("fromPresented");
        QTest::newRow("full screen, animated") << true << int(ModalPresentationStyle::FullScreen) << false;
        QTest::newRow("full screen, at once") << false << int(ModalPresentationStyle::FullScreen) << false;
        QTest::newRow("full screen, dismissed by itself")
            << true << int(ModalPresentationStyle::FullScreen) << true;
        QTest::newRow("page sheet, animated") << true << int(ModalPresentationStyle::PageSheet) << false;
        QTest::newRow("page sheet, at once, by itself")
            << false << int(ModalPresentationStyle::PageSheet) << true;
    }
    void modalPresentationAndDismissalOrder()
    {
        QFETCH(bool, animated);
        QFETCH(int, style);
        QFETCH(bool, fromPresented);
        Window window;
        TestDriver driver(&window);
        Log log;
        auto desk = recorder("desk", &log);
        window.addSubview(desk->view());
        auto finder = recorder("finder", &log);
        finder->setModalPresentationStyle(ModalPresentationStyle(style));
        // Cleared so the log starts with the presentation; desk's own load and appearance were
        // logged when it joined the window.
        log.clear();

        desk->presentModalViewController(finder, animated);
        // a is the animated flag as it appears in log lines, "1" or "0".
        const QString a = animated ? "1" : "0";
        // presented holds the calls logged as soon as presentModalViewController returns.
        // presentedEnd holds the did-calls, logged when the transition completes, which is at once
        // when not animated.
        const Log presented { "finder loadView", "finder viewDidLoad", "desk willDisappear " + a,
            "finder willAppear " + a };
        const Log presentedEnd { "desk didDisappear " + a, "finder didAppear " + a };
        // The view loads at once and is in the window, in front, from the start.
        QVERIFY(finder->isViewLoaded());
        QVERIFY(finder->view()->window() == &window);
        QCOMPARE(desk->modalViewController(), finder.get());
        QCOMPARE(finder->parentViewController(), desk.get());
        if (animated) {
            QCOMPARE(log, presented);
            QVERIFY(desk->isModalTransitionRunning());
            // Nothing more is logged at half the duration. A further full duration (1.5 in total)
            // passes the end and fires the did-calls.
            driver.advance(ViewController::kModalTransitionDuration / 2);
            QCOMPARE(log, presented);
            driver.advance(ViewController::kModalTransitionDuration);
        }
        QCOMPARE(log, presented + presentedEnd);
        QVERIFY(!desk->isModalTransitionRunning());
        // A page sheet takes the window's page-sheet frame for orientation 1; full screen takes
        // the same frame as a default root view.
        const QRectF expected = style == int(ModalPresentationStyle::PageSheet)
            ? Window::pageSheetFrameForOrientation(1)
            : QRectF(0, 20, 768, 1004);
        QCOMPARE(finder->view()->frame(), expected);
        QCOMPARE(finder->view()->presentationCenter(), finder->view()->center());

        log.clear();
        (fromPresented ? finder : desk)->dismissModalViewControllerAnimated(animated);
        // Dismissal mirrors presentation: the modal's will-call comes first, then the presenter's,
        // whichever controller asked.
        const Log dismissed { "finder willDisappear " + a, "desk willAppear " + a };
        const Log dismissedEnd { "finder didDisappear " + a, "desk didAppear " + a };
        if (animated) {
            QCOMPARE(log, dismissed);
            QVERIFY(finder->view()->window() == &window); // still sliding away
            // Advances slightly beyond the transition's duration so the dismissal completes.
            driver.advance(ViewController::kModalTransitionDuration + 0.01);
        }
        QCOMPARE(log, dismissed + dismissedEnd);
        QCOMPARE(finder->view()->window(), nullptr);
        QCOMPARE(desk->modalViewController(), nullptr);
        QCOMPARE(finder->parentViewController(), nullptr);
        // Only desk's view remains among the window's subviews.
        QCOMPARE(window.subviews().size(), size_t(1));

        // It can be shown again.
        log.clear();
        // No loadView appears this time: finder keeps its loaded view after being dismissed.
        desk->presentModalViewController(finder, false);
        QCOMPARE(log,
            (Log { "desk willDisappear 0", "finder willAppear 0", "desk didDisappear 0",
                "finder didAppear 0" }));
    }

    // Portrait full screen and a landscape page sheet (orientation 3), the latter leaving part of
    // the desk visible.
    void coveredScreenTakesNoTouches_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("orientation");
        QTest::newRow("full screen") << int(ModalPresentationStyle::FullScreen) << 1;
        QTest::newRow("page sheet in landscape") << int(ModalPresentationStyle::PageSheet) << 3;
    }
    void coveredScreenTakesNoTouches()
    {
        QFETCH(int, style);
        QFETCH(int, orientation);
        Window window;
        window.makeKeyWindow();
        TestDriver driver(&window);
        window.setDeviceOrientation(orientation);
        auto desk = recorder("desk", nullptr, { 1, 2, 3, 4 });
        window.addSubview(desk->view());
        auto surface = std::make_shared<TouchLog>(desk->view()->bounds());
        desk->view()->addSubview(surface);
        auto sheet = recorder("sheet", nullptr, { 1, 2, 3, 4 });
        sheet->setModalPresentationStyle(ModalPresentationStyle(style));
        auto content = std::make_shared<TouchLog>(sheet->view()->bounds());
        sheet->view()->addSubview(content);

        // A point the sheet covers and one only the desk shows (beside a landscape page sheet).
        const QPointF onSheet(384, 512);
        // beside sits near the bottom in portrait, where a full-screen sheet still covers it, and
        // near the top in landscape, outside the page sheet.
        const QPointF beside = orientation == 3 ? QPointF(384, 60) : QPointF(384, 1000);
        // A tap before presenting reaches the desk surface, giving a baseline count of 1.
        driver.tap(beside);
        QCOMPARE(surface->began, 1);

        desk->presentModalViewController(sheet, true);
        driver.tap(beside); // while it slides in
        driver.tap(onSheet);
        // advance(1) outlasts the slide-in, so the next taps land on a settled sheet.
        driver.advance(1);
        driver.tap(beside);
        driver.tap(onSheet);
        // Full screen covers beside as well, so all four taps reach content. The landscape page
        // sheet takes only the two onSheet taps. In both cases the desk surface gets none while
        // covered.
        QCOMPARE(surface->began, 1);
        // The model is in place at once: taps on the sliding sheet already reach it.
        QCOMPARE(content->began, style == int(ModalPresentationStyle::FullScreen) ? 4 : 2);

        desk->dismissModalViewControllerAnimated(true);
        // During the slide-out the desk still takes no touches; only after advance(1) does the
        // surface count rise to 2.
        driver.tap(beside); // while it slides away
        QCOMPARE(surface->began, 1);
        driver.advance(1);
        driver.tap(beside);
        QCOMPARE(surface->began, 2);
    }

    void nestedModalsAndContainers()
    {
        Window window;
        Log log;
        auto desk = recorder("desk", &log);
        window.addSubview(desk->view());
        auto finder = recorder("finder", &log);
        desk->presentModalViewController(finder, false);
        auto mail = recorder("mail", &log);
        finder->presentModalViewController(mail, false);
        QCOMPARE(desk->modalViewController(), finder.get());
        QCOMPARE(finder->modalViewController(), mail.get());

        // A second modal on the same presenter is refused.
        auto extra = recorder("extra", &log);
        QTest::ignoreMessage(QtWarningMsg, "ViewController: already presenting a controller");
        // finder already presents mail, so extra is refused and its view never loads.
        finder->presentModalViewController(extra, false);
        QVERIFY(!extra->isViewLoaded());

        // The desk dismisses both; the finder, covered already, hears nothing more.
        log.clear();
        // Dismissing from desk removes finder and mail together. Only mail, the visible one, and
        // desk log callbacks, while finder stays Disappeared.
        desk->dismissModalViewControllerAnimated(false);
        QCOMPARE(log,
            (Log { "mail willDisappear 0", "desk willAppear 0", "mail didDisappear 0", "desk didAppear 0" }));
        QCOMPARE(finder->appearanceState(), ViewController::AppearanceState::Disappeared);
        QCOMPARE(window.subviews().size(), size_t(1));

        // A child presents through its container and follows its orientation; the container
        // passes appearance calls to the children it names.
        auto nav = recorder("nav", &log);
        auto top = recorder("top", &log);
        nav->addChildViewController(top);
        // forwardTo names the children nav passes appearance calls to; each forwarded call is
        // logged right after nav's own.
        nav->forwardTo = { top.get() };
        QCOMPARE(top->parentViewController(), nav.get());
        nav->view()->addSubview(top->view());
        log.clear();
        desk->presentModalViewController(nav, false);
        QCOMPARE(log,
            (Log { "desk willDisappear 0", "nav willAppear 0", "top willAppear 0", "desk didDisappear 0",
                "nav didAppear 0", "top didAppear 0" }));
        auto picker = recorder("picker", &log);
        top->presentModalViewController(picker, false);
        // top presents through its container, so picker's parent is nav, yet top still reports
        // picker as its modal.
        QCOMPARE(picker->parentViewController(), nav.get());
        QCOMPARE(top->modalViewController(), picker.get());
        log.clear();
        top->dismissModalViewControllerAnimated(false); // dismisses what its container presents
        QCOMPARE(log,
            (Log { "picker willDisappear 0", "nav willAppear 0", "top willAppear 0", "picker didDisappear 0",
                "nav didAppear 0", "top didAppear 0" }));
        top->removeFromParentViewController();
        QCOMPARE(top->parentViewController(), nullptr);
        QVERIFY(nav->childViewControllers().empty());
    }

    void presentingAgainWhileTheLastDismissalSlidesAway()
    {
        Window window;
        TestDriver driver(&window);
        Log log;
        auto desk = recorder("desk", &log);
        window.addSubview(desk->view());
        auto help = recorder("help", &log);
        auto mail = recorder("mail", &log);
        desk->presentModalViewController(help, false);
        log.clear();
        desk->dismissModalViewControllerAnimated(true);
        // Presenting while help is still sliding away finishes help's dismissal at once. All four
        // of its calls are logged before mail loads.
        desk->presentModalViewController(mail, true);
        QCOMPARE(log,
            (Log { "help willDisappear 1", "desk willAppear 1", "help didDisappear 1", "desk didAppear 1",
                "mail loadView", "mail viewDidLoad", "desk willDisappear 1", "mail willAppear 1" }));
        driver.advance(1);
        // mid(8) skips the eight entries already checked above.
        QCOMPARE(log.mid(8), (Log { "desk didDisappear 1", "mail didAppear 1" }));
        QCOMPARE(desk->modalViewController(), mail.get());
        QCOMPARE(help->view()->window(), nullptr);
    }

    void controllerGoingAwayTakesItsModalsAlong()
    {
        Window window;
        TestDriver driver(&window);
        auto desk = recorder("desk", nullptr);
        window.addSubview(desk->view());
        std::weak_ptr<ViewController> finder;
        {
            auto f = recorder("finder", nullptr);
            finder = f;
            // After this block the test holds finder only through the weak_ptr.
            desk->presentModalViewController(f, true);
        }
        desk->view()->removeFromSuperview();
        desk.reset();
        // Lets the pending transition and deferred work run. Afterwards finder must be gone and
        // the window empty, and a tap on a fresh view must reach it, so nothing left behind blocks
        // touches.
        driver.runUntilIdle();
        QVERIFY(finder.expired());
        QVERIFY(window.subviews().empty());
        auto surface = std::make_shared<TouchLog>(QRectF(0, 20, 768, 1004));
        window.addSubview(surface);
        driver.tap(QPointF(300, 300));
        QCOMPARE(surface->began, 1);
    }

    void memoryWarningsKeepViews()
    {
        Window window;
        Log log;
        auto shelf = recorder("shelf", &log);
        auto list = recorder("list", &log);
        window.addSubview(shelf->view());
        log.clear();
        // Both live controllers hear the warning whether or not their view is loaded (list never
        // loaded one), and shelf's view stays in the window.
        Application::receiveMemoryWarning();
        QCOMPARE(log, (Log { "shelf memoryWarning", "list memoryWarning" }));
        QVERIFY(shelf->isViewLoaded());
        QCOMPARE(shelf->view()->window(), &window);
        QVERIFY(!list->isViewLoaded());
        list.reset();
        log.clear();
        Application::receiveMemoryWarning();
        // Once list is reset, only shelf hears the next warning.
        QCOMPARE(log, (Log { "shelf memoryWarning" }));
    }

    void titleAndPopoverSizeAnnounceChanges()
    {
        ViewController vc;
        QSignalSpy titles(&vc, &ViewController::titleChanged);
        QSignalSpy sizes(&vc, &ViewController::contentSizeForViewInPopoverChanged);
        // A fresh controller reports 320 by 1100 as its popover size.
        QCOMPARE(vc.contentSizeForViewInPopover(), QSizeF(320, 1100));
        vc.setTitle("NotebookSettings");
        // Setting the same title twice emits titleChanged once, so only a changed value signals.
        vc.setTitle("NotebookSettings");
        vc.setContentSizeForViewInPopover(QSizeF(400, 600));
        QCOMPARE(titles.count(), 1);
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(vc.contentSizeForViewInPopover(), QSizeF(400, 600));
        // A plain ViewController accepts orientation 1 but not 3.
        QVERIFY(!vc.shouldAutorotateToInterfaceOrientation(3));
        QVERIFY(vc.shouldAutorotateToInterfaceOrientation(1));
    }
};

INKWARDEN_TEST_MAIN(TestViewController)

} // namespace test_ViewController

#include "test_ViewController.moc"
