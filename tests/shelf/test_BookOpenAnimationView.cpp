/*
 * Exercises BookOpenAnimationView against a fresh themed store, with a test driver that advances
 * animation time and renders the scene. Each test first sets up the shelf item (lock, inversion,
 * type, pages, title) and only then builds an AnimationScreen: a window, a root view turned for an
 * orientation, and the animation view over it with kEnding as its ending frame and a logging Shelf
 * as its delegate. A test then opens from a tile, or prepares and closes to one, advances the
 * driver clock, and checks frames, transforms, the delegate log and whether the view is still in
 * its superview. The pixel helpers sort points of scale-2 renders into cover, paper and two kinds
 * of ink.
 */
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/ui_common/AdjustableLabel.h"
#include "page_objects/PagePictureView.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/BookOpenAnimationView.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>

namespace test_BookOpenAnimationView {

// The book animation: where the cover, the page, the container and the toolbar end for every
// row of the orientation and lock tables, the order of the delegate calls, the page shown, and
// a book that closes into no tile at all. Frames are rendered for looking at.
namespace {

// The ending frame every screen sets. The start transforms are computed from a tile towards this
// rect, and a close resets the container frame to it.
const QRectF kEnding(0, 0, 768, 960);
const QRectF kTile(40, 166, 132, 151); // a cover picture on the shelf's first row

// Records each completion callback in log, so tests can compare the exact sequence of calls. The
// close entry also notes whether the view still had a superview at that moment: tests expect
// "still shown" and afterwards a null superview, so the view is removed only after the callback.
class Shelf : public BookOpenAnimationViewDelegate {
public:
    void bookOpenAnimationComplete() override { log << "open complete"; }
    void bookCloseAnimationComplete() override
    {
        log << (view && view->superview() ? "close complete, still shown" : "close complete, gone");
    }
    // Answers with the orientation AnimationScreen stored, not the window's. A portrait-only
    // screen forces the window to 1 while this still reports the requested orientation, e.g. 4.
    int bookOpenAnimationGetCurrentOrientation() override { return orientation; }
    QStringList log;
    int orientation = 1;
    // Non-owning pointer, set by AnimationScreen. While it is null a close logs "gone".
    BookOpenAnimationView* view = nullptr;
};

// Returns the first shelf item of type 0, or null when there is none (QList::value gives a default
// value for a missing index). The test's item() calls this each time rather than keeping a
// pointer.
ShelfItem* notebook(StoreStack& store)
{
    FetchRequest request(ShelfItem::kEntityName);
    request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
    return store.fetchObjects<ShelfItem>(request).value(0);
}

// Draws six wavy strokes on a transparent picture. Each stroke starts at x 60 and y 120 + 50 ×
// line, so pixel (60, 120) lies on the first stroke. The colour lets showsInk tell stored pages
// (blue) from the page handed to a closing book (green).
QImage inkImage(const QColor& colour)
{
    QImage image(736, 864, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    for (int line = 0; line < 6; ++line) {
        QPainterPath path(QPointF(60, 120 + 50 * line));
        for (int x = 60; x < 600; x += 24)
            path.quadTo(QPointF(x + 6, 100 + 50 * line + (x % 48 ? -14 : 10)), QPointF(x + 12, 120 + 50 * line));
        p.drawPath(path);
    }
    return image;
}

// A notebook of `pages` pages with ink on each.
void addPages(StoreStack& store, ShelfItem* item, int pages)
{
    ManagedObjectContext* context = store.managedObjectContext();
    // Page indexes run from 0 to pages − 1 on every call, so two calls give pages that share an
    // index.
    for (int i = 0; i < pages; ++i) {
        auto* page = context->insertNewObject<Page>(Page::kEntityName);
        page->setPageIndex(i);
        page->setCreationDate(500000000.0);
        page->setShelfItem(item);
        auto* content = context->insertNewObject<DrawingContent>(DrawingContent::kEntityName);
        content->setDrawingContentImage(inkImage(QColor(20, 40, 120)));
        page->setDrawingContent(content);
    }
    // One commit at the end, so the view's own fetches can see the new pages and their drawings.
    store.commitDataChanges();
}

// The shelf's root view with the animation view over it, as the shelf builds it.
struct AnimationScreen {
    // The driver is bound to the window. The window is declared before the driver and so is built
    // first. With portraitOnly, the window and the root use orientation 1 while the delegate keeps
    // the requested one.
    AnimationScreen(ShelfItem* item, int orientation, bool portraitOnly = false) : driver(&window)
    {
        window.makeKeyWindow();
        window.setInterfaceOrientation(portraitOnly ? 1 : orientation);
        const int shown = portraitOnly ? 1 : orientation;
        root = std::make_shared<View>();
        root->setTransform(Window::rootTransformForOrientation(shown));
        root->setFrame(Window::rootFrameForOrientation(shown));
        root->setBackgroundColor(QColor(120, 86, 52));
        window.addSubview(root);
        // A portrait-only view gets the fixed frame (0, 44, 1024, 960), not the root's bounds.
        const QRectF frame = portraitOnly ? QRectF(0, 44, 1024, 960) : root->bounds();
        view = std::make_shared<BookOpenAnimationView>(frame, item);
        view->setEndingFrame(kEnding);
        // The delegate is set before the view goes into the root view, so any callback reaches the
        // logging shelf.
        view->setDelegate(&shelf);
        shelf.orientation = orientation;
        shelf.view = view.get();
        root->addSubview(view);
    }
    // Renders at scale 2, so a point (x, y) is at pixel (2x, 2y). shownAt relies on this.
    QImage save(const QString& name)
    {
        QImage picture = driver.renderScene(2);
        TestPictures::save(picture, name);
        return picture;
    }

    Window window;
    TestDriver driver;
    Shelf shelf;
    std::shared_ptr<View> root;
    std::shared_ptr<BookOpenAnimationView> view;
};

// What a point of a picture taken at scale 2 shows: the red cover, the light paper or neither.
QColor shownAt(const QImage& picture, QPointF point)
{
    // For example, point (600, 800) reads pixel (1200, 1600). Fractions are cut off by the int
    // conversion.
    return picture.pixelColor(int(point.x() * 2), int(point.y() * 2));
}

bool isCover(const QColor& c)
{
    // Red must exceed 100 and beat both other channels by more than 50. The root's brown (120, 86,
    // 52) fails, because 120 is not above 86 + 50.
    return c.red() > 100 && c.red() > c.green() + 50 && c.red() > c.blue() + 50;
}

bool isPaper(const QColor& c)
{
    // All three channels must be above 200, which excludes the brown background and the coloured
    // inks.
    return std::min({ c.red(), c.green(), c.blue() }) > 200;
}

// Whether some pixel of the picture is ink of the given kind (blue: the stored page; green: the
// page handed to the closing book).
bool showsInk(const QImage& picture, bool green)
{
    // Samples every second pixel on both axes and stops at the first match.
    for (int y = 0; y < picture.height(); y += 2) {
        for (int x = 0; x < picture.width(); x += 2) {
            const QColor c = picture.pixelColor(x, y);
            // The blue ink (20, 40, 120) passes because 120 > 60 and 120 > 80. Qt::darkGreen (0,
            // 128, 0) passes the green test because 128 > 40 and 128 > 20.
            const bool blue = c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
            const bool greenInk = c.green() > c.red() + 40 && c.green() > c.blue() + 20;
            if (green ? greenInk : blue)
                return true;
        }
    }
    return false;
}

bool sameTurn(const QTransform& t, double angle)
{
    // Compares only the 2×2 linear part with a rotation by angle and ignores translation. For π/2
    // it expects m11 ≈ 0, m12 = 1, m21 = −1 and m22 ≈ 0.
    return std::abs(t.m11() - std::cos(angle)) < 1e-9 && std::abs(t.m12() - std::sin(angle)) < 1e-9
        && std::abs(t.m21() + std::sin(angle)) < 1e-9 && std::abs(t.m22() - std::cos(angle)) < 1e-9;
}

// The layer's 4x4 transforms, shown and model, have an inverse. (The opened cover stands edge-on,
// so its projection onto the screen is a line; that is the design, not a zero tile.)
bool invertible(const Layer* layer)
{
    // The presentation transform is the animated value of the current frame and the model
    // transform is the target, so both must stay non-singular during the whole close.
    return std::abs(layer->presentationTransform().determinant()) > 1e-12
        && std::abs(layer->transform().determinant()) > 1e-12;
}

} // namespace

// init and cleanup give each test function a new ThemeStoreFixture, so items, pages and settings
// never carry over between tests.
class TestBookOpenAnimationView : public QObject {
    Q_OBJECT

