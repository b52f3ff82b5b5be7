/*
 * Qt Test cases that feed an InkSurface pen points, curves and lines and check what it draws, both
 * as stamps and as page pixels. Each case builds an InkEnvironment, which sets the display scale
 * (2 unless a scale is given), and gets a surface from makeSurface. watch() records every stamp
 * the surface lays, as a point and size, so a case can check where stamps fall and how large they
 * are. Page pixels come from getUIImage or screenDrawable, and redrawScreen gives a full composite
 * to compare against. Each _data function supplies rows that QFETCH reads in the case of the same
 * name.
 */
#include "InkTestSupport.h"
#include "ink/TouchSelection.h"
#include "support/TestMain.h"

#include <limits>

namespace test_StrokePipeline {

namespace {
// One stamp as reported to the stamp observer: the point it was laid at and the size passed with
// it.
struct Stamp {
    StrokePoint at;
    float size;
};
} // namespace

class TestStrokePipeline : public QObject {
    Q_OBJECT

    std::vector<Stamp> stamps;
    // Clears earlier stamps before installing the observer, so a second call partway through a
    // case counts only the stamps laid after it.
    void watch(InkSurface& s)
    {
        stamps.clear();
        s.setStampObserver([this](StrokePoint p, float size) { stamps.push_back({ p, size }); });
    }

private slots:
    // Rows give the display scale and the width passed to setBrushWidth; the size checked is
    // whatever brushWidth() reports afterwards.
    void aTapMakesOneDotOfTheBrushSize_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("width");
        QTest::newRow("scale 2, 10 points") << 2 << 10;
        QTest::newRow("scale 2, 3 points") << 2 << 3;
        QTest::newRow("scale 1, 20 points") << 1 << 20;
    }
    void aTapMakesOneDotOfTheBrushSize()
    {
        QFETCH(int, scale);
        QFETCH(int, width);
        InkEnvironment env(scale);
        auto s = makeSurface();
        s->setBrushWidth(width);
        // The stamps and the page are checked against this reported size, not against the
        // requested width.
        const int size = int(s->brushWidth());
        watch(*s);
        // A first and a last vertex at the same point make a tap, which has no length to sample.
        s->processVertex({ 200, 300 }, kFirstVertex);
        s->processVertex({ 200, 300 }, kLastVertex);

        // Every stamp must land on the tap point as the surface converts it, and must carry the
        // full brush size.
        const StrokePoint centre = s->converPointToGLPoint({ 200, 300 });
        QVERIFY(!stamps.empty());
        for (const Stamp& st : stamps) {
            QCOMPARE(st.at, centre);
            QCOMPARE(st.size, float(size));
        }
        // The dot: opaque at its centre, as wide as the brush, nothing elsewhere.
        const QImage page = s->getUIImage();
        // The page is in device pixels, so the tap point is multiplied by the scale: at scale 2 it
        // is (400, 600).
        const QPoint c(200 * scale, 300 * scale);
        QCOMPARE(alphaAt(page, c.x(), c.y()), 255);
        const QRect bounds = inkBounds(page);
        // All ink must fit in a size-by-size square centred on the tap. With a size of 20 at scale
        // 2, that square runs from (390, 590) to (410, 610).
        QVERIFY2(QRect(c.x() - size / 2, c.y() - size / 2, size, size).contains(bounds),
            qPrintable(QString("ink %1,%2 %3x%4")
                           .arg(bounds.x())
                           .arg(bounds.y())
                           .arg(bounds.width())
                           .arg(bounds.height())));
        // With threshold 127, inkBounds keeps only the more opaque pixels; that core must be at
        // least half the brush across.
        const QRect solid = inkBounds(page, 127);
        QVERIFY(solid.width() >= size / 2 && solid.height() >= size / 2);
        // The whole dot must also be at least three quarters of the brush wide, so a dot that is
        // too small fails.
        QVERIFY(bounds.width() >= size * 3 / 4);
    }

