// The page curl: its layer geometry along a turn and its turn state machine on the test clock.
#include "desk/LeavesView.h"
#include "desk/LeavesViewDelegate.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Transaction.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_LeavesView {

namespace {

// The view's width; a leaf edge e corresponds to the x position e × kW.
constexpr double kW = 736;
constexpr double kH = 924;
// Curl::at adds this to every touch, so the tests can give points in the view's own coordinates.
constexpr double kTop = 20; // the view's y in the window

// Records each message with the index it carries and the index the view reads at that moment.
class RecordingDelegate : public LeavesViewDelegate {
public:
    QStringList log;
    void leavesViewWillTurnToPageAtIndex(LeavesView* v, uint32_t i) override { add("will", v, i); }
    void leavesViewDidTurnToPageAtIndex(LeavesView* v, uint32_t i) override { add("did", v, i); }
    void leavesViewInitiatedTurnToPageAtIndex(LeavesView* v, uint32_t i) override { add("initiated", v, i); }
    void leavesViewNoPreviousPageTriggered(LeavesView*) override { log << "noPrevious"; }
    void leavesViewNoNextPageTriggered(LeavesView*) override { log << "noNext"; }
    void leavesViewCannotTurnPage(LeavesView*) override { log << "cannotTurn"; }
    // Returns the log and empties it, so each check sees only the messages sent since the last
    // take.
    QStringList take() { return std::exchange(log, {}); }

private:
    void add(const char* what, LeavesView* v, uint32_t i)
    {
        // The index currently read from the view shows whether the turn had already changed the
        // page when the message was sent.
        log << QString("%1 %2 (at %3)").arg(what).arg(i).arg(v->currentPageIndex());
    }
};

struct Curl {
    explicit Curl(uint32_t pages, uint32_t current)
        : driver(&window)
    {
        window.makeKeyWindow();
        view = std::make_shared<LeavesView>(QRectF(0, kTop, kW, kH));
        // The view holds a raw delegate pointer; the view member is declared last, so it is
        // destroyed before the delegate.
        view->setDelegate(&delegate);
        view->setNumberOfPages(pages);
        view->setCurrentPageIndex(current);
        window.addSubview(view);
        driver.flush();
    }
    // y 400 is mid-height; only x decides which strip is touched.
    static QPointF at(double x, double y = 400) { return QPointF(x, y + kTop); }
    void tap(double x) { driver.tap(at(x)); }
    // A drag from x0 through the given points, lifted at the last.
    void drag(double x0, const QList<double>& through)
    {
        const int id = driver.began(at(x0));
        for (double x : through)
            driver.moved(id, at(x));
        // With no moves the lift happens at the start point, which makes the drag a tap.
        driver.ended(id, at(through.isEmpty() ? x0 : through.last()));
    }

    Window window;
    TestDriver driver;
    RecordingDelegate delegate;
    std::shared_ptr<LeavesView> view;
};

QRectF frameOf(Layer* layer) { return layer->frame(); }

} // namespace

class TestLeavesView : public QObject {
    Q_OBJECT
private slots:
    // Each test runs on the manual clock, so turn completions fire only as the test advances time.
    void init() { TestDriver::useManualClock(); }