    std::unique_ptr<ThemeStoreFixture> m_store;
    ShelfItem* item() { return notebook(m_store->store()); }

private slots:
    void init() { m_store = std::make_unique<ThemeStoreFixture>(); }
    void cleanup() { m_store.reset(); }

    // A null containerFrame means the frame before the open. insideMove offsets kEnding for the
    // inside picture. The toolbar's model frame is already toolbarEnd just after the slide starts,
    // while its shown centre is still near toolbarStart's centre.
    void openEndStates_data()
    {
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("lockedTo");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<double>("containerTurn");
        QTest::addColumn<QRectF>("containerFrame"); // null: unchanged
        QTest::addColumn<QPointF>("insideMove");
        QTest::addColumn<double>("toolbarTurn");
        QTest::addColumn<QRectF>("toolbarStart");
        QTest::addColumn<QRectF>("toolbarEnd");
        // A default QRectF is null, so it selects "unchanged" in openEndStates.
        const QRectF none;
        QTest::newRow("portrait, no lock") << false << 0 << 1 << false << 0.0 << QRectF(0, 44, 768, 1024)
                                           << QPointF() << 0.0 << QRectF(0, -60, 768, 60) << QRectF(0, 0, 768, 60);
        QTest::newRow("upside down, no lock") << false << 0 << 2 << false << 0.0 << QRectF(0, 44, 768, 1024)
                                              << QPointF() << 0.0 << QRectF(0, -60, 768, 60) << QRectF(0, 0, 768, 60);
        // For example, with the lock to 1 and orientation 1 inverted, the container keeps no turn
        // and the inside picture ends at (0, 34, 768, 960).
        QTest::newRow("locked landscape, o 1, inverted")
            << true << 1 << 1 << true << 0.0 << none << QPointF(0, 34) << 0.0 << QRectF(0, -80, 768, 60)
            << QRectF(0, -20, 768, 60);
        QTest::newRow("locked landscape, o 1") << true << 1 << 1 << false << -M_PI << none << QPointF(20, 10) << 0.0
                                               << QRectF(0, -80, 768, 60) << QRectF(0, -20, 768, 60);
        QTest::newRow("locked landscape, o 2, inverted")
            << true << 1 << 2 << true << -M_PI << none << QPointF(0, 54) << M_PI << QRectF(0, 1024, 768, 60)
            << QRectF(0, 944, 768, 60);
        QTest::newRow("locked landscape, o 2") << true << 1 << 2 << false << 0.0 << none << QPointF(20, -10) << M_PI
                                               << QRectF(0, 1024, 768, 60) << QRectF(0, 944, 768, 60);
        QTest::newRow("locked portrait, o 4") << true << 0 << 4 << false << M_PI / 2 << QRectF(0, 0, 1024, 748)
                                              << QPointF(-20, 64) << M_PI / 2 << QRectF(1024, 0, 60, 768)
                                              << QRectF(944, 0, 60, 768);
        QTest::newRow("locked portrait, o 3") << true << 0 << 3 << false << -M_PI / 2 << QRectF(0, 0, 1024, 748)
                                              << QPointF(0, 64) << -M_PI / 2 << QRectF(-60, -20, 60, 768)
                                              << QRectF(20, -20, 60, 768);
        QTest::newRow("landscape, inverted, o 3") << false << 0 << 3 << true << -M_PI / 2 << QRectF(0, 0, 1024, 748)
                                                  << QPointF(0, 54) << -M_PI / 2 << QRectF(-60, 0, 60, 768)
                                                  << QRectF(0, 0, 60, 768);
        QTest::newRow("landscape, o 4") << false << 0 << 4 << false << M_PI / 2 << QRectF(0, 0, 1024, 748)
                                        << QPointF(0, 10) << -M_PI / 2 << QRectF(-60, 0, 60, 768)
                                        << QRectF(0, 0, 60, 768);
        QTest::newRow("locked landscape seen in landscape") << true << 1 << 4 << false << M_PI / 2
                                                            << QRectF(0, 0, 1024, 748) << QPointF(0, 10) << -M_PI / 2
                                                            << QRectF(-60, 0, 60, 768) << QRectF(0, 0, 60, 768);
    }

