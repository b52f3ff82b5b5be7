/*
 * Checks Layer and GradientLayer drawing, animation, ordering and hit testing, mostly by rendering
 * and reading pixel colours. Pictures come from two paths. renderToImage and the driver's
 * renderView draw model values. The driver's renderScene shows the scene, which is placed from
 * presentation values at each animation frame, and several tests require the two paths to agree.
 * The helpers build layers and views, find the box of a colour, measure red coverage on white from
 * the green channel, and compare images per channel. Perspective is an m34 of -1/distance on a
 * sublayer transform, and the expected edges in the 3-D tests are worked from that. init puts
 * every test on a manual clock.
 */
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Transaction.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Transform3D.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QPainter>
#include <QTest>
#include <cmath>

// Lets QTest data columns hold a ContentsGravity.
Q_DECLARE_METATYPE(Layer::ContentsGravity)

namespace test_Layer {

namespace {

// The default QColor is invalid, so leaving color out leaves the background unset.
std::shared_ptr<Layer> makeLayer(const QRectF& frame, const QColor& color = QColor())
{
    auto layer = std::make_shared<Layer>();
    layer->setFrame(frame);
    if (color.isValid())
        layer->setBackgroundColor(color);
    return layer;
}

std::shared_ptr<View> makeView(const QRectF& frame, const QColor& color = QColor())
{
    auto v = std::make_shared<View>(frame);
    if (color.isValid())
        v->setBackgroundColor(color);
    return v;
}

// The box of the pixels whose colour is near `color`, in pixels; empty when there are none.
QRect boxOf(const QImage& image, const QColor& color, int tolerance = 8)
{
    // A QRect united with a null rect gives the other rect, so the first match starts the box.
    // With no match the result stays null.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ImageFixtures::near(ImageFixtures::pixel(image, x, y), color, tolerance))
                box |= QRect(x, y, 1, 1);
    return box;
}

// How much of a pixel a red shape covers, on white: 0 to 255.
int coverage(const QImage& onWhite, int x, int y)
{
    // Red drawn over white keeps red at 255 and lowers green by the covered share. A half-covered
    // pixel with green near 128 gives about 127.
    return 255 - qGreen(onWhite.pixel(x, y));
}

// Rows of column x at least half covered.
int coveredRows(const QImage& onWhite, int x)
{
    int rows = 0;
    for (int y = 0; y < onWhite.height(); ++y)
        rows += coverage(onWhite, x, y) >= 128 ? 1 : 0;
    return rows;
}

// Columns with any coverage.
QList<int> coveredColumns(const QImage& onWhite)
{
    QList<int> columns;
    for (int x = 0; x < onWhite.width(); ++x)
        for (int y = 0; y < onWhite.height(); ++y)
            if (coverage(onWhite, x, y) > 8) {
                columns << x;
                break;
            }
    return columns;
}

// The image composed over white, at one pixel per pixel.
QImage overWhite(QImage image)
{
    // With a ratio of 1, drawImage maps one pixel to one pixel instead of drawing at the image's
    // logical size.
    image.setDevicePixelRatio(1);
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

QImage twoColours(int w, int h, const QColor& left, const QColor& right)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // The left colour takes w / 2 columns and the right one the rest, so an odd width such as 21
    // splits into 10 and 11.
    p.fillRect(0, 0, w / 2, h, left);
    p.fillRect(w / 2, 0, w - w / 2, h, right);
    return image;
}

Transform3D perspective(double distance)
{
    Transform3D t;
    // Under this matrix a point at depth z is divided by 1 - z / distance. At a distance of 500, z
    // 35.36 gives 0.9293, as in the trapezoid test.
    t.m34 = -1.0 / distance;
    return t;
}

// The largest difference of any channel between two images of one size.
int maxDifference(const QImage& a, const QImage& b)
{
    // Reads the size from a only, so both images must be the same size.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({ worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q)) });
        }
    return worst;
}

} // namespace

class TestLayer : public QObject {
    Q_OBJECT

private slots:
    // With the manual clock, animations move only when the driver advances.
    void init() { TestDriver::useManualClock(); }

    void contentsGravityPlacesTheImage_data()
    {
        // The expected box is in the layer's own bounds: renderToImage draws from the bounds
        // origin, not from the frame's (5, 5).
        QTest::addColumn<Layer::ContentsGravity>("gravity");
        QTest::addColumn<double>("contentsScale");
        QTest::addColumn<QRect>("expected"); // in the 40 x 20 bounds
        using G = Layer::ContentsGravity;
        // The image is 8 x 4 pixels.
        QTest::newRow("resize") << G::Resize << 1.0 << QRect(0, 0, 40, 20);
        // The 8 x 4 image has the same 2:1 shape as the 40 x 20 bounds, so fitting it fills the
        // bounds.
        QTest::newRow("resizeAspect") << G::ResizeAspect << 1.0 << QRect(0, 0, 40, 20);
        // Centered at scale 1: (40 - 8) / 2 = 16 and (20 - 4) / 2 = 8.
        QTest::newRow("center") << G::Center << 1.0 << QRect(16, 8, 8, 4);
        QTest::newRow("top") << G::Top << 1.0 << QRect(16, 0, 8, 4);
        QTest::newRow("bottom") << G::Bottom << 1.0 << QRect(16, 16, 8, 4);
        QTest::newRow("left") << G::Left << 1.0 << QRect(0, 8, 8, 4);
        QTest::newRow("right") << G::Right << 1.0 << QRect(32, 8, 8, 4);
        QTest::newRow("topLeft") << G::TopLeft << 1.0 << QRect(0, 0, 8, 4);
        QTest::newRow("topRight") << G::TopRight << 1.0 << QRect(32, 0, 8, 4);
        QTest::newRow("bottomLeft") << G::BottomLeft << 1.0 << QRect(0, 16, 8, 4);
        QTest::newRow("bottomRight") << G::BottomRight << 1.0 << QRect(32, 16, 8, 4);
        // At contentsScale 2 the 8 x 4-pixel image is 4 x 2 points. Left gravity centres it
        // vertically at (20 - 2) / 2 = 9.
        QTest::newRow("left at scale 2") << G::Left << 2.0 << QRect(0, 9, 4, 2);
        // Bottom right at scale 2: 40 - 4 = 36 and 20 - 2 = 18.
        QTest::newRow("bottomRight at scale 2") << G::BottomRight << 2.0 << QRect(36, 18, 4, 2);
    }
    void contentsGravityPlacesTheImage()
    {
        QFETCH(Layer::ContentsGravity, gravity);
        QFETCH(double, contentsScale);
        QFETCH(QRect, expected);
        // A white background, so only the image's pixels match red.
        auto layer = makeLayer(QRectF(5, 5, 40, 20), Qt::white);
        layer->setContents(ImageFixtures::solid(8, 4, Qt::red));
        layer->setContentsGravity(gravity);
        layer->setContentsScale(contentsScale);
        const QImage image = layer->renderToImage(1);
        QCOMPARE(boxOf(image, Qt::red), expected);
    }

