/*
 * Checks FrameAnimation timing against the main RunLoop's manual clock, so only loop.advance moves
 * time and frame changes happen inside those calls. The constructor's callback runs on each frame
 * change and serves here as a counter. Frame changes are measured against the configured cycle
 * length and repeat count. The tests also cover stopping, an empty image list and destruction
 * while running.
 */
#include "platform/ui/FrameAnimation.h"
#include "platform/foundation/RunLoop.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_FrameAnimation {

namespace {
// A 4×4 solid image, so pixel (0, 0) identifies which frame is showing.
QImage solid(Qt::GlobalColor color)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}
} // namespace

class TestFrameAnimation : public QObject {
    Q_OBJECT
    RunLoop& loop = RunLoop::main();

private slots:
    // Runs before every test so each one starts on a fresh manual clock.
    void init() { loop.useManualClock(1000); }

    // Two frames in a 0.1 s cycle: each shows for 0.05 s, round and round until stopped.
    void cyclesWithTheClock()
    {
        int changes = 0;
        FrameAnimation frames([&] { ++changes; });
        frames.setImages({ solid(Qt::red), solid(Qt::blue) });
        frames.setDuration(0.1);
        QCOMPARE(frames.currentIndex(), -1);
        frames.start();
        QVERIFY(frames.isAnimating());
        // start shows frame 0 immediately without counting a change; the first change arrives with
        // the first advance.
        QCOMPARE(frames.currentIndex(), 0);
        QCOMPARE(frames.currentImage().pixelColor(0, 0), QColor(Qt::red));
        loop.advance(0.05);
        QCOMPARE(frames.currentIndex(), 1);
        QCOMPARE(changes, 1);
        loop.advance(0.05);
        QCOMPARE(frames.currentIndex(), 0);
        // Elapsed time reaches 1.125 s. Boundaries every 0.05 s give 22 changes in total, and 22
        // is even, so index 0 shows.
        loop.advance(1.025);
        QCOMPARE(frames.currentIndex(), 0);
        QCOMPARE(changes, 22);
        frames.stop();
        QVERIFY(!frames.isAnimating());
        QCOMPARE(frames.currentIndex(), -1);
        QVERIFY(frames.currentImage().isNull());
        // After stop, advancing the clock calls the callback no more.
        loop.advance(1);
        QCOMPARE(changes, 22);
    }

    void repeatCountEndsTheAnimation()
    {
        int changes = 0;
        FrameAnimation frames([&] { ++changes; });
        frames.setImages({ solid(Qt::red), solid(Qt::green), solid(Qt::blue) });
        // Three images at 1/30 s each make a 0.1 s cycle, so two repeats end at 6/30 s. The
        // animation is still running 0.001 s before that and stopped at it.
        frames.setRepeatCount(2);
        frames.start();
        // The default cycle gives each image 1/30 s.
        loop.advance(1.0 / 30);
        QCOMPARE(frames.currentIndex(), 1);
        loop.advance(5.0 / 30 - 0.001);
        QVERIFY(frames.isAnimating());
        loop.advance(0.001);
        QVERIFY(!frames.isAnimating());
        QCOMPARE(frames.currentIndex(), -1);
        const int seen = changes;
        loop.advance(1);
        QCOMPARE(changes, seen);
    }

    void withoutImagesNothingStarts()
    {
        // The animation has no callback and no images, so start leaves it idle.
        FrameAnimation frames;
        frames.start();
        QVERIFY(!frames.isAnimating());
        QCOMPARE(frames.currentIndex(), -1);
    }

    void destroyedWhileRunningStopsTicking()
    {
        int changes = 0;
        auto frames = std::make_unique<FrameAnimation>([&] { ++changes; });
        frames->setImages({ solid(Qt::red), solid(Qt::blue) });
        frames->start();
        loop.advance(0.04);
        const int seen = changes;
        // Destroying the animation must cancel its timer; otherwise the callback would still run
        // and write to `changes` by reference.
        frames.reset();
        loop.advance(1);
        QCOMPARE(changes, seen);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestFrameAnimation)

} // namespace test_FrameAnimation

#include "test_FrameAnimation.moc"