    // Checks the end state right after bookOpenAnimationFromFrame, with no time advanced, so the
    // open sets its final model values at once. Then checks the timing: no callback at 0.51 s,
    // exactly one by 0.71 s, and the view is left in the root.
    void openEndStates()
    {
        QFETCH(bool, locked);
        QFETCH(int, lockedTo);
        QFETCH(int, orientation);
        QFETCH(bool, inverted);
        QFETCH(double, containerTurn);
        QFETCH(QRectF, containerFrame);
        QFETCH(QPointF, insideMove);
        QFETCH(double, toolbarTurn);
        QFETCH(QRectF, toolbarStart);
        QFETCH(QRectF, toolbarEnd);
        item()->setOrientationLock(locked);
        item()->setLockedOrientation(lockedTo);
        item()->setIsInverted(inverted);
        AnimationScreen screen(item(), orientation);
        const QRectF before = screen.view->animationContainerView()->frame();
        screen.view->bookOpenAnimationFromFrame(kTile);
        QVERIFY(screen.view->isOpening());
        QCOMPARE(screen.view->startingFrame(), kTile);

        View* container = screen.view->animationContainerView();
        QVERIFY(sameTurn(container->transform(), containerTurn));
        // A null expected frame is compared with the frame taken before the open.
        QCOMPARE(container->frame(), containerFrame.isNull() ? before : containerFrame);
        QCOMPARE(screen.view->bookInsideImage()->frame(), kEnding.translated(insideMove));
        QCOMPARE(screen.view->bookInsideImage()->layer()->transform(), Transform3D::Identity());
        const bool landscape = orientation == 3 || orientation == 4;
        // Rows with orientation 3 or 4 expect coverOpenedTransform(10), all others
        // coverOpenedTransform(0).
        QCOMPARE(screen.view->bookCoverImage()->layer()->transform(),
            BookOpenAnimationView::coverOpenedTransform(landscape ? 10 : 0));
        QCOMPARE(screen.view->backgroundColor(), BookOpenAnimationView::darkColor());

        screen.driver.advance(0.51); // the slide has just begun
        QCOMPARE(screen.shelf.log, QStringList());
        ImageView* toolbar = screen.view->toolbarImageView();
        QVERIFY(sameTurn(toolbar->transform(), toolbarTurn));
        QCOMPARE(toolbar->frame(), toolbarEnd);
        // A tolerance of 2 points, since the shown position has just left its start.
        QVERIFY(QLineF(toolbar->presentationCenter(), toolbarStart.center()).length() < 2);
        screen.driver.advance(0.2);
        QCOMPARE(screen.shelf.log, QStringList { "open complete" });
        QCOMPARE(screen.view->superview(), screen.root.get()); // an open leaves the view
    }

