// The placement overlay: a photo fitted and centred (also in a turned overlay), moved and pinched;
// stretched and mirrored through every handle; turned smoothly and in 15-degree steps; selections
// drawn with the mouse; the menu of each mode; a photo moved far away stays a photo; the photo for
// the page; the photo's size bound.
#include "page_objects/placement/ImageTransformerContainerView.h"
#include "page_objects/placement/ImageTransformerView.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Screen.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MenuController.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/MouseDriver.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QTest>
#include <cmath>

namespace test_ImageTransformerContainerView {

namespace {

const QRectF kOverlayFrame(16, 118, 736, 864);

struct RecordingDesk : ImageTransformerContainerDelegate {
    void imageTransformerContainerViewPaste(ImageTransformerContainerView*) override { log << "paste"; }
    void imageTransformerContainerViewCancel(ImageTransformerContainerView*) override { log << "cancel"; }
    void imageTransformerContainerViewCut(ImageTransformerContainerView*) override { log << "cut"; }
    void imageTransformerContainerViewCopy(ImageTransformerContainerView*) override { log << "copy"; }
    QStringList log;
};

// A photo whose quarters differ: red top left, green top right, blue bottom left, yellow bottom right.
QImage quarters(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    const QColor colours[4] = { Qt::red, Qt::green, Qt::blue, Qt::yellow };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            image.setPixelColor(x, y, colours[(y * 2 / h) * 2 + x * 2 / w]);
    }
    return image;
}

struct OverlayScene {
    explicit OverlayScene(const QTransform& turn = QTransform())
        : driver(&window)
        , mouse(&window, &driver)
    {
        overlay = std::make_shared<ImageTransformerContainerView>(kOverlayFrame);
        overlay->setTransform(turn);
        overlay->setFrame(kOverlayFrame);
        overlay->setDelegate(&desk);
        window.addSubview(overlay);
        driver.flush();
    }
    ~OverlayScene() { overlay->removeFromSuperview(); }

    QPointF inWindow(QPointF inOverlay) { return overlay->convertPointToView(inOverlay, nullptr); }
    ImageTransformerView* movable() { return overlay->imageTransformerView(); }
    QRectF frame() { return movable()->frame(); }
    QPointF handleCentre(int tag) { return overlay->controlPoint(tag)->frame().center(); }
    // The handles and the menu show a moment after a change.
    void settle() { driver.advance(1); }
    QStringList menuTitles()
    {
        QStringList titles;
        for (const MenuItem& item : MenuController::sharedMenuController().visibleItems())
            titles << item.title;
        return titles;
    }

    Window window;
    TestDriver driver;
    MouseDriver mouse;
    RecordingDesk desk;
    std::shared_ptr<ImageTransformerContainerView> overlay;
};

QColor colourAt(const QImage& image, double fx, double fy)
{
    return image.pixelColor(int(image.width() * fx), int(image.height() * fy));
}

QStringList localizedList(const QStringList& keys)
{
    QStringList texts;
    for (const QString& key : keys)
        texts << localized(key);
    return texts;
}

} // namespace