    // A stroke of only a first, an interim and a last vertex draws the segment from control point
    // 1 to 2. Nothing is drawn from the first point to control point 1.
    void theTwoPointEndingDrawsOnlyTheLastSegment()
    {
        InkEnvironment env;
        auto s = makeSurface();
        s->setBrushWidth(4);
        watch(*s);
        s->processVertex({ 100, 100 }, kFirstVertex);
        s->processVertex({ 130, 100 }, kInterimVertex);
        // While the stroke is still open with two control points, no stamp has been laid yet.
        QVERIFY(stamps.empty());
        const StrokePoint p1 = s->controlPoint(1);
        QCOMPARE(s->controlPointCount(), 2);
        s->processVertex({ 160, 100 }, kLastVertex);
        const StrokePoint p2 = s->controlPoint(2);
        QVERIFY(!stamps.empty());
        // Stamps must begin exactly at control point 1 and stay strictly short of control point 2.
        QCOMPARE(stamps.front().at, p1);
        for (const Stamp& st : stamps)
            QVERIFY(st.at.x >= p1.x && st.at.x < p2.x);
        // The page shows nothing between the first point and the second.
        const QImage page = s->getUIImage();
        // The doubling assumes the default environment's scale of 2.
        const int y = 100 * 2;
        QCOMPARE(alphaAt(page, 205, y), 0);
        // This keeps control point 1 more than the brush width past x 205, so the blank pixel at
        // 205 cannot belong to the drawn segment.
        QVERIFY(p1.x > 205 + 4);
        QVERIFY(alphaAt(page, int(p1.x) + 2, y) > 0);
    }

    // Each row gives a segment length and the number of samples expected for it. The 1400-pixel
    // row checks that the count is still 100.
    void segmentsAreSampledByLength_data()
    {
        QTest::addColumn<float>("length");
        QTest::addColumn<int>("samples");
        QTest::newRow("500 pixels: 100 samples") << 500.f << 100;
        QTest::newRow("6 pixels: 2 samples") << 6.f << 2;
        QTest::newRow("1400 pixels: at most 100") << 1400.f << 100; // across the page
    }
    void segmentsAreSampledByLength()
    {
        QFETCH(float, length);
        QFETCH(int, samples);
        InkEnvironment env;
        auto s = makeSurface();
        s->setBrushWidth(10);
        // Three moves of the pen give the width history two different factors.
        s->processVertex({ 100, 400 }, kFirstVertex);
        s->processVertex({ 140, 400 }, kInterimVertex);
        s->processVertex({ 200, 400 }, kInterimVertex);
        s->processVertex({ 280, 400 }, kInterimVertex);
        const float w1 = s->strokeFilter().w1;
        const float w2 = s->strokeFilter().w2;
        QVERIFY(w1 != w2);

        // Watching starts here, so only the curve's stamps are counted and the earlier vertices'
        // are not.
        watch(*s);
        const StrokePoint cp1 { 20, 300 };
        const StrokePoint cp2 { 20 + length, 300 };
        // The outer control points lie three steps beyond cp1 and cp2 on the same horizontal line.
        // The curve is therefore a straight run from cp1 to cp2, and x rises along it.
        const float step = length / 3;
        s->drawCatmullCurve({ cp1.x - step * 3, 300 }, cp1, cp2, { cp2.x + step * 3, 300 });

        // Stamps at most one pixel apart from cp1 up to, not including, cp2.
        QVERIFY(qAbs(int(stamps.size()) - int(length)) <= samples);
        // Sampling starts exactly on cp1.
        QCOMPARE(stamps.front().at, cp1);
        // Every gap must be positive and at most one pixel; the 0.0001 allows for float rounding.
        for (size_t i = 1; i < stamps.size(); ++i)
            QVERIFY(stamps[i].at.x - stamps[i - 1].at.x <= 1.0001f && stamps[i].at.x > stamps[i - 1].at.x);
        QVERIFY(stamps.back().at.x < cp2.x && stamps.back().at.x >= cp2.x - 1.0001f);
        // The size steps from w2 toward w1 once per sample line: n - 1 sizes, each held for one
        // sample spacing (the first one for two).
        std::vector<float> sizes;
        // runs[i] counts the consecutive stamps that share sizes[i]. A new entry opens whenever
        // the size differs from the stamp before it.
        std::vector<int> runs;
        for (const Stamp& st : stamps) {
            if (sizes.empty() || sizes.back() != st.size) {
                sizes.push_back(st.size);
                runs.push_back(0);
            }
            ++runs.back();
        }
        // With 100 samples, 99 distinct sizes are expected.
        QCOMPARE(int(sizes.size()), samples - 1);
        const float width = float(s->brushWidth());
        QCOMPARE(sizes.front(), width * w2);
        // The last size uses factor w2 + (w1 - w2) * (n - 2) / n. For n = 100 that is w2 + 0.98 *
        // (w1 - w2); for n = 2 it is w2 itself, the same as the first size.
        QCOMPARE(sizes.back(), width * (w2 + (w1 - w2) * float(samples - 2) / float(samples)));
        // Expected stamps per size: 500 / 100 = 5, 6 / 2 = 3, 1400 / 100 = 14.
        const int spacing = int(length) / samples;
        // The first size covers two spacings, plus up to two stamps for rounding; for 500 pixels
        // that is 10 to 12 stamps.
        QVERIFY(runs.front() >= 2 * spacing && runs.front() <= 2 * spacing + 2);
        for (size_t i = 1; i < runs.size(); ++i)
            QVERIFY(runs[i] == spacing || runs[i] == spacing + 1);
    }

