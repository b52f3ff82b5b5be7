// The sticker layer: a sticker dropped with the mouse is handed over where it lies, cut at the
// layer's edge and never moved inside; outside the layer or after a cancelled touch nothing is
// placed; the sticker's turn in each orientation; a fresh layer shows the sticker chosen last.
#include "core/store/ApplicationDefaults.h"
#include "core/store/StoreStack.h"
#include "page_objects/stickers/StickerCatalogue.h"
#include "page_objects/stickers/StickerPlacementView.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/ImageView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/MouseDriver.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_StickerPlacementView {

namespace {

// The layer's frame in window points; the tests give positions in the layer's own coordinates, so
// its far corner is (736, 864) and its centre (368, 432).
const QRectF kLayerFrame(16, 100, 736, 864);

// Stands in for the desk: keeps every rectangle and picture the layer hands over, in order, so a
// test can count the placements and inspect each cut.
struct RecordingDesk : StickerPlacementDelegate {
    void placeStickerInRect(const QRectF& rect, const QImage& image) override { placed << qMakePair(rect, image); }
    QList<QPair<QRectF, QImage>> placed;
};

// Members are built in declaration order: the theme store exists before the layer is made, and the
// window exists before the driver that is given its address.
struct LayerScene {
    LayerScene()
        : driver(&window)
    {
        window.makeKeyWindow();
        layer = std::make_shared<StickerPlacementView>(kLayerFrame);
        layer->setDelegate(&desk);
        window.addSubview(layer);
        driver.flush();
    }
    // Converts a point in the layer's coordinates to window coordinates, where the mouse and touch
    // drivers work; with the layer unturned, (100, 100) becomes (116, 200).
    QPointF inWindow(QPointF inLayer) { return layer->convertPointToView(inLayer, nullptr); }

    ThemeStoreFixture store;
    Window window;
    TestDriver driver;
    RecordingDesk desk;
    std::shared_ptr<StickerPlacementView> layer;
};

// A sticker picture with a distinct colour in each quarter, to see which part was cut.
QImage quarters()
{
    // 64 x 64 pixels at ratio 2 is 32 x 32 points, the size of an uncut placed sticker.
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    const QColor colours[4] = { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            image.setPixelColor(x, y, colours[(y / 32) * 2 + x / 32]);
    }
    return image;
}

} // namespace

