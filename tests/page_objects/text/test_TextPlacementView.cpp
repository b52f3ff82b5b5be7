// The text layer: boxes placed by a double tap (default sizes near every edge, in every page
// orientation), sizing drags, scrolling drags, cancelled touches, the page's boxes shown and
// cleared, and the toolbar's commands on the active box.
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "core/ui_common/ColorAdditions.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextInputAccessoryView.h"
#include "page_objects/text/TextPlacementView.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

namespace test_TextPlacementView {

namespace {

const QPointF kLayerOrigin(16, 100);

// The desk's side, recorded; records go onto one page.
struct RecordingDesk : TextPlacementDelegate {
    void textPlacementViewRequestsScroll(double delta) override
    {
        log << QStringLiteral("scroll %1").arg(delta);
    }
    void textPlacementViewRequestsRectToVisibile(const QRectF&) override { }
    TextEntry* textPlacementCreateNewTextEntry() override
    {
        log << QStringLiteral("create");
        auto* entry = page->managedObjectContext()->insertNewObject<TextEntry>(TextEntry::kEntityName);
        entry->setPage(page);
        return entry;
    }
    void textPlacementTextEntryChanged() override { log << QStringLiteral("changed"); }
    void textPlacementTextEntriesReplaced() override { log << QStringLiteral("replaced"); }
    double textPlacementGetOptimalFontSizeForCurrentPage(const QString& fontName) override
    {
        log << QStringLiteral("optimal ") + fontName;
        return optimalSize;
    }
    void textPlacementFontSizeSetToOptimal(double size) override { log << QStringLiteral("set %1").arg(size); }

    Page* page = nullptr;
    double optimalSize = 31.7;
    QStringList log;
};

struct LayerScene {
    LayerScene(bool landscape = false, bool inverted = false)
        : driver(&window)
    {
        ShelfItem* notebook = sampleNotebook();
        page = store.store().managedObjectContext()->insertNewObject<Page>(Page::kEntityName);
        page->setPageIndex(0);
        page->setShelfItem(notebook);
        store.store().commitDataChanges();
        desk.page = page;
        window.makeKeyWindow();
        layer = std::make_shared<TextPlacementView>(QRectF(kLayerOrigin, QSizeF(736, 864)));
        layer->setShelfItemManagedObject(notebook);
        layer->setIsLandscape(landscape);
        layer->setIsInverted(inverted);
        layer->setDelegate(&desk);
        window.addSubview(layer);
        driver.flush();
    }
    ~LayerScene()
    {
        layer->removeFromSuperview();
        layer.reset();
        driver.flush();
    }
    ShelfItem* sampleNotebook()
    {
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        return store.store().fetchObjects<ShelfItem>(request).value(0);
    }
    QPointF at(const QPointF& layerPoint) const { return layerPoint + kLayerOrigin; }
    // A double tap whose second touch stays down; its id.
    int doubleTapDown(const QPointF& layerPoint)
    {
        driver.tap(at(layerPoint));
        return driver.began(at(layerPoint));
    }
    void doubleTap(const QPointF& layerPoint) { driver.ended(doubleTapDown(layerPoint)); }
    TextEntry* addEntry(const QString& text, const QRectF& area)
    {
        auto* entry = store.store().managedObjectContext()->insertNewObject<TextEntry>(TextEntry::kEntityName);
        entry->setPage(page);
        entry->setText(text);
        entry->setFont(QStringLiteral("ArialMT"));
        entry->setPointSize(24);
        entry->setTextColor(0x203040);
        entry->setX(float(area.x()));
        entry->setY(float(area.y()));
        entry->setWidth(float(area.width()));
        entry->setHeight(float(area.height()));
        entry->setIsLandscape(false);
        entry->setIsInverted(false);
        store.store().commitDataChanges();
        return entry;
    }