    // A line to a point far off the page lays only the stamps that can touch the page, one pixel
    // apart as on the page, so it takes no longer than a line across the page.
    void aLineFarOffThePageStampsOnlyNearThePage_data()
    {
        // The endpoint goes up to the largest finite float.
        QTest::addColumn<float>("farX");
        QTest::newRow("2e9 pixels") << 2e9f;
        QTest::newRow("1e12 pixels") << 1e12f;
        QTest::newRow("the largest float") << std::numeric_limits<float>::max();
    }
    void aLineFarOffThePageStampsOnlyNearThePage()
    {
        QFETCH(float, farX);
        InkEnvironment env;
        auto s = makeSurface();
        s->setBrushWidth(10);
        watch(*s);
        s->renderLineFromPoint({ 20, 300 }, { farX, 300 }, 0, 0);
        // Stamps that can touch the page span at most the page width plus one brush width. The
        // count is bounded by that, whatever farX is.
        const float reach = float(s->pixelWidth()) + s->brushWidth();
        QVERIFY(!stamps.empty());
        QVERIFY(stamps.size() < size_t(reach) + 2);
        QCOMPARE(stamps.front().at.x, 20.f);
        // The stamps must still reach the page's right edge, so the line is cut short only off the
        // page.
        QVERIFY(stamps.back().at.x >= float(s->pixelWidth()));
        for (size_t i = 1; i < stamps.size(); ++i)
            QVERIFY(stamps[i].at.x - stamps[i - 1].at.x <= 1.0001f);
        // Wholly off the page: nothing.
        watch(*s);
        // Both ends lie far outside the page, to the left and below, so no stamp may be laid.
        s->renderLineFromPoint({ -5e8f, 300 }, { -farX, 5e8f }, 0, 0);
        QVERIFY(stamps.empty());
    }

    // A stroke whose points lie far off the page ends, with ink up to the page's edge.
    void aStrokeToAPointFarOffThePageEnds()
    {
        InkEnvironment env;
        auto s = makeSurface();
        s->setBrushWidth(6);
        // The last two vertices sit at x 2e9, and the last repeats the interim before it.
        s->processVertex({ 10, 10 }, kFirstVertex);
        s->processVertex({ 300, 10 }, kInterimVertex);
        s->processVertex({ 2e9, 10 }, kInterimVertex);
        s->processVertex({ 2e9, 10 }, kLastVertex);
        const QImage page = s->getUIImage();
        // Ink must reach within three pixels of the right edge, at y 20, which is stroke y 10 at
        // scale 2.
        QVERIFY(alphaAt(page, page.width() - 3, 20) > 0);
        QVERIFY(alphaAt(page, 700, 20) > 0);
    }