    // The window is forced to portrait while the delegate reports 4. The cover and inside pictures
    // stay directly in the view, and the container is neither turned nor moved. The open completes
    // within 0.5 s and leaves the toolbar with an empty frame.
    void portraitOnlyOpenMovesNeitherContainerNorToolbar()
    {
        item()->setAlwaysInPortrait(true);
        AnimationScreen screen(item(), 4, true);
        screen.view->bookOpenAnimationFromFrame(kTile);
        QCOMPARE(screen.view->bookCoverImage()->superview(), screen.view.get());
        QCOMPARE(screen.view->bookInsideImage()->superview(), screen.view.get());
        QCOMPARE(screen.view->bookCoverImage()->layer()->transform(), BookOpenAnimationView::coverOpenedTransform(0));
        QVERIFY(screen.view->animationContainerView()->transform().isIdentity());
        QCOMPARE(screen.view->animationContainerView()->frame(), screen.view->bounds());
        screen.driver.advance(0.5);
        QCOMPARE(screen.shelf.log, QStringList { "open complete" });
        QVERIFY(screen.view->toolbarImageView()->frame().isEmpty());
    }

    void aGroupOnlyDarkens()
    {
        // Type 2: the cover keeps its start transform and the container keeps its frame. Only the
        // background turns dark, and the open still reports completion within 1 s.
        item()->setType(2);
        AnimationScreen screen(item(), 1);
        const QRectF before = screen.view->animationContainerView()->frame();
        screen.view->bookOpenAnimationFromFrame(kTile);
        QCOMPARE(screen.view->bookCoverImage()->layer()->transform(),
            BookOpenAnimationView::coverStartTransform(kTile, kEnding));
        QCOMPARE(screen.view->animationContainerView()->frame(), before);
        QCOMPARE(screen.view->backgroundColor(), BookOpenAnimationView::darkColor());
        screen.driver.advance(1);
        QCOMPARE(screen.shelf.log, QStringList { "open complete" });
    }

