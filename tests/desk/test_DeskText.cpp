// Text on the desk: the text tool and its hint, the first box on the blank page storing that page,
// the text-layer image on the writing surface and over page pictures, one thumbnail rule for pages
// with and without text, the fit-to-line message, and the text surviving a page turn.
#include "DeskScene.h"
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/PageThumbnail.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "core/store/ThemeGUIDs.h"
#include "core/themes/PaperThemes.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskTextLayer.h"
#include "desk/DeskViewController.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/SmartPenEngine.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextPlacementView.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/accessory/AccessoryManager.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/services/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_DeskText {

namespace {

// Pixels that are not (nearly) transparent.
int opaquePixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(row[x]) > 40 ? 1 : 0;
    }
    return count;
}

// The desk scene with the text function's hint set before the desk loads.
struct TextDesk : DeskScene {
    explicit TextDesk(int scale = 2, bool hint = false)
        : DeskScene(scale, [hint](ShelfItem*, ApplicationDefaults* settings) { settings->setTextFunctionHint(hint); })
    {
    }

    QPointF onLayer(QPointF point) { return desk->textPlacementView()->convertPointToView(point, nullptr); }
    // A box placed by a double tap, given text and finished with the toolbar's Done.
    FlexibleTextView* placeText(QPointF at, const QString& text)
    {
        driver->advance(1);
        driver->tap(onLayer(at));
        driver->tap(onLayer(at));
        FlexibleTextView* box = desk->textPlacementView()->activeFlexTextView();
        box->textView()->setText(text);
        box->textViewDidChange(box->textView());
        desk->textPlacementView()->textInputAccessoryDoneAction();
        driver->runUntilIdle();
        return box;
    }
    QList<AlertView*> hintAlerts()
    {
        QList<AlertView*> alerts;
        for (AlertView* alert : driver->findViews<AlertView>()) {
            if (alert->tag() == DeskViewController::kTextHintAlertTag && !alert->isHidden())
                alerts << alert;
        }
        return alerts;
    }
};

} // namespace

