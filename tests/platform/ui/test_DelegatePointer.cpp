// Delegates that are views or view controllers may die before the object that calls them: the
// call then finds no delegate instead of a dangling one.
#include "platform/ui/AlertView.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_DelegatePointer {

namespace {

// A controller that is the delegate of everything below and writes down what it heard.
class Listener : public ViewController,
                 public AlertViewDelegate,
                 public ScrollViewDelegate,
                 public TextFieldDelegate,
                 public TableViewDataSource {
public:
    // The log is borrowed, not owned: each test declares it before the listener, so it outlives
    // every callback the listener can receive.
    explicit Listener(QStringList* log) : m_log(log) {}
    // Logs the button index as given, so a tap that reached a live delegate would show up here as
    // an entry.
    void alertViewClickedButtonAtIndex(AlertView*, int index) override { *m_log << QStringLiteral("clicked %1").arg(index); }
    void scrollViewDidScroll(ScrollView*) override { *m_log << "scrolled"; }
    bool textFieldShouldChangeCharactersInRange(TextField*, TextRange, const QString&) override
    {
        *m_log << "typed";
        // Returning true lets the field take the character, so the "a" typed while the delegate
        // lives is inserted as well as logged.
        return true;
    }
    int tableViewNumberOfRowsInSection(TableView*, int) override
    {
        *m_log << "rows";
        // Three rows makes a live data source tell apart from a dead one, which the table then
        // reports as 0 rows.
        return 3;
    }
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView*, const IndexPath&) override
    {
        return std::make_shared<TableViewCell>();
    }

private:
    QStringList* m_log;
};

// A delegate that is no QObject: held as given, its owner clears it.
class Plain : public ScrollViewDelegate {
};

} // namespace

class TestDelegatePointer : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // With the manual clock, time only passes through driver.advance, so the alert's show and
        // dismiss steps happen where the test advances.
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
    }

    void readsNullOnceAQObjectDelegateIsGone()
    {
        QStringList log;
        auto listener = std::make_unique<Listener>(&log);
        DelegatePointer<ScrollViewDelegate> pointer = listener.get();
        // The cast matters: with several bases, the ScrollViewDelegate part of a Listener can sit
        // at a different address from the Listener itself.
        QCOMPARE(pointer.get(), static_cast<ScrollViewDelegate*>(listener.get()));
        // Destroying the listener must turn the pointer null without anyone clearing it.
        listener.reset();
        QVERIFY(!pointer);
        QCOMPARE(pointer.get(), nullptr);

        Plain plain;
        // Plain is no QObject, so nothing watches it: the pointer keeps the address until its
        // holder assigns null, done here before plain leaves scope.
        DelegatePointer<ScrollViewDelegate> held = &plain;
        QCOMPARE(held.get(), &plain);
        held = nullptr;
        QVERIFY(!held);
    }

    void alertAnsweredAfterItsDelegateDied()
    {
        Window window;
        window.makeKeyWindow();
        TestDriver driver(&window);
        QStringList log;
        auto listener = std::make_unique<Listener>(&log);
        auto alert = std::make_shared<AlertView>(QString("T"), QString("M"), listener.get(), QString("Cancel"),
            QStringList { "OK" });
        alert->show();
        // One second on the manual clock lets the alert finish showing before its button is
        // tapped.
        driver.advance(1);
        listener.reset();
        QCOMPARE(alert->delegate(), nullptr);
        // The tap must still be handled with no delegate: the alert hides (checked below) and
        // nothing is logged.
        QVERIFY(driver.tapAlertButton(alert.get(), 1));
        driver.advance(1);
        QVERIFY(log.isEmpty());
        QVERIFY(!alert->isVisible());
    }

    void scrolledAndTypedAfterTheDelegateDied()
    {
        Window window;
        window.makeKeyWindow();
        QStringList log;
        auto listener = std::make_unique<Listener>(&log);
        // A 900-tall content in a 300-tall frame makes offsets 10 and 20 real scroll positions, so
        // each set reports a scroll.
        auto scroll = std::make_shared<ScrollView>(QRectF(0, 20, 300, 300));
        scroll->setContentSize(QSizeF(300, 900));
        scroll->setDelegate(listener.get());
        auto field = std::make_shared<TextField>(QRectF(0, 400, 300, 30));
        field->setDelegate(listener.get());
        window.addSubview(scroll);
        window.addSubview(field);
        scroll->setContentOffset(QPointF(0, 10));
        // The field must be first responder for insertText to reach it and its delegate.
        QVERIFY(field->becomeFirstResponder());
        field->insertText("a");
        QCOMPARE(log, (QStringList { "scrolled", "typed" }));

        listener.reset();
        scroll->setContentOffset(QPointF(0, 20));
        field->insertText("b");
        // Still two entries: neither the scroll nor the typing reached the destroyed listener.
        QCOMPARE(log.size(), 2);
        // "b" is inserted with no delegate, so a missing delegate does not block changes.
        QCOMPARE(field->text(), QString("ab"));
        QCOMPARE(scroll->delegate(), nullptr);
        QCOMPARE(field->delegate(), nullptr);
    }

    void tableReloadedAfterItsDataSourceDied()
    {
        QStringList log;
        auto listener = std::make_unique<Listener>(&log);
        auto table = std::make_shared<TableView>(QRectF(0, 0, 300, 400));
        table->setDataSource(listener.get());
        // reloadData is what asks the data source; numberOfRowsInSection reads what the last
        // reload got, 3 here and 0 after the source is gone.
        table->reloadData();
        QCOMPARE(table->numberOfRowsInSection(0), 3);
        listener.reset();
        table->reloadData();
        QCOMPARE(table->numberOfRowsInSection(0), 0);
    }
};

INKWARDEN_TEST_MAIN(TestDelegatePointer)

} // namespace test_DelegatePointer

#include "test_DelegatePointer.moc"
