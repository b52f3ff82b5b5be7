#include "platform/foundation/Geometry.h"
#include "platform/ui/MenuController.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_MenuController {

namespace {

// Performs its own actions; some only while `photo` says so.
class Overlay : public View {
public:
    using View::View;
    bool canBecomeFirstResponder() const override { return true; }
    bool respondsToAction(const QString& action) const override
    {
        return action == "pasteMenuAction" || action == "cutMenuAction" || action == "cancelMenuAction";
    }
    bool canPerformAction(const QString& action, QObject* sender) const override
    {
        if (action == "cancelMenuAction")
            return true;
        if (action == "pasteMenuAction")
            return photo;
        if (action == "cutMenuAction")
            return !photo;
        return View::canPerformAction(action, sender);
    }
    void performAction(const QString& action, QObject* sender) override
    {
        performed << action;
        menuVisibleThen = MenuController::sharedMenuController().isMenuVisible();
        lastSender = sender;
    }
    bool photo = true;
    QStringList performed;
    bool menuVisibleThen = true;
    QObject* lastSender = nullptr;
    int touches = 0;
    void touchesBegan(const TouchSet&, Event*) override { ++touches; }
};

// Further up the chain: has the copy action.
class Holder : public View {
public:
    using View::View;
    bool respondsToAction(const QString& action) const override { return action == "copyMenuAction"; }
    void performAction(const QString& action, QObject*) override { performed << action; }
    QStringList performed;
};

QList<MenuItem> fiveItems()
{
    return { { "Paste", "pasteMenuAction" }, { "Reset", "resetMenuAction" }, { "Cut", "cutMenuAction" },
        { "Copy", "copyMenuAction" }, { "Cancel", "cancelMenuAction" } };
}

QStringList titles(const QList<MenuItem>& items)
{
    QStringList out;
    for (const MenuItem& item : items)
        out << item.title;
    return out;
}

} // namespace

class TestMenuController : public QObject {
    Q_OBJECT
private slots:
    void init() { TestDriver::useManualClock(); }
    void cleanup() { MenuController::sharedMenuController().setMenuVisible(false); }

    // Only what the first responder's chain accepts shows, in the items' order; choosing hides
    // the menu and then sends the action to the responder that has it.
    void itemsFilteredAndSentAlongTheChain_data()
    {
        QTest::addColumn<bool>("photo");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("photo") << true << QStringList({ "Paste", "Copy", "Cancel" });
        QTest::newRow("selection") << false << QStringList({ "Cut", "Copy", "Cancel" });
    }
    void itemsFilteredAndSentAlongTheChain()
    {
        QFETCH(bool, photo);
        QFETCH(QStringList, shown);
        Window window;
        TestDriver driver(&window);
        auto holder = std::make_shared<Holder>(QRectF(0, 0, 768, 1024));
        window.addSubview(holder);
        auto overlay = std::make_shared<Overlay>(QRectF(100, 300, 500, 400));
        overlay->photo = photo;
        holder->addSubview(overlay);
        QVERIFY(overlay->becomeFirstResponder());

        MenuController& menu = MenuController::sharedMenuController();
        menu.setMenuItems(fiveItems());
        menu.setTargetRect(QRectF(150, 100, 200, 150), overlay.get());
        menu.setMenuVisible(true, true);
        QVERIFY(menu.isMenuVisible());
        QCOMPARE(titles(menu.visibleItems()), shown);
        driver.advance(1);
        // Above the target, pointing at it.
        const QRectF frame = menu.menuFrame();
        const QRectF target = overlay->convertRectToView(QRectF(150, 100, 200, 150), nullptr);
        QVERIFY(frame.bottom() <= target.top() + 1e-6);
        QVERIFY(frame.left() < target.center().x() && frame.right() > target.center().x());

        // Tapping an item: the holder has Copy, the overlay the others.
        driver.tap(menu.frameOfItem(shown.indexOf("Copy")).center());
        QVERIFY(!menu.isMenuVisible());
        QCOMPARE(holder->performed, QStringList({ "copyMenuAction" }));
        QCOMPARE(overlay->touches, 0); // the tap went to the menu
        menu.setMenuVisible(true);
        QVERIFY(menu.chooseItem("Cancel"));
        QCOMPARE(overlay->performed, QStringList({ "cancelMenuAction" }));
        QVERIFY(!overlay->menuVisibleThen);
        QCOMPARE(overlay->lastSender, &menu);
        QVERIFY(!menu.chooseItem("Reset")); // never shown
    }

