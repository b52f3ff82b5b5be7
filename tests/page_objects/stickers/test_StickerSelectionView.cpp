// The sticker panel: the recent row, the three panel states, choosing a sticker with the mouse,
// the category pages and their paging, the landscape layout, and touches that hide the panel.
#include "core/ui_common/LabeledButton.h"
#include "page_objects/stickers/RecentStickerList.h"
#include "page_objects/stickers/StickerCatalogue.h"
#include "page_objects/stickers/StickerSelectionView.h"
#include "platform/foundation/Screen.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/MouseDriver.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>

namespace test_StickerSelectionView {

namespace {

// Stands in for the desk, keeping each picture the panel reports as chosen, in order.
struct RecordingDesk : StickerSelectionDelegate {
    void stickerSelected(const QImage& image) override { chosen << image; }
    QList<QImage> chosen;
};

// The panel in a window, as the desk makes it: collapsed.
struct PanelScene {
    // The default frame is a 768 x 1004 portrait view at y 20; the constructor collapses the panel
    // and runs the clock a second, so every test starts in state 0 with the move finished.
    explicit PanelScene(QRectF frame = QRectF(0, 20, 768, 1004))
        : driver(&window)
    {
        window.makeKeyWindow();
        panel = std::make_shared<StickerSelectionView>(frame);
        panel->setDelegate(&desk);
        window.addSubview(panel);
        panel->animateStickersView(StickerSelectionView::PanelCollapsed);
        driver.advance(1);
    }

    // Converts from any view's coordinates to the window's, where the mouse driver clicks;
    // centreInWindow aims at the middle of a view's bounds, so a click lands inside a button.
    QPointF inWindow(View* view, QPointF point) { return view->convertPointToView(point, nullptr); }
    QPointF centreInWindow(View* view) { return inWindow(view, view->bounds().center()); }

    ThemeStoreFixture store;
    Window window;
    TestDriver driver;
    RecordingDesk desk;
    std::shared_ptr<StickerSelectionView> panel;
};

// Tags in button order; the tests treat a button's tag as its sticker code.
QList<int> tags(const std::vector<std::shared_ptr<Button>>& buttons)
{
    QList<int> codes;
    for (const auto& button : buttons)
        codes << button->tag();
    return codes;
}

bool sameImage(const QImage& a, const QImage& b)
{
    // Both are converted to one pixel format first, so pictures that differ only in format still
    // compare by their pixels.
    return a.convertToFormat(QImage::Format_ARGB32_Premultiplied) == b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestStickerSelectionView : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Screen::setMainScale(2);
        TestAccess::setInstantAnimations(true);
    }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    void theRecentRowShowsTheStoredListInTwoRows()
    {
        PanelScene scene;
        const auto& buttons = scene.panel->recentButtonsArray();
        // The buttons follow the stored recent list one code each, in stored order.
        QCOMPARE(tags(buttons), DataServices::seededRecentStickers());
        QCOMPARE(buttons[0]->frame(), QRectF(0, 0, 40, 35));
        // Thirteen buttons a row at a 42-point pitch: button 12 sits at 12 * 42 = 504, and button
        // 13 starts the second row at y 35.
        QCOMPARE(buttons[12]->frame(), QRectF(504, 0, 40, 35));
        QCOMPARE(buttons[13]->frame(), QRectF(0, 35, 40, 35));
        QCOMPARE(buttons[25]->frame(), QRectF(504, 35, 40, 35));
        for (const auto& button : buttons) {
            QCOMPARE(button->currentImage().size(), QSize(64, 64));
            QVERIFY(button->showsTouchWhenHighlighted());
        }
        // Centred in the 768-point width, (768 - 656) / 2 = 56; with its top at -395 only the
        // bottom 100 of its 495 points show while collapsed.
        QCOMPARE(scene.panel->stickersPanelView()->frame(), QRectF(56, -395, 656, 495));
        QVERIFY(!scene.panel->stickersScrollView()); // the pages wait for the first opening
    }

    // The panel hangs centred on whole points: its rectangle made integral, at creation and
    // at every layout.
    void thePanelHangsOnWholePoints_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QRectF>("panel");
        QTest::newRow("even width") << 768.0 << QRectF(56, -395, 656, 495);
        // (767 - 656) / 2 = 55.5; made integral, the left edge goes down to 55 and the right edge,
        // 711.5, up to 712, so the width becomes 657.
        QTest::newRow("odd width") << 767.0 << QRectF(55, -395, 657, 495);
    }
    void thePanelHangsOnWholePoints()
    {
        QFETCH(double, width);
        QFETCH(QRectF, panel);
        PanelScene scene(QRectF(0, 20, width, 1004));
        QCOMPARE(scene.panel->stickersPanelView()->frame(), panel);
        scene.panel->setNeedsLayout();
        scene.panel->layoutIfNeeded();
        QCOMPARE(scene.panel->stickersPanelView()->frame(), panel);
    }

