// Text boxes and their records: save and rebuild in every orientation, blank text, drags and
// their limits, growth, the orientation question, deletion, the caret line and typing.
#include "core/store/Page.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/TextEditor.h"
#include "TextBoxFixture.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QGraphicsView>
#include <QInputMethodEvent>
#include <QTest>

namespace test_FlexibleTextView {

namespace {

Font arial(double size)
{
    return Font::fontWithName(QStringLiteral("ArialMT"), size);
}

// A box laid out as the text layer lays out a box for a page orientation.
std::shared_ptr<FlexibleTextView> makeBox(TextBoxFixture& f, const QRectF& outer, bool landscape, bool inverted)
{
    auto box = std::make_shared<FlexibleTextView>(outer);
    box->setDelegate(f.owner.get());
    box->setIsLandscape(landscape);
    box->setIsInverted(inverted);
    if (landscape) {
        box->setTransform(Geometry::makeRotation(FlexibleTextView::rotationFor(landscape, inverted)));
        box->setFrame(outer);
    }
    box->setFont(arial(24));
    f.layer->addSubview(box);
    return box;
}

void typeInto(FlexibleTextView* box, const QString& text)
{
    box->textView()->setText(text);
    box->textViewDidChange(box->textView());
}

int lineCount(FlexibleTextView* box)
{
    const double lines = (box->textView()->contentSize().height() - 2 * TextView::kTextPaddingY)
        / box->textView()->font().lineHeight();
    return int(std::lround(lines));
}

// Touch the box at a point of its own and drag by a movement in its own axes, in a few steps.
void dragInBox(TextBoxFixture& f, FlexibleTextView* box, const QPointF& from, const QPointF& by)
{
    QPointF at = box->convertPointToView(from, nullptr);
    const QPointF step = box->convertPointToView(from + by / 4, nullptr) - at;
    const int id = f.driver.began(at);
    for (int i = 0; i < 4; ++i) {
        at += step;
        f.driver.moved(id, at);
    }
    f.driver.ended(id, at);
}

} // namespace

class TestFlexibleTextView : public QObject {
    Q_OBJECT
private slots:
    // A saved box rebuilt from its record covers the same rectangle, turned the same way, with
    // the same own size and the same lines.
    void saveThenRebuild_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QRectF>("outer");
        QTest::addColumn<QString>("text");
        QTest::newRow("portrait") << false << false << QRectF(120, 80, 320, 100)
                                  << QStringLiteral("Shopping list\nbread, milk and two lemons");
        QTest::newRow("landscape") << true << false << QRectF(200, 150, 100, 300)
                                   << QStringLiteral("Turned left\nso it reads along the long side");
        QTest::newRow("landscape inverted") << true << true << QRectF(500, 300, 100, 360)
                                            << QStringLiteral("Turned right, with a line that runs on and on");
        QTest::newRow("line that just fits") << false << false << QRectF(40, 40, 260, 60)
                                             << QStringLiteral("Exactly wide");
    }
    void saveThenRebuild()
    {
        QFETCH(bool, landscape);
        QFETCH(bool, inverted);
        QFETCH(QRectF, outer);
        QFETCH(QString, text);
        TextBoxFixture f;
        QRectF start = outer;
        if (QTest::currentDataTag() == QLatin1String("line that just fits")) {
            // The text area is as wide as the line needs, to the point.
            const double need = StringDrawing::sizeWithFont(text, arial(24)).width();
            start.setWidth(std::ceil(need) + 2 * TextView::kTextPaddingX + 2 * FlexibleTextView::kMargin);
        }
        auto box = makeBox(f, start, landscape, inverted);
        typeInto(box.get(), text);
        box->saveToDatabase();
        QCOMPARE(f.owner->log, (QStringList { "create", "changed" }));
        QCOMPARE(f.textEntryCount(), 1);

        TextEntry* entry = box->textEntryManagedObject();
        QVERIFY(entry);
        f.context()->refreshObject(entry, false); // read back from the store
        QCOMPARE(entry->text(), text);
        QCOMPARE(entry->font(), QStringLiteral("ArialMT"));
        QCOMPARE(*entry->pointSize(), 24.0);
        QCOMPARE(*entry->isLandscape(), landscape);
        QCOMPARE(*entry->isInverted(), inverted);
        // The text area's corner in layer points, and the content in the box's own axes.
        const QRectF area = box->frame().adjusted(20, 20, -20, -20);
        QCOMPARE(double(*entry->x()), std::floor(area.x()));
        QCOMPARE(double(*entry->y()), std::floor(area.y()));
        QCOMPARE(double(*entry->width()), box->bounds().width() - 40);

        auto rebuilt = FlexibleTextView::rebuiltFromTextEntry(entry);
        f.layer->addSubview(rebuilt);
        f.driver.flush();
        QCOMPARE(rebuilt->frame(), box->frame());
        QCOMPARE(rebuilt->bounds().size(), box->bounds().size());
        QCOMPARE(rebuilt->transform(), box->transform());
        QCOMPARE(rebuilt->textView()->frame(), box->textView()->frame());
        QCOMPARE(lineCount(rebuilt.get()), lineCount(box.get()));
        QCOMPARE(rebuilt->textView()->text(), text);
        QCOMPARE(rebuilt->isLandscape(), landscape);
        QCOMPARE(rebuilt->isInverted(), inverted);
        QVERIFY(!rebuilt->textEntryManagedObject());
        QVERIFY(!rebuilt->delegate());
    }

