/*
 * Tests the full-screen message view: the placement of its box, the spinner, progress bar and
 * label for each style and text, style switching, timed self-dismissal with delegate notice, and
 * touch capture. Geometry rows compare frames that depend on whether the text is empty and on the
 * style number. The dismissal tests advance the main run loop by hand, after init sets a manual
 * clock. They check that the delegate is told before removal, that a destroyed delegate is
 * dropped, and that a box removed early reports nothing.
 */
#include "core/ui_common/SmartMessageView.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_SmartMessageView {

namespace {

// Records each dismissal call together with whether the view was still attached at that moment, so
// the tests can check that the delegate hears before removal.
class Recorder : public SmartMessageDelegate {
public:
    void smartMessageDismissed(SmartMessageView* view) override
    {
        calls << view;
        stillInSuperview << (view->superview() != nullptr);
    }
    QList<SmartMessageView*> calls;
    QList<bool> stillInSuperview;
};

// A screen's controller as the delegate: it may close before the message goes.
class RecordingController : public ViewController, public Recorder {
};

} // namespace

class TestSmartMessageView : public QObject {
    Q_OBJECT
private slots:
    void init() { TestDriver::useManualClock(); }

    // The part frames depend on two things. A non-empty or null text lifts the spinner to y 40 and
    // narrows the bar, while an empty text centres the spinner at y 56 with the wide bar. Style 2
    // centres the label over the whole box, and the other styles place it lower. Only style 0
    // shows the spinner and only style 1 shows the bar.
    void geometry_data()
    {
        QTest::addColumn<QString>("message"); // "<null>" for none
        QTest::addColumn<int>("style");
        QTest::addColumn<QRectF>("spinner");
        QTest::addColumn<QRectF>("bar");
        QTest::addColumn<QRectF>("label");
        QTest::addColumn<bool>("spinnerShown");
        QTest::addColumn<bool>("barShown");
        const QRectF spinnerMid(56, 56, 37, 37), spinnerUp(56, 40, 37, 37);
        const QRectF barWide(10, 69, 127, 10), barNarrow(20, 60, 107, 20);
        const QRectF lower(20, 77, 107, 50), centred(20, 20, 107, 107);
        QTest::newRow("spinner, empty text") << "" << 0 << spinnerMid << barWide << lower << true << false;
        QTest::newRow("spinner, text") << "Saving" << 0 << spinnerUp << barNarrow << lower << true << false;
        QTest::newRow("spinner, no text at all")
            << "<null>" << 0 << spinnerUp << barNarrow << lower << true << false;
        QTest::newRow("bar, empty text") << "" << 1 << spinnerMid << barWide << lower << false << true;
        QTest::newRow("bar, text") << "Exporting" << 1 << spinnerUp << barNarrow << lower << false << true;
        QTest::newRow("text only") << "First page" << 2 << spinnerUp << barNarrow << centred << false
                                   << false;
        QTest::newRow("text only, empty") << "" << 2 << spinnerMid << barWide << centred << false << false;
    }
    void geometry()
    {
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(QRectF, spinner);
        QFETCH(QRectF, bar);
        QFETCH(QRectF, label);
        QFETCH(bool, spinnerShown);
        QFETCH(bool, barShown);
        // "<null>" in the table stands for a null text. The spinner-with-no-text row shows it lays
        // out like real text, not like an empty string.
        SmartMessageView box(QRectF(0, 0, 768, 1004), message == "<null>" ? QString() : message, style);
        QCOMPARE(box.frame(), QRectF(0, 0, 768, 1004));
        // The box is 147 square and positioned in the view's own coordinates; the next test
        // derives its origin.
        QCOMPARE(box.boxView()->frame(), QRectF(309, 427, 147, 147));
        QVERIFY(!box.boxView()->image().isNull()); // "bg-smartmsg.png" from the bundle
        QCOMPARE(box.activityIndicator()->superview(), box.boxView());
        QCOMPARE(box.activityIndicator()->frame(), spinner);
        QCOMPARE(box.progressIndicator()->frame(), bar);
        QCOMPARE(box.messageLabel()->frame(), label);
        QCOMPARE(!box.activityIndicator()->isHidden(), spinnerShown);
        QCOMPARE(box.activityIndicator()->isAnimating(), spinnerShown);
        QCOMPARE(
            box.activityIndicator()->activityIndicatorViewStyle(), ActivityIndicatorView::Style::WhiteLarge);
        QCOMPARE(!box.progressIndicator()->isHidden(), barShown);

        Label* text = box.messageLabel();
        QCOMPARE(text->text(), message == "<null>" ? QString() : message);
        QCOMPARE(text->font(), Font::boldSystemFontOfSize(14));
        QCOMPARE(text->textColor(), QColor(Qt::white));
        QCOMPARE(text->textAlignment(), TextAlignment::Center);
        QCOMPARE(text->numberOfLines(), 0);
        QVERIFY(text->adjustsFontSizeToFitWidth());
        QCOMPARE(text->minimumFontSize(), 8.0);
        QCOMPARE(text->baselineAdjustment(), Label::BaselineAdjustment::AlignCenters);
        QCOMPARE(text->backgroundColor().alpha(), 0);
    }

