// The finder grid's geometry in both orientations, and which rows hold pictures for an offset.
#include "finder/FinderGrid.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_FinderGrid {

class TestFinderGrid : public QObject {
    Q_OBJECT

private slots:
    void frames_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRectF>("frame");
        // Portrait 768 x 960: rows 310 high, cells 242.67 wide; landscape 1024 x 704: rows 327.
        QTest::newRow("portrait first") << false << QSizeF(768, 960) << 0 << QRectF(29, 26, 225, 284);
        // The other rows follow from those steps: index 31 sits in row 10, column 1, at y = 26 +
        // 10 × 310 = 3126; landscape index 5 is row 1, column 1, at y = 43 + 327 = 370 and x = 31
        // + 246.
        QTest::newRow("portrait third") << false << QSizeF(768, 960) << 2 << QRectF(514, 26, 225, 284);
        QTest::newRow("portrait second row") << false << QSizeF(768, 960) << 3 << QRectF(29, 336, 225, 284);
        // Its x of 272 is 29 + 242.67 taken to a whole point, and its width is 224 where column
        // 0's is 225.
        QTest::newRow("portrait row 10") << false << QSizeF(768, 960) << 31 << QRectF(272, 3126, 224, 284);
        QTest::newRow("landscape first") << true << QSizeF(1024, 704) << 0 << QRectF(31, 43, 224, 284);
        QTest::newRow("landscape fourth") << true << QSizeF(1024, 704) << 3 << QRectF(769, 43, 224, 284);
        QTest::newRow("landscape second row") << true << QSizeF(1024, 704) << 5 << QRectF(277, 370, 224, 284);
    }

    void frames()
    {
        QFETCH(bool, landscape);
        QFETCH(QSizeF, view);
        QFETCH(int, index);
        QFETCH(QRectF, frame);
        QCOMPARE(FinderGrid(view, landscape).frameForIndex(index), frame);
    }

    void shapeAndContentHeight()
    {
        const FinderGrid portrait(QSizeF(768, 960), false);
        QCOMPARE(portrait.maxItemsInRow(), 3);
        QCOMPARE(portrait.rowHeight(), 310.0);
        QCOMPARE(portrait.contentHeight(0), 0.0);
        // Seven items at three a row need three rows, so 930; nine items at four a row also need
        // three rows, of 327 each.
        QCOMPARE(portrait.contentHeight(7), 3 * 310.0);
        const FinderGrid landscape(QSizeF(1024, 704), true);
        QCOMPARE(landscape.maxItemsInRow(), 4);
        QCOMPARE(landscape.rowHeight(), 704 / 2.0 - 25);
        QCOMPARE(landscape.contentHeight(9), 3 * (704 / 2.0 - 25));
        QVERIFY(FinderGrid::isLandscape(3) && FinderGrid::isLandscape(4));
        QVERIFY(!FinderGrid::isLandscape(1) && !FinderGrid::isLandscape(2));
    }

    void visibleRows_data()
    {
        // With 100 items at three a row there are 34 rows, the "last" every row expects; first and
        // lastVisible are the rows the 960-high view touches, so -80 to 880 reaches row 2 (880 /
        // 310 ≈ 2.8) and 3100 to 4060 spans rows 10 to 13.
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("lastVisible");
        QTest::newRow("top") << 0.0 << 0 << 3;
        QTest::newRow("pulled down past the top") << -80.0 << 0 << 2;
        QTest::newRow("far down") << 3100.0 << 10 << 13;
        // Scrolled to the bottom, the view covers 9580 to 10540: 9580 / 310 ≈ 30.9 gives row 30,
        // and the bottom edge is exactly 34 × 310.
        QTest::newRow("at the end") << 34 * 310.0 - 960 << 30 << 34;
    }

    void visibleRows()
    {
        QFETCH(double, offset);
        QFETCH(int, first);
        QFETCH(int, lastVisible);
        const FinderGrid grid(QSizeF(768, 960), false);
        const FinderGrid::Rows rows = grid.visibleRows(offset, 960, grid.contentHeight(100));
        QCOMPARE(rows.first, first);
        QCOMPARE(rows.lastVisible, lastVisible);
        QCOMPARE(rows.last, 34);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestFinderGrid)

} // namespace test_FinderGrid

#include "test_FinderGrid.moc"