    // The transforms are applied about kEnding's centre. The cover maps the ending corners onto
    // the tile's corners. The inside picture maps centre to centre, and its top-left lands 0.4 ×
    // 132 = 52.8 points left of the tile centre, where the cover's corner lands 66 points left.
    void startTransformsPutTheBookOnTheTile()
    {
        const Transform3D cover = BookOpenAnimationView::coverStartTransform(kTile, kEnding);
        const QPointF anchor = kEnding.center();
        // The cover's corners, taken about its centre, land on the tile's corners.
        auto place = [&](const Transform3D& t, const QPointF& p) { return t.map(p - anchor) + anchor; };
        QVERIFY(QLineF(place(cover, kEnding.topLeft()), kTile.topLeft()).length() < 1e-9);
        QVERIFY(QLineF(place(cover, kEnding.bottomRight()), kTile.bottomRight()).length() < 1e-9);
        const Transform3D inside = BookOpenAnimationView::insideStartTransform(kTile, kEnding);
        QVERIFY(QLineF(place(inside, kEnding.center()), kTile.center()).length() < 1e-9);
        const QPointF corner = place(inside, kEnding.topLeft());
        QVERIFY(std::abs((kTile.center().x() - corner.x()) - 0.4 * kTile.width()) < 1e-9);
    }

    void zeroTileFramesStayInvertible_data()
    {
        QTest::addColumn<QRectF>("tile");
        QTest::newRow("no tile at all") << QRectF();
        QTest::newRow("no width") << QRectF(100, 100, 0, 151);
        QTest::newRow("no height") << QRectF(100, 100, 132, 0);
        QTest::newRow("negative size") << QRectF(100, 100, -5, -5);
    }

    // First checks that the static start transforms stay invertible for each degenerate tile. Then
    // it closes to that tile and checks each of 30 frames of 1/60 s. After 0.6 s in all, exactly
    // one close callback has come while the view was still shown, and the view has been removed.
    void zeroTileFramesStayInvertible()
    {
        QFETCH(QRectF, tile);
        QVERIFY(std::abs(BookOpenAnimationView::coverStartTransform(tile, kEnding).determinant()) > 1e-12);
        QVERIFY(std::abs(BookOpenAnimationView::insideStartTransform(tile, kEnding).determinant()) > 1e-12);

        AnimationScreen screen(item(), 1);
        // The order every close here uses: prepareForBookClosing first, then
        // bookCloseAnimationToFrame.
        screen.view->prepareForBookClosing();
        screen.view->bookCloseAnimationToFrame(tile);
        Layer* cover = screen.view->bookCoverImage()->layer();
        Layer* inside = screen.view->bookInsideImage()->layer();
        for (int frame = 0; frame < 30; ++frame) {
            QVERIFY2(invertible(cover), qPrintable(QString("cover, frame %1").arg(frame)));
            // The inside layer's matrix to its superlayer must also be invertible, not only its
            // own transforms.
            QVERIFY2(invertible(inside) && inside->matrixToSuperlayer(true).isInvertible(),
                qPrintable(QString("inside, frame %1").arg(frame)));
            screen.driver.advance(1.0 / 60);
        }
        if (tile.isNull()) {
            // The book shrinks to a point at the view's origin.
            const QRectF end = cover->frame();
            QVERIFY(end.width() < 1 && end.height() < 1);
            QVERIFY(QLineF(end.center(), QPointF()).length() < 1e-6);
        }
        // Brings the total to 0.6 s, past the close's end, which closeStates puts between 0.49 and
        // 0.51 s.
        screen.driver.advance(0.1);
        QCOMPARE(screen.shelf.log, QStringList { "close complete, still shown" });
        QCOMPARE(screen.view->superview(), nullptr);
    }

