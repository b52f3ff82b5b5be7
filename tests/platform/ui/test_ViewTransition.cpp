/*
 * Tests the flip transition that swaps a view's content. Stage builds a window holding a white
 * root with a red panel as the old content and a blue panel ready as the new content, then flips
 * the root with transitionWithView on a manual clock starting at 1000. While a flip runs, a layer
 * with no view sits in the window's layer. It shows a picture of the old content, then the new
 * one, cached or drawn live, under a card transform whose angle reaches PI/2 halfway. The root's
 * item is hidden and views beneath take no new touches. Tests cover completion timing,
 * interruptions, live redrawing and the cases where no flip happens.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewTransition.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/TouchLog.h"

#include <QBrush>
#include <QGraphicsItem>
#include <QGraphicsRectItem>
#include <QTest>
#include <cmath>

// Registers the enum with Qt's metatype system so addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(ViewAnimationTransition)

namespace test_ViewTransition {

namespace {

const QColor kRed(220, 30, 30);
const QColor kBlue(30, 60, 220);

// A screen in a window: a white root view below the status strip whose content is a red panel
// on its left half (a touch log); the new content is a blue panel on the right half.
class Stage {
public:
    // The clock starts at 1000, which elapsed() subtracts. Only oldPanel is placed in the tree;
    // newPanel is coloured but stays out until swapContent.
    Stage()
    {
        driver.useManualClock(1000);
        window.makeKeyWindow();
        root->setBackgroundColor(Qt::white);
        root->addSubview(oldPanel);
        oldPanel->setBackgroundColor(kRed);
        newPanel->setBackgroundColor(kBlue);
        window.addSubview(root);
        driver.flush();
    }

    void swapContent()
    {
        oldPanel->removeFromSuperview();
        root->addSubview(newPanel);
    }

    // Flips root for 0.5 seconds, running swapContent when no changes are given. The completion
    // appends the finished flag and elapsed time, e.g. "1 at 0.5" for a full run or "0 at 0.2"
    // when cut short.
    void flip(ViewAnimationTransition transition, bool cache = true, const std::function<void()>& changes = {})
    {
        ViewTransition::transitionWithView(
            root.get(), 0.5, transition, cache, changes ? changes : [this] { swapContent(); },
            [this](bool finished) { ends << QStringLiteral("%1 at %2").arg(finished).arg(elapsed()); });
    }

    double elapsed() const { return RunLoop::main().now() - 1000; }
    // Reads visibility from the QGraphicsItem side of the view, which a flip hides while the
    // view's own hidden flag stays unset.
    bool rootItemShown() const { return static_cast<const QGraphicsItem*>(root.get())->isVisible(); }

    // Height on screen of the card's edge at x (view points), from the transition's mapping.
    double edgeHeight(ViewTransition* t, double x) const
    {
        const QTransform card = t->cardTransform();
        return card.map(QPointF(x, root->bounds().height())).y() - card.map(QPointF(x, 0)).y();
    }

    Window window;
    TestDriver driver { &window };
    // The root sits below a 20-point strip; the two panels split its 768 width at x = 384.
    std::shared_ptr<View> root = std::make_shared<View>(QRectF(0, 20, 768, 1004));
    std::shared_ptr<TouchLog> oldPanel = std::make_shared<TouchLog>(QRectF(0, 0, 384, 1004));
    std::shared_ptr<TouchLog> newPanel = std::make_shared<TouchLog>(QRectF(384, 0, 384, 1004));
    QStringList ends;
};

// Converts view points to image pixels by the image's devicePixelRatio, so in a 2x render point
// (100, 500) reads pixel (200, 1000).
QColor pixelAt(const QImage& image, const QPointF& point)
{
    const double scale = image.devicePixelRatio();
    return ImageFixtures::pixel(image, int(point.x() * scale), int(point.y() * scale));
}

bool isNear(double a, double b, double tolerance = 1e-6)
{
    return std::abs(a - b) <= tolerance;
}

} // namespace

class TestViewTransition : public QObject {
    Q_OBJECT
private slots:
    void flipTurnsOldContentAwayAndNewContentIn_data()
    {
        QTest::addColumn<ViewAnimationTransition>("transition");
        QTest::newRow("from the left") << ViewAnimationTransition::FlipFromLeft;
        QTest::newRow("from the right") << ViewAnimationTransition::FlipFromRight;
    }

    void flipTurnsOldContentAwayAndNewContentIn()
    {
        QFETCH(ViewAnimationTransition, transition);
        Stage s;
        s.flip(transition);
        ViewTransition* t = ViewTransition::transitionForView(s.root.get());
        QVERIFY(t);
        QCOMPARE(t->transition(), transition);

        // Start: the model already holds the new content; the screen shows the old one, flat.
        QCOMPARE(s.newPanel->superview(), s.root.get());
        // The flip hides the root's item rather than setting its hidden flag, and the flip layer
        // sits directly in the window's layer showing the old picture.
        QVERIFY(!s.rootItemShown());
        QVERIFY(!s.root->isHidden());
        QCOMPARE(t->layer()->superlayer(), s.window.layer());
        QCOMPARE(t->layer()->contents().cacheKey(), t->oldContent().cacheKey());
        QVERIFY(t->cardTransform().isIdentity());
        // In root coordinates, the old picture is red on the left and white on the right, and the
        // new picture is white on the left and blue on the right.
        QCOMPARE(pixelAt(t->oldContent(), QPointF(100, 500)), kRed);
        QCOMPARE(pixelAt(t->oldContent(), QPointF(600, 500)), QColor(Qt::white));
        QCOMPARE(pixelAt(t->newContent(), QPointF(100, 500)), QColor(Qt::white));
        QCOMPARE(pixelAt(t->newContent(), QPointF(600, 500)), kBlue);

        // Early on the side the flip comes from is nearer the eye: its edge stands taller.
        s.driver.advance(0.1);
        const bool leftNearer = s.edgeHeight(t, 0) > s.edgeHeight(t, 768);
        QCOMPARE(leftNearer, transition == ViewAnimationTransition::FlipFromLeft);
        QVERIFY(std::max(s.edgeHeight(t, 0), s.edgeHeight(t, 768)) > 1004);
        QVERIFY(!t->showsNewContent());

        // Halfway the card is edge-on: both edges at the middle, the window's black around it.
        s.driver.advance(0.15);
        QVERIFY(isNear(t->angle(), M_PI / 2, 1e-3));
        QVERIFY(isNear(t->cardTransform().map(QPointF(0, 502)).x(), 384, 1));
        QVERIFY(isNear(t->cardTransform().map(QPointF(768, 502)).x(), 384, 1));
        const QImage half = s.driver.renderScene(1);
        QCOMPARE(pixelAt(half, QPointF(100, 520)), QColor(Qt::black));
        QCOMPARE(pixelAt(half, QPointF(650, 520)), QColor(Qt::black));

        // The second half turns the new content in from edge-on.
        s.driver.advance(0.15);
        QVERIFY(t->showsNewContent());
        QCOMPARE(t->layer()->contents().cacheKey(), t->newContent().cacheKey());
        QVERIFY(s.edgeHeight(t, 0) != s.edgeHeight(t, 768));
        QVERIFY(s.ends.isEmpty());

        // End, on the run loop's clock: the live view is back, flat, and it shows the new content.
        s.driver.advance(0.2);
        QCOMPARE(s.ends, QStringList { "1 at 0.5" });
        QVERIFY(!ViewTransition::transitionForView(s.root.get()));
        QVERIFY(s.rootItemShown());
        // Every window sublayer belongs to a view, so the flip layer is gone.
        for (const Layer* layer : s.window.layer()->sublayersInDrawingOrder())
            QVERIFY(layer->view());
        QVERIFY(s.root->transform().isIdentity());
        QVERIFY(Transform3D::IsIdentity(s.root->layer()->presentationTransform()));
        QVERIFY(s.newPanel->transform().isIdentity());
        const QImage end = s.driver.renderScene(1);
        QCOMPARE(pixelAt(end, QPointF(100, 520)), QColor(Qt::white));
        QCOMPARE(pixelAt(end, QPointF(650, 520)), kBlue);
    }

    void viewsUnderTheFlipTakeNoTouches()
    {
        Stage s;
        // The empty changes block keeps the red panel in place. Hit testing stops at the window
        // during the flip, so that tap is lost; after 0.5 seconds the panel is hit again.
        s.flip(ViewAnimationTransition::FlipFromRight, true, [] {});
        QCOMPARE(s.driver.hitTest(QPointF(100, 500)), &s.window);
        s.driver.tap(QPointF(100, 500));
        QVERIFY(s.oldPanel->phases.isEmpty());
        s.driver.advance(0.5);
        QCOMPARE(s.driver.hitTest(QPointF(100, 500)), s.oldPanel.get());
        s.driver.tap(QPointF(100, 500));
        QCOMPARE(s.oldPanel->phases, (QStringList { "began", "ended" }));
    }

    void aTouchAlreadyDownGoesOn()
    {
        Stage s;
        const int id = s.driver.began(QPointF(100, 500));
        // A touch begun before the flip keeps going to its view through moved and ended.
        s.flip(ViewAnimationTransition::FlipFromLeft, true, [] {});
        s.driver.moved(id, QPointF(120, 500));
        s.driver.ended(id);
        QCOMPARE(s.oldPanel->phases, (QStringList { "began", "moved", "ended" }));
    }

    void aSecondTransitionEndsTheFirstAtOnce()
    {
        Stage s;
        // At 0.2 seconds a second flip replaces the first. The first's completion, unfinished at
        // 0.2, has been reported by the time the loop idles. The second starts from the first's
        // target (blue), its changes turn the panel green, and it ends at 0.2 + 0.5 = 0.7.
        s.flip(ViewAnimationTransition::FlipFromRight);
        ViewTransition* first = ViewTransition::transitionForView(s.root.get());
        s.driver.advance(0.2);
        s.flip(ViewAnimationTransition::FlipFromLeft, true, [&s] { s.newPanel->setBackgroundColor(Qt::green); });
        ViewTransition* second = ViewTransition::transitionForView(s.root.get());
        QVERIFY(second && second != first);
        // The second starts from what the first was heading for.
        QCOMPARE(pixelAt(second->oldContent(), QPointF(600, 500)), kBlue);
        QCOMPARE(pixelAt(second->newContent(), QPointF(600, 500)), QColor(Qt::green));
        // Counts view-less layers to show only one flip layer exists at a time.
        int flipLayers = 0;
        for (const Layer* layer : s.window.layer()->sublayersInDrawingOrder())
            flipLayers += layer->view() ? 0 : 1;
        QCOMPARE(flipLayers, 1);
        s.driver.runUntilIdle();
        QCOMPARE(s.ends, QStringList { "0 at 0.2" });
        s.driver.advance(0.5);
        QCOMPARE(s.ends, (QStringList { "0 at 0.2", "1 at 0.7" }));
        QVERIFY(s.rootItemShown());
    }

    void leavingTheWindowEndsTheFlip()
    {
        Stage s;
        s.flip(ViewAnimationTransition::FlipFromRight);
        s.driver.advance(0.1);
        // Removing root at 0.1 ends the flip at once and takes its layer out; the completion
        // reports "0 at 0.1", and re-adding root shows its item again.
        s.root->removeFromSuperview();
        QVERIFY(!ViewTransition::transitionForView(s.root.get()));
        // The window's last sublayer, if any, belongs to a view, so no flip layer is left on top.
        QVERIFY(s.window.layer()->sublayers().empty() || s.window.layer()->sublayers().back()->view());
        s.driver.runUntilIdle();
        QCOMPARE(s.ends, QStringList { "0 at 0.1" });
        s.window.addSubview(s.root);
        QVERIFY(s.rootItemShown());
    }

    void hidingTheViewMeanwhileKeepsItOffScreen()
    {
        Stage s;
        s.flip(ViewAnimationTransition::FlipFromRight);
        // Clearing the hidden flag mid-flip does not bring the item back. Setting it is kept after
        // the flip, so the item shows only once the flag is cleared.
        s.root->setHidden(false);
        QVERIFY(!s.rootItemShown());
        s.root->setHidden(true);
        s.driver.advance(0.5);
        QVERIFY(!s.rootItemShown()); // its own flag holds after the flip
        s.root->setHidden(false);
        QVERIFY(s.rootItemShown());
    }

    void withoutCachingTheNewHalfShowsTheLiveView_data()
    {
        QTest::addColumn<bool>("cache");
        QTest::newRow("cached") << true;
        QTest::newRow("live") << false;
    }

    void withoutCachingTheNewHalfShowsTheLiveView()
    {
        QFETCH(bool, cache);
        Stage s;
        s.flip(ViewAnimationTransition::FlipFromLeft, cache);
        // Without caching no new picture is taken up front. The green set at 0.35 then appears in
        // the live drawing by 0.4, while a cached picture keeps blue.
        QCOMPARE(ViewTransition::transitionForView(s.root.get())->newContent().isNull(), !cache);
        s.driver.advance(0.35);
        s.newPanel->setBackgroundColor(Qt::green);
        s.driver.advance(0.05);
        const QImage shown = ViewTransition::transitionForView(s.root.get())->layer()->contents();
        QCOMPARE(pixelAt(shown, QPointF(600, 500)), cache ? kBlue : QColor(Qt::green));
    }

    void theLiveViewIsDrawnAgainOnlyWhenItChanges_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("drawings"); // over the three frames after the change
        QTest::addColumn<QColor>("shown");
        QTest::newRow("nothing") << "" << 0 << kBlue;
        QTest::newRow("a property") << "colour" << 1 << QColor(Qt::green);
        QTest::newRow("a view's own repaint") << "image" << 1 << QColor(Qt::green);
        QTest::newRow("a new subview") << "subview" << 1 << QColor(Qt::green);
        QTest::newRow("an item that repaints unannounced") << "item" << 3 << QColor(Qt::green);
    }

    void theLiveViewIsDrawnAgainOnlyWhenItChanges()
    {
        QFETCH(QString, change);
        QFETCH(int, drawings);
        QFETCH(QColor, shown);
        Stage s;
        auto picture = std::make_shared<ImageView>(QRectF(100, 400, 100, 100)); // (484, 420) in the window
        picture->setImage(ImageFixtures::solid(100, 100, kBlue));
        s.newPanel->addSubview(picture);
        s.flip(ViewAnimationTransition::FlipFromLeft, false);
        ViewTransition* t = ViewTransition::transitionForView(s.root.get());
        // From 0.3 seconds the new half is drawn live. An idle frame adds no drawing; then the
        // change is made and three frames pass. Announced changes cause one redraw, while a raw
        // QGraphicsRectItem child, which the view is not told about, is redrawn on each of the
        // three frames.
        s.driver.advance(0.3);
        QVERIFY(t->showsNewContent());
        const int before = t->liveDrawings();
        QVERIFY(before >= 1);
        s.driver.advance(1.0 / 60);
        QCOMPARE(t->liveDrawings(), before);
        if (change == QLatin1String("colour"))
            picture->setBackgroundColor(Qt::green);
        // The image is cleared as well so the green background is what shows.
        if (change == QLatin1String("colour"))
            picture->setImage(QImage());
        if (change == QLatin1String("image"))
            picture->setImage(ImageFixtures::solid(100, 100, Qt::green));
        if (change == QLatin1String("subview")) {
            auto cover = std::make_shared<View>(picture->bounds());
            cover->setBackgroundColor(Qt::green);
            picture->addSubview(cover);
        }
        if (change == QLatin1String("item")) {
            // Parented to picture's graphics item, so it draws as part of the view without the
            // view being told.
            auto* item = new QGraphicsRectItem(picture->bounds(), picture.get());
            item->setPen(Qt::NoPen);
            item->setBrush(Qt::green);
        }
        for (int frame = 0; frame < 3; ++frame)
            s.driver.advance(1.0 / 60);
        QCOMPARE(t->liveDrawings() - before, drawings);
        // (534, 450) in root coordinates is the picture's centre: 384 + 100 + 50 across, 400 + 50
        // down.
        QCOMPARE(pixelAt(t->layer()->contents(), QPointF(534, 450)), shown);
    }

    void nothingFlipsWhereNothingCanShow_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("no window") << "window";
        QTest::newRow("zero duration") << "duration";
        QTest::newRow("no transition") << "none";
        QTest::newRow("animations off") << "off";
    }

    void nothingFlipsWhereNothingCanShow()
    {
        QFETCH(QString, why);
        // Each case makes transitionWithView run the changes at once. The completion is not called
        // during the call but once the loop idles, finished and at time 0.
        Stage s;
        if (why == QLatin1String("window"))
            s.root->removeFromSuperview();
        if (why == QLatin1String("off"))
            ViewAnimation::setAnimationsEnabled(false);
        const double duration = why == QLatin1String("duration") ? 0 : 0.5;
        const auto transition
            = why == QLatin1String("none") ? ViewAnimationTransition::None : ViewAnimationTransition::FlipFromLeft;
        bool ran = false;
        ViewTransition::transitionWithView(s.root.get(), duration, transition, true, [&] { s.swapContent(); },
            [&](bool finished) { s.ends << QStringLiteral("%1 at %2").arg(finished).arg(s.elapsed()); });
        // Switched back on right after the call so the off case leaves animations enabled.
        ViewAnimation::setAnimationsEnabled(true);
        ran = s.newPanel->superview() == s.root.get();
        QVERIFY(ran);
        QVERIFY(!ViewTransition::transitionForView(s.root.get()));
        QVERIFY(s.ends.isEmpty());
        s.driver.runUntilIdle();
        QCOMPARE(s.ends, QStringList { "1 at 0" });
    }

    void changesShowAtOnceUnderTheFlip()
    {
        Stage s;
        // The move made inside changes is not animated; the new picture already shows red at root
        // point (500, 500), where the panel now lies.
        s.flip(ViewAnimationTransition::FlipFromRight, true, [&s] { s.oldPanel->setCenter(QPointF(500, 502)); });
        QVERIFY(!ViewAnimation::isAnimating(s.oldPanel.get()));
        QCOMPARE(pixelAt(ViewTransition::transitionForView(s.root.get())->newContent(), QPointF(500, 500)), kRed);
    }

    void picturesOfAFlip()
    {
        Stage s;
        s.flip(ViewAnimationTransition::FlipFromLeft);
        // Some pixel of the picture shows the colour (the card's inside is drawn unblended).
        const auto shows = [](const QImage& picture, const QColor& colour) {
            for (int y = 0; y < picture.height(); y += 3)
                for (int x = 0; x < picture.width(); x += 3)
                    if (picture.pixelColor(x, y) == colour)
                        return true;
            return false;
        };
        // Renders at 0.1 to 0.4 seconds. The first two frames must show red and no blue, the last
        // two blue and no red.
        for (int frame = 1; frame <= 4; ++frame) {
            s.driver.advance(0.1);
            const QString name = QStringLiteral("view-transition-flip-%1.png").arg(frame);
            const QImage picture = s.driver.renderScene(2);
            QVERIFY(!TestPictures::save(picture, name).isEmpty());
            // The first two frames turn the old red panel away, the last two bring the blue one in.
            const bool second = frame > 2;
            QVERIFY2(shows(picture, second ? kBlue : kRed), qPrintable(name));
            QVERIFY2(!shows(picture, second ? kRed : kBlue), qPrintable(name));
        }
    }
};

INKWARDEN_TEST_MAIN(TestViewTransition)

} // namespace test_ViewTransition

#include "test_ViewTransition.moc"