    ThemeStoreFixture store;
    Window window;
    TestDriver driver;
    RecordingDesk desk;
    Page* page = nullptr;
    std::shared_ptr<TextPlacementView> layer;
};

bool near(const QRectF& a, const QRectF& b)
{
    return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01 && std::abs(a.width() - b.width()) < 0.01
        && std::abs(a.height() - b.height()) < 0.01;
}

QByteArray show(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toUtf8();
}

} // namespace

class TestTextPlacementView : public QObject {
    Q_OBJECT
private slots:
    // A double tap and a lift places a box of the default size, shortened and moved so that it
    // stays inside the layer (except where its anchored corner holds it out in landscape).
    void defaultSizeNearEdges_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QPointF>("tap");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("portrait, open page") << false << false << QPointF(120, 140) << QRectF(100, 120, 350, 200);
        QTest::newRow("portrait, 20 from the right edge") << false << false << QPointF(716, 300) << QRectF(636, 280, 100, 200);
        QTest::newRow("portrait, near the bottom") << false << false << QPointF(300, 844) << QRectF(280, 764, 350, 100);
        QTest::newRow("portrait, bottom right corner") << false << false << QPointF(730, 860) << QRectF(636, 764, 100, 100);
        QTest::newRow("landscape, open page") << true << false << QPointF(120, 500) << QRectF(100, 130, 200, 350);
        QTest::newRow("landscape, 50 below the top") << true << false << QPointF(300, 50) << QRectF(280, -70, 200, 100);
        QTest::newRow("landscape, near the right edge") << true << false << QPointF(700, 500) << QRectF(636, 130, 100, 350);
        QTest::newRow("inverted, open page") << true << true << QPointF(420, 140) << QRectF(200, 120, 200, 350);
        QTest::newRow("inverted, 50 right of the left edge") << true << true << QPointF(50, 300) << QRectF(-70, 280, 100, 350);
        QTest::newRow("inverted, near the bottom") << true << true << QPointF(420, 800) << QRectF(200, 764, 200, 100);
    }
    void defaultSizeNearEdges()
    {
        QFETCH(bool, landscape);
        QFETCH(bool, inverted);
        QFETCH(QPointF, tap);
        QFETCH(QRectF, frame);
        LayerScene scene(landscape, inverted);
        scene.doubleTap(tap);
        FlexibleTextView* box = scene.layer->activeFlexTextView();
        QVERIFY(box);
        QVERIFY2(near(box->frame(), frame), show(box->frame()));
        QCOMPARE(box->isLandscape(), landscape);
        QCOMPARE(box->isInverted(), inverted);
        // Whatever its outer frame, the box is 350 long along its text (or shortened) and 200 deep.
        QCOMPARE(box->bounds().width(), landscape ? frame.height() : frame.width());
        QVERIFY(box->editMode());
        QVERIFY(box->textView()->isFirstResponder());
        QVERIFY(box->isSelected());
        QVERIFY(!scene.layer->isSizing());
        QCOMPARE(scene.desk.log.last(), QStringLiteral("changed"));
        QVERIFY(!box->textEntryManagedObject()); // no record before there is text
    }