    // A null viewFrame means the view's frame is unchanged by the preparation. The container
    // columns are checked right after prepareForBookClosing.
    void closeStates_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QRectF>("viewFrame"); // null: unchanged
        QTest::addColumn<double>("containerTurn");
        QTest::addColumn<QRectF>("containerFrame");
        QTest::newRow("portrait") << 1 << false << QRectF() << 0.0 << QRectF(0, 44, 768, 980);
        QTest::newRow("landscape") << 3 << false << QRectF(0, 0, 1024, 748) << M_PI / 2 << QRectF(-10, 0, 1024, 748);
        QTest::newRow("landscape, inverted") << 4 << true << QRectF(0, 0, 1024, 748) << -M_PI / 2
                                             << QRectF(54, 0, 1024, 748);
    }

    // With three stored pages, prepareForBookClosing must call the page-image source exactly once
    // and take its image. The inside picture then holds a single PagePictureView with ink.
    // bookCloseAnimationToFrame at once resets the container to identity and kEnding and clears
    // the background. The callback comes between 0.49 and 0.51 s.
    void closeStates()
    {
        QFETCH(int, orientation);
        QFETCH(bool, inverted);
        QFETCH(QRectF, viewFrame);
        QFETCH(double, containerTurn);
        QFETCH(QRectF, containerFrame);
        addPages(m_store->store(), item(), 3);
        item()->setIsInverted(inverted);
        m_store->store().commitDataChanges(); // the preparation re-reads the item from the store
        AnimationScreen screen(item(), orientation);
        QImage handedOver = inkImage(Qt::darkGreen);
        int takes = 0;
        screen.view->setPageImageForBookClosingSource([&] {
            ++takes;
            // std::exchange returns the picture and leaves handedOver null, which shows the view
            // took it.
            return std::exchange(handedOver, QImage());
        });
        const QRectF before = screen.view->frame();
        screen.view->prepareForBookClosing();
        QVERIFY(!screen.view->isOpening());
        QCOMPARE(takes, 1);
        QVERIFY(handedOver.isNull());
        auto pages = screen.driver.findViews<PagePictureView>(screen.view->bookInsideImage());
        QCOMPARE(pages.size(), 1);
        QVERIFY(!pages.first()->content().ink.isNull());
        QCOMPARE(screen.view->frame(), viewFrame.isNull() ? before : viewFrame);
        QVERIFY(sameTurn(screen.view->animationContainerView()->transform(), containerTurn));
        QCOMPARE(screen.view->animationContainerView()->frame(), containerFrame);
        QCOMPARE(screen.view->backgroundColor(), BookOpenAnimationView::darkColor());

        screen.view->bookCloseAnimationToFrame(kTile);
        QVERIFY(screen.view->animationContainerView()->transform().isIdentity());
        QCOMPARE(screen.view->animationContainerView()->frame(), kEnding);
        QCOMPARE(screen.view->backgroundColor().alpha(), 0);
        screen.driver.advance(0.49);
        QCOMPARE(screen.shelf.log, QStringList());
        screen.driver.advance(0.02);
        QCOMPARE(screen.shelf.log, QStringList { "close complete, still shown" });
        QCOMPARE(screen.view->superview(), nullptr);
    }