    // Jumps of hundreds of pixels between points shrink the velocity-sensitive width as far as it
    // can go.
    void aFastPenNeverShrinksBelowAFifthOfTheBrush()
    {
        InkEnvironment env;
        auto s = makeSurface();
        s->setBrushWidth(20);
        watch(*s);
        stroke(*s, { { 20, 20 }, { 700, 40 }, { 30, 800 }, { 720, 820 }, { 20, 60 }, { 700, 500 } });
        const float fifth = 0.2f * float(s->brushWidth());
        // Larger than any stamp size here, so the first stamp replaces it.
        float smallest = 1e9f;
        for (const Stamp& st : stamps)
            smallest = std::min(smallest, st.size);
        // The smallest size must sit at one fifth of the brush, within a small relative tolerance,
        // and below 1.01 of it. The floor must actually be reached, not just respected.
        QVERIFY2(smallest >= fifth * (1 - 1e-6f) && smallest < fifth * 1.01f,
            qPrintable(QString::number(smallest)));
    }

    // An interim point equal to the current filtered position adds no control point and lays no
    // stamp.
    void aRawPointOnTheFilteredPositionAddsNothing()
    {
        InkEnvironment env;
        auto s = makeSurface();
        s->setBrushWidth(5);
        s->processVertex({ 100, 100 }, kFirstVertex);
        watch(*s);
        s->processVertex({ 100, 100 }, kInterimVertex);
        QCOMPARE(s->controlPointCount(), 1);
        QVERIFY(stamps.empty());
    }

    void anInterimPointBeforeAnyFirstPointBecomesTheFirstControlPoint()
    {
        InkEnvironment env;
        auto s = makeSurface();
        s->setBrushWidth(5);
        // ignoreMessage must come before the call. It makes the warning expected, and Qt Test
        // fails the case if the warning is not logged.
        QTest::ignoreMessage(QtWarningMsg, "Unexpected Error: Process Vertex: kInterimVertex index: 1");
        s->processVertex({ 100, 100 }, kInterimVertex);
        // Despite the warning, the stray interim point is kept as the stroke's first control
        // point.
        QCOMPARE(s->controlPointCount(), 1);
    }