    // Text of spaces and line breaks never makes a record, and deletes one that exists.
    void blankTextDeletesTheRecord_data()
    {
        QTest::addColumn<bool>("hadRecord");
        QTest::newRow("with a record") << true;
        QTest::newRow("without a record") << false;
    }
    void blankTextDeletesTheRecord()
    {
        QFETCH(bool, hadRecord);
        TextBoxFixture f;
        auto box = makeBox(f, QRectF(100, 100, 300, 200), false, false);
        if (hadRecord) {
            typeInto(box.get(), QStringLiteral("soon gone"));
            box->saveToDatabase();
            QCOMPARE(f.textEntryCount(), 1);
        }
        f.owner->log.clear();
        typeInto(box.get(), QStringLiteral("  \n\t \n "));
        box->saveToDatabase();
        QCOMPARE(f.textEntryCount(), 0);
        QVERIFY(!box->textEntryManagedObject());
        QCOMPARE(f.owner->log, QStringList { "changed" });
        // A later save with text creates a new record.
        typeInto(box.get(), QStringLiteral("back again"));
        box->saveToDatabase();
        QCOMPARE(f.textEntryCount(), 1);
    }

    // A record deleted elsewhere (the page cleared) is never written again, and the box does not
    // bring it back.
    void recordDeletedElsewhereIsNotWritten()
    {
        TextBoxFixture f;
        auto box = makeBox(f, QRectF(100, 100, 300, 200), false, false);
        typeInto(box.get(), QStringLiteral("on the page"));
        box->saveToDatabase();
        TextEntry* entry = box->textEntryManagedObject();
        f.context()->deleteObject(entry);
        f.store().commitDataChanges();

        typeInto(box.get(), QStringLiteral("typed after the clear"));
        box->saveTextEntryAttributes();
        box->saveToDatabase();
        typeInto(box.get(), QString());
        box->saveToDatabase(); // a blank save has nothing left to delete
        QCOMPARE(f.textEntryCount(), 0);
        QVERIFY(!box->textEntryManagedObject());
        QVERIFY(box->isMarkedDeleted());
        QVERIFY(!f.context()->hasChanges());
    }

    // The same when another context deleted the row: nothing is written, no record made.
    void recordDeletedByAnotherContextIsNotWritten()
    {
        TextBoxFixture f;
        auto box = makeBox(f, QRectF(100, 100, 300, 200), false, false);
        typeInto(box.get(), QStringLiteral("on the page"));
        box->saveToDatabase();
        const ManagedObjectID id = box->textEntryManagedObject()->objectID();
        {
            ManagedObjectContext other(f.store().persistentStoreCoordinator());
            other.deleteObject(other.objectWithID(id));
            QVERIFY(other.save());
        }
        typeInto(box.get(), QStringLiteral("typed after the clear"));
        box->setEditMode(true);
        box->setEditMode(false); // ends editing: a save
        QCOMPARE(f.textEntryCount(), 0);
        QVERIFY(box->isMarkedDeleted());
        QCOMPARE(f.owner->log.count("create"), 1); // only the first save made one
    }