    void aspectGravitiesAndThePartShown()
    {
        using G = Layer::ContentsGravity;
        // A 20 x 10 picture in a 20 x 20 layer: fitted it is letterboxed; filling, it overhangs.
        auto layer = makeLayer(QRectF(0, 0, 20, 20));
        layer->setContents(twoColours(20, 10, Qt::red, Qt::blue));
        layer->setContentsGravity(G::ResizeAspect);
        QImage image = layer->renderToImage(1);
        // Fitting 20 x 10 into 20 x 20 keeps a scale of 1 and centres it vertically at (20 - 10) /
        // 2 = 5.
        QCOMPARE(boxOf(image, Qt::red) | boxOf(image, Qt::blue), QRect(0, 5, 20, 10));

        // Filling: twice as large, centred, so the halves meet in the middle.
        layer->setContentsGravity(G::ResizeAspectFill);
        // Filling scales the image by 2 to 40 x 20, centred from x -10 to 30. Red covers -10 to 10
        // and blue 10 to 30, and masking cuts both to 0 to 20.
        layer->setMasksToBounds(true);
        image = layer->renderToImage(1);
        QCOMPARE(image.pixelColor(2, 0), QColor(Qt::red));
        QCOMPARE(image.pixelColor(7, 19), QColor(Qt::red));
        QCOMPARE(image.pixelColor(12, 0), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(17, 19), QColor(Qt::blue));

        // Only the right half, stretched over the bounds.
        layer->setContentsGravity(G::Resize);
        // contentsRect is in unit coordinates: x 0.5, width 0.5 is the blue half, stretched over
        // all 20 points.
        layer->setContentsRect(QRectF(0.5, 0, 0.5, 1));
        image = layer->renderToImage(1);
        QCOMPARE(image.pixelColor(3, 10), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(17, 10), QColor(Qt::blue));
    }

    void overhangingContentsShowUnlessMasked()
    {
        // Gravity left with a picture wider than the layer (the leaf of a page turn).
        Window window;
        // The white window background makes any uncovered pixel read as white.
        window.setBackgroundColor(Qt::white);
        auto host = makeView(QRectF(0, 100, 200, 100));
        window.addSubview(host);
        auto leaf = makeLayer(QRectF(0, 0, 50, 100));
        // The 100-wide image in a 50-wide layer with Left gravity runs past the right edge from x
        // 50 to 100.
        leaf->setContents(ImageFixtures::solid(100, 100, Qt::red));
        leaf->setContentsGravity(Layer::ContentsGravity::Left);
        host->layer()->addSublayer(leaf);
        TestDriver driver(&window);
        // The host sits at y 100, so scene point (80, 150) is host point (80, 50), in the
        // overhang.
        QCOMPARE(driver.renderScene(1).pixelColor(80, 150), QColor(Qt::red));
        QCOMPARE(driver.renderView(host.get(), 1).pixelColor(80, 50), QColor(Qt::red));
        // Masking clips the drawing to the 50-point bounds: x 80 turns white while x 40 stays red.
        leaf->setMasksToBounds(true);
        QCOMPARE(driver.renderScene(1).pixelColor(80, 150), QColor(Qt::white));
        QCOMPARE(driver.renderScene(1).pixelColor(40, 150), QColor(Qt::red));
    }

    void mirroredLayerKeepsItsFrame()
    {
        // The back of a turning leaf: its frame set under a mirroring scale.
        auto back = std::make_shared<Layer>();
        // The transform is set before the frame, so the frame is read through the mirroring scale.
        // The bounds keep a positive 40 x 20.
        back->setTransform(Transform3D::MakeScale(-1, 1, 1));
        back->setFrame(QRectF(10, 0, 40, 20));
        QCOMPARE(back->frame(), QRectF(10, 0, 40, 20));
        QCOMPARE(back->bounds().size(), QSizeF(40, 20));
        back->setContents(twoColours(40, 20, Qt::red, Qt::blue));
        auto host = makeLayer(QRectF(0, 0, 60, 20), Qt::white);
        host->addSublayer(back);
        const QImage image = host->renderToImage(1);
        // The mirror swaps the halves: blue, the right half of the picture, lands at 10 to 30, and
        // red at 30 to 50.
        QCOMPARE(boxOf(image, Qt::blue), QRect(10, 0, 20, 20));
        QCOMPARE(boxOf(image, Qt::red), QRect(30, 0, 20, 20));
    }

    void cornerRadiusRoundsTheBackground_data()
    {
        QTest::addColumn<bool>("viewLayer");
        QTest::addColumn<bool>("masks");
        QTest::newRow("layer") << false << false;
        QTest::newRow("layer, masking") << false << true;
        QTest::newRow("view's layer") << true << false;
        QTest::newRow("view's layer, masking") << true << true;
    }
    void cornerRadiusRoundsTheBackground()
    {
        QFETCH(bool, viewLayer);
        QFETCH(bool, masks);
        std::shared_ptr<View> view;
        std::shared_ptr<Layer> standalone;
        // layer points at either the view's own layer or the standalone one; the shared_ptr above
        // it keeps that owner alive for the test.
        Layer* layer;
        if (viewLayer) {
            view = makeView(QRectF(0, 0, 40, 40));
            layer = view->layer();
        } else {
            standalone = makeLayer(QRectF(0, 0, 40, 40));
            layer = standalone.get();
        }
        layer->setBackgroundColor(Qt::red);
        layer->setCornerRadius(10);
        layer->setMasksToBounds(masks);
        // A sublayer over the whole layer shows the difference masking makes.
        auto cover = makeLayer(QRectF(0, 0, 40, 20), Qt::green);
        layer->addSublayer(cover);
        const QImage image = layer->renderToImage(1);
        // Background: rounded either way.
        QCOMPARE(ImageFixtures::pixel(image, 1, 38).alpha(), 0);
        QCOMPARE(ImageFixtures::pixel(image, 38, 38).alpha(), 0);
        QCOMPARE(ImageFixtures::pixel(image, 20, 38), QColor(Qt::red));
        QCOMPARE(ImageFixtures::pixel(image, 1, 30), QColor(Qt::red));
        // (20, 28) lies below the green cover and inside the rounded background.
        QCOMPARE(ImageFixtures::pixel(image, 20, 20 + 8), QColor(Qt::red));
        // Sublayers: cut at the rounded corners only when masking.
        QCOMPARE(ImageFixtures::pixel(image, 1, 1).alpha(), masks ? 0 : 255);
        QCOMPARE(ImageFixtures::pixel(image, 20, 1), QColor(Qt::green));
    }

