/*
 * Checks the view tree: how frame, bounds, center and transform follow from each other, how
 * subviews autoresize when a superview changes size, how layout and drawing wait for a run-loop
 * flush, how subviews are ordered and told about moves, how points convert through turned and
 * mirrored views, how a view renders offscreen, and how animations move the picture while getters
 * and hit tests use the model values. The helper views write into a shared QStringList, so a test
 * can compare the order of their callbacks. makeView builds a plain view with a tag and an
 * optional background. init puts every test on the manual clock, so time moves only when the test
 * advances it.
 */
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace test_View {

namespace {

// Logs its layout passes (with its size at the time) and drawing into a shared list.
class LoggingView : public View {
public:
    // The log is held by pointer, so it must outlive the view.
    LoggingView(QString name, QStringList* log, const QRectF& frame = {})
        : View(frame)
        , m_name(std::move(name))
        , m_log(log)
    {
    }
    // Logs the name first, then each subview's frame as it stands when layout runs, so a test can
    // see that autoresizing happened before layout.
    void layoutSubviews() override
    {
        *m_log << m_name;
        for (const auto& sub : subviews())
            childFramesAtLayout << sub->frame();
    }
    // Grows with each pass; the tests read the last entry.
    QList<QRectF> childFramesAtLayout;

private:
    QString m_name;
    QStringList* m_log;
};

// Logs the hierarchy notifications it gets.
class HookView : public View {
public:
    HookView(QString name, QStringList* log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    // A null superview means the view is being removed.
    void willMoveToSuperview(View* s) override
    {
        *m_log << m_name + " willMoveToSuperview " + (s ? "view" : "none");
    }
    void didMoveToSuperview() override { *m_log << m_name + " didMoveToSuperview"; }
    void willMoveToWindow(Window* w) override
    {
        *m_log << m_name + " willMoveToWindow " + (w ? "window" : "none");
    }
    // Reads window() after the move, so the log shows where the view ended up.
    void didMoveToWindow() override
    {
        *m_log << m_name + " didMoveToWindow " + (window() ? "window" : "none");
    }
    void didAddSubview(View*) override { *m_log << m_name + " didAddSubview"; }
    void willRemoveSubview(View*) override { *m_log << m_name + " willRemoveSubview"; }

private:
    QString m_name;
    QStringList* m_log;
};

class DrawingView : public View {
public:
    using View::View;
    // Counts calls, keeps the dirty rect it was given and always fills the left half of the bounds
    // red; the render test checks that half.
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        ++draws;
        lastRect = rect;
        painter.fillRect(
            QRectF(bounds().x(), bounds().y(), bounds().width() / 2, bounds().height()), Qt::red);
    }
    int draws = 0;
    QRectF lastRect;
};

// A 10-point red mark at markX.
class MarkView : public View {
public:
    using View::View;
    // Ignores the dirty rect and always fills the full-height strip at markX, so a redraw shows
    // whether the old strip was cleared.
    void drawRect(QPainter& painter, const QRectF&) override
    {
        painter.fillRect(QRectF(markX, 0, 10, bounds().height()), Qt::red);
    }
    double markX = 0;
};

// With the default invalid colour no background is set and the view stays transparent.
std::shared_ptr<View> makeView(const QRectF& frame, int tag = 0, QColor color = QColor())
{
    auto v = std::make_shared<View>(frame);
    v->setTag(tag);
    if (color.isValid())
        v->setBackgroundColor(color);
    return v;
}

// Lists subview tags from back to front, so the front-most view is last.
QStringList tagsOf(const View* v)
{
    QStringList out;
    for (const auto& sub : v->subviews())
        out << QString::number(sub->tag());
    return out;
}

// The 1e-9 tolerance takes up the rounding from the sine and cosine of quarter turns, where an
// exact compare would fail.
bool near(const QPointF& a, const QPointF& b)
{
    return qAbs(a.x() - b.x()) < 1e-9 && qAbs(a.y() - b.y()) < 1e-9;
}

bool near(const QRectF& a, const QRectF& b)
{
    return near(a.topLeft(), b.topLeft()) && qAbs(a.width() - b.width()) < 1e-9
        && qAbs(a.height() - b.height()) < 1e-9;
}

} // namespace

class TestView : public QObject {
    Q_OBJECT
private slots:
    void init() { TestDriver::useManualClock(); }

    // Frames set under transforms: the transformed box of the new bounds is the frame.
    void frameUnderTransform_data()
    {
        // Each row gives a transform, a frame set under it, and the bounds size and center that
        // must follow.
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QSizeF>("boundsSize");
        QTest::addColumn<QPointF>("center");
        const QTransform minusQuarter = Geometry::makeRotation(-M_PI / 2);
        const QTransform plusQuarter = Geometry::makeRotation(M_PI / 2);
        QTest::newRow("identity") << QTransform() << QRectF(10, 20, 30, 40) << QSizeF(30, 40)
                                  << QPointF(25, 40);
        // A 90 x 240 frame at (80, 80) under a quarter turn gives 240 x 90 bounds and a center of
        // (80 + 45, 80 + 120) = (125, 200).
        QTest::newRow("text box -90")
            << minusQuarter << QRectF(80, 80, 90, 240) << QSizeF(240, 90) << QPointF(125, 200);
        QTest::newRow("desktop +90") << plusQuarter << QRectF(44, 0, 980, 748) << QSizeF(748, 980)
                                     << QPointF(534, 374);
        QTest::newRow("desktop -90") << minusQuarter << QRectF(44, 0, 980, 748) << QSizeF(748, 980)
                                     << QPointF(534, 374);
        QTest::newRow("toolbar -90") << minusQuarter << QRectF(0, -10, 44, 768) << QSizeF(768, 44)
                                     << QPointF(22, 374);
        QTest::newRow("overlay +90") << plusQuarter << QRectF(0, 18, 736, 864) << QSizeF(864, 736)
                                     << QPointF(368, 450);
        QTest::newRow("scroll view +90")
            << plusQuarter << QRectF(25, 25, 600, 360) << QSizeF(360, 600) << QPointF(325, 205);
        QTest::newRow("page control +90")
            << plusQuarter << QRectF(20, 25, 15, 360) << QSizeF(360, 15) << QPointF(27.5, 205);
        QTest::newRow("half turn") << Geometry::makeRotation(M_PI) << QRectF(100, 680, 24, 24)
                                   << QSizeF(24, 24) << QPointF(112, 692);
        QTest::newRow("mirror x") << Geometry::makeScale(-1, 1) << QRectF(10, 10, 100, 50) << QSizeF(100, 50)
                                  << QPointF(60, 35);
        // The frame is divided by the scale: 200 / 2 = 100 wide and 25 / 0.5 = 50 high; the
        // negative sign flips the view but does not change the size.
        QTest::newRow("scale -2, 0.5")
            << Geometry::makeScale(-2, 0.5) << QRectF(0, 0, 200, 25) << QSizeF(100, 50) << QPointF(100, 12.5);
        QTest::newRow("scale -1, -1")
            << Geometry::makeScale(-1, -1) << QRectF(5, 5, 10, 20) << QSizeF(10, 20) << QPointF(10, 15);
        // The frame 100 x 200 turned back and halved gives bounds of 200 / 2 = 100 by 100 / 2 =
        // 50.
        QTest::newRow("turned and doubled") << Geometry::scale(plusQuarter, 2, 2) << QRectF(0, 0, 100, 200)
                                            << QSizeF(100, 50) << QPointF(50, 100);
        // The center is the frame's center (10, 10) less the translation (10, 5), which gives (0,
        // 5); the frame stays where it was set.
        QTest::newRow("translated") << Geometry::makeTranslation(10, 5) << QRectF(0, 0, 20, 20)
                                    << QSizeF(20, 20) << QPointF(0, 5);
    }
    void frameUnderTransform()
    {
        QFETCH(QTransform, transform);
        QFETCH(QRectF, frame);
        QFETCH(QSizeF, boundsSize);
        QFETCH(QPointF, center);
        // The starting frame matches no row, so setFrame has to replace both bounds and center.
        View v(QRectF(100, 100, 200, 50));
        v.setTransform(transform);
        v.setFrame(frame);
        QCOMPARE(v.bounds().size(), boundsSize);
        QCOMPARE(v.bounds().topLeft(), QPointF(0, 0));
        QVERIFY2(near(v.center(), center), qPrintable(QDebug::toString(v.center())));
        QVERIFY2(near(v.frame(), frame), qPrintable(QDebug::toString(v.frame())));
        // setFrame never changes the transform, only bounds and center.
        QCOMPARE(v.transform(), transform);
    }

    void settingTransformKeepsCenterAndBounds()
    {
        View v(QRectF(100, 100, 200, 50));
        // The 200 x 50 view at (100, 100) has its center at (200, 125); a quarter turn about that
        // center shows it 50 x 200 at (175, 25).
        v.setTransform(Geometry::makeRotation(-M_PI / 2));
        QCOMPARE(v.center(), QPointF(200, 125));
        QCOMPARE(v.bounds(), QRectF(0, 0, 200, 50));
        QVERIFY(near(v.frame(), QRectF(175, 25, 50, 200)));
        // A turn that is not a multiple of 90 degrees: the frame is the bounding box.
        View w(QRectF(0, 0, 100, 100));
        w.setTransform(Geometry::scale(Geometry::makeRotation(M_PI / 4), 2, 1));
        // A 200 x 100 box turned 45 degrees has a bounding box of (200 + 100) / sqrt(2) on each
        // side.
        const double side = (200 + 100) / std::sqrt(2.0);
        QVERIFY(qAbs(w.frame().width() - side) < 1e-9 && qAbs(w.frame().height() - side) < 1e-9);
        QCOMPARE(w.center(), QPointF(50, 50));
    }

    void boundsOriginShiftsSubviews()
    {
        auto root = makeView(QRectF(0, 0, 200, 200));
        auto parent = makeView(QRectF(0, 0, 100, 100));
        auto child = makeView(QRectF(10, 10, 10, 10));
        root->addSubview(parent);
        parent->addSubview(child);
        QCOMPARE(child->convertPointToView(QPointF(0, 0), parent.get()), QPointF(10, 10));
        // Moving the bounds origin to (5, -5) shifts the content, not the frame: the child's (10,
        // 10) shows at (10 - 5, 10 + 5) = (5, 15).
        parent->setBounds(QRectF(5, -5, 100, 100));
        QCOMPARE(parent->frame(), QRectF(0, 0, 100, 100));
        QCOMPARE(child->convertPointToView(QPointF(0, 0), nullptr), QPointF(5, 15));
    }

    void autoresizing_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QSizeF>("newParentSize");
        QTest::addColumn<QRectF>("expected");
        using V = View;
        // The parent grows from 100 x 100 to 200 x 150. The child (10, 10, 30, 30) has a margin of
        // 10 before it and 60 after it on each axis.
        const QSizeF bigger(200, 150);
        QTest::newRow("none") << 0 << bigger << QRectF(10, 10, 30, 30);
        QTest::newRow("width") << int(V::FlexibleWidth) << bigger << QRectF(10, 10, 130, 30);
        QTest::newRow("left margin") << int(V::FlexibleLeftMargin) << bigger << QRectF(110, 10, 30, 30);
        QTest::newRow("right margin") << int(V::FlexibleRightMargin) << bigger << QRectF(10, 10, 30, 30);
        // The 100 extra points are shared 10 : 60 between the two flexible margins.
        QTest::newRow("both margins share by size") << int(V::FlexibleLeftMargin | V::FlexibleRightMargin)
                                                    << bigger << QRectF(10 + 100.0 * 10 / 70, 10, 30, 30);
        // Shared 10 : 30 : 60, the left margin gains 10 to become 20 and the width gains 30 to
        // become 60.
        QTest::newRow("all three share")
            << int(V::FlexibleLeftMargin | V::FlexibleWidth | V::FlexibleRightMargin) << bigger
            << QRectF(20, 10, 60, 30);
        // Both sizes grow by the whole change: width 30 + 100, height 30 + 50.
        QTest::newRow("width and height (18)") << 18 << bigger << QRectF(10, 10, 130, 80);
        QTest::newRow("top and bottom margins") << int(V::FlexibleTopMargin | V::FlexibleBottomMargin)
                                                << bigger << QRectF(10, 10 + 50.0 * 10 / 70, 30, 30);
        // The parent shrinks by 60, so the width would be 30 - 60 = -30; it is clamped to 0.
        QTest::newRow("shrink below zero clamps")
            << int(V::FlexibleWidth) << QSizeF(40, 100) << QRectF(10, 10, 0, 30);
    }
    void autoresizing()
    {
        QFETCH(int, mask);
        QFETCH(QSizeF, newParentSize);
        QFETCH(QRectF, expected);
        auto parent = makeView(QRectF(0, 0, 100, 100));
        auto child = makeView(QRectF(10, 10, 30, 30));
        child->setAutoresizingMask(mask);
        parent->addSubview(child);
        parent->setFrame(QRectF(QPointF(0, 0), newParentSize));
        QVERIFY2(near(child->frame(), expected), qPrintable(QDebug::toString(child->frame())));
    }

    // Autoresizing acts on the shown frame, then maps the change back into the turned bounds.
    void autoresizingTurnedViewGoesThroughFrameRule()
    {
        auto parent = makeView(QRectF(0, 0, 100, 100));
        auto child = makeView(QRectF(35, 20, 30, 60)); // bounds 30 x 60 ...
        child->setTransform(Geometry::makeRotation(M_PI / 2)); // ... shown 60 x 30 at (20, 35)
        child->setAutoresizingMask(View::FlexibleWidth);
        parent->addSubview(child);
        parent->setBounds(QRectF(0, 0, 200, 100));
        // The shown width 60 gains 100 to become 160, and because of the quarter turn the bounds
        // become 30 x 160.
        QVERIFY(near(child->frame(), QRectF(20, 35, 160, 30)));
        QCOMPARE(child->bounds().size(), QSizeF(30, 160));
    }

    void autoresizingOffLeavesSubviews()
    {
        auto parent = makeView(QRectF(0, 0, 100, 100));
        auto child = makeView(QRectF(10, 10, 30, 30));
        child->setAutoresizingMask(View::FlexibleWidth);
        // With autoresizing off, the child's own mask has no effect.
        parent->setAutoresizesSubviews(false);
        parent->addSubview(child);
        parent->setBounds(QRectF(0, 0, 300, 100));
        QCOMPARE(child->frame(), QRectF(10, 10, 30, 30));
    }

    void layoutIsDeferredToTheFlushTopDownOncePerView()
    {
        Window window;
        QStringList log;
        auto a = std::make_shared<LoggingView>("a", &log, QRectF(0, 20, 768, 1004));
        auto b = std::make_shared<LoggingView>("b", &log, QRectF(0, 0, 100, 100));
        auto c = std::make_shared<LoggingView>("c", &log, QRectF(0, 0, 50, 50));
        b->setAutoresizingMask(View::FlexibleWidth);
        window.addSubview(a);
        a->addSubview(b);
        b->addSubview(c);
        RunLoop::main().flush();
        // The first flush lays out every view once, from top to bottom.
        QCOMPARE(log, (QStringList { "a", "b", "c" }));
        log.clear();

        // Marks in any order, several times; the size change autoresizes b before any layout.
        c->setNeedsLayout();
        // a widens from 768 to 1024, so b, with a flexible width, goes from 100 to 356 at once.
        a->setFrame(QRectF(0, 20, 1024, 748));
        QVERIFY(log.isEmpty()); // never inside setFrame
        b->setNeedsLayout();
        c->setNeedsLayout();
        a->setNeedsLayout();
        // A single turn runs all the deferred layout: a, b and c once each, in tree order, however
        // often and in whatever order they were marked.
        RunLoop::main().performTurn([] {});
        QCOMPARE(log, (QStringList { "a", "b", "c" }));
        // b already has its new width when a's layoutSubviews runs.
        QCOMPARE(a->childFramesAtLayout.last(), QRectF(0, 0, 356, 100));
        log.clear();
        RunLoop::main().flush();
        QVERIFY(log.isEmpty());
    }

    void layoutIfNeededRunsNowFromTheHighestMarkedAncestor()
    {
        Window window;
        QStringList log;
        auto a = std::make_shared<LoggingView>("a", &log, QRectF(0, 0, 100, 100));
        auto b = std::make_shared<LoggingView>("b", &log, QRectF(0, 0, 100, 100));
        auto c = std::make_shared<LoggingView>("c", &log, QRectF(0, 0, 100, 100));
        window.addSubview(a);
        a->addSubview(b);
        b->addSubview(c);
        RunLoop::main().flush();
        log.clear();
        b->setNeedsLayout();
        c->setNeedsLayout();
        // Layout starts from b, the highest marked ancestor, and runs down; a was not marked and
        // is not logged.
        c->layoutIfNeeded();
        QCOMPARE(log, (QStringList { "b", "c" }));
        // The flush finds nothing left to lay out.
        RunLoop::main().flush();
        QCOMPARE(log, (QStringList { "b", "c" }));
    }

    void viewsOutsideAWindowWaitForIt()
    {
        Window window;
        QStringList log;
        auto v = std::make_shared<LoggingView>("v", &log, QRectF(0, 0, 10, 10));
        RunLoop::main().flush();
        // A view outside any window is never laid out, and adding it to one does not lay it out
        // right away.
        QVERIFY(log.isEmpty());
        window.addSubview(v);
        QVERIFY(log.isEmpty());
        RunLoop::main().flush();
        QCOMPARE(log, QStringList { "v" });
    }

    void drawRectRunsOnceInTheFlushWithTheDirtyRect()
    {
        Window window;
        auto v = std::make_shared<DrawingView>(QRectF(0, 0, 40, 20));
        window.addSubview(v);
        RunLoop::main().flush();
        // The first flush draws the whole bounds.
        QCOMPARE(v->draws, 1);
        QCOMPARE(v->lastRect, QRectF(0, 0, 40, 20));
        v->setNeedsDisplay();
        // Marks coalesce: one draw on the next flush, none before it.
        v->setNeedsDisplay();
        QCOMPARE(v->draws, 1);
        RunLoop::main().flush();
        QCOMPARE(v->draws, 2);
        v->setNeedsDisplayInRect(QRectF(1, 1, 2, 2));
        // The two dirty rects are joined: (1, 1, 2, 2) and (5, 1, 2, 2) give (1, 1, 6, 2).
        v->setNeedsDisplayInRect(QRectF(5, 1, 2, 2));
        RunLoop::main().flush();
        QCOMPARE(v->draws, 3);
        QCOMPARE(v->lastRect, QRectF(1, 1, 6, 2));
        // With nothing dirty, a flush does not draw.
        RunLoop::main().flush();
        QCOMPARE(v->draws, 3);
    }

    // A whole redraw at the same size draws on a clear picture: nothing of the last drawing
    // stays, and a copy of the last picture taken meanwhile keeps what it showed.
    void aWholeRedrawStartsClear()
    {
        Window window;
        auto v = std::make_shared<MarkView>(QRectF(0, 0, 40, 20));
        window.addSubview(v);
        RunLoop::main().flush();
        const QImage held = TestAccess::backingPicture(*v);
        // The backing picture is in pixels, so points are multiplied by its device pixel ratio.
        const int scale = int(held.devicePixelRatio());
        QCOMPARE(held.pixelColor(5 * scale, 10 * scale), QColor(Qt::red));
        v->markX = 30;
        v->setNeedsDisplay();
        RunLoop::main().flush();
        const QImage after = v->renderToImage(1);
        QCOMPARE(after.pixelColor(5, 10).alpha(), 0);
        QCOMPARE(after.pixelColor(35, 10), QColor(Qt::red));
        // The copy taken before the redraw still shows the old strip and not the new one.
        QCOMPARE(held.pixelColor(5 * scale, 10 * scale), QColor(Qt::red));
        QCOMPARE(held.pixelColor(35 * scale, 10 * scale).alpha(), 0);
    }

    void viewWithTagSearchesPreOrderFromTheReceiver_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("expected");
        // The tree is root (1) with a (5) holding a.child (7), and b (9) holding an unnamed 1 and
        // then a 7. The receiver matches before any descendant, a's branch is searched fully
        // before b, and a tag found nowhere gives null, read as an empty name.
        QTest::newRow("receiver first") << 1 << "root";
        QTest::newRow("depth before breadth") << 7 << "a.child";
        QTest::newRow("second branch") << 9 << "b";
        QTest::newRow("missing") << 42 << "";
    }
    void viewWithTagSearchesPreOrderFromTheReceiver()
    {
        QFETCH(int, tag);
        QFETCH(QString, expected);
        auto root = makeView({}, 1);
        auto a = makeView({}, 5);
        auto aChild = makeView({}, 7);
        auto b = makeView({}, 9);
        auto bChild = makeView({}, 7);
        root->setObjectName("root");
        a->setObjectName("a");
        aChild->setObjectName("a.child");
        b->setObjectName("b");
        // b's first subview is also tagged 1; it is added before b joins root.
        b->addSubview(makeView({}, 1));
        root->addSubview(a);
        a->addSubview(aChild);
        root->addSubview(b);
        b->addSubview(bChild);
        View* found = root->viewWithTag(tag);
        QCOMPARE(found ? found->objectName() : QString(), expected);
    }

    void subviewOrderIsZOrder()
    {
        auto root = makeView(QRectF(0, 0, 10, 10));
        auto v1 = makeView({}, 1), v2 = makeView({}, 2), v3 = makeView({}, 3), v4 = makeView({}, 4);
        root->addSubview(v1);
        root->addSubview(v2);
        root->addSubview(v3);
        QCOMPARE(tagsOf(root.get()), (QStringList { "1", "2", "3" }));
        // Re-adding a view that is already a subview moves it to the front instead of adding it
        // twice.
        root->addSubview(v1); // already a child: to the front
        QCOMPARE(tagsOf(root.get()), (QStringList { "2", "3", "1" }));
        // Index 1 puts v4 between 2 and 3.
        root->insertSubview(v4, 1);
        QCOMPARE(tagsOf(root.get()), (QStringList { "2", "4", "3", "1" }));
        root->insertSubviewBelowSubview(v1, v2.get());
        QCOMPARE(tagsOf(root.get()), (QStringList { "1", "2", "4", "3" }));
        // v1 leaves the front, 2 4 1 3 taken from 1 2 4 3.
        root->insertSubviewAboveSubview(v1, v4.get());
        QCOMPARE(tagsOf(root.get()), (QStringList { "2", "4", "1", "3" }));
        root->bringSubviewToFront(v2.get());
        root->sendSubviewToBack(v3.get());
        // Bringing 2 to the front gives 4 1 3 2, and sending 3 to the back then gives 3 4 1 2.
        QCOMPARE(tagsOf(root.get()), (QStringList { "3", "4", "1", "2" }));
        v4->removeFromSuperview();
        QCOMPARE(tagsOf(root.get()), (QStringList { "3", "1", "2" }));
        QCOMPARE(v4->superview(), nullptr);
        // Moving to another superview takes it out of the first.
        auto other = makeView({});
        other->addSubview(v1);
        QCOMPARE(tagsOf(root.get()), (QStringList { "3", "2" }));
        QCOMPARE(v1->superview(), other.get());
        // The painted order follows: the front view covers the one behind.
        auto red = makeView(QRectF(0, 0, 10, 10), 0, Qt::red);
        auto blue = makeView(QRectF(0, 0, 10, 10), 0, Qt::blue);
        root->addSubview(red);
        root->addSubview(blue);
        // blue, added last, is in front and covers red.
        QCOMPARE(root->renderToImage(1).pixelColor(5, 5), QColor(Qt::blue));
        root->bringSubviewToFront(red.get());
        QCOMPARE(root->renderToImage(1).pixelColor(5, 5), QColor(Qt::red));
    }

    void hierarchyNotificationsComeInOrder()
    {
        QStringList log;
        Window window;
        auto parent = std::make_shared<HookView>("p", &log);
        auto child = std::make_shared<HookView>("c", &log);
        // The parent is not in a window, so no window notifications are sent.
        parent->addSubview(child);
        QCOMPARE(
            log, (QStringList { "c willMoveToSuperview view", "c didMoveToSuperview", "p didAddSubview" }));
        log.clear();
        window.addSubview(parent);
        // The will-callbacks reach the whole subtree before any did-callback, and
        // didMoveToSuperview comes last.
        QCOMPARE(log,
            (QStringList { "p willMoveToSuperview view", "p willMoveToWindow window",
                "c willMoveToWindow window", "p didMoveToWindow window", "c didMoveToWindow window",
                "p didMoveToSuperview" }));
        log.clear();
        child->removeFromSuperview();
        // The parent's willRemoveSubview comes between the child's will- and did-callbacks.
        QCOMPARE(log,
            (QStringList { "c willMoveToSuperview none", "c willMoveToWindow none", "p willRemoveSubview",
                "c didMoveToWindow none", "c didMoveToSuperview" }));
        // No cycles: an ancestor cannot become a subview.
        parent->addSubview(child);
        // The child is a descendant of parent, so this add is refused and parent stays in the
        // window.
        child->addSubview(parent);
        QCOMPARE(parent->superview(), &window);
    }

    void removedViewLivesToTheEndOfTheTurn()
    {
        // After the block, root holds the only strong reference to the child.
        auto root = makeView(QRectF(0, 0, 10, 10));
        QPointer<View> child;
        {
            auto v = makeView({});
            child = v.get();
            root->addSubview(v);
        }
        RunLoop::main().performTurn([&] {
            child->removeFromSuperview();
            // Still alive inside the turn in which it was removed.
            QVERIFY(child);
        });
        // Gone once the turn ends.
        QVERIFY(!child);
    }

    void convertThroughTurnedViews()
    {
        Window window;
        // A landscape root turned clockwise, as in interface orientation 3.
        auto root = makeView(QRectF(0, 0, 1024, 748));
        // The turn comes before the frame, so the 748 x 1024 frame leaves the bounds at 1024 x
        // 748.
        root->setTransform(Geometry::makeRotation(M_PI / 2));
        root->setFrame(QRectF(0, 0, 748, 1024));
        auto child = makeView(QRectF(100, 50, 10, 20));
        window.addSubview(root);
        root->addSubview(child);
        QCOMPARE(root->bounds().size(), QSizeF(1024, 748));
        // A root point (x, y) shows in the window at (748 - y, x), so the child's origin (100, 50)
        // lands at (698, 100).
        QVERIFY(near(child->convertPointToView(QPointF(0, 0), nullptr), QPointF(698, 100)));
        QVERIFY(near(child->convertPointToView(QPointF(0, 0), &window), QPointF(698, 100)));
        // The 10 x 20 child shows 20 x 10, its x running from 748 - 70 = 678 to 698.
        QVERIFY(near(child->convertRectToView(child->bounds(), nullptr), QRectF(678, 100, 20, 10)));
        QVERIFY(near(child->convertPointFromView(QPointF(698, 100), nullptr), QPointF(0, 0)));
        QVERIFY(near(window.convertRectToView(QRectF(678, 100, 20, 10), child.get()), QRectF(0, 0, 10, 20)));
        // Between siblings with different transforms, and back.
        auto mirrored = makeView(QRectF(300, 300, 100, 100));
        mirrored->setTransform(Geometry::makeScale(-1, 1));
        root->addSubview(mirrored);
        const QPointF there = child->convertPointToView(QPointF(3, 4), mirrored.get());
        QVERIFY(near(mirrored->convertPointToView(there, child.get()), QPointF(3, 4)));
        // The child's (3, 4) is (103, 54) in root, which is (-197, -246) from the mirrored view's
        // corner; the mirror flips x across its 100 width to 100 + 197.
        QVERIFY(near(there, QPointF(100 - (103 - 300), 54 - 300)));
        // A null rect converts to a null rect rather than to a point.
        QVERIFY(Geometry::isNull(child->convertRectToView(Geometry::nullRect(), nullptr)));
    }

    void renderDrawsTheModelTreeInOwnBoundsWhereverTheViewIs()
    {
        // Parked outside the window, hidden, turned: none of that matters for the rendered view.
        Window window;
        // Placed outside the window, hidden, turned and half transparent; the render ignores all
        // four and draws only its bounds.
        auto page = makeView(QRectF(0, 1024, 40, 20), 0, Qt::white);
        page->setHidden(true);
        page->setTransform(Geometry::makeRotation(0.3));
        page->setAlpha(0.5);
        // The bounds origin (10, 0) becomes the image's top-left pixel.
        page->setBounds(QRectF(10, 0, 40, 20)); // the bounds origin is the image's top-left
        window.addSubview(page);
        auto blue = makeView(QRectF(10, 0, 10, 10), 0, Qt::blue);
        auto hidden = makeView(QRectF(10, 10, 10, 10), 0, Qt::green);
        hidden->setHidden(true);
        auto faded = makeView(QRectF(30, 0, 10, 10), 0, Qt::black);
        faded->setAlpha(0.5);
        auto clipper = makeView(QRectF(30, 10, 10, 10));
        clipper->setClipsToBounds(true);
        auto overhang = makeView(QRectF(5, 5, 20, 20), 0, Qt::red);
        clipper->addSubview(overhang);
        auto drawn = std::make_shared<DrawingView>(QRectF(40, 10, 10, 10));
        for (const auto& v : { blue, hidden, faded, clipper, std::static_pointer_cast<View>(drawn) })
            page->addSubview(v);

        const QImage image = page->renderToImage(2);
        // 40 x 20 points at scale 2.
        QCOMPARE(image.size(), QSize(80, 40));
        // In the page's coordinates; the image starts at the bounds origin (10, 0).
        auto at = [&](double x, double y) { return image.pixelColor(int((x - 10) * 2), int(y * 2)); };
        QCOMPARE(at(15, 5), QColor(Qt::blue));
        QCOMPARE(at(15, 15), QColor(Qt::white)); // hidden subview stays hidden
        // The gap between blue and faded shows the page's white.
        QCOMPARE(at(25, 5), QColor(Qt::white));
        const QColor half = at(35, 5);
        // Black at half alpha over white gives a red of about 128 and an opaque pixel.
        QVERIFY(qAbs(half.red() - 128) <= 2 && half.alpha() == 255);
        // The overhang covers 35 to 55 in page coordinates and is cut to the clipper's 30 to 40.
        QCOMPARE(at(38, 18), QColor(Qt::red)); // the overhang inside its clipping superview
        QCOMPARE(at(41, 18), QColor(Qt::red)); // drawn content (left half red)
        QCOMPARE(at(48, 15), QColor(Qt::white)); // the overhang, cut off at the clipper's edge
        QCOMPARE(drawn->draws, 1); // drawn for the render although the flush never ran
    }

    // The 4 x 2 pixel tile at ratio 2 is 2 x 1 points: one red point, then one blue.
    void patternBackgroundTilesFromTheBoundsCorner()
    {
        QImage tile(4, 2, QImage::Format_ARGB32_Premultiplied); // 2 x 1 points at scale 2
        tile.setDevicePixelRatio(2);
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 2; ++y)
                tile.setPixelColor(x, y, x < 2 ? Qt::red : Qt::blue);
        View v(QRectF(0, 0, 4, 1));
        // The bounds start at x = 1, and the pattern is laid from that corner, not from x = 0.
        v.setBounds(QRectF(1, 0, 4, 1));
        v.setBackgroundPattern(tile);
        QVERIFY(!v.backgroundColor().isValid());
        const QImage image = v.renderToImage(2);
        // Pixels 0, 2 and 4 read red, blue and red: the tile starts at the image's left edge and
        // repeats every 4 pixels.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(image.pixelColor(2, 0), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(4, 1), QColor(Qt::red));
        v.setBackgroundColor(Qt::green);
        // Setting a colour replaces the pattern.
        QCOMPARE(v.renderToImage(1).pixelColor(1, 0), QColor(Qt::green));
        // A translucent pattern keeps its alpha; a changed pattern replaces the one drawn before.
        QImage glass(2, 2, QImage::Format_ARGB32_Premultiplied);
        glass.fill(QColor(0, 0, 255, 128));
        v.setBackgroundPattern(glass);
        QVERIFY(qAbs(v.renderToImage(1).pixelColor(1, 0).alpha() - 128) <= 1);
        // The same QImage is refilled and set again; yellow now shows where blue was, so the older
        // drawing is not reused.
        tile.fill(Qt::yellow);
        v.setBackgroundPattern(tile);
        QCOMPARE(v.renderToImage(2).pixelColor(3, 1), QColor(Qt::yellow));
    }

    void hiddenIsReportedOnEverySet()
    {
        View v;
        QSignalSpy spy(&v, &View::hiddenDidSet);
        v.setHidden(true);
        // Setting the same value again still signals.
        v.setHidden(true);
        v.setHidden(false);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        QCOMPARE(spy.at(2).at(0).toBool(), false);
    }

    void animationsMoveThePictureWhileGettersAndHitsUseTheModel()
    {
        Window window;
        window.setBackgroundColor(Qt::white);
        auto box = makeView(QRectF(0, 100, 100, 100), 7, Qt::red);
        window.addSubview(box);
        TestDriver driver(&window);
        // A linear one-second move of the center from (50, 150) to (450, 150); the getters show
        // the end value at once.
        ViewAnimation::animate(1.0, 0, AnimationCurve::Linear, [&] { box->setCenter(QPointF(450, 150)); });
        QCOMPARE(box->center(), QPointF(450, 150));
        QCOMPARE(box->frame(), QRectF(400, 100, 100, 100));
        driver.advance(0.5);
        // Halfway: 50 + 400 / 2 = 250.
        QCOMPARE(box->presentationCenter(), QPointF(250, 150));
        const QImage half = driver.renderScene(1);
        QCOMPARE(half.pixelColor(250, 150), QColor(Qt::red));
        QCOMPARE(half.pixelColor(450, 150), QColor(Qt::white));
        // The hit lands where the model puts the box, not where it is drawn.
        QCOMPARE(driver.hitTest(QPointF(450, 150)), box.get()); // touches go by the model
        QCOMPARE(
            driver.renderView(&window, 1).pixelColor(450, 150), QColor(Qt::red)); // and so does rendering
        // 1.1 seconds in total, past the end of the one-second move.
        driver.advance(0.6);
        QCOMPARE(driver.renderScene(1).pixelColor(450, 150), QColor(Qt::red));

        // Leaving the window ends a running animation, unfinished.
        QList<bool> finished;
        ViewAnimation::animate(
            1.0, [&] { box->setAlpha(0); }, [&](bool done) { finished << done; });
        driver.advance(0.1);
        // Leaving the window ends the animation; its completion gets false.
        box->removeFromSuperview();
        driver.runUntilIdle();
        QCOMPARE(finished, QList<bool> { false });
        // The picture jumps to the model value.
        QCOMPARE(box->presentationAlpha(), 0.0);
    }

    void sceneShowsAlphaMultipliedDown()
    {
        Window window;
        window.setBackgroundColor(Qt::white);
        auto outer = makeView(QRectF(0, 100, 100, 100));
        outer->setAlpha(0.5);
        auto inner = makeView(QRectF(0, 0, 100, 100), 0, Qt::black);
        inner->setAlpha(0.5);
        outer->addSubview(inner);
        window.addSubview(outer);
        // 0.5 × 0.5 = 0.25 black over white leaves 255 × 0.75 ≈ 191.
        const QColor c = window.renderScene(1).pixelColor(50, 150);
        QVERIFY2(qAbs(c.red() - 191) <= 3, qPrintable(QString::number(c.red()))); // 25 % black over white
    }
};

INKWARDEN_TEST_MAIN(TestView)

} // namespace test_View

#include "test_View.moc"
