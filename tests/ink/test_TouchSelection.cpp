/*
 * Checks how TouchSelection picks one touch out of several to draw a stroke, and how it reports
 * that stroke through a Sink of three callbacks: vertex, cancel and orientation. Each test builds
 * a Log, hands its sink to a fresh selection, feeds batches of touches, and compares the text
 * lines the Log records. Touches are identified by the addresses of the pen, palm and finger
 * members. Because the orientation is read on every event, a test may set it after constructing
 * the selection.
 */
#include "ink/TouchSelection.h"
#include "ink/VertexType.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_TouchSelection {

using Phase = TouchSelection::Phase;
using Touch = TouchSelection::Touch;

class TestTouchSelection : public QObject {
    Q_OBJECT

    struct Log {
        QStringList entries;
        TouchSelection::Orientation orientation; // read at every event, as a view's is
        // The three lambdas capture this, so the Log must outlive the selection. Each test
        // declares the Log first, so it is destroyed last.
        TouchSelection::Sink sink()
        {
            return { [this](QPointF p, VertexType type) {
                        // Indexed by the VertexType value, so this table follows that enum's
                        // order.
                        static const char* names[] = { "first", "interim", "last" };
                        entries << QString("%1 %2,%3").arg(names[type]).arg(p.x()).arg(p.y());
                    },
                [this] { entries << "cancel"; }, [this] { return orientation; } };
        }
    };
    // Only the addresses of these serve as touch identities. The values just keep the three apart.
    const int pen = 1, palm = 2, finger = 3;

private slots:
    void theTouchFurthestUpThePageWins_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QString>("expected");
        // The touches are at 500,300, 300,200 and 100,400. Portrait picks y 200 (pen), landscape
        // picks x 100 (finger), and inverted landscape picks x 500 (palm).
        QTest::newRow("portrait: smallest y") << false << false << "first 300,200";
        QTest::newRow("landscape: smallest x") << true << false << "first 100,400";
        QTest::newRow("inverted: largest x") << true << true << "first 500,300";
    }
    void theTouchFurthestUpThePageWins()
    {
        QFETCH(bool, landscape);
        QFETCH(bool, inverted);
        QFETCH(QString, expected);
        Log log;
        TouchSelection selection(log.sink());
        log.orientation = { landscape, inverted };
        selection.touchesBegan({ { &palm, Phase::Began, { 500, 300 } }, { &pen, Phase::Began, { 300, 200 } },
            { &finger, Phase::Began, { 100, 400 } } });
        // Only the winning touch starts a stroke, so exactly one "first" line is logged.
        QCOMPARE(log.entries, QStringList { expected });
    }

    void equalCandidatesGoToTheFirstInSetOrder()
    {
        Log log;
        TouchSelection selection(log.sink());
        // Both touches sit at y 200, so neither leads on that axis and the palm, listed first, is
        // chosen.
        selection.touchesBegan({ { &palm, Phase::Began, { 10, 200 } }, { &pen, Phase::Began, { 90, 200 } } });
        QCOMPARE(selection.activeTouch(), &palm);
    }

    void aLaterPalmBehindThePenNeverDraws()
    {
        Log log;
        TouchSelection selection(log.sink());
        selection.touchesBegan({ { &pen, Phase::Began, { 100, 100 } } });
        // The palm begins 300 below the pen and 50 to its side, so it neither leads nor falls
        // within the 15-point window.
        selection.touchesBegan({ { &palm, Phase::Began, { 150, 400 } } });
        selection.touchesMoved(
            { { &palm, Phase::Moved, { 160, 420 } }, { &pen, Phase::Moved, { 110, 105 } } });
        selection.touchesEnded({ { &pen, Phase::Ended, { 120, 110 } } });
        // After the pen ends, the palm is still not adopted: its later move and end log nothing.
        selection.touchesMoved({ { &palm, Phase::Moved, { 170, 430 } } });
        selection.touchesEnded({ { &palm, Phase::Ended, { 170, 430 } } });
        QCOMPARE(log.entries, (QStringList { "first 100,100", "interim 110,105", "last 120,110" }));
    }

    void aTouchWithinFifteenPointsTakesTheStrokeOver()
    {
        Log log;
        TouchSelection selection(log.sink());
        selection.touchesBegan({ { &pen, Phase::Began, { 100, 100 } } });
        // The finger is 15 off on x and -15 off on y, exactly on the bound.
        selection.touchesBegan({ { &finger, Phase::Began, { 115, 85 } } }); // both axes, bounds inclusive
        QCOMPARE(selection.activeTouch(), &finger);
        selection.touchesMoved(
            { { &pen, Phase::Moved, { 300, 300 } } }); // the old touch is no longer followed
        selection.touchesMoved({ { &finger, Phase::Moved, { 120, 80 } } });
        // A takeover logs an interim point at the old touch's last position (100,100) before the
        // new touch's own point, so the line stays joined.
        QCOMPARE(log.entries,
            (QStringList { "first 100,100", "interim 100,100", "interim 115,85", "interim 120,80" }));
    }

    void aPenWellAheadOfAnActivePalmStartsAfresh_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QPointF>("palmAt");
        QTest::addColumn<QPointF>("penAt");
        QTest::addColumn<bool>("restarts");
        // 16 above with dx 0 is outside the 15-point window yet far enough ahead to restart. 15 or
        // 10 above with 30 aside is neither close nor far enough ahead.
        QTest::newRow("portrait 16 above")
            << false << false << QPointF(200, 500) << QPointF(200, 484) << true;
        QTest::newRow("portrait 15 above, 30 aside")
            << false << false << QPointF(200, 500) << QPointF(230, 485) << false;
        QTest::newRow("portrait 10 above, 30 aside")
            << false << false << QPointF(200, 500) << QPointF(230, 490) << false;
        // In landscape a smaller x is further up the page, and inverted flips this, so 40 left
        // restarts in one case and 40 right in the other.
        QTest::newRow("landscape 40 left") << true << false << QPointF(400, 300) << QPointF(360, 300) << true;
        QTest::newRow("landscape 40 right")
            << true << false << QPointF(400, 300) << QPointF(440, 300) << false;
        QTest::newRow("inverted 40 right") << true << true << QPointF(400, 300) << QPointF(440, 300) << true;
        QTest::newRow("inverted 40 left") << true << true << QPointF(400, 300) << QPointF(360, 300) << false;
    }
    void aPenWellAheadOfAnActivePalmStartsAfresh()
    {
        QFETCH(bool, landscape);
        QFETCH(bool, inverted);
        QFETCH(QPointF, palmAt);
        QFETCH(QPointF, penAt);
        QFETCH(bool, restarts);
        Log log;
        TouchSelection selection(log.sink());
        log.orientation = { landscape, inverted };
        selection.touchesBegan({ { &palm, Phase::Began, palmAt } });
        selection.touchesBegan({ { &pen, Phase::Began, penAt } });
        const QString first = QString("first %1,%2").arg(penAt.x()).arg(penAt.y());
        if (restarts) {
            // mid(1) skips the palm's own "first". A restart cancels the palm stroke and then
            // begins the pen's stroke at its position.
            QCOMPARE(log.entries.mid(1), (QStringList { "cancel", first }));
            QCOMPARE(selection.activeTouch(), &pen);
            QCOMPARE(selection.activePosition(), penAt);
        } else {
            // Only the palm's original "first" line, with the pen ignored.
            QCOMPARE(log.entries.size(), 1);
            QCOMPARE(selection.activeTouch(), &palm);
        }
    }

    void auxiliaryInputSilencesFingers()
    {
        Log log;
        TouchSelection selection(log.sink());
        // With auxiliary input on, this touch sequence reaches the sink not at all, not even as a
        // "first".
        selection.setAuxiliaryInputAvailable(true);
        selection.touchesBegan({ { &pen, Phase::Began, { 100, 100 } } });
        selection.touchesMoved({ { &pen, Phase::Moved, { 110, 100 } } });
        selection.touchesEnded({ { &pen, Phase::Ended, { 110, 100 } } });
        QVERIFY(log.entries.isEmpty());
    }

    void aCancelledPenCompletesItsStroke()
    {
        Log log;
        TouchSelection selection(log.sink());
        selection.touchesBegan({ { &pen, Phase::Began, { 100, 100 } } });
        // Cancelling a touch that is not active leaves the active touch in place.
        selection.touchesCancelled({ { &palm, Phase::Cancelled, { 5, 5 } } });
        QCOMPARE(selection.activeTouch(), &pen);
        // Cancelling the active touch ends its stroke with a "last" at the cancel position, not a
        // "cancel" line.
        selection.touchesCancelled({ { &pen, Phase::Cancelled, { 130, 100 } } });
        QCOMPARE(log.entries, (QStringList { "first 100,100", "last 130,100" }));
        QCOMPARE(selection.activeTouch(), nullptr);
    }

    void pointIsCloseIsASquareWindow()
    {
        // The window is a square: |dx| ≤ 15 and |dy| ≤ 15, both inclusive. 15,-15 is inside, while
        // 15.5 on x or 16 on y is outside.
        QVERIFY(TouchSelection::pointIsClose({ 0, 0 }, { 15, -15 }, 15));
        QVERIFY(!TouchSelection::pointIsClose({ 0, 0 }, { 15.5, 0 }, 15));
        QVERIFY(!TouchSelection::pointIsClose({ 0, 0 }, { 0, -16 }, 15));
    }
};

INKWARDEN_TEST_MAIN(TestTouchSelection)

} // namespace test_TouchSelection

#include "test_TouchSelection.moc"