    void borderIsInsetAndRounded()
    {
        // A radius of 10 is half the 20-point height, so the chip's ends are half circles.
        auto chip = makeView(QRectF(0, 0, 60, 20), QColor(222, 231, 248));
        chip->layer()->setCornerRadius(10);
        chip->layer()->setBorderWidth(1);
        chip->layer()->setBorderColor(QColor(164, 189, 236));
        // Rendered at 4x, so at() can sample half-point positions by multiplying by 4.
        const QImage image = chip->renderToImage(4);
        auto at = [&](double x, double y) { return ImageFixtures::pixel(image, int(x * 4), int(y * 4)); };
        // The 1-point border is drawn inside the bounds: y 0.5 is border and y 1.5 is fill.
        QCOMPARE(at(30, 0.5), QColor(164, 189, 236));
        QCOMPARE(at(30, 19.5), QColor(164, 189, 236));
        QCOMPARE(at(30, 1.5), QColor(222, 231, 248));
        QCOMPARE(at(0.5, 10), QColor(164, 189, 236));
        // (0.5, 0.5) lies outside the corner arc.
        QCOMPARE(at(0.5, 0.5).alpha(), 0); // the corner is cut
        // A zero width or a clear colour draws no border.
        chip->layer()->setBorderColor(Qt::transparent);
        // Pixel (120, 2) is point (30, 0.5), where the border was drawn; the fill now shows
        // through it.
        QCOMPARE(ImageFixtures::pixel(chip->renderToImage(4), 30 * 4, 2), QColor(222, 231, 248));
    }