    // A drag after the double tap sizes the box from the corner where its text starts; no side
    // gets shorter than 100 and the anchored corner never moves.
    void sizingDrag_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("frame");
        // The double tap is at (200, 200): the box's corner is at (180, 180).
        QTest::newRow("portrait, wide") << false << false << QPointF(500, 400) << QRectF(180, 180, 320, 220);
        QTest::newRow("portrait, too small") << false << false << QPointF(230, 210) << QRectF(180, 180, 100, 100);
        QTest::newRow("portrait, behind the corner") << false << false << QPointF(100, 100) << QRectF(180, 180, 100, 100);
        QTest::newRow("landscape, up and right") << true << false << QPointF(400, 20) << QRectF(180, 20, 220, 160);
        QTest::newRow("landscape, too small") << true << false << QPointF(230, 150) << QRectF(180, 80, 100, 100);
        QTest::newRow("inverted, left and down") << true << true << QPointF(20, 400) << QRectF(20, 180, 160, 220);
        QTest::newRow("inverted, too small") << true << true << QPointF(150, 230) << QRectF(80, 180, 100, 100);
    }
    void sizingDrag()
    {
        QFETCH(bool, landscape);
        QFETCH(bool, inverted);
        QFETCH(QPointF, to);
        QFETCH(QRectF, frame);
        LayerScene scene(landscape, inverted);
        const QPointF tap(200, 200);
        const int id = scene.doubleTapDown(tap);
        QVERIFY(scene.layer->isSizing());
        FlexibleTextView* box = scene.layer->activeFlexTextView();
        const QPointF anchor(180, 180);
        auto anchoredCorner = [&] {
            const QRectF f = box->frame();
            if (!landscape)
                return f.topLeft();
            return inverted ? f.topRight() : f.bottomLeft();
        };
        for (int step = 1; step <= 4; ++step) {
            scene.driver.moved(id, scene.at(tap + (to - tap) * step / 4));
            QCOMPARE(anchoredCorner(), anchor);
            QVERIFY(box->frame().width() >= 100 && box->frame().height() >= 100);
        }
        QVERIFY(scene.layer->didResize());
        scene.driver.ended(id, scene.at(to));
        QVERIFY2(near(box->frame(), frame), show(box->frame()));
        QVERIFY(box->editMode());
        QVERIFY(!scene.layer->isSizing());
    }

    // A single-tap drag scrolls the desk by the finger's upward movement; its end (moved or not)
    // reports a change.
    void singleTapDragScrolls()
    {
        LayerScene scene;
        const int id = scene.driver.began(scene.at(QPointF(300, 500)));
        QVERIFY(scene.layer->isScrolling());
        scene.driver.moved(id, scene.at(QPointF(300, 490)));
        scene.driver.moved(id, scene.at(QPointF(305, 495)));
        scene.driver.ended(id);
        QCOMPARE(scene.desk.log, (QStringList { "scroll 10", "scroll -5", "changed" }));
        QVERIFY(!scene.layer->isScrolling());

        scene.desk.log.clear();
        scene.driver.advance(1);
        scene.driver.tap(scene.at(QPointF(100, 100)));
        QCOMPARE(scene.desk.log, QStringList { "changed" });
    }

    // A mouse double-click as Qt delivers it (press, release, double-click, release) places a
    // box; a single click does not.
    void doubleClickWithTheMouse()
    {
        LayerScene scene;
        QGraphicsView* view = scene.window.graphicsView();
        const QPointF at = view->mapFromScene(scene.window.mapToScene(scene.at(QPointF(200, 300))));
        auto send = [&](QEvent::Type type) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
            QApplication::sendEvent(view->viewport(), &event);
        };
        send(QEvent::MouseButtonPress);
        send(QEvent::MouseButtonRelease);
        QVERIFY(!scene.layer->activeFlexTextView());
        send(QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
        FlexibleTextView* box = scene.layer->activeFlexTextView();
        QVERIFY(box);
        QVERIFY(box->editMode());
        // Where the click was, within the rounding of the window's scale.
        QVERIFY2(QLineF(box->frame().topLeft(), QPointF(180, 280)).length() < 2, show(box->frame()));
    }

    // A cancelled touch ends the drag or the sizing: the next double tap places a box again.
    void cancelledTouchNeverBlocks_data()
    {
        QTest::addColumn<bool>("sizing");
        QTest::newRow("scrolling") << false;
        QTest::newRow("sizing") << true;
    }
    void cancelledTouchNeverBlocks()
    {
        QFETCH(bool, sizing);
        LayerScene scene;
        const int id = sizing ? scene.doubleTapDown(QPointF(200, 200)) : scene.driver.began(scene.at(QPointF(200, 200)));
        scene.driver.moved(id, scene.at(QPointF(210, 190)));
        scene.driver.cancelled(id);
        QVERIFY(!scene.layer->isScrolling());
        QVERIFY(!scene.layer->isSizing());
        if (sizing) {
            // The box keeps its size but is not edited: the user did not lift the finger.
            FlexibleTextView* box = scene.layer->activeFlexTextView();
            QVERIFY(box->frame().width() >= 100 && box->frame().height() >= 100);
            QVERIFY(!box->editMode());
        }
        QCOMPARE(scene.desk.log.last(), QStringLiteral("changed"));

        scene.driver.advance(1);
        scene.doubleTap(QPointF(400, 600));
        QVERIFY(scene.layer->activeFlexTextView());
        QVERIFY2(near(scene.layer->activeFlexTextView()->frame(), QRectF(380, 580, 350, 200)),
            show(scene.layer->activeFlexTextView()->frame()));
    }

    // Typed text gets its record from the desk; a box left blank hides at the next single tap
    // and goes at the next clearing.
    void recordsAndBlankBoxes()
    {
        LayerScene scene;
        scene.doubleTap(QPointF(100, 100));
        FlexibleTextView* typed = scene.layer->activeFlexTextView();
        typed->textView()->setText(QStringLiteral("Groceries"));
        scene.driver.advance(1);
        scene.doubleTap(QPointF(100, 500)); // the first box leaves editing and saves
        QVERIFY(typed->textEntryManagedObject());
        QCOMPARE(typed->textEntryManagedObject()->text(), QStringLiteral("Groceries"));
        QVERIFY(scene.desk.log.contains("create"));
        FlexibleTextView* blank = scene.layer->activeFlexTextView();
        QVERIFY(blank != typed);

        scene.driver.advance(1);
        scene.driver.tap(scene.at(QPointF(600, 300)));
        QVERIFY(blank->isHidden());
        QVERIFY(!typed->isHidden());
        QVERIFY(!typed->isSelected());
        QCOMPARE(scene.layer->textBoxes().size(), 2);

        scene.layer->clearTextEntries(true);
        QVERIFY(scene.layer->textBoxes().isEmpty());
        QVERIFY(!scene.layer->activeFlexTextView());
    }

    // The page's boxes are rebuilt from its records; shown twice without clearing, they are
    // there twice.
    void showTextForPage()
    {
        LayerScene scene;
        scene.addEntry(QStringLiteral("One"), QRectF(50, 60, 200, 40));
        scene.addEntry(QStringLiteral("Two"), QRectF(50, 300, 200, 40));
        scene.layer->showTextForPage(scene.page);
        QCOMPARE(scene.desk.log, QStringList { "replaced" });
        QCOMPARE(scene.layer->textBoxes().size(), 2);
        for (FlexibleTextView* box : scene.layer->textBoxes()) {
            QVERIFY(box->textEntryManagedObject());
            QVERIFY(!box->isSelected());
            QVERIFY(!box->editMode());
            QCOMPARE(box->delegate(), static_cast<FlexibleTextViewDelegate*>(scene.layer.get()));
            QCOMPARE(box->textView()->inputAccessoryView().get(), static_cast<View*>(scene.layer->textInputAccessoryView()));
        }
        scene.layer->showTextForPage(scene.page);
        QCOMPARE(scene.layer->textBoxes().size(), 4);
        scene.layer->clearTextEntries(false);
        scene.layer->showTextForPage(nullptr);
        QVERIFY(scene.layer->textBoxes().isEmpty());
    }

    // Selecting a box makes it the active one, in front, and ends the others' editing.
    void selectingABox()
    {
        LayerScene scene;
        scene.addEntry(QStringLiteral("Back"), QRectF(100, 100, 200, 40));
        scene.layer->showTextForPage(scene.page);
        FlexibleTextView* stored = scene.layer->textBoxes().first();
        scene.doubleTap(QPointF(400, 500));
        FlexibleTextView* fresh = scene.layer->activeFlexTextView();
        scene.driver.advance(1);
        scene.driver.tap(stored->convertPointToView(QPointF(60, 40), nullptr));
        QCOMPARE(scene.layer->activeFlexTextView(), stored);
        QCOMPARE(scene.layer->textBoxes().last(), stored);
        QVERIFY(!fresh->editMode());
        QVERIFY(fresh->isHidden()); // blank: no record
    }

    // The line button: the desk's size for the box's font, then the desk is told; the toolbar
    // shows the whole number.
    void lineSize()
    {
        LayerScene scene;
        scene.doubleTap(QPointF(100, 100));
        FlexibleTextView* box = scene.layer->activeFlexTextView();
        const QString name = box->textView()->font().fontName();
        scene.desk.log.clear();
        scene.layer->textInputAccessoryFontLineSizeAction();
        QCOMPARE(box->textView()->font().pointSize(), 31.7);
        QCOMPARE(box->textView()->font().fontName(), name);
        QCOMPARE(scene.layer->textInputAccessoryView()->currentFontSize(), 31);
        QCOMPARE(scene.desk.log, (QStringList { "optimal " + name, "set 31.7" }));
    }

    // The colour is stored as the next boxes' colour only when it changes.
    void colour()
    {
        LayerScene scene;
        ApplicationDefaults* defaults = DataServices::sharedDataServices().appDefaultsManageObject();
        QVERIFY(defaults);
        defaults->setCurrentTextColor(0x112233);
        scene.store.store().commitDataChanges();
        scene.doubleTap(QPointF(100, 100));
        FlexibleTextView* box = scene.layer->activeFlexTextView();
        QCOMPARE(ColorAdditions::hexValue(box->textView()->textColor()), 0x112233);

        defaults->setCurrentTextColor(0x445566); // unsaved: a same-colour pick must not commit it
        scene.layer->textInputAccessoryColorChangedAction(ColorAdditions::colorWithHexValue(0x112233));
        QVERIFY(defaults->hasChanges());
        scene.store.store().managedObjectContext()->refreshObject(defaults, false);

        scene.layer->textInputAccessoryColorChangedAction(ColorAdditions::colorWithHexValue(0xAA0000));
        QCOMPARE(ColorAdditions::hexValue(box->textView()->textColor()), 0xAA0000);
        QVERIFY(!defaults->hasChanges());
        scene.store.store().managedObjectContext()->refreshObject(defaults, false);
        QCOMPARE(*defaults->currentTextColor(), 0xAA0000);
    }

    // The caret keys collapse a selection or move one character, never past the text's ends.
    void caretKeys_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("caret");
        QTest::newRow("back from the start") << false << 0 << 0 << 0;
        QTest::newRow("back one") << false << 2 << 0 << 1;
        QTest::newRow("back over a selection") << false << 1 << 2 << 1;
        QTest::newRow("forward at the end") << true << 4 << 0 << 4;
        QTest::newRow("forward one") << true << 2 << 0 << 3;
        QTest::newRow("forward over a selection") << true << 1 << 2 << 3;
    }
    void caretKeys()
    {
        QFETCH(bool, forward);
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(int, caret);
        LayerScene scene;
        scene.doubleTap(QPointF(100, 100));
        TextViewInternal* text = scene.layer->activeFlexTextView()->textView();
        text->setText(QStringLiteral("memo"));
        text->setSelectedRange(TextRange { location, length });
        if (forward)
            scene.layer->nextKeyPressed();
        else
            scene.layer->previousKeyPressed();
        QCOMPARE(text->selectedRange(), (TextRange { caret, 0 }));
    }
};

INKWARDEN_TEST_MAIN(TestTextPlacementView)

} // namespace test_TextPlacementView

#include "test_TextPlacementView.moc"