    // Moves stop at x 696 and y 824 and run freely past the top and left; resizes hold each side
    // at 100 or more, the origin following the table of each orientation.
    void moveAndResizeLimits_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QRectF>("outer");
        QTest::addColumn<bool>("resize");
        QTest::addColumn<QPointF>("ownDelta");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("portrait move stops bottom right")
            << false << false << QRectF(600, 700, 200, 150) << false << QPointF(300, 300)
            << QRectF(696, 824, 200, 150);
        QTest::newRow("portrait move past top left")
            << false << false << QRectF(50, 50, 200, 150) << false << QPointF(-120, -80)
            << QRectF(-70, -30, 200, 150);
        QTest::newRow("portrait resize held at 100")
            << false << false << QRectF(100, 100, 300, 200) << true << QPointF(-260, -20)
            << QRectF(100, 100, 100, 180);
        QTest::newRow("landscape move")
            << true << false << QRectF(100, 100, 200, 300) << false << QPointF(40, 20)
            << QRectF(120, 60, 200, 300);
        QTest::newRow("landscape resize keeps the moved origin")
            << true << false << QRectF(100, 100, 200, 300) << true << QPointF(-240, 0)
            << QRectF(100, 340, 200, 100);
        QTest::newRow("landscape resize wider")
            << true << false << QRectF(100, 100, 200, 300) << true << QPointF(20, 40)
            << QRectF(100, 80, 240, 320);
        QTest::newRow("inverted move stops at the bottom")
            << true << true << QRectF(300, 700, 200, 100) << false << QPointF(200, 0)
            << QRectF(300, 824, 200, 100);
        QTest::newRow("inverted resize")
            << true << true << QRectF(300, 100, 200, 300) << true << QPointF(20, 40)
            << QRectF(260, 100, 240, 320);
        QTest::newRow("inverted resize held at 100")
            << true << true << QRectF(300, 100, 200, 300) << true << QPointF(0, -150)
            << QRectF(450, 100, 100, 300);
    }
    void moveAndResizeLimits()
    {
        QFETCH(bool, landscape);
        QFETCH(bool, inverted);
        QFETCH(QRectF, outer);
        QFETCH(bool, resize);
        QFETCH(QPointF, ownDelta);
        QFETCH(QRectF, expected);
        TextBoxFixture f;
        auto box = makeBox(f, outer, landscape, inverted);
        box->setSelected(true);
        f.driver.flush();
        const QSizeF own = box->bounds().size();
        const QPointF grip(own.width() - 20, own.height() - 20);
        const QPointF middle(own.width() / 3, own.height() / 3);
        dragInBox(f, box.get(), resize ? grip : middle, ownDelta);
        QCOMPARE(box->frame(), expected);
        QCOMPARE(box->transform(), Geometry::makeRotation(FlexibleTextView::rotationFor(landscape, inverted)));
        QVERIFY(!box->isMoving() && !box->isScaling());
        // The text area follows the box.
        QCOMPARE(box->textView()->frame(), Geometry::integral(QRectF(QPointF(20, 20), box->bounds().size() - QSizeF(40, 40))));
    }

    // Deleting text never shrinks the box; typing past its edge grows it to the content + 40.
    void growsAndNeverShrinks()
    {
        TextBoxFixture f;
        auto box = makeBox(f, QRectF(100, 100, 300, 100), false, false);
        const QString lines = QStringLiteral("one\ntwo\nthree\nfour\nfive");
        typeInto(box.get(), lines);
        const double grown = box->textView()->contentSize().height() + 40;
        QVERIFY(grown > 100);
        QCOMPARE(box->frame(), QRectF(100, 100, 300, grown));
        typeInto(box.get(), QStringLiteral("one"));
        QCOMPARE(box->frame(), QRectF(100, 100, 300, grown));
        // Landscape inverted growth keeps the right edge.
        auto turned = makeBox(f, QRectF(400, 100, 100, 300), true, true);
        const double right = turned->frame().right();
        typeInto(turned.get(), lines);
        QCOMPARE(turned->frame().right(), right);
        QCOMPARE(turned->frame().width(), turned->textView()->contentSize().height() + 40);
    }

    // A double tap edits a box of the page's orientation and asks about any other; two portrait
    // boxes never ask, whatever their inversion flags.
    void orientationQuestion_data()
    {
        QTest::addColumn<bool>("pageLandscape");
        QTest::addColumn<bool>("pageInverted");
        QTest::addColumn<bool>("boxLandscape");
        QTest::addColumn<bool>("boxInverted");
        QTest::addColumn<bool>("asks");
        QTest::newRow("portrait on portrait") << false << false << false << false << false;
        QTest::newRow("portrait, inversion flags differ") << false << true << false << false << false;
        QTest::newRow("portrait box, landscape page") << true << false << false << false << true;
        QTest::newRow("landscape box, portrait page") << false << false << true << false << true;
        QTest::newRow("landscape, same way") << true << true << true << true << false;
        QTest::newRow("landscape, turned the other way") << true << false << true << true << true;
    }
    void orientationQuestion()
    {
        QFETCH(bool, pageLandscape);
        QFETCH(bool, pageInverted);
        QFETCH(bool, boxLandscape);
        QFETCH(bool, boxInverted);
        QFETCH(bool, asks);
        TextBoxFixture f;
        f.owner->pageLandscape = pageLandscape;
        f.owner->pageInverted = pageInverted;
        auto box = makeBox(f, QRectF(200, 200, 300, 300), boxLandscape, boxInverted);
        f.driver.flush();
        const QPointF at = box->convertPointToView(QPointF(150, 150), nullptr);
        f.driver.tap(at);
        f.driver.tap(at);
        const QList<ActionSheet*> sheets = ActionSheet::visibleActionSheets();
        QCOMPARE(sheets.size(), asks ? 1 : 0);
        QCOMPARE(box->editMode(), !asks);
        QCOMPARE(box->textView()->isFirstResponder(), !asks);
        if (!asks)
            return;
        ActionSheet* sheet = sheets.first();
        QCOMPARE(sheet->title(), localized("IncorrectTextOrientation"));
        QCOMPARE(sheet->buttonTitleAtIndex(0), localized("RotateAndEdit"));
        QCOMPARE(sheet->tag(), FlexibleTextView::kOrientationSheetTag);
        QVERIFY(f.driver.tapActionSheetButton(sheet, 0));
        f.driver.advance(1);
        QVERIFY(f.owner->log.contains("rotate"));
        QCOMPARE(box->isLandscape(), pageLandscape);
        QVERIFY(box->editMode());
        QVERIFY(box->textView()->isFirstResponder());
    }

    // The close button asks first; "YesPleaseDelete" deletes the record and hides the box, which
    // then never edits again.
    void closeButtonDeletes()
    {
        TextBoxFixture f;
        auto box = makeBox(f, QRectF(100, 100, 300, 200), false, false);
        typeInto(box.get(), QStringLiteral("to be deleted"));
        box->saveToDatabase();
        box->setSelected(true);
        f.driver.flush();
        QVERIFY(!box->closeButton()->isHidden());
        QVERIFY(f.driver.tapView(box->closeButton()));
        QCOMPARE(ActionSheet::visibleActionSheets().size(), 1);
        ActionSheet* sheet = ActionSheet::visibleActionSheets().first();
        QCOMPARE(sheet->title(), localized("TextDeleteConfirmation"));
        QCOMPARE(sheet->buttonTitleAtIndex(0), localized("YesPleaseDelete"));
        QVERIFY(f.driver.tapActionSheetButton(sheet, 0));
        f.driver.advance(1);
        QCOMPARE(f.textEntryCount(), 0);
        QVERIFY(box->isHidden());
        box->setEditMode(true);
        QVERIFY(!box->editMode());
    }

    // The caret's line: after a trailing line break (or in empty text) the measured text gets
    // an extra line, so the rectangle covers the empty line the caret is on.
    void caretRectangle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caretLine");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("end of a line") << QStringLiteral("Hello") << 0;
        QTest::newRow("after a trailing line break") << QStringLiteral("Hello\n") << 1;
        QTest::newRow("third line") << QStringLiteral("a\nb\nc") << 2;
    }
    void caretRectangle()
    {
        QFETCH(QString, text);
        QFETCH(int, caretLine);
        TextBoxFixture f;
        auto box = makeBox(f, QRectF(100, 150, 300, 200), false, false);
        typeInto(box.get(), text);
        f.driver.runUntilIdle();
        box->setEditMode(true);
        QVERIFY(box->textView()->isFirstResponder());
        f.owner->visibleRects.clear();
        f.driver.advance(0.5); // the request 0.4 s after editing began
        QCOMPARE(f.owner->visibleRects.size(), 1);
        const double line = arial(24).lineHeight();
        const QRectF expected(0, 150 + 20 + caretLine * line, 10, line + 20);
        QVERIFY2(qAbs(f.owner->visibleRects.first().y() - expected.y()) < 1.01,
            qPrintable(QStringLiteral("y %1, expected %2").arg(f.owner->visibleRects.first().y()).arg(expected.y())));
        QVERIFY(qAbs(f.owner->visibleRects.first().height() - expected.height()) < 1.01);
        QCOMPARE(f.owner->visibleRects.first().x(), 0.0);
        QCOMPARE(f.owner->visibleRects.first().width(), 10.0);
    }

    // Real keys and input methods type into a box being edited, upright or turned; the record
    // is written when editing ends.
    void typingWithARealKeyboard_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("inverted");
        QTest::newRow("portrait") << false << false;
        QTest::newRow("landscape") << true << false;
        QTest::newRow("inverted") << true << true;
    }
    void typingWithARealKeyboard()
    {
        QFETCH(bool, landscape);
        QFETCH(bool, inverted);
        TextBoxFixture f;
        f.owner->pageLandscape = landscape;
        f.owner->pageInverted = inverted;
        auto box = makeBox(f, QRectF(200, 200, 200, 300), landscape, inverted);
        box->setEditMode(true);
        QGraphicsView* view = f.window.graphicsView();
        QTest::keyClicks(view, QStringLiteral("Caf"));
        // An accent composed by an input method: first shown, then committed.
        QInputMethodEvent preedit(QStringLiteral("e"), {});
        QCoreApplication::sendEvent(view, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("é"));
        QCoreApplication::sendEvent(view, &commit);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClicks(view, QStringLiteral("ok"));
        QTest::keyClick(view, Qt::Key_Backspace);
        QCOMPARE(box->textView()->text(), QStringLiteral("Café\no"));
        QCOMPARE(f.textEntryCount(), 0); // typing writes nothing yet
        box->setEditMode(false);
        QCOMPARE(f.textEntryCount(), 1);
        QCOMPARE(box->textEntryManagedObject()->text(), QStringLiteral("Café\no"));
    }

    // A box grown far past the screen and typed into keeps no picture of its height: a key
    // would otherwise clear and draw megabytes for a few lines of outline.
    void aGrownBoxKeepsNoPictureOfItsHeight()
    {
        TextBoxFixture f;
        auto box = makeBox(f, QRectF(100, 100, 300, 100), false, false);
        box->setEditMode(true);
        QString text;
        while (text.size() < 3000)
            text += QStringLiteral("The notes pile up on the desk. ");
        typeInto(box.get(), text);
        QVERIFY(box->bounds().height() > 1500);
        QTest::keyClicks(f.window.graphicsView(), QStringLiteral("a"));
        f.driver.runUntilIdle();
        QVERIFY(box->isSelected());
        QCOMPARE(box->textView()->text(), text + QStringLiteral("a"));
        std::vector<View*> views { box.get() };
        for (size_t i = 0; i < views.size(); ++i) {
            for (const auto& sub : views[i]->subviews())
                views.push_back(sub.get());
            const QImage picture = TestAccess::backingPicture(*views[i]);
            QVERIFY2(picture.height() < box->bounds().height(),
                qPrintable(QStringLiteral("%1: %2 pixels high")
                        .arg(QString::fromLatin1(views[i]->metaObject()->className()))
                        .arg(picture.height())));
        }
    }

    // An unknown font name still gives a real face of the stored size.
    void unknownFontFallsBack()
    {
        TextBoxFixture f;
        TextEntry* entry = f.addEntry(QStringLiteral("kept"), QRectF(100, 100, 200, 50), false, false,
            QStringLiteral("NoSuchFont-Bold"), 30);
        auto box = FlexibleTextView::rebuiltFromTextEntry(entry);
        QVERIFY(!box->textView()->font().isNull());
        QCOMPARE(box->textView()->font().pointSize(), 30.0);
        QCOMPARE(box->textView()->font().fontName(), QStringLiteral("ArialMT"));
    }
};

INKWARDEN_TEST_MAIN(TestFlexibleTextView)

} // namespace test_FlexibleTextView

#include "test_FlexibleTextView.moc"