    void gradientColours_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QList<double>>("locations");
        QTest::addColumn<QList<int>>("alphas"); // at x = 1, 50, 99 of a 100-point row
        // Empty locations spread the colours evenly from the start point to the end point.
        const QList<double> none;
        // Black at 0.6 to clear, the shadows of a page turn.
        QTest::newRow("right to left")
            << QPointF(1, 0.5) << QPointF(0, 0.5) << none << QList<int> { 2, 77, 151 };
        QTest::newRow("left to right")
            << QPointF(0, 0.5) << QPointF(1, 0.5) << none << QList<int> { 151, 77, 2 };
        // Locations 0.5 and 1.0 hold the black up to the middle, so x 1 and x 50 both read 153. It
        // then fades to about 2 at x 99.
        QTest::newRow("located") << QPointF(0, 0.5) << QPointF(1, 0.5) << QList<double> { 0.5, 1.0 }
                                 << QList<int> { 153, 153, 2 };
        // Before the start point the first colour holds, so a start at 0.6 keeps 153 up to x 60.
        QTest::newRow("start past the middle")
            << QPointF(0.6, 0.5) << QPointF(1, 0.5) << none << QList<int> { 153, 153, 2 };
    }
    void gradientColours()
    {
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QFETCH(QList<double>, locations);
        QFETCH(QList<int>, alphas);
        auto shadow = std::make_shared<GradientLayer>();
        shadow->setFrame(QRectF(0, 0, 100, 10));
        shadow->setColors({ QColor::fromRgbF(0, 0, 0, 0.6f), QColor(Qt::transparent) });
        shadow->setLocations(locations);
        shadow->setStartPoint(start);
        shadow->setEndPoint(end);
        const QImage image = shadow->renderToImage(1);
        const QList<int> xs { 1, 50, 99 };
        for (int i = 0; i < 3; ++i) {
            const QColor c = ImageFixtures::pixel(image, xs[i], 5);
            // Allows 3 levels of alpha for rounding at pixel centres.
            QVERIFY2(std::abs(c.alpha() - alphas[i]) <= 3,
                qPrintable(QString("x %1: alpha %2, expected %3").arg(xs[i]).arg(c.alpha()).arg(alphas[i])));
            // Where the pixel is visibly covered, its colour must be black, not tinted.
            if (c.alpha() > 10)
                QCOMPARE(c.red(), 0);
        }
    }

    void gradientDefaultsRunTopToBottomOverTheBackground()
    {
        GradientLayer layer;
        layer.setBounds(QRectF(0, 0, 10, 100));
        layer.setBackgroundColor(Qt::white);
        layer.setColors({ Qt::red, Qt::blue });
        // The defaults run top to bottom down the middle.
        QCOMPARE(layer.startPoint(), QPointF(0.5, 0));
        QCOMPARE(layer.endPoint(), QPointF(0.5, 1));
        const QImage image = layer.renderToImage(1);
        // The colours at both ends are opaque, so the white background does not show at the ends.
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(image, 5, 0), Qt::red, 6));
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(image, 5, 99), Qt::blue, 6));
    }

    // How a position change shows: implicitly for an added layer in a window as the transaction
    // says; for a view's layer only inside a view-animation block.
    void positionChangesAnimateAsTheirKindSays_data()
    {
        QTest::addColumn<bool>("viewLayer");
        QTest::addColumn<QString>("context");
        // Rows: an added layer in a window animates for 0.25 s by default, or for the
        // transaction's duration. With actions disabled, outside a window, or when a view block is
        // the only context, its timing ignores the block. A view's layer moves only in a block,
        // with the block's 0.5 s.
        QTest::addColumn<double>("duration"); // 0: applies at once
        QTest::newRow("added layer, no transaction") << false << "none" << 0.25;
        QTest::newRow("added layer, transaction of 1 s") << false << "transaction" << 1.0;
        QTest::newRow("added layer, actions disabled") << false << "disabled" << 0.0;
        QTest::newRow("added layer, view block of 0.5 s") << false << "block" << 0.25;
        QTest::newRow("added layer, outside a window") << false << "detached" << 0.0;
        QTest::newRow("view's layer, no block") << true << "none" << 0.0;
        QTest::newRow("view's layer, transaction") << true << "transaction" << 0.0;
        QTest::newRow("view's layer, view block of 0.5 s") << true << "block" << 0.5;
    }
    void positionChangesAnimateAsTheirKindSays()
    {
        QFETCH(bool, viewLayer);
        QFETCH(QString, context);
        QFETCH(double, duration);
        Window window;
        TestDriver driver(&window);
        auto host = makeView(QRectF(0, 100, 300, 300));
        // In the detached case the host never joins a window.
        if (context != "detached")
            window.addSubview(host);
        auto view = makeView(QRectF(0, 0, 100, 100));
        auto added = makeLayer(QRectF(0, 0, 100, 100));
        Layer* layer = added.get();
        if (viewLayer) {
            host->addSubview(view);
            layer = view->layer();
        } else {
            host->layer()->addSublayer(added);
        }
        // A 100 x 100 frame at the origin puts the position, the bounds center, at (50, 50).
        QCOMPARE(layer->position(), QPointF(50, 50));

        const QPointF target(250, 50);
        if (context == "none") {
            layer->setPosition(target);
        } else if (context == "block") {
            // animate(duration, delay, curve, changes): 0.5 s, no delay, linear.
            ViewAnimation::animate(0.5, 0, AnimationCurve::Linear, [&] { layer->setPosition(target); });
        } else {
            Transaction::begin();
            if (context == "transaction")
                Transaction::setAnimationDuration(1.0);
            else
                Transaction::setDisableActions(true);
            layer->setPosition(target);
            Transaction::commit();
        }
        // The model value changes at once in every case; only the presentation lags.
        QCOMPARE(layer->position(), target);
        if (duration == 0) {
            QCOMPARE(layer->presentationPosition(), target);
            return;
        }
        // Animated cases start from the old position.
        QCOMPARE(layer->presentationPosition(), QPointF(50, 50));
        driver.advance(duration / 2);
        const double x = layer->presentationPosition().x();
        // At half the duration x lies strictly inside the 50 to 250 range, with room left for the
        // curve.
        QVERIFY2(x > 60 && x < 240, qPrintable(QString::number(x)));
        // What the scene shows moves with it; renderInContext draws the model.
        driver.advance(duration / 2 - 0.01);
        QVERIFY(layer->presentationPosition().x() < 250);
        driver.advance(0.02);
        QCOMPARE(layer->presentationPosition(), target);
    }

    // The scene places layers at each animation frame and paints them later: painting must read
    // the animation where the placing did, or a picture's parts disagree (a leaf's picture
    // overrunning its own shadow). Between two frames the picture holds still.
    void betweenFramesThePictureHoldsStill_data()
    {
        QTest::addColumn<bool>("growing");
        QTest::newRow("colour") << false;
        QTest::newRow("size") << true;
    }

    void betweenFramesThePictureHoldsStill()
    {
        QFETCH(bool, growing);
        // Gets the manual clock itself, so time can move below without the driver producing a
        // frame.
        ManualClock& clock = TestDriver::useManualClock();
        Window window;
        window.setBackgroundColor(Qt::white);
        TestDriver driver(&window);
        auto host = makeView(QRectF(0, 100, 400, 100));
        window.addSubview(host);
        auto leaf = makeLayer(QRectF(0, 0, 60, 100), Qt::red);
        // Anchor (0, 0) at position (0, 0) makes a growing bounds extend to the right from the
        // host's left edge.
        leaf->setAnchorPoint(QPointF(0, 0));
        leaf->setPosition(QPointF(0, 0));
        host->layer()->addSublayer(leaf);
        // The flush puts the first state on screen, so that the change below runs as an implicit
        // animation.
        driver.flush();
        if (growing)
            leaf->setBounds(QRectF(0, 0, 300, 100));
        else
            leaf->setBackgroundColor(Qt::blue);
        driver.advance(0.1);
        QVERIFY(ViewAnimation::isAnimating(leaf.get()));
        const QImage atFrame = driver.renderScene(1);
        // 12 ms pass on the clock alone; without a new frame the scene must come out pixel for
        // pixel the same.
        clock.setNow(clock.now() + 0.012); // no frame yet
        QCOMPARE(driver.renderScene(1), atFrame);
    }

    void implicitAnimationStartsFromWhatIsShown()
    {
        Window window;
        window.setBackgroundColor(Qt::white);
        TestDriver driver(&window);
        auto host = makeView(QRectF(0, 100, 400, 100));
        window.addSubview(host);
        // Wide enough that the scene, updated at each animation frame, still covers the point.
        auto dot = makeLayer(QRectF(0, 0, 60, 20), Qt::red);
        host->layer()->addSublayer(dot);
        // An implicit 0.25 s move of the center from x 30 to x 330.
        dot->setPosition(QPointF(330, 10));
        driver.advance(0.125);
        const QPointF halfway = dot->presentationPosition();
        QVERIFY(halfway.x() > 30 && halfway.x() < 330);
        // The scene shows the dot where the presentation is, renderInContext where the model is.
        QCOMPARE(driver.renderScene(1).pixelColor(int(halfway.x()), 110), QColor(Qt::red));
        // The model dot, 60 wide at center 330, covers 300 to 360. The scene is still halfway and
        // shows white at 350, while renderView draws the model and shows red.
        QCOMPARE(driver.renderScene(1).pixelColor(350, 110), QColor(Qt::white));
        QCOMPARE(driver.renderView(host.get(), 1).pixelColor(350, 10), QColor(Qt::red));
        // Turned back halfway: from the shown place, over a full 0.25 s.
        dot->setPosition(QPointF(30, 10));
        QCOMPARE(dot->presentationPosition(), halfway);
        driver.advance(0.2);
        QVERIFY(dot->presentationPosition().x() > 30);
        driver.advance(0.06);
        QCOMPARE(dot->presentationPosition(), QPointF(30, 10));
        // Setting the value it already has starts nothing.
        dot->setPosition(QPointF(30, 10));
        QVERIFY(!ViewAnimation::isAnimating(dot.get()));
    }

    // A 100-point square turned about the vertical axis under a perspective of 500 points, on white.
    QImage turnedSquare(double angle, bool scene)
    {
        // Each call builds its own window, so each picture starts fresh.
        Window window;
        window.setBackgroundColor(Qt::white);
        auto host = makeView(QRectF(0, 100, 200, 200));
        window.addSubview(host);
        host->layer()->setSublayerTransform(perspective(500));
        // The square spans x 50 to 150, so the vertical axis it turns about is x 100.
        auto square = makeLayer(QRectF(50, 50, 100, 100), Qt::red);
        square->setBorderWidth(2);
        square->setBorderColor(Qt::black);
        square->setTransform(Transform3D::MakeRotation(angle, 0, 1, 0));
        host->layer()->addSublayer(square);
        // The renderInContext path is composed over white; the scene path is cropped to the host,
        // which sits at y 100.
        if (!scene)
            return overWhite(host->renderToImage(1));
        return TestDriver(&window).renderScene(1).copy(0, 100, 200, 200);
    }

    void perspectiveTurnsASquareIntoATrapezoid_data()
    {
        QTest::addColumn<bool>("scene");
        QTest::newRow("renderInContext") << false;
        QTest::newRow("scene") << true;
    }
    void perspectiveTurnsASquareIntoATrapezoid()
    {
        QFETCH(bool, scene);
        // A quarter turn leaves nothing but the line of the axis; nearly a quarter, a sliver there.
        for (int x : coveredColumns(turnedSquare(M_PI / 2, scene)))
            QVERIFY2(x >= 99 && x <= 100, qPrintable(QString::number(x)));
        const QList<int> sliver = coveredColumns(turnedSquare(M_PI / 2 - 0.02, scene));
        QVERIFY(!sliver.isEmpty());
        QVERIFY2(sliver.first() >= 98 && sliver.last() <= 101,
            qPrintable(QString("%1 to %2").arg(sliver.first()).arg(sliver.last())));

        // An eighth of a turn: the left edge comes nearer (taller), the right one goes away.
        // Left edge at x 100 - 35.36 / 0.9293 = 61.95, 107.6 high; right edge at
        // 100 + 35.36 / 1.0707 = 133.0, 93.4 high; straight edges between.
        const QImage picture = turnedSquare(M_PI / 4, scene);
        // Columns 63 and 131 lie just inside the near and far edges, where full-height rows are
        // counted.
        const QList<int> columns = coveredColumns(picture);
        QVERIFY2(std::abs(columns.first() - 61) <= 1, qPrintable(QString::number(columns.first())));
        QVERIFY2(std::abs(columns.last() - 132) <= 1, qPrintable(QString::number(columns.last())));
        QVERIFY2(std::abs(coveredRows(picture, 63) - 107) <= 1,
            qPrintable(QString::number(coveredRows(picture, 63))));
        QVERIFY2(std::abs(coveredRows(picture, 131) - 94) <= 1,
            qPrintable(QString::number(coveredRows(picture, 131))));
        // The border stays a frame around the red face.
        QCOMPARE(picture.pixelColor(100, 100), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(62, 100), QColor(Qt::black));
    }

    void sceneAndRenderInContextAgree()
    {
        // A page half turned over its left edge towards the eye, over the page below it, with a
        // shadow along the hinge and a button added to the view afterwards.
        Window window;
        window.setBackgroundColor(Qt::white);
        auto host = makeView(QRectF(84, 200, 600, 500), QColor(200, 200, 200));
        window.addSubview(host);
        host->layer()->setSublayerTransform(perspective(1200));
        auto under = makeLayer(QRectF(300, 70, 260, 360), QColor(250, 250, 240));
        under->setBorderWidth(2);
        under->setBorderColor(Qt::darkGray);
        host->layer()->addSublayer(under);
        auto page = std::make_shared<Layer>();
        // The anchor is set before the frame, so the frame places the hinge, the left edge, at x
        // 300 and the turn swings about it.
        page->setAnchorPoint(QPointF(0, 0.5));
        page->setFrame(QRectF(300, 70, 260, 360));
        page->setBackgroundColor(Qt::white);
        QImage ink(260, 360, QImage::Format_ARGB32_Premultiplied);
        // Transparent ink with 4-point blue lines every 40 rows from 40 to 320, over the white
        // page background.
        ink.fill(Qt::transparent);
        {
            QPainter p(&ink);
            p.setPen(QPen(Qt::blue, 4));
            for (int y = 40; y < 360; y += 40)
                p.drawLine(20, y, 240, y);
        }
        page->setContents(ink);
        page->setCornerRadius(9);
        page->setMasksToBounds(true);
        auto shade = std::make_shared<GradientLayer>();
        // A 60-point strip along the hinge, black at 0.6 fading to clear towards the right.
        shade->setFrame(QRectF(0, 0, 60, 360));
        shade->setColors({ QColor::fromRgbF(0, 0, 0, 0.6f), QColor(Qt::transparent) });
        shade->setStartPoint(QPointF(0, 0.5));
        shade->setEndPoint(QPointF(1, 0.5));
        page->addSublayer(shade);
        page->setTransform(Transform3D::MakeRotation(-M_PI / 4, 0, 1, 0));
        host->layer()->addSublayer(page);
        // The button is added after the page's layer, so it shares the sublayer order and draws
        // above it.
        auto button = makeView(QRectF(20, 440, 80, 40), Qt::darkGreen);
        button->layer()->setCornerRadius(8);
        host->addSubview(button);

        TestDriver driver(&window);
        // At scale 2 the host's rectangle in the scene is its frame doubled.
        const QImage scene = driver.renderScene(2).copy(QRect(84 * 2, 200 * 2, 600 * 2, 500 * 2));
        // Composed over white to match the white window under the scene; both pictures are saved,
        // and an empty saved path fails the test.
        const QImage rendered = overWhite(host->renderToImage(2));
        QVERIFY(!TestPictures::save(scene, "half-turned-page-scene.png").isEmpty());
        QVERIFY(!TestPictures::save(rendered, "half-turned-page-render.png").isEmpty());
        const int difference
            = maxDifference(scene.convertToFormat(QImage::Format_ARGB32_Premultiplied), rendered);
        QVERIFY2(difference <= 8, qPrintable(QString::number(difference)));
        // The free edge came nearer and narrower: at 300 + 183.8 / 0.847 = 517 the page ends and
        // the page below shows; just inside it the paper is white.
        auto at = [&](int x, int y) { return ImageFixtures::pixel(scene, x * 2, y * 2); };
        // x 510 is still on the turned page and x 540 is the page below. (60, 460) is the button,
        // in host points doubled by at().
        QVERIFY(ImageFixtures::near(at(510, 250), Qt::white, 4));
        QVERIFY(ImageFixtures::near(at(540, 250), QColor(250, 250, 240), 4));
        QVERIFY(ImageFixtures::near(at(60, 460), Qt::darkGreen, 4));
    }

    void viewTransformAndLayerTransformAreOneValue()
    {
        View v(QRectF(0, 0, 100, 50));
        // A quarter turn of 100 x 50 about its center (50, 25) gives a 50 x 100 frame around the
        // same point: (25, -25, 50, 100).
        const QTransform turn = QTransform().rotateRadians(M_PI / 2);
        v.setTransform(turn);
        QVERIFY(v.layer()->transform() == Transform3D::MakeAffineTransform(turn));
        QCOMPARE(v.frame(), QRectF(25, -25, 50, 100));

        // A 3-D transform: the view reads its affine part, the whole stays on the layer.
        Transform3D swing = Transform3D::MakeRotation(M_PI / 3, 0, 1, 0);
        // The z translation and m34 belong to the 3-D whole, which the view's affine read leaves
        // out.
        swing = Transform3D::Translate(swing, 10, 0, 1000);
        swing.m34 = -1.0 / 1500;
        v.layer()->setTransform(swing);
        QCOMPARE(v.transform(), Transform3D::GetAffineTransform(swing));
        QVERIFY(v.layer()->transform() == swing);
        // The frame is the box of the projected bounds: half as wide (cos 60 degrees).
        QVERIFY(std::abs(v.frame().width() - 50) < 1e-9);
        // The height of the bounds is unchanged by a turn about the vertical axis.
        QCOMPARE(v.frame().height(), 50.0);
        // Setting the affine transform replaces the whole.
        v.setTransform(QTransform::fromTranslate(5, 0));
        // Setting an affine transform drops the rotation, the z of 1000 and m34, leaving a plain
        // translation.
        QVERIFY(v.layer()->transform() == Transform3D::MakeTranslation(5, 0, 0));
        QCOMPARE(v.frame(), QRectF(5, 0, 100, 50));
        // Position, bounds, opacity, background, hidden and masking are the view's.
        v.layer()->setPosition(QPointF(70, 40));
        QCOMPARE(v.center(), QPointF(70, 40));
        v.setBounds(QRectF(0, 0, 20, 20));
        QCOMPARE(v.layer()->bounds(), QRectF(0, 0, 20, 20));
        v.layer()->setOpacity(0.5);
        QCOMPARE(v.alpha(), 0.5);
        v.layer()->setBackgroundColor(Qt::red);
        QCOMPARE(v.backgroundColor(), QColor(Qt::red));
        v.layer()->setHidden(true);
        QVERIFY(v.isHidden());
        v.setClipsToBounds(true);
        QVERIFY(v.layer()->masksToBounds());
        // An anchor point off the middle: the center is where the anchor sits.
        v.setTransform(QTransform());
        // With the anchor at (0, 0), position (70, 40) becomes the frame's top-left corner.
        v.layer()->setAnchorPoint(QPointF(0, 0));
        QCOMPARE(v.frame(), QRectF(70, 40, 20, 20));
        // setFrame then moves the position, the view's center, to the frame's origin.
        v.setFrame(QRectF(0, 0, 40, 10));
        QCOMPARE(v.center(), QPointF(0, 0));
        QCOMPARE(v.frame(), QRectF(0, 0, 40, 10));
    }

    void siblingsDrawByDepth()
    {
        // The book: the cover (added first) at z 1000 in front of the inside at z 0, as long as
        // both are flat; array order decides between equal depths.
        Window window;
        window.setBackgroundColor(Qt::white);
        auto container = makeView(QRectF(0, 100, 300, 300));
        window.addSubview(container);
        auto cover = makeView(QRectF(0, 0, 200, 200), Qt::red);
        auto inside = makeView(QRectF(50, 50, 200, 200), Qt::blue);
        container->addSubview(cover);
        container->addSubview(inside);
        // The cover, added first, is moved 1000 towards the eye. Scene (100, 200) is container
        // (100, 100), where both squares overlap.
        cover->layer()->setTransform(Transform3D::MakeTranslation(0, 0, 1000));
        TestDriver driver(&window);
        QCOMPARE(driver.renderScene(1).pixelColor(100, 200), QColor(Qt::red));
        QCOMPARE(driver.renderView(container.get(), 1).pixelColor(100, 100), QColor(Qt::red));
        // Hit testing follows the same depth order; (240, 340) is container (240, 240), covered
        // only by inside.
        QCOMPARE(driver.hitTest(QPointF(100, 200)), cover.get());
        QCOMPARE(driver.hitTest(QPointF(240, 340)), inside.get());
        // Back to z 0: the later sibling is in front again.
        cover->layer()->setTransform(Transform3D());
        QCOMPARE(driver.renderScene(1).pixelColor(100, 200), QColor(Qt::blue));
        QCOMPARE(driver.hitTest(QPointF(100, 200)), inside.get());

        // zPosition of added layers counts the same way.
        auto front = makeLayer(QRectF(0, 0, 40, 40), Qt::green);
        auto back = makeLayer(QRectF(0, 0, 40, 40), Qt::yellow);
        // front is added before back but sits at z 5, so it draws after it.
        front->setZPosition(5);
        inside->layer()->addSublayer(front);
        inside->layer()->addSublayer(back);
        QCOMPARE(driver.renderScene(1).pixelColor(70, 170), QColor(Qt::green));
        QCOMPARE(driver.renderView(inside.get(), 1).pixelColor(20, 20), QColor(Qt::green));
        // Drawing order runs back to front.
        std::vector<Layer*> order { back.get(), front.get() };
        QCOMPARE(inside->layer()->sublayersInDrawingOrder(), order);
    }

    void stackingFollowsDepthThroughEveryKindOfMove()
    {
        // After each change the scene stacks the siblings as sublayersInDrawingOrder says: by
        // depth, equal depths in array order (insertion order for views added one by one).
        Window window;
        // flat has no perspective and deep has one, so moves between the two change how depth is
        // projected.
        auto flat = makeView(QRectF(0, 0, 300, 300));
        auto deep = makeView(QRectF(300, 0, 300, 300));
        deep->layer()->setSublayerTransform(perspective(500));
        window.addSubview(flat);
        window.addSubview(deep);
        // View converts to QGraphicsItem, so zValue is the stacking that the scene uses.
        // stable_sort keeps array order among equal values.
        const auto stackedOrder = [](View* parent) {
            std::vector<Layer*> order;
            for (const auto& layer : parent->layer()->sublayers())
                order.push_back(layer.get());
            std::stable_sort(order.begin(), order.end(), [](Layer* a, Layer* b) {
                const QGraphicsItem* ia = a->view() ? static_cast<QGraphicsItem*>(a->view()) : nullptr;
                const QGraphicsItem* ib = b->view() ? static_cast<QGraphicsItem*>(b->view()) : nullptr;
                return ia && ib && ia->zValue() < ib->zValue();
            });
            return order;
        };
        // Both parents must match sublayersInDrawingOrder(true) after every step.
        const auto stackedAsDrawn = [&] {
            for (View* parent : { flat.get(), deep.get() })
                if (stackedOrder(parent) != parent->layer()->sublayersInDrawingOrder(true))
                    return false;
            return true;
        };
// check names the step in the failure message; it is undefined at the end of the test.
#define check(step) QVERIFY2(stackedAsDrawn(), "stacking after: " step)
        std::vector<std::shared_ptr<View>> views;
        for (int i = 0; i < 6; ++i) {
            // Six views at equal depth, added in order, each offset by 10 points.
            views.push_back(makeView(QRectF(10 * i, 10 * i, 100, 100)));
            flat->addSubview(views.back());
        }
        check("adding equal depths");
        QCOMPARE(flat->layer()->sublayersInDrawingOrder(true).front(), views[0]->layer());
        // views[2] is raised through its transform and views[4] lowered through zPosition,
        // checking both sources of depth.
        views[2]->layer()->setTransform(Transform3D::MakeTranslation(0, 0, 50));
        views[4]->layer()->setZPosition(-20);
        check("changing depths");
        auto early = makeView(QRectF(0, 0, 50, 50));
        flat->insertSubview(early, 0);
        check("inserting at the back");
        auto between = makeView(QRectF(0, 0, 50, 50));
        between->layer()->setTransform(Transform3D::MakeTranslation(0, 0, 10));
        flat->insertSubviewAboveSubview(between, views[1].get());
        check("inserting a deeper view above a sibling");
        flat->bringSubviewToFront(views[2].get());
        flat->sendSubviewToBack(views[3].get());
        check("bringing to front and sending to back");
        views[2]->layer()->setTransform(Transform3D());
        check("flattening a sibling again");
        views[0]->layer()->setTransform(Transform3D::MakeTranslation(0, 0, 30));
        check("raising the first sibling");
        deep->addSubview(views[2]);
        // views[5] is turned before it moves, so it enters the perspective already at an angle.
        views[5]->layer()->setTransform(Transform3D::MakeRotation(0.4, 0, 1, 0));
        deep->addSubview(views[5]);
        deep->addSubview(views[0]);
        check("moving into a perspective");
        views[1]->removeFromSuperview();
        check("removing");
        deep->layer()->setSublayerTransform(Transform3D());
        check("dropping the perspective");
        TestDriver driver(&window);
        // The flush applies any pending scene updates; the stacking must still agree afterwards.
        driver.flush();
        check("the flush");
#undef check
    }

    void sublayersAndSubviewsShareOneOrder()
    {
        Window window;
        window.setBackgroundColor(Qt::white);
        auto curl = makeView(QRectF(0, 100, 200, 200));
        window.addSubview(curl);
        auto page = makeLayer(QRectF(0, 0, 200, 200), Qt::red);
        curl->layer()->addSublayer(page);
        auto button = makeView(QRectF(50, 50, 100, 100), Qt::blue);
        curl->addSubview(button); // added later: above the layer
        TestDriver driver(&window);
        QCOMPARE(driver.renderScene(1).pixelColor(100, 200), QColor(Qt::blue));
        QCOMPARE(driver.renderView(curl.get(), 1).pixelColor(100, 100), QColor(Qt::blue));
        QCOMPARE(driver.hitTest(QPointF(100, 200)), button.get());

        auto film = makeLayer(QRectF(0, 0, 200, 200), Qt::green);
        curl->layer()->addSublayer(film); // a layer added after the button covers it
        QCOMPARE(driver.renderScene(1).pixelColor(100, 200), QColor(Qt::green));
        QCOMPARE(driver.renderView(curl.get(), 1).pixelColor(100, 100), QColor(Qt::green));
        // The button's layer sits in the same sublayer list as the added layers, between page and
        // film.
        std::vector<std::shared_ptr<Layer>> expected { page, curl->layer()->sublayers()[1], film };
        QCOMPARE(curl->layer()->sublayers(), expected);
        QCOMPARE(curl->layer()->sublayers()[1].get(), button->layer());
        QCOMPARE(button->layer()->superlayer(), curl->layer());

        // Reordering the subview moves its layer among the others.
        curl->bringSubviewToFront(button.get());
        QCOMPARE(curl->layer()->sublayers().back().get(), button->layer());
        QCOMPARE(driver.renderScene(1).pixelColor(100, 200), QColor(Qt::blue));
        curl->sendSubviewToBack(button.get());
        QCOMPARE(curl->layer()->sublayers().front().get(), button->layer());
        QCOMPARE(driver.renderScene(1).pixelColor(100, 200), QColor(Qt::green));
        // Layers can be placed against a subview's layer.
        auto badge = makeLayer(QRectF(0, 0, 10, 10));
        // The button is at index 0, so the badge goes to index 1.
        curl->layer()->insertSublayerAbove(badge, button->layer());
        QCOMPARE(curl->layer()->sublayers()[1], badge);
        auto label = makeView(QRectF(0, 0, 10, 10));
        // The label goes directly above the button, which pushes the badge to index 2.
        curl->insertSubviewAboveSubview(label, button.get());
        QCOMPARE(curl->layer()->sublayers()[1].get(), label->layer());
        // Removing the view takes its layer out; a view's layer cannot be moved by hand.
        button->removeFromSuperview();
        for (const auto& layer : curl->layer()->sublayers())
            QVERIFY(layer.get() != button->layer());
        QVERIFY(!button->layer()->superlayer());
        // QTest fails unless this exact warning is logged. The refused add leaves the layer with
        // no superlayer.
        QTest::ignoreMessage(QtWarningMsg, "Layer: a view's layer moves with its view; add the view instead");
        // An aliasing shared_ptr: it shares ownership of the button but points at its layer.
        page->addSublayer(std::shared_ptr<Layer>(button, button->layer()));
        QVERIFY(!button->layer()->superlayer());
        // A standalone layer leaves; its picture goes with it.
        film->removeFromSuperlayer();
        QVERIFY(!film->superlayer());
        // With the button and the film gone, the red page shows again.
        QCOMPARE(driver.renderScene(1).pixelColor(100, 200), QColor(Qt::red));
    }

    void transformAnimatedInAViewBlock()
    {
        Window window;
        TestDriver driver(&window);
        auto book = makeView(QRectF(0, 100, 768, 900));
        window.addSubview(book);
        auto cover = makeView(QRectF(0, 0, 768, 900), Qt::red);
        book->addSubview(cover);
        const Transform3D start
            = Transform3D::Scale(Transform3D::MakeTranslation(-300, 200, 1000), 0.2, 0.2, 1);
        cover->layer()->setTransform(start); // outside a block: at once
        QVERIFY(cover->layer()->presentationTransform() == start);

        Transform3D open
            = Transform3D::Rotate(Transform3D::MakeTranslation(-390, 0, 1000), M_PI / 2, 0, 1, 0);
        open.m34 = -1.0 / 1500;
        QList<bool> completions;
        // animate(duration, changes, completion), with the completion recording whether the
        // animation finished.
        ViewAnimation::animate(
            0.5, [&] { cover->layer()->setTransform(open); }, [&](bool done) { completions << done; });
        // The model takes the new value at once, while the presentation still shows start.
        QVERIFY(cover->layer()->transform() == open);
        QVERIFY(cover->layer()->presentationTransform() == start);
        driver.advance(0.25);
        const Transform3D middle = cover->layer()->presentationTransform();
        QVERIFY(middle != start && middle != open);
        // Interpolated by decomposition: the scale has grown towards 1 on the way.
        QVERIFY(cover->presentationTransform().m22() > 0.2);
        QVERIFY(completions.isEmpty());
        driver.advance(0.25);
        // runUntilIdle delivers the completion; advancing further adds no second call.
        driver.runUntilIdle();
        QVERIFY(cover->layer()->presentationTransform() == open);
        QCOMPARE(completions, QList<bool> { true });
        driver.advance(1);
        QCOMPARE(completions.size(), 1);

        // Set again in a later block while running: from the shown value; the first block
        // completes unfinished, once.
        completions.clear();
        ViewAnimation::animate(
            0.5, [&] { cover->layer()->setTransform(start); }, [&](bool done) { completions << done; });
        driver.advance(0.2);
        const Transform3D shown = cover->layer()->presentationTransform();
        ViewAnimation::animate(
            0.5, [&] { cover->setTransform(QTransform()); }, [&](bool done) { completions << done; });
        QVERIFY(cover->layer()->presentationTransform() == shown);
        QVERIFY(cover->layer()->transform() == Transform3D());
        driver.advance(0.6);
        driver.runUntilIdle();
        // The interrupted block reports false before the newer one reports true.
        QCOMPARE(completions, (QList<bool> { false, true }));
        QVERIFY(cover->layer()->presentationTransform() == Transform3D());
    }

    void layerOnlyPropertiesOfAViewsLayerAnimateWithBlocks()
    {
        Window window;
        TestDriver driver(&window);
        auto chip = makeView(QRectF(0, 100, 100, 40), Qt::red);
        window.addSubview(chip);
        // Outside a block the corner radius changes at once.
        chip->layer()->setCornerRadius(4); // outside a block: at once
        QCOMPARE(chip->layer()->presentationCornerRadius(), 4.0);
        ViewAnimation::animate(1.0, 0, AnimationCurve::Linear, [&] { chip->layer()->setCornerRadius(20); });
        driver.advance(0.5);
        // Linear over 1 s from 4 to 20: at 0.5 s, 4 + 16 x 0.5 = 12.
        QCOMPARE(chip->layer()->presentationCornerRadius(), 12.0);
        driver.advance(0.5);
        QCOMPARE(chip->layer()->presentationCornerRadius(), 20.0);
    }

    void hitTestingGoesThroughTheProjection()
    {
        Window window;
        TestDriver driver(&window);
        auto host = makeView(QRectF(0, 100, 200, 100));
        window.addSubview(host);
        // The square spans x 50 to 150 of the host. Turned an eighth under perspective 500, it
        // covers about 61.9 to 133.0.
        host->layer()->setSublayerTransform(perspective(500));
        auto square = makeView(QRectF(50, 0, 100, 100), Qt::red);
        host->addSubview(square);
        square->layer()->setTransform(Transform3D::MakeRotation(M_PI / 4, 0, 1, 0));
        // Inside the trapezoid (61.9 to 133.0 across), and outside it but inside the flat square.
        QCOMPARE(driver.hitTest(QPointF(70, 150)), square.get());
        // x 55 and x 140 lie inside the flat square but outside the trapezoid, so the host gets
        // them. y 150 is the host's middle row.
        QCOMPARE(driver.hitTest(QPointF(55, 150)), host.get());
        QCOMPARE(driver.hitTest(QPointF(140, 150)), host.get());
        // Conversions take the same way: the near corner lies outside the flat square.
        const QPointF corner = square->convertPointToView(QPointF(0, 0), host.get());
        // The near left edge is 107.6 high, so its top corner sits 53.8 above the middle row, y
        // 50. Converting back gives x 0 again.
        QVERIFY2(std::abs(corner.x() - 61.95) < 0.1 && std::abs(corner.y() - (50 - 53.8)) < 0.1,
            qPrintable(QString("%1 %2").arg(corner.x()).arg(corner.y())));
        QVERIFY(std::abs(square->convertPointFromView(corner, host.get()).x()) < 1e-6);
        // Edge on, there is nothing to touch.
        square->layer()->setTransform(Transform3D::MakeRotation(M_PI / 2, 0, 1, 0));
        // Edge-on, the square covers nothing to hit.
        QCOMPARE(driver.hitTest(QPointF(100, 150)), host.get());
    }

    void layersInTheirTree()
    {
        auto root = makeLayer(QRectF(0, 0, 100, 100));
        auto a = makeLayer(QRectF(0, 0, 10, 10));
        auto b = makeLayer(QRectF(0, 0, 10, 10));
        auto c = makeLayer(QRectF(0, 0, 10, 10));
        root->addSublayer(a);
        root->insertSublayer(b, 0);
        root->insertSublayerBelow(c, a.get());
        // Index 0 puts b first, and below a puts c just before a.
        QCOMPARE(root->sublayers(), (std::vector<std::shared_ptr<Layer>> { b, c, a }));
        root->addSublayer(b); // already there: to the front
        QCOMPARE(root->sublayers(), (std::vector<std::shared_ptr<Layer>> { c, a, b }));
        a->addSublayer(c); // moves
        // Adding c to a takes it out of root.
        QCOMPARE(root->sublayers(), (std::vector<std::shared_ptr<Layer>> { a, b }));
        QCOMPARE(c->superlayer(), a.get());
        QTest::ignoreMessage(QtWarningMsg, "Layer: refusing to add an ancestor as a sublayer");
        // root is an ancestor of c, so the add is refused with the expected warning.
        c->addSublayer(root);
        QVERIFY(!root->superlayer());
        // Held only by its superlayer, a layer goes with it.
        std::weak_ptr<Layer> weak = c;
        c.reset();
        a.reset();
        // sublayers()[0] is now a, held only by root. Removing it releases a, and with it c, which
        // only a held.
        root->sublayers()[0]->removeFromSuperlayer();
        QVERIFY(weak.expired());
    }

    void hiddenAndOpacityOfAddedLayers()
    {
        Window window;
        window.setBackgroundColor(Qt::white);
        TestDriver driver(&window);
        auto host = makeView(QRectF(0, 100, 100, 100));
        window.addSubview(host);
        auto film = makeLayer(QRectF(0, 0, 100, 100), Qt::black);
        // Actions are disabled, so both the add and the opacity apply without an implicit
        // animation.
        Transaction::begin();
        Transaction::setDisableActions(true);
        host->layer()->addSublayer(film);
        film->setOpacity(0.5);
        Transaction::commit();
        // Half-opaque black over white gives red near 128 in the scene. renderView has no white
        // below, so alpha is near 128 instead.
        QVERIFY(std::abs(driver.renderScene(1).pixelColor(50, 150).red() - 128) <= 2);
        QVERIFY(std::abs(driver.renderView(host.get(), 1).pixelColor(50, 50).alpha() - 128) <= 2);
        film->setHidden(true);
        // Hiding takes effect at once in both pictures.
        QCOMPARE(driver.renderScene(1).pixelColor(50, 150), QColor(Qt::white));
        QCOMPARE(driver.renderView(host.get(), 1).pixelColor(50, 50).alpha(), 0);
    }
};

#undef check

// Generates main for this test class.
INKWARDEN_TEST_MAIN(TestLayer)

} // namespace test_Layer

#include "test_Layer.moc"