    // The expected number comes from the "NofN" format. Three stored pages count as 4, one more
    // than stored, so index 3 is the blank page "4 of 4" with no ink. The user guide row has no
    // stored pages and expects "5 of 17" at index 4.
    void pageShown_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("ink");
        QTest::newRow("three pages, the first") << 0 << 3 << 0 << StringFormat::format(localized("NofN"), 1, 4) << true;
        QTest::newRow("the blank page after the last")
            << 0 << 3 << 3 << StringFormat::format(localized("NofN"), 4, 4) << false;
        QTest::newRow("user guide at index 4") << 1 << 0 << 4 << StringFormat::format(localized("NofN"), 5, 17) << false;
    }

    // Builds the view without a screen. setIsOpening(true) comes before getPageViewForCurrentPage.
    // A 768 × 1004 view gives the page frame (0, 18, 736, 924). Ink is checked only for type 0.
    // Type 1 expects kUserGuidePaper as paper, other types the item's paperTheme.
    void pageShown()
    {
        QFETCH(int, type);
        QFETCH(int, pages);
        QFETCH(int, current);
        QFETCH(QString, number);
        QFETCH(bool, ink);
        ShelfItem* shown = item();
        addPages(m_store->store(), shown, pages);
        shown->setType(type);
        shown->setCurrentPageIndex(current);
        BookOpenAnimationView view(QRectF(0, 0, 768, 1004), shown);
        view.setIsOpening(true);
        const auto page = view.getPageViewForCurrentPage();
        QCOMPARE(page->frame(), QRectF(0, 18, 736, 924));
        QCOMPARE(page->content().pageNumber, number);
        QCOMPARE(page->content().notebookTitle, shown->title());
        if (type == 0)
            QCOMPARE(page->content().ink.isNull(), !ink);
        QCOMPARE(page->content().paperGUID,
            type == 1 ? QString(BookOpenAnimationView::kUserGuidePaper) : shown->paperTheme());
    }

    // At 0.25 s into the open, the page view and the title label are hidden while one picture
    // moves. By 0.55 s both are shown again. The cover holds the same image as before (same
    // cacheKey), and the inside layer has no contents of its own left.
    void theLiveBookIsBackAfterTheMove()
    {
        AnimationScreen screen(item(), 1);
        const QImage cover = screen.view->bookCoverImage()->image();
        screen.view->bookOpenAnimationFromFrame(kTile);
        const auto pages = screen.driver.findViews<PagePictureView>(screen.view->bookInsideImage());
        QCOMPARE(pages.size(), 1);
        screen.driver.advance(0.25);
        QVERIFY(pages.first()->isHidden()); // one picture moves meanwhile
        QVERIFY(screen.view->titleLabel()->isHidden());
        screen.driver.advance(0.3);
        QVERIFY(!pages.first()->isHidden());
        QVERIFY(!screen.view->titleLabel()->isHidden());
        QCOMPARE(screen.view->bookCoverImage()->image().cacheKey(), cover.cacheKey());
        QVERIFY(screen.view->bookInsideImage()->layer()->contents().isNull());
    }

    // The notebook is opened again while the save of its last stroke still waits for the
    // storage lock (the shelf holds it while opening): the page shows the stroke.
    void openingShowsAStrokeNotYetStored()
    {
        addPages(m_store->store(), item(), 1);
        // A temporary view, used only to fetch the managed object of page 0.
        Page* page = BookOpenAnimationView(QRectF(0, 0, 768, 1004), item()).getPageManagedObject(0);
        QVERIFY(page);
        const QImage written = inkImage(Qt::red);
        DataServices& services = DataServices::sharedDataServices();
        {
            // While this lock is held, the queued save cannot be stored. The view built inside the
            // block must still show the written stroke.
            std::lock_guard lock(services);
            PageSaveRequest save;
            save.objectID = page->objectID();
            save.imageToSave = written;
            save.savePage = true;
            services.backgroundSave(save);
            BookOpenAnimationView view(QRectF(0, 0, 768, 1004), item());
            view.setIsOpening(true);
            QCOMPARE(view.getPageViewForCurrentPage()->content().ink, written);
        }
        // The lock was released at the closing brace, so the pending save can now finish and a
        // fresh view reads the stored page.
        services.waitForPendingSaves();
        BookOpenAnimationView view(QRectF(0, 0, 768, 1004), item());
        view.setIsOpening(true);
        const QImage stored = view.getPageViewForCurrentPage()->content().ink;
        QCOMPARE(stored.pixelColor(60, 120), QColor(Qt::red)); // on the first line's start
    }

