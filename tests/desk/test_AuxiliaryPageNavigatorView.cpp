/*
 * Checks AuxiliaryPageNavigatorView, a 116 x 40 widget with previous and next buttons on either
 * side of a page-number label that a quick-look button covers. It checks the frames, images and
 * label style the widget builds, which delegate call a tap at each point gives, and that no tap
 * passes through to the view beneath. Each case builds a fresh Stage, so recorded calls never
 * carry over from one case to the next.
 */
#include "desk/AuxiliaryPageNavigatorDelegate.h"
#include "desk/AuxiliaryPageNavigatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "support/TouchLog.h"

#include <QTest>

namespace test_AuxiliaryPageNavigatorView {

namespace {

// Logs each delegate call by name, in order, and keeps the control quickLookButtonAction was
// handed, so a case can check that it is the quick-look button itself.
class RecordingDelegate : public AuxiliaryPageNavigatorDelegate {
public:
    QStringList calls;
    Control* sender = nullptr;
    void auxiliaryNavigatorTurnPrevious() override { calls << "previous"; }
    void auxiliaryNavigatorTurnNext() override { calls << "next"; }
    void quickLookButtonAction(Control* s) override
    {
        calls << "quickLook";
        sender = s;
    }
};

// The navigator at (100, 200) over a touch-logging screen (a sibling below it).
struct Stage {
    Window window;
    TestDriver driver { &window };
    std::shared_ptr<TouchLog> screen = std::make_shared<TouchLog>(QRectF(0, 0, 768, 1024));
    std::shared_ptr<AuxiliaryPageNavigatorView> navigator
        = std::make_shared<AuxiliaryPageNavigatorView>(QRectF(100, 200, 116, 40));
    RecordingDelegate delegate;
    Stage()
    {
        TestDriver::useManualClock();
        // The screen is added first, so the navigator sits in front of it; any tap the navigator
        // lets through lands in screen->phases instead.
        window.addSubview(screen);
        window.addSubview(navigator);
        navigator->setDelegate(&delegate);
        driver.flush();
    }
};

} // namespace

class TestAuxiliaryPageNavigatorView : public QObject {
    Q_OBJECT
private slots:
    void subviews()
    {
        AuxiliaryPageNavigatorView navigator(QRectF(0, 0, 116, 40));
        QCOMPARE(navigator.backgroundIImage()->frame(), QRectF(0, 0, 116, 40));
        QVERIFY(!navigator.backgroundIImage()->image().isNull());
        QCOMPARE(navigator.previousButton()->frame(), QRectF(0, 0, 40, 34));
        QCOMPARE(navigator.nextButton()->frame(), QRectF(76, 0, 40, 34));
        QVERIFY(!navigator.previousButton()->imageForState(ControlStateNormal).isNull());
        QVERIFY(!navigator.nextButton()->imageForState(ControlStateNormal).isNull());
        QVERIFY(navigator.previousButton()->showsTouchWhenHighlighted());
        Label* label = navigator.pageNumberLabel();
        QCOMPARE(label->frame(), QRectF(30, 0, 56, 34));
        QCOMPARE(label->textColor(), QColor(Qt::white));
        QCOMPARE(label->font(), Font::boldSystemFontOfSize(12));
        QVERIFY(label->adjustsFontSizeToFitWidth());
        QCOMPARE(label->textAlignment(), TextAlignment::Center);
        QCOMPARE(navigator.viewWithTag(222), navigator.quickLookButton());
        // The quick-look button covers the label exactly (x 30 to 86), so it overlaps the previous
        // button's 0 to 40 and the next button's 76 to 116.
        QCOMPARE(navigator.quickLookButton()->frame(), label->frame());
        // Back to front: background, previous, next, label, quick look.
        const auto order = navigator.subviews();
        QCOMPARE(order.front().get(), static_cast<View*>(navigator.backgroundIImage()));
        QCOMPARE(order.back().get(), static_cast<View*>(navigator.quickLookButton()));
    }

    // Which part of the widget answers a tap at x (y 17); taps on the plate below the buttons
    // (y 37) reach nothing behind the widget.
    void zones_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("call");
        // Where frames overlap, the frontmost view wins. x 29 lies only in previous. x 31 lies in
        // both previous and quick look, and quick look is in front. x 87 is past quick look's
        // right edge at 86, so next answers.
        QTest::newRow("x 2: previous") << 2.0 << 17.0 << "previous";
        QTest::newRow("x 29: previous") << 29.0 << 17.0 << "previous";
        QTest::newRow("x 31: quick look") << 31.0 << 17.0 << "quickLook";
        QTest::newRow("x 58: quick look") << 58.0 << 17.0 << "quickLook";
        QTest::newRow("x 85: quick look") << 85.0 << 17.0 << "quickLook";
        QTest::newRow("x 87: next") << 87.0 << 17.0 << "next";
        QTest::newRow("x 114: next") << 114.0 << 17.0 << "next";
        // y 37 is below the buttons' 34-point height but inside the 40-point widget, so the tap
        // hits the background plate, which calls nothing and passes nothing through.
        QTest::newRow("below the buttons") << 58.0 << 37.0 << "";
    }
    void zones()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(QString, call);
        Stage stage;
        stage.driver.tap(QPointF(100 + x, 200 + y));
        QCOMPARE(stage.delegate.calls, call.isEmpty() ? QStringList() : QStringList { call });
        QVERIFY(stage.screen->phases.isEmpty()); // nothing falls through the widget
        if (call == "quickLook") {
            QCOMPARE(stage.delegate.sender, static_cast<Control*>(stage.navigator->quickLookButton()));
            QCOMPARE(stage.delegate.sender->tag(), 222);
        }
    }

    void withoutDelegateTapsDoNothing()
    {
        Stage stage;
        // Stage has already set the delegate, so clearing it here and then tapping previous, quick
        // look and next at row height 217 (200 + 17) must leave the log empty.
        stage.navigator->setDelegate(nullptr);
        for (double x : { 10.0, 58.0, 100.0 })
            stage.driver.tap(QPointF(100 + x, 217));
        QVERIFY(stage.delegate.calls.isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestAuxiliaryPageNavigatorView)

} // namespace test_AuxiliaryPageNavigatorView

#include "test_AuxiliaryPageNavigatorView.moc"