    void layerGeometryAlongATurn_data()
    {
        QTest::addColumn<float>("edge");
        QTest::addColumn<double>("fold"); // e x W after clamping
        QTest::addColumn<double>("reverseX");
        QTest::addColumn<double>("topShadowOpacity");
        QTest::addColumn<double>("bottomShadowOpacity");
        // The rows follow fold = e × 736 and reverseX = 2·fold − 736; at e 0.9 that gives 662.4
        // and 588.8. They also match top opacity min(1, 4·(1 − e)) and bottom opacity min(1, 4·e),
        // as at e 0.9 where 4 × 0.1 = 0.4.
        QTest::newRow("flat, e = 1") << 1.0f << 736.0 << 736.0 << 0.0 << 1.0;
        QTest::newRow("e = 0.9") << 0.9f << 662.4 << 588.8 << 0.4 << 1.0;
        QTest::newRow("e = 0.5") << 0.5f << 368.0 << 0.0 << 1.0 << 1.0;
        QTest::newRow("e = 0.25") << 0.25f << 184.0 << -368.0 << 1.0 << 1.0;
        QTest::newRow("e = 0.1") << 0.1f << 73.6 << -588.8 << 1.0 << 0.4;
        QTest::newRow("turned, e = 0") << 0.0f << 0.0 << -736.0 << 1.0 << 0.0;
        // Past the edges the leaf stays at them: no negative widths or opacities.
        QTest::newRow("past the left edge") << -0.3f << 0.0 << -736.0 << 1.0 << 0.0;
        QTest::newRow("past the right edge") << 1.4f << 736.0 << 736.0 << 0.0 << 1.0;
    }
    void layerGeometryAlongATurn()
    {
        QFETCH(float, edge);
        QFETCH(double, fold);
        QFETCH(double, reverseX);
        QFETCH(double, topShadowOpacity);
        QFETCH(double, bottomShadowOpacity);
        Curl c(5, 2);
        Transaction::begin();
        // Implicit animations are disabled, so the frames read below are the final values for this
        // edge.
        Transaction::setDisableActions(true);
        c.view->setLeafEdge(edge);
        Transaction::commit();
        // Edges of −0.3 and 1.4 are stored clamped to 0 and 1.
        QVERIFY(c.view->leafEdge() >= 0 && c.view->leafEdge() <= 1);

        auto near = [](const QRectF& a, const QRectF& b) {
            const double t = 1e-3;
            return qAbs(a.x() - b.x()) < t && qAbs(a.y() - b.y()) < t && qAbs(a.width() - b.width()) < t
                && qAbs(a.height() - b.height()) < t;
        };
        Layer* root = c.view->layer();
        const auto subs = root->sublayers();
        // The order is bottom page, leaf, then the leaf's back, so the back is drawn over both.
        QCOMPARE(subs.size(), size_t(3));
        Layer* bottom = subs[0].get();
        Layer* top = subs[1].get();
        Layer* reverse = subs[2].get();
        QCOMPARE(bottom, c.view->bottomPage());
        QCOMPARE(top, c.view->topPage());
        QVERIFY(near(frameOf(top), QRectF(0, 0, fold, kH)));
        QVERIFY(near(frameOf(reverse), QRectF(reverseX, 0, kW - fold, kH)));
        QVERIFY(near(frameOf(bottom), QRectF(0, 0, kW, kH)));
        // Inside the leaf: shadow, then the darkening film.
        Layer* topShadow = top->sublayers()[0].get();
        Layer* topOverlay = top->sublayers()[1].get();
        // The leaf's shadow starts 40 left of where the back begins, and is 50 wide.
        QVERIFY(near(frameOf(topShadow), QRectF(reverseX - 40, 0, 50, kH)));
        QVERIFY(near(frameOf(topOverlay), QRectF(0, 0, fold, kH)));
        // The back of the leaf: mirrored picture, paper film, shading along the fold.
        QCOMPARE(reverse->sublayers()[0].get(), c.view->topPageReverseImage());
        QCOMPARE(reverse->sublayers()[1].get(), c.view->topPageReverseOverlay());
        QCOMPARE(reverse->sublayers()[2].get(), static_cast<Layer*>(c.view->topPageReverseShading()));
        QVERIFY(near(frameOf(c.view->topPageReverseImage()), QRectF(0, 0, kW - fold, kH)));
        // The back image is mirrored horizontally, so the page shows reversed on the folded side.
        QCOMPARE(c.view->topPageReverseImage()->transform(), Transform3D::MakeScale(-1, 1, 1));
        QVERIFY(near(frameOf(c.view->topPageReverseOverlay()), QRectF(0, 0, kW - fold, kH)));
        // The shading strip is 51 wide and ends one point past the back's width, so it sits along
        // the fold.
        QVERIFY(near(frameOf(c.view->topPageReverseShading()), QRectF(kW - fold - 50, 0, 51, kH)));
        Layer* bottomShadow = bottom->sublayers()[0].get();
        // The bottom page's shadow starts at the fold, 40 wide, on the part of the page the leaf
        // has uncovered.
        QVERIFY(near(frameOf(bottomShadow), QRectF(fold, 0, 40, kH)));

        QVERIFY(qAbs(topShadow->opacity() - topShadowOpacity) < 1e-5);
        QVERIFY(qAbs(topOverlay->opacity() - topShadowOpacity) < 1e-5);
        QVERIFY(qAbs(bottomShadow->opacity() - bottomShadowOpacity) < 1e-5);
    }

    void stripsAreASeventhOfTheWidth()
    {
        Curl c(5, 2);
        QCOMPARE(c.view->pageSize(), QSizeF(kW, kH));
        // Each strip is 736 / 7 ≈ 105.1 wide, so the tests tap x 700 for the right strip and x 30
        // for the left; x 368, mid-page, falls in neither.
        QCOMPARE(c.view->nextPageRect(), QRectF(kW - kW / 7, 0, kW / 7, kH));
        QCOMPARE(c.view->prevPageRect(), QRectF(0, 0, kW / 7, kH));
    }