class TestStickerPlacementView : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Screen::setMainScale(2);
        TestAccess::setInstantAnimations(true);
    }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    void theStickerFollowsTheMouseAndIsPlacedWhereItLies()
    {
        LayerScene scene;
        MouseDriver mouse(&scene.window, &scene.driver);
        ImageView* sticker = scene.layer->activeSticker();
        QVERIFY(sticker->isHidden());
        mouse.press(scene.inWindow(QPointF(100, 100)));
        QVERIFY(!sticker->isHidden());
        QCOMPARE(sticker->center(), QPointF(100, 100));
        scene.driver.advance(0.02);
        mouse.move(scene.inWindow(QPointF(200, 300)));
        scene.driver.advance(0.1);
        QCOMPARE(sticker->center(), QPointF(200, 300));
        QVERIFY(scene.desk.placed.isEmpty());
        mouse.release(scene.inWindow(QPointF(200, 300)));
        QVERIFY(sticker->isHidden());
        QCOMPARE(scene.desk.placed.size(), 1);
        // The placed rectangle is the 32-point sticker centred on the release point: 200 - 16 =
        // 184 and 300 - 16 = 284, in layer coordinates.
        QCOMPARE(scene.desk.placed[0].first, QRectF(184, 284, 32, 32));
        QCOMPARE(scene.desk.placed[0].second.size(), QSize(64, 64));
        // The same sticker can be placed again.
        mouse.click(scene.inWindow(QPointF(300, 300)));
        QCOMPARE(scene.desk.placed.size(), 2);
    }

    void aStickerOverTheEdgeIsCutNotMoved_data()
    {
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QRectF>("placed");
        QTest::addColumn<QColor>("firstPixel");
        // The sticker spans x -26 to 6, so 6 points stay inside; the cut starts 26 points (52
        // pixels) into the picture, in its right half, hence green.
        QTest::newRow("10 points past the left edge") << QPointF(-10, 400) << QRectF(0, 384, 6, 32) << QColor(Qt::green);
        // Spanning y -12 to 20 leaves 20 points; the cut's first pixel is 24 pixels down the
        // picture's left edge, in the red quarter.
        QTest::newRow("over the top edge") << QPointF(300, 4) << QRectF(284, 0, 32, 20) << QColor(Qt::red);
        // Spans x 714 to 746 and y 844 to 876, cut at 736 and 864 to 22 x 20; the sticker's own
        // top-left corner survives, so red.
        QTest::newRow("over the bottom right corner")
            << QPointF(730, 860) << QRectF(714, 844, 22, 20) << QColor(Qt::red);
    }
    void aStickerOverTheEdgeIsCutNotMoved()
    {
        QFETCH(QPointF, centre);
        QFETCH(QRectF, placed);
        QFETCH(QColor, firstPixel);
        LayerScene scene;
        scene.layer->activeSticker()->setImage(quarters());
        MouseDriver mouse(&scene.window, &scene.driver);
        // The drag starts at the layer's centre, so only the drop point decides the cut.
        mouse.drag(scene.inWindow(QPointF(368, 432)), scene.inWindow(centre));
        QCOMPARE(scene.desk.placed.size(), 1);
        QCOMPARE(scene.desk.placed[0].first, placed);
        const QImage cut = scene.desk.placed[0].second;
        // The cut is in pixels at scale 2: a 6 x 32 point rectangle gives a 12 x 64 picture.
        QCOMPARE(cut.size(), (placed.size() * 2).toSize());
        QCOMPARE(cut.pixelColor(0, 0), firstPixel);
    }

    void nothingIsPlacedOutsideTheLayerOrAfterACancelledTouch()
    {
        LayerScene scene;
        scene.driver.flush();
        // Dropped wholly outside: the finger lifts more than half a sticker past the edge.
        const int outside = scene.driver.began(scene.inWindow(QPointF(300, 300)));
        // At x -17 the sticker spans -33 to -1, wholly left of the layer, since half a sticker is
        // 16 points.
        scene.driver.moved(outside, scene.inWindow(QPointF(-17, 300)));
        scene.driver.ended(outside, scene.inWindow(QPointF(-17, 300)));
        QVERIFY(scene.desk.placed.isEmpty());
        QVERIFY(scene.layer->activeSticker()->isHidden());
        // Cancelled: the sticker stays shown where it was.
        const int touch = scene.driver.began(scene.inWindow(QPointF(100, 120)));
        // A cancel neither places nor hides: the sticker stays at the touch point, unlike the drop
        // outside above, which hides it.
        scene.driver.cancelled(touch);
        QVERIFY(scene.desk.placed.isEmpty());
        QVERIFY(!scene.layer->activeSticker()->isHidden());
        QCOMPARE(scene.layer->activeSticker()->center(), QPointF(100, 120));
    }

    void theStickerTurnsWithTheOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<bool>("alwaysInPortrait");
        QTest::addColumn<double>("m12");
        // For a pure rotation m12 is the sine of the turn: 0 upright or upside down, -1 and 1 for
        // the two quarter turns; held in portrait keeps it 0 whatever the orientation.
        QTest::newRow("portrait") << 1 << false << false << 0.0;
        QTest::newRow("upside down") << 2 << true << false << 0.0;
        QTest::newRow("landscape") << 3 << false << false << -1.0;
        QTest::newRow("landscape inverted") << 4 << true << false << 1.0;
        QTest::newRow("held in portrait") << 4 << true << true << 0.0;
    }
    void theStickerTurnsWithTheOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(bool, inverted);
        QFETCH(bool, alwaysInPortrait);
        QFETCH(double, m12);
        LayerScene scene;
        scene.layer->setAlwaysInPortrait(alwaysInPortrait);
        scene.layer->layoutForOrientation(orientation, inverted);
        QCOMPARE(scene.layer->activeSticker()->transform().m12(), m12);
        // A turned sticker over the edge: the rectangle still encloses the part inside.
        scene.driver.tap(scene.inWindow(QPointF(6, 200)));
        QCOMPARE(scene.desk.placed.size(), 1);
        QCOMPARE(scene.desk.placed[0].first, QRectF(0, 184, 22, 32));
    }

    void aFreshLayerShowsTheStickerChosenLast()
    {
        ThemeStoreFixture store;
        auto first = std::make_shared<StickerPlacementView>(kLayerFrame);
        QCOMPARE(first->activeSticker()->image(), StickerCatalogue::getIconForHex(0xE022));
        store.settings()->setMostRecentSticker(0xE415);
        // Committed before the reopen, so the stored value is what the reopened store reads.
        store.store().commitDataChanges();
        store.reopen();
        auto later = std::make_shared<StickerPlacementView>(kLayerFrame);
        QCOMPARE(later->activeSticker()->image(), StickerCatalogue::getIconForHex(0xE415));
    }
};

INKWARDEN_TEST_MAIN(TestStickerPlacementView)

} // namespace test_StickerPlacementView

#include "test_StickerPlacementView.moc"