    void twoPagesWithOneIndexAreNone()
    {
        // Each call adds a page with index 0. Two pages sharing index 0 make
        // getPageManagedObject(0) return null instead of either one.
        addPages(m_store->store(), item(), 1);
        addPages(m_store->store(), item(), 1);
        BookOpenAnimationView view(QRectF(0, 0, 768, 1004), item());
        QCOMPARE(view.getPageManagedObject(0), nullptr);
    }

    // Each picture is saved to be looked at; the checks follow the book growing from its tile to
    // the whole screen and back.
    void picturesOfOpeningAndClosing()
    {
        addPages(m_store->store(), item(), 3);
        item()->setTitle("Field notes");
        {
            AnimationScreen screen(item(), 1);
            screen.view->bookOpenAnimationFromFrame(kTile);
            const QImage start = screen.save("book-open-0-start.png");
            screen.driver.advance(0.25);
            const QImage middle = screen.save("book-open-1-middle.png");
            screen.driver.advance(0.15);
            const QImage late = screen.save("book-open-2-late.png");
            screen.driver.advance(0.25);
            const QImage end = screen.save("book-open-3-end.png");
            // A point outside kTile. At the start it shows the brown root, neither cover nor
            // paper. At the end the opened page covers it.
            const QPointF away(600, 800);
            // The title label sits in the middle of the cover.
            const QPointF coverBelowLabel(kTile.center().x(), kTile.bottom() - 20);
            QVERIFY(isCover(shownAt(start, coverBelowLabel)));
            QVERIFY(!isCover(shownAt(start, away)) && !isPaper(shownAt(start, away)));
            QVERIFY(showsInk(middle, false) && showsInk(late, false));
            QVERIFY(isPaper(shownAt(end, away)));
            QVERIFY(isPaper(shownAt(end, kEnding.center())));
            QVERIFY(showsInk(end, false));
        }
        {
            // Landscape orientation 4, opened from a different tile.
            AnimationScreen screen(item(), 4);
            screen.view->bookOpenAnimationFromFrame(QRectF(60, 140, 132, 151));
            screen.driver.advance(0.25);
            const QImage middle = screen.save("book-open-landscape-middle.png");
            screen.driver.advance(0.5);
            const QImage end = screen.save("book-open-landscape-end.png");
            QVERIFY(showsInk(middle, false));
            // The centre of a 768 × 1024 portrait screen.
            QVERIFY(isPaper(shownAt(end, QPointF(384, 512))));
        }
        AnimationScreen screen(item(), 1);
        // The closing book gets a green page, so the renders can tell it apart from the blue
        // stored ink.
        screen.view->setPageImageForBookClosingSource([] { return inkImage(Qt::darkGreen); });
        screen.view->prepareForBookClosing();
        // Flushes the prepared state so the first close picture shows it.
        screen.driver.flush();
        const QImage start = screen.save("book-close-0-start.png");
        screen.view->bookCloseAnimationToFrame(kTile);
        screen.driver.advance(0.2);
        const QImage middle = screen.save("book-close-1-middle.png");
        screen.driver.advance(0.2);
        const QImage late = screen.save("book-close-2-late.png");
        // The closing book shows only the handed-over green page and none of the stored blue ink.
        QVERIFY(showsInk(start, true) && !showsInk(start, false));
        QVERIFY(showsInk(middle, true));
        QVERIFY(isCover(shownAt(late, QPointF(kTile.center().x(), kTile.bottom() - 20))));
        QVERIFY(!isPaper(shownAt(late, QPointF(600, 800))));
    }
};

INKWARDEN_TEST_MAIN(TestBookOpenAnimationView)

} // namespace test_BookOpenAnimationView

#include "test_BookOpenAnimationView.moc"