    void tapInTheRightStripTurnsForward()
    {
        Curl c(5, 3);
        c.tap(700);
        // A forward turn sends initiated and will on touch, while the index is still 3.
        QCOMPARE(c.delegate.take(), QStringList({ "initiated 4 (at 3)", "will 4 (at 3)" }));
        QVERIFY(c.view->isInteractionLocked());
        // The page changes only when did arrives, between 0.69 and 0.701 seconds.
        c.driver.advance(0.69);
        QVERIFY(c.delegate.log.isEmpty());
        c.driver.advance(0.011);
        QCOMPARE(c.delegate.take(), QStringList({ "did 4 (at 4)" }));
        QCOMPARE(c.view->currentPageIndex(), 4u);
        QCOMPARE(c.view->leafEdge(), 1.0f);
        QVERIFY(!c.view->isInteractionLocked());
    }

    void tapInTheLeftStripTurnsBackward()
    {
        Curl c(5, 3);
        const int id = c.driver.began(Curl::at(30));
        // Going backward, the index becomes 2 and the leaf is laid flat over the left edge as soon
        // as the touch begins.
        QCOMPARE(c.delegate.take(), QStringList({ "initiated 2 (at 3)" }));
        QCOMPARE(c.view->currentPageIndex(), 2u);
        QCOMPARE(c.view->leafEdge(), 0.0f);
        c.driver.ended(id, Curl::at(30));
        // Will arrives only on lift, and the index already reads 2.
        QCOMPARE(c.delegate.take(), QStringList({ "will 2 (at 2)" }));
        // The leaf comes back over the page as the turn completes.
        c.driver.advance(0.35);
        const double shown = c.view->topPage()->presentationFrame().width();
        QVERIFY2(shown > 0.2 * kW && shown < 0.9 * kW, qPrintable(QString::number(shown)));
        c.driver.advance(0.35 - 0.012);
        QVERIFY(c.delegate.log.isEmpty());
        c.driver.advance(0.012 + 0.006);
        // Did arrives between 0.688 and 0.706 seconds after the lift.
        QCOMPARE(c.delegate.take(), QStringList({ "did 2 (at 2)" }));
        QCOMPARE(c.view->leafEdge(), 1.0f);
        QVERIFY(!c.view->isInteractionLocked());
    }

    void noPageInThatDirection_data()
    {
        QTest::addColumn<uint>("pages");
        QTest::addColumn<uint>("current");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("page 0 of 5") << 5u << 0u << "noPrevious" << "";
        QTest::newRow("last page") << 5u << 4u << "" << "noNext";
        QTest::newRow("one page") << 1u << 0u << "noPrevious" << "noNext";
        // Without the guard the count wraps below zero and the right strip turns to page 1.
        QTest::newRow("no pages") << 0u << 0u << "noPrevious" << "noNext";
    }
    void noPageInThatDirection()
    {
        QFETCH(uint, pages);
        QFETCH(uint, current);
        QFETCH(QString, left);
        QFETCH(QString, right);
        // Each direction is tried both by tap and by jump; a direction whose expected text is
        // empty has a page and is skipped.
        for (const bool byJump : { false, true }) {
            for (const bool forward : { false, true }) {
                const QString expected = forward ? right : left;
                if (expected.isEmpty())
                    continue;
                // A fresh view for each case, so no turn left over from an earlier case is in
                // progress.
                Curl c(pages, current);
                if (byJump)
                    forward ? c.view->jumpToNextPage() : c.view->jumpToPreviousPage();
                else
                    c.tap(forward ? 700 : 30);
                c.driver.advance(1);
                QCOMPARE(c.delegate.take(), QStringList({ expected }));
                QCOMPARE(c.view->currentPageIndex(), current);
                // No turn was started, so nothing is left locked or touched.
                QVERIFY(!c.view->isInteractionLocked() && !c.view->isTouchActive());
                QCOMPARE(c.view->leafEdge(), 1.0f);
            }
        }
    }

    void touchInTheMiddleStartsNothing()
    {
        Curl c(5, 2);
        // The drag starts mid-page, outside either strip, so its moves do nothing.
        c.drag(368, { 300, 200 });
        c.driver.advance(1);
        QVERIFY(c.delegate.log.isEmpty());
        QCOMPARE(c.view->currentPageIndex(), 2u);
        QCOMPARE(c.view->leafEdge(), 1.0f);
    }