    // The origin is half of each frame dimension minus 150. For 768 by 1004 that gives (618/2,
    // 854/2) = (309, 427), and for 301 by 201 it gives (75.5, 25.5). The frame's own offset of
    // (30, 40) plays no part.
    void boxIsPlacedFromTheFramesSize_data()
    {
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("portrait below the status bar") << QRectF(0, 0, 768, 1004) << QPointF(309, 427);
        QTest::newRow("landscape") << QRectF(0, 0, 1024, 748) << QPointF(437, 299);
        QTest::newRow("odd size, offset frame") << QRectF(30, 40, 301, 201) << QPointF(75.5, 25.5);
    }
    void boxIsPlacedFromTheFramesSize()
    {
        QFETCH(QRectF, frame);
        QFETCH(QPointF, origin);
        SmartMessageView box(frame, "Saving", 0);
        QCOMPARE(box.boxView()->frame().topLeft(), origin);
    }

    void twoLineTextOnlyIsCentredInTheBox()
    {
        Window window;
        auto box
            = std::make_shared<SmartMessageView>(QRectF(0, 0, 768, 1004), "Wrist protection is now on", 2);
        window.addSubview(box);
        TestDriver driver(&window);
        driver.flush();
        Label* text = box->messageLabel();
        // Text set to wrap across lines stays at its 14-point size and does not shrink.
        QCOMPARE(text->drawnFont().pointSize(), 14.0); // several lines never shrink
        const QRectF rect = text->textRect();
        QVERIFY(rect.height() > text->font().lineHeight() * 1.5); // two lines
        // 107 is the height of the centred label frame, so the wrapped text sits at its vertical
        // middle.
        QCOMPARE(rect.center().y(), 107 / 2.0);
        // White text on the dark box, in its middle; no spinner, no bar.
        const QImage image = driver.renderView(box->boxView(), 2);
        int white = 0;
        for (int y = 60; y < 234; ++y)
            for (int x = 40; x < 254; ++x)
                white += ImageFixtures::pixel(image, x, y).lightness() > 200;
        QVERIFY(white > 100);
        const QColor corner = ImageFixtures::pixel(image, 40, 40);
        QVERIFY(corner.alpha() > 150 && corner.lightness() < 40);
    }

    void switchingStyleKeepsTheTextInPlace()
    {
        SmartMessageView box(QRectF(0, 0, 768, 1004), "Saving", 0);
        const QRectF text = box.messageLabel()->frame();
        box.switchStyle(1);
        QVERIFY(box.activityIndicator()->isHidden());
        QVERIFY(!box.activityIndicator()->isAnimating());
        QVERIFY(!box.progressIndicator()->isHidden());
        QCOMPARE(box.messageLabel()->frame(), text);
        // An unknown style number leaves the visibility of the spinner and bar as it was.
        box.switchStyle(7); // unknown: nothing changes
        QVERIFY(!box.progressIndicator()->isHidden());
        box.switchStyle(0);
        QVERIFY(!box.activityIndicator()->isHidden());
        QVERIFY(box.activityIndicator()->isAnimating());
        QVERIFY(box.progressIndicator()->isHidden());
        box.switchStyle(2);
        QVERIFY(box.activityIndicator()->isHidden());
        QVERIFY(box.progressIndicator()->isHidden());
        QCOMPARE(box.messageLabel()->frame(), text);
    }