    void panelStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("touches");
        // State 0 is collapsed, 1 open and 2 hidden; hidden lifts the 495-point panel to -500,
        // wholly above the view, and the view stops taking touches.
        QTest::newRow("collapsed") << 0 << -395.0 << "More" << true;
        QTest::newRow("open") << 1 << -10.0 << "Less" << true;
        QTest::newRow("hidden after open") << 2 << -500.0 << "Less" << false;
    }
    void panelStates()
    {
        QFETCH(int, state);
        QFETCH(double, y);
        QFETCH(QString, caption);
        QFETCH(bool, touches);
        PanelScene scene;
        // Hidden is reached from open here, which is why its caption is still Less.
        if (state == 2)
            scene.panel->animateStickersView(1);
        scene.panel->animateStickersView(state);
        QCOMPARE(scene.panel->panelState(), state);
        QCOMPARE(scene.panel->stickersPanelView()->frame().top(), y);
        QCOMPARE(scene.panel->moreLessButton()->captionLabel()->text(), localized(caption));
        QCOMPARE(scene.panel->isUserInteractionEnabled(), touches);
    }

    void theStateMovesInOneAnimation()
    {
        TestAccess::setInstantAnimations(false);
        PanelScene scene;
        scene.panel->animateStickersView(1);
        scene.driver.advance(0.15);
        // The panel's centre, 247.5 points below its top.
        const double midway = scene.panel->stickersPanelView()->layer()->presentationPosition().y();
        // After 0.15 s the centre must lie strictly between the collapsed (-395 + 247.5) and open
        // (-10 + 247.5) values, so the move is one animation rather than a jump.
        QVERIFY2(midway > -395 + 247.5 && midway < -10 + 247.5, qPrintable(QString::number(midway)));
        scene.driver.advance(0.2);
        // By 0.35 s in all the animation has ended at the open position, 237.5.
        QCOMPARE(scene.panel->stickersPanelView()->layer()->presentationPosition().y(), -10 + 247.5);
    }

    void moreOpensTheCategoryPagesAndLessCollapses()
    {
        PanelScene scene;
        MouseDriver mouse(&scene.window, &scene.driver);
        mouse.click(scene.centreInWindow(scene.panel->moreLessButton()));
        QCOMPARE(scene.panel->panelState(), 1);
        ScrollView* pages = scene.panel->stickersScrollView();
        QVERIFY(pages);
        // The pages sit inside the panel; five pages of 600 points give the 3000-point content
        // width.
        QCOMPARE(pages->frame(), QRectF(28, 25, 600, 350));
        QCOMPARE(scene.panel->pageControl()->frame(), QRectF(28, 380, 600, 15));
        QCOMPARE(pages->contentSize(), QSizeF(3000, 350));
        QCOMPARE(int(scene.panel->categoryLabels().size()), 5);
        QCOMPARE(scene.panel->categoryLabels()[3]->text(), localized("Travel"));
        // Each category label sits 10 points into its page: 3 * 600 + 10 = 1810.
        QCOMPARE(scene.panel->categoryLabels()[3]->frame(), QRectF(1810, 8, 300, 20));
        int buttons = 0;
        for (const auto& view : pages->subviews())
            buttons += qobject_cast<Button*>(view.get()) ? 1 : 0;
        QCOMPARE(buttons, 469);
        // Things, position 20: row 1, column 5.
        const int code = StickerCatalogue::codesInCategory(2)[20];
        // Pages hold 15 buttons a row at 40 points; position 20 is row 1, column 5, so x = 2 * 600
        // + 5 * 40 = 1400, with y 70 for row 1, below the labels.
        QCOMPARE(scene.panel->categoryButtonForCode(code)->frame(), QRectF(1200 + 200, 70, 40, 35));
        QCOMPARE(scene.panel->categoryButtonForCode(code)->currentImage(), QImage()); // the sheet shows it

        mouse.click(scene.centreInWindow(scene.panel->moreLessButton()));
        QCOMPARE(scene.panel->panelState(), 0);
        // Opening again keeps the pages built the first time.
        scene.panel->animateStickersView(1);
        QCOMPARE(scene.panel->stickersScrollView(), pages);
    }

    void aStickerChosenWithTheMouseGoesToTheDeskAndToTheFront()
    {
        PanelScene scene;
        MouseDriver mouse(&scene.window, &scene.driver);
        scene.panel->animateStickersView(1);
        const int code = 0xE415; // People, first cell
        Button* button = scene.panel->categoryButtonForCode(code);
        mouse.click(scene.centreInWindow(button));
        QCOMPARE(scene.desk.chosen.size(), 1);
        QVERIFY(sameImage(scene.desk.chosen[0], StickerCatalogue::getIconForHex(code)));
        QCOMPARE(scene.panel->panelState(), 2);
        // The chosen code reaches the front of the stored list at once, and the panel hides (state
        // 2).
        QCOMPARE(RecentStickerList::recentCodes().front(), code);
        // The row is rebuilt a moment later.
        QCOMPARE(scene.panel->recentButtonsArray().front()->tag(), DataServices::seededRecentStickers().front());
        scene.driver.advance(StickerSelectionView::kReloadDelay + 0.01);
        QCOMPARE(scene.panel->recentButtonsArray().front()->tag(), code);
        // After the reload the row still has 26 buttons, the new code first.
        QCOMPARE(int(scene.panel->recentButtonsArray().size()), 26);

        // Hidden, the panel takes no touches.
        const QPointF formerRecent = scene.inWindow(scene.panel.get(), QPointF(300, -50));
        // (300, -50) in the panel's coordinates is where the recent row was; hidden, any hit there
        // must fall outside the panel.
        QVERIFY(!scene.driver.hitTest(formerRecent) || !scene.driver.hitTest(formerRecent)->isDescendantOfView(scene.panel.get()));
    }

    void aRecentStickerChosenFromTheCollapsedPanel()
    {
        PanelScene scene;
        MouseDriver mouse(&scene.window, &scene.driver);
        Button* fifth = scene.panel->recentButtonsArray()[4].get();
        const int code = fifth->tag();
        mouse.click(scene.centreInWindow(fifth));
        QCOMPARE(scene.desk.chosen.size(), 1);
        scene.driver.advance(1);
        // The fifth code moves to the front and the four before it shift one place back.
        QCOMPARE(tags(scene.panel->recentButtonsArray()).mid(0, 5),
            (QList<int> { code, DataServices::seededRecentStickers()[0], DataServices::seededRecentStickers()[1],
                DataServices::seededRecentStickers()[2], DataServices::seededRecentStickers()[3] }));
    }

    void pagesFollowTheScrollAndThePageControl()
    {
        PanelScene scene;
        MouseDriver mouse(&scene.window, &scene.driver);
        scene.panel->animateStickersView(1);
        ScrollView* pages = scene.panel->stickersScrollView();
        PageControl* dots = scene.panel->pageControl();
        pages->setContentOffset(QPointF(1190, 0));
        // The page is the one nearest the offset, not the one it starts in: 1190 / 600 is about
        // 1.98, page 2; 1510 / 600 is about 2.52, page 3.
        QCOMPARE(dots->currentPage(), 2);
        pages->setContentOffset(QPointF(1510, 0));
        QCOMPARE(dots->currentPage(), 3);
        pages->setContentOffset(QPointF(0, 0));
        // A click on the right half of the dots steps one page on and scrolls there.
        mouse.click(scene.inWindow(dots, QPointF(dots->bounds().width() * 0.75, 7)));
        scene.driver.advance(1);
        QCOMPARE(dots->currentPage(), 1);
        QCOMPARE(pages->contentOffset(), QPointF(600, 0));
        // A drag of the sheet settles on a page.
        mouse.drag(scene.inWindow(pages, QPointF(1100, 300)), scene.inWindow(pages, QPointF(700, 300)));
        scene.driver.advance(1);
        // Dragging 400 points left from offset 600 reaches 1000, about 1.67 pages, and the sheet
        // settles on page 2 at 1200.
        QCOMPARE(pages->contentOffset(), QPointF(1200, 0));
        QCOMPARE(dots->currentPage(), 2);
    }

    void landscapeRowsRunRightToLeftAndPagesHoldNineARow()
    {
        PanelScene scene(QRectF(0, 20, 1024, 748));
        scene.panel->animateStickersView(1);
        scene.panel->pageControl()->setCurrentPage(3);
        scene.panel->setNeedsLayout();
        scene.panel->layoutIfNeeded();
        const auto& buttons = scene.panel->recentButtonsArray();
        // In landscape the recent rows run from right to left: button 0 at 504, button 12 at 0.
        QCOMPARE(buttons[0]->frame(), QRectF(504, 0, 40, 35));
        QCOMPARE(buttons[12]->frame(), QRectF(0, 0, 40, 35));
        QCOMPARE(buttons[13]->frame(), QRectF(504, 35, 40, 35));
        QCOMPARE(buttons[25]->frame(), QRectF(0, 35, 40, 35));
        QCOMPARE(buttons[0]->transform().m12(), 1.0); // a quarter turn
        QCOMPARE(scene.panel->moreLessButton()->transform().m12(), 1.0);
        ScrollView* pages = scene.panel->stickersScrollView();
        // The sheet is turned a quarter: its bounds are 360 x 600 while its frame is 600 x 360,
        // and the page dots stand upright along its left side.
        QCOMPARE(pages->bounds().size(), QSizeF(360, 600));
        QCOMPARE(pages->frame(), QRectF(25, 25, 600, 360));
        QCOMPARE(scene.panel->pageControl()->frame(), QRectF(20, 25, 15, 360));
        QCOMPARE(scene.panel->stickerBackgroundImageView()->frame(), QRectF(0, 0, 1800, 600));
        // The background picture is twice its 1800 x 600 point frame in pixels, at scale 2.
        QCOMPARE(scene.panel->stickerBackgroundImageView()->image().size(), QSize(3600, 1200));
        QCOMPARE(pages->contentSize(), QSizeF(1800, 600));
        const int code = StickerCatalogue::codesInCategory(0)[10];
        // Nine buttons a row in landscape: position 10 is row 1, column 1, so x 40 and y 70 on
        // page 0.
        QCOMPARE(scene.panel->categoryButtonForCode(code)->frame(), QRectF(40, 70, 40, 35));
        // Landscape pages are 360 points wide, so label 1 sits at 360 + 10 = 370.
        QCOMPARE(scene.panel->categoryLabels()[1]->frame(), QRectF(370, 8, 300, 20));
        // The layout pass kept the page.
        QCOMPARE(pages->contentOffset(), QPointF(1080, 0));
        QCOMPARE(scene.panel->pageControl()->currentPage(), 3);

        // Held in portrait, the same frame lays out upright.
        scene.panel->setAlwaysInPortrait(true);
        // No setNeedsLayout here: the checks below expect setAlwaysInPortrait to mark the layout
        // itself.
        scene.panel->layoutIfNeeded();
        QCOMPARE(buttons[0]->frame(), QRectF(0, 0, 40, 35));
        QCOMPARE(pages->frame(), QRectF(28, 25, 600, 350));
        // The page survives the change of page width: 3 * 600 = 1800.
        QCOMPARE(pages->contentOffset(), QPointF(1800, 0));
    }

    void touchesBesideTheInnerPanelHideIt_data()
    {
        // Points are in the inner panel's coordinates with the panel collapsed; a touch outside
        // the inner area hides it (state 2), one inside leaves it at 0.
        QTest::addColumn<QPointF>("inPanel");
        QTest::addColumn<bool>("hides");
        QTest::newRow("inner area") << QPointF(600, 410) << false;
        QTest::newRow("left margin") << QPointF(20, 440) << true;
        QTest::newRow("right margin") << QPointF(640, 430) << true;
        QTest::newRow("bottom margin") << QPointF(300, 485) << true;
        // The inner area (38, 18, 580, 459) holds its left edge, not its right and bottom ones.
        QTest::newRow("inner area's left edge") << QPointF(38, 400) << false;
        QTest::newRow("inner area's right edge") << QPointF(618, 470) << true;
        QTest::newRow("inner area's bottom edge") << QPointF(300, 477) << true;
        // (300, 700) lies below the 495-point panel altogether and still hides it.
        QTest::newRow("below the panel") << QPointF(300, 700) << true;
    }
    void touchesBesideTheInnerPanelHideIt()
    {
        QFETCH(QPointF, inPanel);
        QFETCH(bool, hides);
        PanelScene scene;
        MouseDriver mouse(&scene.window, &scene.driver);
        mouse.click(scene.inWindow(scene.panel->stickersPanelView(), inPanel));
        QCOMPARE(scene.panel->panelState(), hides ? 2 : 0);
        // No touch in these rows chooses a sticker.
        QVERIFY(scene.desk.chosen.isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestStickerSelectionView)

} // namespace test_StickerSelectionView

#include "test_StickerSelectionView.moc"