    void dragMovesTheLeafAndCompletesTowardItsStrip_data()
    {
        QTest::addColumn<double>("startX");
        QTest::addColumn<QList<double>>("path");
        QTest::addColumn<float>("edgeAtLift");
        QTest::addColumn<double>("completion"); // seconds from the lift to did-turn
        QTest::addColumn<uint>("finalPage");
        QTest::newRow("forward, back at the right edge") << 700.0 << QList<double> { 300, 699.2 }
                                                         << float(699.2 / kW) << 0.7 * (699.2 / kW) << 3u;
        QTest::newRow("forward, halfway") << 700.0 << QList<double> { 368 } << 0.5f << 0.35 << 3u;
        QTest::newRow("forward, past the left edge") << 700.0 << QList<double> { 300, -120 } << 0.0f << 0.0 << 3u;
        QTest::newRow("backward, a quarter") << 30.0 << QList<double> { 184 } << 0.25f << 0.525 << 1u;
        QTest::newRow("backward, past the right edge") << 30.0 << QList<double> { 500, 900 } << 1.0f << 0.0 << 1u;
    }
    void dragMovesTheLeafAndCompletesTowardItsStrip()
    {
        QFETCH(double, startX);
        QFETCH(QList<double>, path);
        QFETCH(float, edgeAtLift);
        QFETCH(double, completion);
        QFETCH(uint, finalPage);
        Curl c(5, 2);
        const int id = c.driver.began(Curl::at(startX));
        for (double x : path) {
            c.driver.moved(id, Curl::at(x));
            // Each move eases the leaf there over 0.07 s.
            c.driver.advance(0.07);
            // Move positions outside the view clamp the leaf to 0 or 1.
            QVERIFY(qAbs(c.view->leafEdge() - std::clamp(float(x / kW), 0.0f, 1.0f)) < 1e-6);
        }
        QVERIFY(qAbs(c.view->leafEdge() - edgeAtLift) < 1e-6);
        c.delegate.take();
        c.driver.ended(id, Curl::at(path.last()));
        // Lifting sends exactly one message, will, before the leaf completes.
        QCOMPARE(c.delegate.log.size(), 1);
        QVERIFY(c.delegate.log[0].startsWith("will"));
        c.delegate.take();
        // Rows with zero completion time skip the quiet-period check, since did fires as soon as
        // time advances.
        if (completion > 0.002) {
            c.driver.advance(completion - 0.002);
            QVERIFY(c.delegate.log.isEmpty());
        }
        // The 0.004 step straddles the expected completion time by 0.002 on each side.
        c.driver.advance(0.004);
        QCOMPARE(c.delegate.take(), QStringList({ QString("did %1 (at %1)").arg(finalPage) }));
        QCOMPARE(c.view->currentPageIndex(), finalPage);
        QCOMPARE(c.view->leafEdge(), 1.0f);
        // Nothing shown ever went negative.
        QVERIFY(c.view->topPage()->presentationFrame().width() >= 0);
    }

    void touchesAndJumpsDuringACompletionAreIgnored()
    {
        Curl c(5, 2);
        c.tap(700);
        c.delegate.take();
        // At 0.3 seconds the forward turn, which takes 0.7 seconds, is still running.
        c.driver.advance(0.3);
        c.tap(700);
        c.tap(30);
        c.view->jumpToNextPage();
        c.view->jumpToPreviousPage();
        QVERIFY(c.delegate.log.isEmpty());
        // 0.8 seconds have now passed, past the turn's end; only the first turn's did arrives.
        c.driver.advance(0.5);
        QCOMPARE(c.delegate.take(), QStringList({ "did 3 (at 3)" }));
        // Idle again: the next tap turns.
        c.tap(700);
        c.driver.advance(1);
        QCOMPARE(c.delegate.take(), QStringList({ "initiated 4 (at 3)", "will 4 (at 3)", "did 4 (at 4)" }));
    }

    void aSecondFingerDuringADragIsIgnored()
    {
        Curl c(5, 2);
        const int first = c.driver.began(Curl::at(700));
        c.delegate.take();
        // The left-strip tap by a second finger starts no backward turn.
        c.tap(30);
        QVERIFY(c.delegate.log.isEmpty());
        // The first finger's touch is still the one being tracked.
        QVERIFY(c.view->isTouchActive());
        c.driver.ended(first, Curl::at(700));
        c.driver.advance(1);
        QCOMPARE(c.delegate.take(), QStringList({ "will 3 (at 2)", "did 3 (at 3)" }));
    }