class TestImageTransformerContainerView : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Screen::setMainScale(2);
        TestAccess::setInstantAnimations(true);
        TestDriver::useManualClock();
    }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    void aPhotoIsFittedAndCentred_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("turn");
        QTest::addColumn<QSizeF>("shown");
        // At scale 2 one photo pixel is half a point.
        QTest::newRow("small, portrait") << QSize(400, 300) << 0 << QSizeF(200, 150);
        QTest::newRow("small, landscape") << QSize(400, 300) << 90 << QSizeF(200, 150);
        // Bound to the page at scale 2 (1472 x 1728 pixels) first, then fitted into the overlay.
        QTest::newRow("wide, portrait") << QSize(3000, 1000) << 0 << QSizeF(736, 736.0 / 3);
        QTest::newRow("wide, landscape") << QSize(3000, 1000) << 90 << QSizeF(736, 736.0 / 3);
        QTest::newRow("tall, portrait") << QSize(1000, 4000) << 0 << QSizeF(216, 864);
        QTest::newRow("tall, landscape") << QSize(1000, 4000) << -90 << QSizeF(184, 736);
    }
    void aPhotoIsFittedAndCentred()
    {
        QFETCH(QSize, pixels);
        QFETCH(int, turn);
        QFETCH(QSizeF, shown);
        QTransform rotation;
        rotation.rotate(turn);
        OverlayScene scene(rotation);
        scene.overlay->setSourceImage(quarters(pixels.width(), pixels.height()));
        QVERIFY(scene.overlay->isPhotoMode());
        const QRectF area = scene.overlay->bounds();
        QCOMPARE(area.size(), turn ? QSizeF(864, 736) : QSizeF(736, 864));
        const QRectF frame = scene.frame();
        QVERIFY2(std::abs(frame.width() - shown.width()) < 1 && std::abs(frame.height() - shown.height()) < 1,
            qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
        QCOMPARE(frame.center(), area.center());
        QVERIFY(area.contains(frame.adjusted(0.01, 0.01, -0.01, -0.01)));
        // What shows is the photo itself, in its quarters.
        const QImage image = scene.movable()->imageView()->image();
        QVERIFY(!image.isNull());
        QCOMPARE(colourAt(image, 0.1, 0.1), QColor(Qt::red));
        QCOMPARE(colourAt(image, 0.9, 0.9), QColor(Qt::yellow));
        // Reset after a move puts it back.
        scene.settle();
        scene.mouse.drag(scene.inWindow(frame.center()), scene.inWindow(frame.center() + QPointF(50, 70)));
        scene.driver.advance(0.5);
        QCOMPARE(scene.frame().center(), area.center() + QPointF(50, 70));
        scene.overlay->reset();
        QCOMPARE(scene.frame().center(), area.center());
    }

    void theHeldPhotoIsBoundedToThePageAtScaleTwo()
    {
        OverlayScene scene;
        scene.overlay->setSourceImage(quarters(4000, 3000));
        const QImage held = scene.overlay->sourceImage();
        QCOMPARE(held.size(), QSize(1472, 1104));
        QCOMPARE(held.devicePixelRatio(), 2.0);
        QCOMPARE(scene.overlay->sourceImageSize(), QSizeF(736, 552));
    }

    void aPinchScalesThePhotoAndAPinchOfOnePointIsIgnored()
    {
        OverlayScene scene;
        scene.overlay->setSourceImage(quarters(400, 400));
        scene.settle();
        const QPointF centre = scene.frame().center();
        scene.mouse.pinch(scene.inWindow(centre), 100, 150);
        scene.settle();
        QVERIFY2(std::abs(scene.frame().width() - 300) < 3, qPrintable(QString::number(scene.frame().width())));
        QCOMPARE(scene.frame().center(), centre);
        // Fingers that land on one spot give no ratio.
        const QRectF before = scene.frame();
        scene.mouse.pinch(scene.inWindow(centre), 0.4, 0.6);
        scene.settle();
        QCOMPARE(scene.frame(), before);
        QVERIFY(std::isfinite(scene.overlay->currentTransform().m11()));
    }

    // Past the opposite edge the photo turns over, and that edge stays where it was.
    void everyHandleMirrorsAboutTheOppositeEdge_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QPointF>("push"); // how far past the opposite edge the handle goes
        QTest::addColumn<bool>("flipsX");
        QTest::addColumn<bool>("flipsY");
        QTest::newRow("top left") << 1 << QPointF(60, 40) << true << true;
        QTest::newRow("top middle") << 2 << QPointF(0, 40) << false << true;
        QTest::newRow("top right") << 3 << QPointF(-60, 60) << true << true;
        QTest::newRow("left middle") << 4 << QPointF(60, 0) << true << false;
        QTest::newRow("right middle") << 5 << QPointF(-60, 0) << true << false;
        QTest::newRow("bottom left") << 6 << QPointF(60, -60) << true << true;
        QTest::newRow("bottom middle") << 7 << QPointF(0, -40) << false << true;
        QTest::newRow("bottom right") << 8 << QPointF(-60, -40) << true << true;
    }
    void everyHandleMirrorsAboutTheOppositeEdge()
    {
        QFETCH(int, tag);
        QFETCH(QPointF, push);
        QFETCH(bool, flipsX);
        QFETCH(bool, flipsY);
        OverlayScene scene;
        scene.overlay->setSourceImage(quarters(400, 300)); // 200 x 150 points
        scene.settle();
        const QRectF start = scene.frame();
        const int roleX = (tag == 1 || tag == 4 || tag == 6) ? -1 : (tag == 2 || tag == 7) ? 0 : 1;
        const int roleY = tag <= 3 ? -1 : tag >= 6 ? 1 : 0;
        // The handle is dragged onto the opposite edge and `push` beyond it.
        const QPointF from = scene.handleCentre(tag);
        QPointF to = from;
        if (roleX)
            to.setX(roleX > 0 ? start.left() : start.right());
        if (roleY)
            to.setY(roleY > 0 ? start.top() : start.bottom());
        to += push;
        scene.mouse.drag(scene.inWindow(from), scene.inWindow(to), 12);
        scene.settle();
        const QRectF end = scene.frame();
        // The opposite edges are where they were.
        if (roleX > 0)
            QCOMPARE(end.right(), start.left());
        if (roleX < 0)
            QCOMPARE(end.left(), start.right());
        if (roleY > 0)
            QCOMPARE(end.bottom(), start.top());
        if (roleY < 0)
            QCOMPARE(end.top(), start.bottom());
        if (!roleX)
            QCOMPARE(end.left(), start.left());
        if (!roleY)
            QCOMPARE(end.top(), start.top());
        const QTransform t = scene.overlay->currentTransform();
        QCOMPARE(t.m11() < 0, flipsX);
        QCOMPARE(t.m22() < 0, flipsY);
        // The picture turned over with it: red, top left at first, moves across.
        const QImage image = scene.movable()->imageView()->image();
        const QColor expected[2][2] = { { Qt::red, Qt::green }, { Qt::blue, Qt::yellow } };
        QCOMPARE(colourAt(image, 0.1, 0.1), expected[flipsY ? 1 : 0][flipsX ? 1 : 0]);
    }

    // A handle let go exactly on the opposite edge leaves a frame one point deep that starts at
    // the finger: for the photo (218, 332, 300, 200), a finger at 532 gives (218, 532, 300, 1).
    void aHandleOnTheOppositeEdgeLeavesOnePointFromTheFinger_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("top middle onto the bottom") << 2 << QRectF(218, 532, 300, 1);
        QTest::newRow("left middle onto the right") << 4 << QRectF(518, 332, 1, 200);
        QTest::newRow("top left onto the bottom right") << 1 << QRectF(518, 532, 1, 1);
        QTest::newRow("bottom middle onto the top") << 7 << QRectF(218, 332, 300, 1);
    }
    void aHandleOnTheOppositeEdgeLeavesOnePointFromTheFinger()
    {
        QFETCH(int, tag);
        QFETCH(QRectF, frame);
        OverlayScene scene;
        scene.overlay->setSourceImage(quarters(600, 400)); // 300 x 200 points, centred
        scene.settle();
        const QRectF start = scene.frame();
        QCOMPARE(start, QRectF(218, 332, 300, 200));
        const QPointF from = scene.handleCentre(tag);
        QPointF to = from;
        if (tag == 1 || tag == 4)
            to.setX(start.right());
        if (tag == 1 || tag == 2)
            to.setY(start.bottom());
        if (tag == 7)
            to.setY(start.top());
        scene.mouse.drag(scene.inWindow(from), scene.inWindow(to), 6);
        scene.settle();
        QCOMPARE(scene.frame(), frame);
    }

    void aCornerThatKeepsProportionsScalesByTheSmallerRatio()
    {
        OverlayScene scene;
        scene.overlay->setSourceImage(quarters(400, 200)); // 200 x 100 points
        scene.settle();
        const QRectF start = scene.frame();
        // Top right dragged 100 right and 10 up: widths would double, heights grow a tenth.
        const QPointF from = scene.handleCentre(3);
        scene.mouse.drag(scene.inWindow(from), scene.inWindow(start.topRight() + QPointF(100, -10)));
        scene.settle();
        const QRectF end = scene.frame();
        QVERIFY(std::abs(end.width() - 220) < 0.5 && std::abs(end.height() - 110) < 0.5);
        QCOMPARE(end.bottomLeft(), start.bottomLeft());
    }

    void rotation_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QList<double>>("sweeps"); // degrees about the centre, one move each
        QTest::addColumn<double>("turned");
        QTest::newRow("smooth") << 9 << QList<double> { 10, 20, 30 } << 30.0;
        QTest::newRow("snap, 7 degrees: nothing") << 10 << QList<double> { 7 } << 0.0;
        QTest::newRow("snap, 8 degrees: one step") << 10 << QList<double> { 8 } << 15.0;
        // The second step counts from where the first was taken (8): 8 + 8 = 16 more is one more.
        QTest::newRow("snap, counted from the last step") << 10 << QList<double> { 8, 14, 16 } << 30.0;
        QTest::newRow("snap, backwards") << 10 << QList<double> { -23 } << -30.0;
    }
    void rotation()
    {
        QFETCH(int, tag);
        QFETCH(QList<double>, sweeps);
        QFETCH(double, turned);
        OverlayScene scene;
        scene.overlay->setSourceImage(quarters(400, 400));
        scene.settle();
        const QPointF o = scene.frame().center();
        const QPointF from = scene.handleCentre(tag);
        const double radius = std::hypot(from.x() - o.x(), from.y() - o.y());
        const double base = std::atan2(from.y() - o.y(), from.x() - o.x());
        scene.mouse.press(scene.inWindow(from));
        QPointF last = from;
        for (double sweep : sweeps) {
            const double a = base + sweep * M_PI / 180;
            last = o + QPointF(std::cos(a), std::sin(a)) * radius;
            scene.driver.advance(0.02);
            scene.mouse.move(scene.inWindow(last));
        }
        scene.mouse.release(scene.inWindow(last));
        scene.settle();
        const QTransform t = scene.overlay->currentTransform();
        const double angle = std::atan2(t.m12(), t.m11()) * 180 / M_PI;
        QVERIFY2(std::abs(angle - turned) < 0.6, qPrintable(QString::number(angle)));
    }

    void aSelectionIsDrawnWithTheMouseAndIsAtLeast40Square()
    {
        OverlayScene scene;
        QVERIFY(!scene.overlay->isPhotoMode());
        QVERIFY(Geometry::isNull(scene.overlay->getPlacementRect())); // nothing selected yet
        scene.mouse.click(scene.inWindow(QPointF(300, 400)));
        scene.settle();
        QCOMPARE(scene.frame().size(), QSizeF(40, 40));
        QVERIFY(std::abs(scene.frame().center().x() - 300.5) < 0.01);
        // A new selection dragged out to 10 x 100.
        scene.mouse.drag(scene.inWindow(QPointF(100, 100)), scene.inWindow(QPointF(110, 200)));
        scene.settle();
        QCOMPARE(scene.frame().size(), QSizeF(40, 100));
        QCOMPARE(scene.frame().center(), QPointF(105, 150));
        // Up and to the left of where it began works as well.
        scene.mouse.drag(scene.inWindow(QPointF(500, 600)), scene.inWindow(QPointF(380, 520)));
        scene.settle();
        QCOMPARE(scene.frame(), QRectF(380, 520, 120, 80));
        QCOMPARE(scene.overlay->getPlacementRect(), QRectF(380, 520, 120, 80));
        QVERIFY(scene.overlay->getTransformedImage().isNull());
        // The rotation handles are not offered for a selection.
        QVERIFY(!scene.overlay->controlPoint(1)->isHidden());
        QVERIFY(scene.overlay->controlPoint(9)->isHidden());
        QVERIFY(scene.overlay->controlPoint(10)->isHidden());
    }

    void theMenuOfEachMode()
    {
        {
        OverlayScene selection;
        selection.mouse.drag(selection.inWindow(QPointF(100, 100)), selection.inWindow(QPointF(200, 200)));
        selection.settle();
        QVERIFY(selection.overlay->isFirstResponder());
        QCOMPARE(selection.menuTitles(), localizedList({ "Cut", "Copy", "Cancel" }));
        QVERIFY(MenuController::sharedMenuController().chooseItem(localized("Copy")));
        selection.driver.advance(0.5);
        QCOMPARE(selection.desk.log, QStringList { "copy" });
        }

        OverlayScene photo;
        photo.overlay->setSourceImage(quarters(200, 200));
        photo.settle();
        QCOMPARE(photo.menuTitles(), localizedList({ "Paste", "Reset", "Cancel" }));
        QVERIFY(!photo.overlay->controlPoint(9)->isHidden());
        QVERIFY(!photo.overlay->controlPoint(10)->isHidden());
        // Hidden while a gesture runs.
        photo.mouse.press(photo.inWindow(photo.frame().center()));
        QVERIFY(!MenuController::sharedMenuController().isMenuVisible());
        QVERIFY(photo.overlay->controlPoint(1)->isHidden());
        photo.mouse.release(photo.inWindow(photo.frame().center()));
        photo.settle();
        QVERIFY(MenuController::sharedMenuController().isMenuVisible());
        QVERIFY(MenuController::sharedMenuController().chooseItem(localized("Paste")));
        photo.driver.advance(0.5);
        QCOMPARE(photo.desk.log, QStringList { "paste" });
    }

    void aPhotoMovedFarAwayStaysAPhoto()
    {
        OverlayScene scene;
        scene.overlay->setSourceImage(quarters(200, 200)); // 100 x 100 points
        scene.settle();
        const QPointF centre = scene.frame().center();
        // Dragged by the mouse until it lies far past the overlay's left edge.
        scene.mouse.drag(scene.inWindow(centre), scene.inWindow(QPointF(-300, centre.y())), 10);
        scene.settle();
        QVERIFY(scene.frame().right() < -100);
        QVERIFY(scene.movable()->imageView()->image().isNull()); // nothing rendered out there
        QVERIFY(scene.overlay->isPhotoMode());
        QCOMPARE(scene.menuTitles(), localizedList({ "Paste", "Reset", "Cancel" }));
        QVERIFY(Geometry::isNull(scene.overlay->getPlacementRect()));
        QVERIFY(scene.overlay->getTransformedImage().isNull());
        scene.overlay->reset();
        QCOMPARE(scene.frame().center(), scene.overlay->bounds().center());
        QVERIFY(!scene.movable()->imageView()->image().isNull());
    }

    void theImageForThePageIsThePartInside()
    {
        OverlayScene scene;
        const QImage photo = quarters(200, 120); // 100 x 60 points
        scene.overlay->setSourceImage(photo);
        scene.settle();
        const QRectF frame = scene.frame();
        QCOMPARE(scene.overlay->getPlacementRect(), frame);
        const QImage whole = scene.overlay->getTransformedImage();
        QCOMPARE(whole.size(), QSize(200, 120));
        QCOMPARE(whole.devicePixelRatio(), 2.0);
        QImage pixels = whole.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        pixels.setDevicePixelRatio(1);
        QCOMPARE(pixels, photo);
        // Over the top edge: only the part inside, bottom half of the photo at its top.
        scene.mouse.drag(scene.inWindow(frame.center()), scene.inWindow(QPointF(frame.center().x(), 0)));
        scene.settle();
        QCOMPARE(scene.overlay->getPlacementRect(), QRectF(frame.left(), 0, 100, 30));
        const QImage cut = scene.overlay->getTransformedImage();
        QCOMPARE(cut.size(), QSize(200, 60));
        QCOMPARE(cut.pixelColor(10, 10), QColor(Qt::blue));
    }

    // A photo of 100.5 x 60.5 points centred at fractional points: its canvas is the whole-point
    // box around it (102 x 62), and the photo sits at that canvas's centre, 0.75 points in from
    // the placement's edges on every side (1.5 pixels at scale 2).
    void thePhotoForThePageLiesOnItsWholePointCanvas()
    {
        OverlayScene scene;
        scene.overlay->setSourceImage(quarters(201, 121));
        scene.settle();
        QCOMPARE(scene.overlay->getPlacementRect(), QRectF(317, 401, 102, 62));
        QImage page = scene.overlay->getTransformedImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(page.size(), QSize(204, 124));
        QCOMPARE(qAlpha(page.pixel(1, 1)), 0);
        QCOMPARE(page.pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(page.pixelColor(203, 123), QColor(Qt::yellow));
    }
};

INKWARDEN_TEST_MAIN(TestImageTransformerContainerView)

} // namespace test_ImageTransformerContainerView

#include "test_ImageTransformerContainerView.moc"
