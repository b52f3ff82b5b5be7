/*
 * Tests InkSurfaceReserve, which keeps the context and layers ("parts") of the last surface
 * destroyed, or parts made ahead by InkSurface::prepareInBackground, so that the next surface of
 * the same scale takes them instead of making a context. The helpers give a surface paper, ink,
 * highlighter, text and settings. SurfaceState records what a surface shows, so a surface built on
 * taken parts can be compared with a fresh one. TestAccess::glContextsMade shows whether a surface
 * took parts or made its own context. Each test starts and ends with an empty reserve, and kept
 * parts expire after kKeepSeconds of the run loop's clock.
 */
#include "InkTestSupport.h"
#include "ink/InkSurfaceReserve.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

namespace test_InkSurfaceReserve {

// Paper of one colour whose top left corner is cut away (the corners show there).
QImage plainPaper(QColor colour)
{
    // 736 by 924 pixels; the cover corner shows through the cleared 8x8 square at the top left.
    QImage paper(736, 924, QImage::Format_ARGB32_Premultiplied);
    paper.fill(colour);
    QPainter painter(&paper);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(QRect(0, 0, 8, 8), Qt::transparent);
    return paper;
}

QImage corner(QColor colour)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Everything a reused surface might carry over, compared field by field by the defaulted
// operator==.
struct SurfaceState {
    int inkPixels = 0;
    int screenPixels = 0;
    bool textLayer = false;
    bool highlighterLayer = false;
    int undoCount = 0;
    bool dirty = false;
    bool wristProtection = false;
    float writingPosition = 0;
    bool operator==(const SurfaceState&) const = default;
};

SurfaceState stateOf(InkSurface& s)
{
    // Publishing first makes the screen drawable show the current canvas before its pixels are
    // counted.
    s.publishCanvas();
    return { inkPixelCount(s.getUIImage()), inkPixelCount(s.screenDrawable().image()), s.hasTextLayer(),
        s.hasHighlighterLayer(), s.undoManager().undoCount(), s.isDirty(), s.wristProtectionOn(),
        s.writingPosition() };
}

// Everything a notebook's page leaves on a surface: paper, ink, highlighter, text, history.
void useFully(InkSurface& s)
{
    s.setBackgroundTexture(plainPaper(Qt::yellow), corner(Qt::red), corner(Qt::green));
    s.setBrushWidth(6);
    line(s, { 100, 100 }, { 300, 100 });
    s.setWritingMode(WritingMode::Highlighter);
    line(s, { 100, 200 }, { 300, 200 });
    QImage text(736, 864, QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    QPainter(&text).fillRect(QRect(60, 70, 20, 10), Qt::red);
    s.setTextLayerImage(text);
    s.setHasText(true);
    s.setWristProtectionOn(true);
    s.setWritingPosition(123);
    s.publishCanvas();
}

class TestInkSurfaceReserve : public QObject {
    Q_OBJECT

private slots:
    // Dropping before and after each test keeps parts from one test out of the next.
    void init() { InkSurfaceReserve::drop(); }
    void cleanup() { InkSurfaceReserve::drop(); }

    void theNextSurfaceTakesTheContextTheLastOneLeft()
    {
        InkEnvironment env(2);
        makeSurface().reset();
        // Destroying the only surface leaves its parts in the reserve.
        QVERIFY(InkSurfaceReserve::holdsParts());
        const int made = TestAccess::glContextsMade();
        auto second = makeSurface();
        // No context is added because the second surface took the kept one, which empties the
        // reserve.
        QCOMPARE(TestAccess::glContextsMade(), made);
        QVERIFY(!InkSurfaceReserve::holdsParts());
        second.reset();

        // Layers of another scale do not fit: a context is made afresh.
        Screen::setMainScale(1);
        auto third = makeSurface();
        QCOMPARE(TestAccess::glContextsMade(), made + 1);
        // At scale 1 the new surface is 736 pixels wide.
        QCOMPARE(third->pixelWidth(), 736);
    }

    void onlyTheLastSurfaceToGoIsKept()
    {
        InkEnvironment env(2);
        auto first = makeSurface();
        auto second = makeSurface();
        first.reset();
        // A surface that goes while another still lives leaves nothing behind.
        QVERIFY(!InkSurfaceReserve::holdsParts());
        second.reset();
        QVERIFY(InkSurfaceReserve::holdsParts());
    }

    void aSurfaceOnTakenPartsStartsAsAFreshOne()
    {
        InkEnvironment env(2);
        SurfaceState fresh;
        {
            auto s = makeSurface();
            // A new surface's snapshot is the reference; the checks below confirm it is blank, so
            // the comparison means something.
            fresh = stateOf(*s);
            useFully(*s);
            QVERIFY(stateOf(*s).inkPixels > 0);
        }
        QVERIFY(InkSurfaceReserve::holdsParts());
        auto taken = makeSurface();
        QVERIFY(!InkSurfaceReserve::holdsParts());
        QCOMPARE(fresh.inkPixels, 0);
        QCOMPARE(fresh.screenPixels, 0);
        // Every field matches, so ink, highlighter, text, history, dirtiness, wrist protection and
        // writing position were all reset.
        QVERIFY(stateOf(*taken) == fresh);
        // And it writes as a fresh one does.
        taken->setBrushWidth(6);
        line(*taken, { 100, 400 }, { 300, 400 });
        const QRect ink = inkBounds(taken->getUIImage());
        // Page y 400 lands around pixel row 800, where a fresh surface draws it.
        QVERIFY(ink.top() > 780 && ink.bottom() < 820);
    }

    void paperLeftBehindShowsOnlyWhenAskedForAgain()
    {
        InkEnvironment env(2);
        const QImage yellow = plainPaper(Qt::yellow);
        const QImage blue = plainPaper(Qt::blue);
        const QImage red = corner(Qt::red);
        const QImage green = corner(Qt::green);
        {
            auto s = makeSurface();
            s->setBackgroundTexture(yellow, red, green);
            s->publishCanvas();
            QCOMPARE(s->screenDrawable().image().pixelColor(40, 40), QColor(Qt::yellow));
        }
        auto s = makeSurface();
        s->publishCanvas();
        // The yellow paper left behind is not drawn: the middle pixel is fully transparent.
        QCOMPARE(alphaAt(s->screenDrawable().image(), 40, 40), 0);

        struct Step {
            QImage paper;
            QImage coverCorner;
            QColor middle;
            QColor topLeft;
        };
        // The steps change the paper, then the cover corner, then return to the paper and corner
        // the first surface left, which must show again once set.
        const std::vector<Step> steps { { yellow, red, Qt::yellow, Qt::red },
            { blue, red, Qt::blue, Qt::red }, { blue, green, Qt::blue, Qt::green },
            { yellow, red, Qt::yellow, Qt::red } };
        for (const Step& step : steps) {
            s->setBackgroundTexture(step.paper, step.coverCorner, green);
            s->publishCanvas();
            const QImage screen = s->screenDrawable().image();
            QCOMPARE(screen.pixelColor(40, 40), step.middle);
            // (5, 5) lies in the paper's cleared corner, so it shows the second argument of
            // setBackgroundTexture.
            QCOMPARE(screen.pixelColor(5, 5), step.topLeft);
        }
    }

    // Made on a worker while a notebook opens: the next surface takes them and makes no context
    // of its own, and starts as a fresh one.
    void partsPreparedMeanwhileAreTakenByTheNextSurface()
    {
        InkEnvironment env(2);
        SurfaceState fresh;
        {
            auto s = makeSurface();
            fresh = stateOf(*s);
        }
        // The reserve is emptied so that only the background preparation can fill it.
        InkSurfaceReserve::drop();
        const int made = TestAccess::glContextsMade();
        InkSurface::prepareInBackground();
        QVERIFY(InkSurfaceReserve::holdsParts());
        auto taken = makeSurface();
        // The one new context is the one prepared in the background; the surface made none of its
        // own.
        QCOMPARE(TestAccess::glContextsMade(), made + 1);
        QVERIFY(!InkSurfaceReserve::holdsParts());
        QVERIFY(stateOf(*taken) == fresh);
        taken->setBrushWidth(6);
        line(*taken, { 100, 400 }, { 300, 400 });
        const QRect ink = inkBounds(taken->getUIImage());
        QVERIFY(ink.top() > 780 && ink.bottom() < 820);
        taken->publishCanvas();
        // The ink also reaches the screen drawable once published, so the prepared parts draw as
        // made ones do.
        QVERIFY(inkPixelCount(taken->screenDrawable().image()) > 0);
    }

    void nothingIsPreparedWhileFittingPartsAreKept()
    {
        InkEnvironment env(2);
        makeSurface().reset();
        const int made = TestAccess::glContextsMade();
        InkSurface::prepareInBackground();
        // While fitting parts are kept, neither call makes a context.
        InkSurface::prepareInBackground();
        auto taken = makeSurface();
        QCOMPARE(TestAccess::glContextsMade(), made);
        // Kept parts of another scale do not stop the preparation.
        taken.reset();
        Screen::setMainScale(1);
        // The kept parts fit the old scale, so this preparation goes ahead, and its context is the
        // only one added.
        InkSurface::prepareInBackground();
        auto other = makeSurface();
        QCOMPARE(TestAccess::glContextsMade(), made + 1);
        QCOMPARE(other->pixelWidth(), 736);
    }

    void droppingWaitsForThePartsBeingMade()
    {
        InkEnvironment env(2);
        InkSurface::prepareInBackground();
        // Parts still being made must not reach the reserve after drop returns: holdsParts is
        // false, and the next surface makes its own context.
        InkSurfaceReserve::drop();
        QVERIFY(!InkSurfaceReserve::holdsParts());
        const int made = TestAccess::glContextsMade();
        // made is read after the drop, so the background context is already counted and only the
        // surface's own context adds one.
        makeSurface();
        QCOMPARE(TestAccess::glContextsMade(), made + 1);
    }

    void keptPartsGoAfterAWhile()
    {
        InkEnvironment env(2);
        makeSurface().reset();
        // Just under kKeepSeconds the parts are still held; one second past it they are gone.
        RunLoop::main().advance(InkSurfaceReserve::kKeepSeconds - 1);
        QVERIFY(InkSurfaceReserve::holdsParts());
        RunLoop::main().advance(2);
        QVERIFY(!InkSurfaceReserve::holdsParts());
        const int made = TestAccess::glContextsMade();
        makeSurface();
        QCOMPARE(TestAccess::glContextsMade(), made + 1);
    }
};

INKWARDEN_TEST_MAIN(TestInkSurfaceReserve)

} // namespace test_InkSurfaceReserve

#include "test_InkSurfaceReserve.moc"