    // A touch outside the menu hides it and is still delivered; hiding on request works too.
    void outsideTouchHidesAndIsDelivered()
    {
        Window window;
        TestDriver driver(&window);
        auto overlay = std::make_shared<Overlay>(QRectF(0, 0, 768, 1024));
        window.addSubview(overlay);
        QVERIFY(overlay->becomeFirstResponder());
        MenuController& menu = MenuController::sharedMenuController();
        menu.setMenuItems(fiveItems());
        menu.setTargetRect(QRectF(300, 30, 100, 40), overlay.get()); // no room above: below
        menu.setMenuVisible(true, true);
        driver.advance(1);
        QVERIFY(menu.menuFrame().top() >= 70 - 1e-6);
        driver.tap(QPointF(600, 900));
        QVERIFY(!menu.isMenuVisible());
        QCOMPARE(overlay->touches, 1);
        QVERIFY(overlay->performed.isEmpty());
        driver.advance(1);
        QCOMPARE(window.subviews().size(), size_t(1)); // faded out and gone

        menu.setMenuVisible(true, false);
        QVERIFY(menu.isMenuVisible());
        menu.setMenuVisible(false, true);
        QVERIFY(!menu.isMenuVisible());
        QVERIFY(Geometry::isNull(menu.menuFrame()));
    }

    // Above its target the menu stays over the target's own view: near that view's top it goes
    // below the target instead of onto what lies above the view (a toolbar over a page).
    void aboveOnlyWithinItsOwnView_data()
    {
        QTest::addColumn<double>("targetTop"); // in the view, which starts at y 100
        QTest::addColumn<bool>("below");
        QTest::newRow("room above within the view") << 120.0 << false;
        QTest::newRow("near the view's top") << 20.0 << true;
    }
    void aboveOnlyWithinItsOwnView()
    {
        QFETCH(double, targetTop);
        QFETCH(bool, below);
        Window window;
        TestDriver driver(&window);
        auto bar = std::make_shared<View>(QRectF(0, 0, 768, 100));
        window.addSubview(bar);
        auto overlay = std::make_shared<Overlay>(QRectF(0, 100, 768, 900));
        window.addSubview(overlay);
        QVERIFY(overlay->becomeFirstResponder());
        MenuController& menu = MenuController::sharedMenuController();
        menu.setMenuItems(fiveItems());
        const QRectF target(300, targetTop, 200, 100);
        menu.setTargetRect(target, overlay.get());
        menu.setMenuVisible(true);
        const QRectF frame = menu.menuFrame();
        const QRectF inWindow = overlay->convertRectToView(target, nullptr);
        if (below) {
            QCOMPARE(frame.top(), inWindow.bottom());
        } else {
            QCOMPARE(frame.bottom(), inWindow.top());
            QVERIFY(frame.top() >= overlay->frame().top());
        }
    }

    // Nothing shows for a view outside a window, without a first responder, or without an
    // accepted item.
    void refusesWhenItCannotShow()
    {
        MenuController& menu = MenuController::sharedMenuController();
        menu.setMenuItems(fiveItems());
        auto loose = std::make_shared<Overlay>(QRectF(0, 0, 200, 200));
        menu.setTargetRect(QRectF(10, 10, 50, 50), loose.get());
        menu.setMenuVisible(true, true);
        QVERIFY(!menu.isMenuVisible());
        QVERIFY(!loose->becomeFirstResponder());

        Window window;
        window.addSubview(loose);
        menu.setMenuVisible(true);
        QVERIFY(!menu.isMenuVisible()); // no first responder yet
        QVERIFY(loose->becomeFirstResponder());
        menu.setMenuItems({ { "Reset", "resetMenuAction" } });
        menu.setMenuVisible(true);
        QVERIFY(!menu.isMenuVisible()); // nobody accepts Reset
        menu.setMenuItems(fiveItems());
        menu.setMenuVisible(true);
        QVERIFY(menu.isMenuVisible());
        // The target view going away leaves the menu nothing to point at.
        loose->removeFromSuperview();
        loose.reset();
        menu.update();
        QVERIFY(!menu.isMenuVisible());
    }
};

INKWARDEN_TEST_MAIN(TestMenuController)

} // namespace test_MenuController

#include "test_MenuController.moc"