    void aStrayPointAfterAStrokeOfFourControlPointsIsDropped_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("interim") << int(kInterimVertex)
                                 << "Unexpected Error: Process Vertex: kInterimVertex index: 5";
        QTest::newRow("last") << int(kLastVertex) << "Unexpected Error: Process Vertex: kLastVertex index: 5";
    }
    // A vertex that arrives after a finished stroke logs a warning and changes nothing. The
    // control points, stamps, undo steps and page all stay as they were.
    void aStrayPointAfterAStrokeOfFourControlPointsIsDropped()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        InkEnvironment env;
        auto s = makeSurface();
        RecordingDelegate delegate;
        s->setDelegate(&delegate);
        s->setBrushWidth(5);
        stroke(*s, { { 100, 100 }, { 120, 110 }, { 140, 120 }, { 160, 130 }, { 180, 140 } });
        QCOMPARE(s->controlPointCount(), 4);
        // A snapshot of the four control points, compared one by one after the stray vertex.
        const StrokePoint kept[]
            = { s->controlPoint(0), s->controlPoint(1), s->controlPoint(2), s->controlPoint(3) };
        const QImage before = s->getUIImage();
        const int undoSteps = s->undoManager().undoCount();

        watch(*s);
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
        s->processVertex({ 400, 400 }, VertexType(type));
        QCOMPARE(s->controlPointCount(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(s->controlPoint(i), kept[i]);
        QVERIFY(stamps.empty());
        QCOMPARE(s->undoManager().undoCount(), undoSteps);
        QVERIFY(sameBytes(s->getUIImage(), before));
        // The delegate still receives the stray vertex's type.
        QCOMPARE(delegate.points.back().type, type); // still reported, so the desk's bookkeeping stays paired
    }

    // mode is a WritingMode value as an int. pixels is the brushWidth() expected after
    // setBrushWidth(width), and image is the brush image name. The eraser row, mode 2, keeps
    // particle.png at width 3.
    void brushWidthAndImage_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QString>("image");
        QTest::newRow("7 at scale 2") << 2 << 0 << 7 << 14 << "particle-small.png";
        QTest::newRow("7 at scale 1") << 1 << 0 << 7 << 9 << "particle.png";
        QTest::newRow("10 at scale 1") << 1 << 0 << 10 << 12 << "particle-big.png";
        QTest::newRow("11 at scale 2") << 2 << 1 << 11 << 22 << "particle.png";
        QTest::newRow("12 at scale 2") << 2 << 1 << 12 << 24 << "particle-big.png";
        QTest::newRow("eraser keeps its image") << 2 << 2 << 3 << 6 << "particle.png";
    }
    void brushWidthAndImage()
    {
        QFETCH(int, scale);
        QFETCH(int, mode);
        QFETCH(int, width);
        QFETCH(int, pixels);
        QFETCH(QString, image);
        InkEnvironment env(scale);
        auto s = makeSurface();
        s->setWritingMode(WritingMode(mode));
        s->setBrushWidth(uint32_t(width));
        QCOMPARE(int(s->brushWidth()), pixels);
        QCOMPARE(s->penBrushImageName(), image);
    }

    // Pen mode is velocity-sensitive. Highlighter mode adds a highlighter layer and turns velocity
    // off. Text mode removes the layer but leaves velocity off. Pen mode turns velocity back on.
    void writingModes()
    {
        InkEnvironment env;
        auto s = makeSurface();
        QVERIFY(s->velocitySensitive());
        s->setWritingMode(WritingMode::Highlighter);
        QVERIFY(s->hasHighlighterLayer());
        QVERIFY(!s->velocitySensitive());
        s->setWritingMode(WritingMode::Text);
        QVERIFY(!s->hasHighlighterLayer());
        QVERIFY(!s->velocitySensitive()); // text mode changes nothing else
        QTest::ignoreMessage(QtWarningMsg, "Unexpected error in setWritingMode");
        // An unknown mode value logs a warning, yet it is still stored as the current mode.
        s->setWritingMode(WritingMode(5));
        QCOMPARE(int(s->currentWritingMode()), 5);
        s->setWritingMode(WritingMode::Pen);
        QVERIFY(s->velocitySensitive());
    }

    void inkIsOpaqueWhateverTheColoursAlpha()
    {
        InkEnvironment env;
        auto s = makeSurface();
        s->setBrushWidth(10);
        // The colour is half transparent, yet the ink must land fully opaque in pure red.
        s->setColor(QColor::fromRgbF(1, 0, 0, 0.5));
        s->processVertex({ 300, 300 }, kFirstVertex);
        s->processVertex({ 300, 300 }, kLastVertex);
        // (600, 600) is stroke point (300, 300) at scale 2.
        const QColor c = s->getUIImage().pixelColor(600, 600);
        QCOMPARE(c.alpha(), 255);
        QCOMPARE(c.red(), 255);
        QCOMPARE(c.green(), 0);
    }

    void theEraserRemovesInk()
    {
        InkEnvironment env;
        auto s = makeSurface();
        s->setBrushWidth(6);
        line(*s, { 100, 300 }, { 500, 300 });
        QVERIFY(alphaAt(s->getUIImage(), 600, 600) > 200);
        s->setWritingMode(WritingMode::Eraser);
        s->setBrushWidth(30);
        // The 30-wide eraser crosses the pen line at stroke x 300, page x 600. Ink at page x 300
        // and 900 must survive it.
        line(*s, { 300, 200 }, { 300, 400 });
        const QImage page = s->getUIImage();
        QCOMPARE(alphaAt(page, 600, 600), 0);
        QVERIFY(alphaAt(page, 300, 600) > 200);
        QVERIFY(alphaAt(page, 900, 600) > 200);
    }

    void aHighlighterStrokeAbandonedByThePalmRuleLeavesNothing()
    {
        InkEnvironment env;
        auto s = makeSurface();
        s->setWritingMode(WritingMode::Highlighter);
        s->setBrushWidth(20);
        s->setColor(QColor(255, 220, 0));
        // The first callback sends each vertex TouchSelection passes on to processVertex; the
        // second cancels the current stroke.
        TouchSelection touches(
            { [&](QPointF p, VertexType type) { s->processVertex(p, type); }, [&] { s->cancelCurrentStroke(); } });
        const QImage blank = s->screenDrawable().image().copy();
        // The two touches are told apart by the addresses passed with them.
        const int palm = 1, pen = 2;
        using Phase = TouchSelection::Phase;
        touches.touchesBegan({ { &palm, Phase::Began, { 400, 700 } } });
        for (int i = 1; i <= 10; ++i)
            touches.touchesMoved({ { &palm, Phase::Moved, { 400.0 + i * 8, 700.0 + i * 3 } } });
        // While the palm moves, its highlighter stroke is already on screen.
        QVERIFY(!sameBytes(s->screenDrawable().image(), blank)); // the palm's stroke was showing

        touches.touchesBegan({ { &pen, Phase::Began, { 200, 300 } } });
        // The pen touching down abandons the palm's stroke, so no ink has reached the page.
        QVERIFY(inkPixelCount(s->getUIImage()) == 0);
        s->redrawScreen(); // the highlighter layer is composited in full: it must be empty
        QVERIFY(sameBytes(s->screenDrawable().image(), blank));

        touches.touchesMoved({ { &pen, Phase::Moved, { 260, 300 } } });
        touches.touchesEnded({ { &pen, Phase::Ended, { 320, 300 } } });
        const QRect ink = inkBounds(s->getUIImage());
        QVERIFY(!ink.isEmpty());
        // The pen's path, x 200 to 320 at y 300, covers page x 400 to 640 at y 600; all ink must
        // lie in that box.
        QVERIFY(QRect(380, 560, 300, 80).contains(ink)); // only the pen's stroke, nothing of the palm's
    }

    // Stroke (200, 110) must appear at page (400, 220), the same place it is drawn, so the screen
    // is not flipped.
    void theScreenShowsStrokesUprightAndThePartialCompositesMatchAFullOne()
    {
        InkEnvironment env;
        auto s = makeSurface();
        QImage paper(736, 924, QImage::Format_RGB32);
        paper.fill(QColor(250, 248, 240));
        s->setBackgroundTexture(paper, {}, {});
        s->publishCanvas();
        s->setBrushWidth(4);
        line(*s, { 100, 100 }, { 300, 120 });
        QCOMPARE(s->screenDrawable().image().pixelColor(400, 220).alpha(), 255);
        QVERIFY(s->screenDrawable().image().pixelColor(400, 220).red() < 100);

        s->setWritingMode(WritingMode::Highlighter);
        s->setBrushWidth(20);
        s->setColor(QColor(0, 160, 255));
        line(*s, { 100, 400 }, { 600, 420 });
        s->setWritingMode(WritingMode::Eraser);
        s->setBrushWidth(16);
        s->processVertex({ 200, 110 }, kFirstVertex);
        s->processVertex({ 260, 110 }, kInterimVertex);
        s->processVertex({ 320, 115 }, kInterimVertex);
        s->processVertex({ 380, 118 }, kInterimVertex);
        // Mid-stroke, with the eraser ring showing.
        const QImage partial = s->screenDrawable().image().copy();
        // The screen shown mid-stroke, with the eraser ring, must match a full redraw byte for
        // byte, and so must the screen after the last vertex.
        s->redrawScreen();
        QVERIFY(sameBytes(partial, s->screenDrawable().image()));
        s->processVertex({ 400, 120 }, kLastVertex);
        const QImage done = s->screenDrawable().image().copy();
        s->redrawScreen();
        QVERIFY(sameBytes(done, s->screenDrawable().image()));
    }

    void theScreenFollowsEveryChangeOfTheCanvas()
    {
        InkEnvironment env;
        auto s = makeSurface();
        s->setBrushWidth(4);
        // Copies the screen as the surface updated it, forces a full redraw, and compares. Any
        // incremental update that diverges from a full composite fails.
        const auto matchesFullRedraw = [&] {
            const QImage shown = s->screenDrawable().image().copy();
            s->redrawScreen();
            return sameBytes(shown, s->screenDrawable().image());
        };
        // 1472 by 1728 is the 736 by 864 page at scale 2.
        s->putUIImage(noiseImage(1472, 1728, 4));
        QVERIFY(matchesFullRedraw());
        line(*s, { 100, 100 }, { 300, 140 });
        s->undo();
        QVERIFY(matchesFullRedraw());
        s->redo();
        QVERIFY(matchesFullRedraw());
        QImage patch(50, 50, QImage::Format_ARGB32_Premultiplied);
        patch.fill(Qt::magenta);
        s->putUIImageInRect(patch, { 400, 400, 50, 50 });
        QVERIFY(matchesFullRedraw());
        s->clearImageInRect({ 410, 410, 10, 10 });
        QVERIFY(matchesFullRedraw());
        s->eraseAll();
        QVERIFY(matchesFullRedraw());
        s->undo();
        QVERIFY(matchesFullRedraw());
        // Undoing eraseAll brings back the patch: rect (400, 400, 50, 50) covers page pixels 800
        // to 900, and (860, 860) lies within it.
        QCOMPARE(s->screenDrawable().image().pixelColor(860, 860), QColor(Qt::magenta));
    }

    void aHighlighterStrokeLandsAtThirtyPercent()
    {
        InkEnvironment env;
        auto s = makeSurface();
        s->setWritingMode(WritingMode::Highlighter);
        s->setBrushWidth(30);
        s->setColor(QColor(0, 0, 255));
        // Overlapping passes of one stroke do not darken.
        stroke(*s, { { 100, 100 }, { 200, 100 }, { 300, 100 }, { 200, 101 }, { 100, 102 }, { 300, 100 } });
        const QColor once = s->getUIImage().pixelColor(400, 200);
        // 30% of 255 is 76.5, so alpha must be within 2 of 77, with full blue.
        QVERIFY2(qAbs(once.alpha() - 77) <= 2 && qAbs(once.blue() - 255) <= 3,
            qPrintable(QString("%1 %2").arg(once.alpha()).arg(once.blue())));
        // A second stroke over it does.
        line(*s, { 150, 100 }, { 250, 100 });
        const int twice = s->getUIImage().pixelColor(400, 200).alpha();
        // Two layers give 1 - 0.7 * 0.7 = 0.51 coverage, and 0.51 * 255 is about 130, so the check
        // allows 131 plus or minus 3.
        QVERIFY2(qAbs(twice - 131) <= 3, qPrintable(QString::number(twice)));
    }

    void inTextModeTheTextLayerIsNotOnScreen()
    {
        // At scale 1, text-layer pixels map straight to screen pixels, so (55, 65) lies inside the
        // red rectangle.
        InkEnvironment env(1);
        auto s = makeSurface();
        QImage text(736, 864, QImage::Format_ARGB32_Premultiplied);
        text.fill(Qt::transparent);
        QPainter(&text).fillRect(QRect(50, 60, 20, 10), Qt::red);
        s->setTextLayerImage(text);
        s->setHasText(true);
        s->publishCanvas();
        QCOMPARE(s->screenDrawable().image().pixelColor(55, 65), QColor(Qt::red));
        s->setWritingMode(WritingMode::Text);
        s->publishCanvas();
        QCOMPARE(s->screenDrawable().image().pixelColor(55, 65).alpha(), 0);
    }

    void mirrorsFollowThePenWhileTheScreenWaits()
    {
        InkEnvironment env;
        auto s = makeSurface();
        // A mirror that counts its draws and commits, and asks for the screen to pause while a
        // stroke is in progress.
        struct Zoom : InkSurface::Mirror {
            int draws = 0, commits = 0;
            void drawMirror(InkSurface&) override { ++draws; }
            bool pausesScreenDuringStroke() const override { return true; }
            void strokeCommitted() override { ++commits; }
        } zoom;
        s->addMirror(&zoom);
        s->setBrushWidth(5);
        const QImage before = s->screenDrawable().image().copy();
        s->processVertex({ 100, 100 }, kFirstVertex);
        for (int i = 1; i < 6; ++i)
            s->processVertex({ 100.0 + i * 20, 100 }, kInterimVertex);
        // During the stroke the mirror is drawn repeatedly while the screen stays exactly as
        // before.
        QVERIFY(zoom.draws >= 3);
        QVERIFY(sameBytes(s->screenDrawable().image(), before));
        s->processVertex({ 240, 100 }, kLastVertex);
        // The last vertex commits the stroke once, and only then does the screen change.
        QCOMPARE(zoom.commits, 1);
        QVERIFY(!sameBytes(s->screenDrawable().image(), before));
        // zoom is declared after s, so it is destroyed first; it is removed from the surface
        // before that.
        s->removeMirror(&zoom);
    }
};

INKWARDEN_TEST_MAIN(TestStrokePipeline)

} // namespace test_StrokePipeline

#include "test_StrokePipeline.moc"