    void dismissesItselfAndTellsTheDelegateFirst()
    {
        Window window;
        auto screen = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        window.addSubview(screen);
        QPointer<SmartMessageView> box;
        {
            auto b = std::make_shared<SmartMessageView>(screen->bounds(), "First page", 2);
            screen->addSubview(b);
            // Only the window hierarchy keeps the box once `b` goes out of scope, so the QPointer
            // shows when it is freed.
            box = b.get();
        }
        Recorder delegate;
        box->dismissAfterInterval(2.0f, &delegate);
        QCOMPARE(box->delegate(), &delegate);
        // At 1.9 of the 2.0 seconds nothing has happened yet; the last 0.1 seconds fires the
        // dismissal.
        RunLoop::main().advance(1.9);
        QVERIFY(delegate.calls.isEmpty());
        QCOMPARE(box->superview(), screen.get());
        RunLoop::main().advance(0.1);
        QCOMPARE(delegate.calls.size(), 1);
        // The delegate is called while the box is still in its superview, so removal follows the
        // notice.
        QCOMPARE(delegate.stillInSuperview, QList<bool> { true });
        RunLoop::main().runUntilIdle();
        // Removal and release complete only once the run loop drains; the later 5-second advance
        // confirms the delegate is called just once.
        QVERIFY(!box); // removed and released
        RunLoop::main().advance(5);
        QCOMPARE(delegate.calls.size(), 1);
    }

    void aDelegateThatDiedHearsNothing()
    {
        auto screen = std::make_shared<View>(QRectF(0, 0, 768, 1004));
        auto box = std::make_shared<SmartMessageView>(screen->bounds(), "Saving", 0);
        screen->addSubview(box);
        auto controller = std::make_unique<RecordingController>();
        box->dismissAfterInterval(1.0f, controller.get());
        controller.reset();
        // Destroying the controller clears the box's delegate, so the timer cannot call into a
        // freed object.
        QCOMPARE(box->delegate(), nullptr);
        RunLoop::main().advance(1);
        QVERIFY(!box->superview()); // it still goes
    }

    void aBoxRemovedByItsOwnerReportsNothing()
    {
        auto screen = std::make_shared<View>(QRectF(0, 0, 768, 1004));
        Recorder delegate;
        QPointer<SmartMessageView> box;
        {
            auto b = std::make_shared<SmartMessageView>(screen->bounds(), "Saving", 0);
            screen->addSubview(b);
            box = b.get();
        }
        box->dismissAfterInterval(1.0f, &delegate);
        box->removeFromSuperview();
        // After the owner removes the box, the flush drops the last reference, and the pending
        // timer then reports nothing.
        RunLoop::main().flush(); // the end of the turn releases it
        QVERIFY(!box);
        RunLoop::main().advance(2);
        QVERIFY(delegate.calls.isEmpty());
    }

    void withoutADelegateItStillGoes()
    {
        auto screen = std::make_shared<View>(QRectF(0, 0, 768, 1004));
        auto box = std::make_shared<SmartMessageView>(screen->bounds(), "", 0);
        screen->addSubview(box);
        box->dismissAfterInterval(0.5f, nullptr);
        RunLoop::main().advance(0.5);
        QVERIFY(!box->superview());
    }

    void theBoxTakesTheTouchesOfItsFrame()
    {
        Window window;
        auto behind = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        window.addSubview(behind);
        auto box = std::make_shared<SmartMessageView>(behind->bounds(), "Saving", 0);
        behind->addSubview(box);
        TestDriver driver(&window);
        // (10, 900) lies outside the 147 box but inside the full-screen view, so the whole screen
        // is blocked.
        QCOMPARE(driver.hitTest(QPointF(10, 900)), box.get());
        // Window (384, 512) is (384, 492) in the view behind, inside the box at (309, 427, 147,
        // 147). The hit still resolves to the message view and not to its box or parts.
        QCOMPARE(driver.hitTest(QPointF(384, 512)), box.get()); // the box's parts take none themselves
    }
};

INKWARDEN_TEST_MAIN(TestSmartMessageView)

} // namespace test_SmartMessageView

#include "test_SmartMessageView.moc"