    void cancelledTouchLeavesTheTurnActive()
    {
        Curl c(5, 2);
        const int id = c.driver.began(Curl::at(700));
        c.driver.cancelled(id);
        // A cancel does not end the touch, so the turn stays open.
        QVERIFY(c.view->isTouchActive());
        // A later touch does not begin a new turn, but its moves and end carry the old one on.
        const int next = c.driver.began(Curl::at(368));
        // x 368 would start nothing on its own, yet it moves the open turn's leaf to 200 / 736.
        c.driver.moved(next, Curl::at(200));
        QVERIFY(qAbs(c.view->leafEdge() - float(200 / kW)) < 1e-6);
        c.delegate.take();
        c.driver.ended(next, Curl::at(200));
        c.driver.advance(1);
        QCOMPARE(c.delegate.take(), QStringList({ "will 3 (at 2)", "did 3 (at 3)" }));
    }

    void jumpsTurnWithTheirOwnTimings()
    {
        Curl c(5, 2);
        c.view->jumpToNextPage();
        QCOMPARE(c.delegate.take(), QStringList({ "initiated 3 (at 2)", "will 3 (at 2)" }));
        // A forward jump completes between 0.705 and 0.715 seconds.
        c.driver.advance(0.705);
        QVERIFY(c.delegate.log.isEmpty());
        c.driver.advance(0.01);
        QCOMPARE(c.delegate.take(), QStringList({ "did 3 (at 3)" }));

        c.view->jumpToPreviousPage();
        QCOMPARE(c.delegate.take(), QStringList({ "initiated 2 (at 3)" }));
        QCOMPARE(c.view->currentPageIndex(), 2u);
        QCOMPARE(c.view->leafEdge(), 0.0f);
        QVERIFY(c.view->isInteractionLocked());
        // The backward jump's will is sent only once the run loop has run.
        c.driver.runUntilIdle();
        QCOMPARE(c.delegate.take(), QStringList({ "will 2 (at 2)" }));
        c.driver.advance(0.705);
        QVERIFY(c.delegate.log.isEmpty());
        c.driver.advance(0.01);
        QCOMPARE(c.delegate.take(), QStringList({ "did 2 (at 2)" }));
        QVERIFY(!c.view->isInteractionLocked());
    }

    void penModeIgnoresFingersButNotJumps()
    {
        Curl c(5, 2);
        // In smart-pen mode with page turning off, finger taps send not even cannotTurn.
        c.view->setSmartPenPageTurnMode(true);
        c.view->setCanTurnPage(false);
        c.tap(700);
        c.tap(30);
        c.driver.advance(1);
        QVERIFY(c.delegate.log.isEmpty());
        // Jumps still turn the page in this mode.
        c.view->jumpToNextPage();
        c.driver.advance(1);
        QCOMPARE(c.delegate.take(), QStringList({ "initiated 3 (at 2)", "will 3 (at 2)", "did 3 (at 3)" }));
    }

    void turnsOffReportWhereverTheTouchIs()
    {
        Curl c(5, 2);
        c.view->setCanTurnPage(false);
        // With page turning off, even a mid-page tap, which starts nothing when turning is on,
        // reports cannotTurn.
        c.tap(368);
        c.tap(700);
        QCOMPARE(c.delegate.take(), QStringList({ "cannotTurn", "cannotTurn" }));
        QCOMPARE(c.view->currentPageIndex(), 2u);
    }

    void settingThePageResetsTheLeaf()
    {
        Curl c(5, 2);
        // Gives the leaf contents so the reset below can be seen to clear them.
        c.view->topPage()->setContents(QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
        Transaction::begin();
        Transaction::setDisableActions(true);
        c.view->setLeafEdge(0.4f);
        Transaction::commit();
        // Setting the index directly resets a half-turned leaf to 1 and empties the leaf's
        // contents.
        c.view->setCurrentPageIndex(4);
        QCOMPARE(c.view->currentPageIndex(), 4u);
        QCOMPARE(c.view->leafEdge(), 1.0f);
        QVERIFY(c.view->topPage()->contents().isNull());
        // At once, not animated.
        QCOMPARE(c.view->topPage()->presentationFrame().width(), kW);
    }
};

INKWARDEN_TEST_MAIN(TestLeavesView)

} // namespace test_LeavesView

#include "test_LeavesView.moc"