class TestDeskText : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    // The text tool lays the layer over the writing surface; choosing it again changes nothing;
    // leaving the mode removes the layer and the surface draws the text again.
    void textToolEntersAndLeaves()
    {
        TextDesk s;
        InkSurface& ink = s.desk->writingView()->ink();
        const QImage paperOnly = ink.screenDrawable().image().copy();
        s.desk->textButtonAction();
        TextPlacementView* layer = s.desk->textPlacementView();
        QVERIFY(layer);
        QCOMPARE(s.desk->deskMode(), int32_t(DeskViewController::DeskModeText));
        QCOMPARE(layer->frame(), s.desk->writingView()->frame());
        QCOMPARE(layer->superview(), s.desk->writingView()->superview());
        QCOMPARE(s.desk->writingView()->ink().currentWritingMode(), WritingMode::Text);
        s.desk->textButtonAction();
        QCOMPARE(s.desk->textPlacementView(), layer);

        s.placeText(QPointF(100, 100), QStringLiteral("Hello"));
        s.desk->penButtonAction();
        QVERIFY(!s.desk->textPlacementView());
        QVERIFY(ink.hasText());
        QCOMPARE(ink.currentWritingMode(), WritingMode::Pen);
        // The surface draws the text at once, and not under the live boxes of text mode.
        QVERIFY(ink.screenDrawable().image() != paperOnly);
        s.desk->textButtonAction();
        QCOMPARE(ink.screenDrawable().image(), paperOnly);
    }

    // The first box on the blank page past the last stores that page first: the notebook has
    // one more page and the curl counts a blank one after it.
    void firstBoxStoresTheBlankPage()
    {
        TextDesk s;
        QCOMPARE(s.desk->pageStore()->numberOfPages(), 0);
        s.desk->textButtonAction();
        // A tap alone on the blank page stores nothing.
        s.driver->tap(s.onLayer(QPointF(300, 300)));
        QVERIFY(!s.desk->writingView()->ink().isDirty());
        QCOMPARE(s.desk->pageStore()->numberOfPages(), 0);

        FlexibleTextView* box = s.placeText(QPointF(120, 140), QStringLiteral("First line"));
        QCOMPARE(s.desk->pageStore()->numberOfPages(), 1);
        QCOMPARE(s.desk->pageCurlView()->numberOfPages(), 2u);
        Page* page = s.desk->pageStore()->getPageManagedObject(0);
        QVERIFY(page);
        QCOMPARE(page->textEntries().size(), 1);
        QCOMPARE(box->textEntryManagedObject()->page(), page);
        QCOMPARE(box->textEntryManagedObject()->text(), QStringLiteral("First line"));
        QVERIFY(!s.desk->pageStore()->newPageCreationFlag());
        // A later box on the stored page adds no page.
        s.placeText(QPointF(120, 500), QStringLiteral("Second"));
        QCOMPARE(s.desk->pageStore()->numberOfPages(), 1);
        QCOMPARE(page->textEntries().size(), 2);
    }

    // Text typed with real keys into a box that is still being edited is stored once the keys
    // pause for FlexibleTextView::kStoreDelay, without the editing ending; keys closer together
    // store nothing in between.
    void textBeingTypedIsStoredWhenTheKeysPause()
    {
        TextDesk s;
        s.desk->textButtonAction();
        s.driver->advance(1);
        s.driver->tap(s.onLayer(QPointF(120, 140)));
        s.driver->tap(s.onLayer(QPointF(120, 140)));
        s.driver->runUntilIdle();
        FlexibleTextView* box = s.desk->textPlacementView()->activeFlexTextView();
        QVERIFY(box && box->textView()->isFirstResponder());
        auto typeSlowly = [&](const QString& text) {
            for (QChar c : text) {
                QTest::keyClicks(s.window->graphicsView(), QString(c));
                s.driver->advance(FlexibleTextView::kStoreDelay * 0.8);
            }
        };
        auto stored = [&]() -> QString {
            Page* page = s.desk->pageStore()->getPageManagedObject(0);
            if (!page)
                return QStringLiteral("(no page)");
            QStringList texts;
            for (TextEntry* entry : page->textEntries())
                texts << entry->text();
            return texts.join('|');
        };
        typeSlowly(QStringLiteral("Notes"));
        QCOMPARE(box->textView()->text(), QStringLiteral("Notes"));
        QCOMPARE(stored(), QStringLiteral("(no page)")); // the keys never paused
        s.driver->advance(FlexibleTextView::kStoreDelay * 0.3);
        QCOMPARE(stored(), QStringLiteral("Notes"));
        QVERIFY(box->textView()->isFirstResponder());
        QVERIFY(box->editMode());
        // What is in the store is what a kill leaves: committed.
        QVERIFY(!box->textEntryManagedObject()->managedObjectContext()->hasChanges());

        typeSlowly(QStringLiteral(" on"));
        QCOMPARE(stored(), QStringLiteral("Notes"));
        s.driver->advance(FlexibleTextView::kStoreDelay);
        QCOMPARE(stored(), QStringLiteral("Notes on"));
        QCOMPARE(s.desk->pageStore()->getPageManagedObject(0)->textEntries().size(), 1);
    }

    // Composing over a page without text hands back the very image; with text the text is on it.
    void composeTextOverPageImage()
    {
        TextDesk s;
        QImage ink(1472, 1728, QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        QCOMPARE(s.desk->composeTextLayerOverPageImage(0, ink).cacheKey(), ink.cacheKey());
        QVERIFY(s.desk->getUIImageForTextLayer(0).isNull());

        s.desk->textButtonAction();
        s.placeText(QPointF(100, 100), QStringLiteral("Text over ink"));
        const QImage layer = s.desk->getUIImageForTextLayer(0);
        QCOMPARE(layer.deviceIndependentSize(), QSizeF(736, 864));
        QVERIFY(opaquePixels(layer) > 50);
        QCOMPARE(opaquePixels(layer.copy(QRect(800, 800, 600, 800))), 0); // transparent elsewhere
        const QImage composed = s.desk->composeTextLayerOverPageImage(0, ink);
        QVERIFY(composed.cacheKey() != ink.cacheKey());
        QCOMPARE(opaquePixels(composed), opaquePixels(layer));
    }

    // One thumbnail rule at every scale, with text or without: a quarter of the page image's
    // pixels, the text laid over the same rectangle.
    void thumbnailRule_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("withText");
        QTest::newRow("scale 1, no text") << 1 << false;
        QTest::newRow("scale 1, text") << 1 << true;
        QTest::newRow("scale 2, no text") << 2 << false;
        QTest::newRow("scale 2, text") << 2 << true;
    }
    void thumbnailRule()
    {
        QFETCH(int, scale);
        QFETCH(bool, withText);
        TextDesk s(scale);
        s.desk->textButtonAction();
        if (withText)
            s.placeText(QPointF(40, 40), QStringLiteral("Thumbnail"));
        QImage page(736 * scale, 864 * scale, QImage::Format_ARGB32_Premultiplied);
        page.fill(Qt::white);
        const QImage thumbnail = s.desk->composeTextLayerOverPageForThumbnail(0, page);
        QCOMPARE(thumbnail.size(), QSize(184 * scale, 216 * scale));
        QCOMPARE(thumbnail.deviceIndependentSize(), QSizeF(184, 216));
        const QImage plain = PageThumbnail::thumbnailForPageImage(page, QImage());
        QCOMPARE(thumbnail == plain, !withText);
    }

    // The fit-to-line size is worked out for the paper shown; the message shows the whole
    // number, once at a time, for 2 seconds.
    void fitToLineMessage()
    {
        TextDesk s;
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        const QString shown = s.desk->onScreenPageView()->lastAppliedTheme();
        papers.setCurrentPaperTheme(QString::fromLatin1(ThemeGUIDs::kPaperLegalPadYellow));
        QVERIFY(papers.currentPaperTheme() != shown);
        const double size = s.desk->textLayer().textPlacementGetOptimalFontSizeForCurrentPage(QStringLiteral("ArialMT"));
        QCOMPARE(papers.currentPaperTheme(), shown);
        QCOMPARE(size, double(papers.defaultFontSizeForFont(QStringLiteral("ArialMT"))));

        View* root = s.desk->view().get();
        auto messages = [&] {
            return s.driver->findViews([](View* v) { return v->tag() == DeskViewController::kFontSizeMessageTag; }, root);
        };
        s.desk->textLayer().textPlacementFontSizeSetToOptimal(31.7);
        s.driver->advance(1.5);
        s.desk->textLayer().textPlacementFontSizeSetToOptimal(40);
        QCOMPARE(messages().size(), 1);
        auto* message = static_cast<SmartMessageView*>(messages().first());
        QCOMPARE(message->messageLabel()->text(), StringFormat::format(localized("FontSizeSetToLineHeight"), 31));
        QCOMPARE(message->center(), root->bounds().center() - QPointF(0, 100));
        s.driver->advance(0.6);
        QCOMPARE(messages().size(), 0);
        s.desk->textLayer().textPlacementFontSizeSetToOptimal(40);
        QCOMPARE(messages().size(), 1);
    }

    // "Don't show again" stores the answer and the hint never returns; "OK" keeps it coming.
    void hintAlertAnswers_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("comesAgain");
        QTest::newRow("don't show again") << 0 << false;
        QTest::newRow("OK") << 1 << true;
    }
    void hintAlertAnswers()
    {
        QFETCH(int, button);
        QFETCH(bool, comesAgain);
        TextDesk s(2, true);
        s.desk->textButtonAction();
        s.driver->advance(1);
        QCOMPARE(s.hintAlerts().size(), 1);
        AlertView* alert = s.hintAlerts().first();
        QCOMPARE(alert->title(), localized("Hint"));
        QCOMPARE(alert->message(), localized("TextToolHint"));
        s.desk->textButtonAction(); // already in text mode: no second alert
        s.driver->advance(1);
        QCOMPARE(s.hintAlerts().size(), 1);
        QVERIFY(s.driver->tapAlertButton(alert, button));
        s.driver->advance(1);
        QCOMPARE(s.hintAlerts().size(), 0);
        s.fixture->store().managedObjectContext()->refreshObject(s.fixture->settings(), false);
        QCOMPARE(s.fixture->settings()->textFunctionHint().value_or(true), comesAgain);

        s.desk->penButtonAction();
        s.desk->textButtonAction();
        s.driver->advance(1);
        QCOMPARE(s.hintAlerts().size(), comesAgain ? 1 : 0);
    }

    // Text written on a page is there again after turning away and back, on the surface, in the
    // layer and in the page's stored thumbnail.
    void textSurvivesAPageTurn()
    {
        TextDesk s;
        s.desk->textButtonAction();
        s.placeText(QPointF(60, 60), QStringLiteral("Keep me"));
        s.turnPage(true);
        QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 1u);
        QVERIFY(s.desk->textPlacementView()->textBoxes().isEmpty());
        QVERIFY(!s.desk->writingView()->ink().hasText());
        s.turnPage(false);
        QCOMPARE(s.desk->pageCurlView()->currentPageIndex(), 0u);
        const QList<FlexibleTextView*> boxes = s.desk->textPlacementView()->textBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first()->textView()->text(), QStringLiteral("Keep me"));
        QVERIFY(s.desk->writingView()->ink().hasText());

        s.desk->flushPageSaves();
        Page* page = s.desk->pageStore()->getPageManagedObject(0);
        const QImage thumbnail = page->drawingThumbnail()->drawingThumbnailImage();
        QVERIFY(!thumbnail.isNull());
        TestPictures::save(thumbnail, "gallery/desk-text-thumbnail.png");
        // The sample paper is drawn by the page view, not stored: ink and text only.
        QVERIFY(opaquePixels(thumbnail) > 10);
    }

    // Turning the tablet: the keyboard goes (the box saves) and new boxes take the page's new
    // orientation.
    void textLayerFollowsRotation()
    {
        TextDesk s;
        s.desk->textButtonAction();
        s.driver->tap(s.onLayer(QPointF(100, 100)));
        s.driver->tap(s.onLayer(QPointF(100, 100)));
        FlexibleTextView* portrait = s.desk->textPlacementView()->activeFlexTextView();
        portrait->textView()->setText(QStringLiteral("Upright"));
        QVERIFY(portrait->editMode());
        s.window->setDeviceOrientation(3);
        s.driver->advance(2);
        TextPlacementView* layer = s.desk->textPlacementView();
        QVERIFY(layer->isLandscape());
        QCOMPARE(layer->isInverted(), s.desk->writingView()->isInverted());
        QVERIFY(!portrait->editMode());
        QVERIFY(portrait->textEntryManagedObject());

        s.driver->advance(1);
        s.driver->tap(s.onLayer(QPointF(300, 600)));
        s.driver->tap(s.onLayer(QPointF(300, 600)));
        FlexibleTextView* turned = layer->activeFlexTextView();
        QVERIFY(turned != portrait);
        QVERIFY(turned->isLandscape());
        turned->textView()->setText(QStringLiteral("Written across the long side"));
        turned->textViewDidChange(turned->textView());
        s.driver->advance(1);
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/desk-text-landscape.png").isEmpty());
    }

    // The desk in text mode with boxes placed, one being edited with the keyboard bar, the
    // fit-to-line message, and the same page after the mode ends (text drawn by the surface).
    void gallery()
    {
        TextDesk s;
        s.desk->textButtonAction();
        s.placeText(QPointF(60, 70), QStringLiteral("Tuesday 15 December\nReview of the garden plans"));
        s.placeText(QPointF(420, 300), QStringLiteral("Order seeds:\n- tomatoes\n- basil\n- sweet peas"));
        s.driver->advance(1);
        s.driver->tap(s.onLayer(QPointF(80, 600)));
        s.driver->tap(s.onLayer(QPointF(80, 600)));
        FlexibleTextView* editing = s.desk->textPlacementView()->activeFlexTextView();
        editing->textView()->setText(QStringLiteral("Call the nursery"));
        editing->textViewDidChange(editing->textView());
        s.desk->textLayer().textPlacementFontSizeSetToOptimal(24);
        s.driver->advance(0.5);
        const QImage editingScene = s.driver->renderScene(2);
        QVERIFY(!TestPictures::save(editingScene, "gallery/desk-text-mode.png").isEmpty());
        QVERIFY(editing->isSelected());

        s.desk->penButtonAction();
        s.driver->advance(3);
        const QImage flattened = s.driver->renderScene(2);
        QVERIFY(!TestPictures::save(flattened, "gallery/desk-text-flattened.png").isEmpty());
        QVERIFY(s.desk->writingView()->ink().hasText());
    }
};

INKWARDEN_TEST_MAIN(TestDeskText)

} // namespace test_DeskText

#include "test_DeskText.moc"
