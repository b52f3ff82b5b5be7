// The notebook sheet: creating and editing store what the user chose, the paper-change question
// and its answers, landscape papers locking a new notebook, the classic paper numbers, category
// switching keeping the choices, closing, and the sheet's side of papers made from photos.
#include "NotebookSheetFixture.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/ThemeGUIDs.h"
#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "core/ui_common/LabeledButton.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/TextField.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_AddNotebookView {

using namespace ThemeGUIDs;

namespace {

// Builds the list of paper themes in the order the notebook's pages come, one entry per page and
// empty for a notebook without pages, so a whole notebook's page papers can be compared before and
// after an answer in one QCOMPARE.
QList<QString> pagePapers(ShelfItem* item)
{
    QList<QString> papers;
    for (Page* page : item->pages())
        papers << page->paperTheme();
    return papers;
}

// A 400 by 300 premultiplied ARGB image filled with a single colour, handed to
// generatePaperWithImage to make the photo papers that the "Custom" strip lists.
QImage photo()
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 120, 200));
    return image;
}

} // namespace

// Each slot builds its own NotebookSheetFixture, so every test starts from a fresh store and a
// fresh sheet; the slots ending in _data fill the rows that QTest feeds, one run per row, to the
// slot of the same name without the suffix.
class TestAddNotebookView : public QObject {
    Q_OBJECT

private slots:
    // Creating a notebook: the recorder logs exactly one "added", the saved item carries the typed
    // title and the tapped cover and paper, and the same choices are written into the settings, so
    // the next sheet opened in this fixture starts on them.
    void creatingStoresWhatTheUserChose()
    {
        NotebookSheetFixture s;
        AddNotebookView* sheet = s.open();
        QCOMPARE(sheet->createButton()->captionLabel()->text(), QStringLiteral("Create"));
        QCOMPARE(sheet->notebookTitleTextField()->text(), QString());
        // A new sheet starts on the catalogue defaults, each marked in its strip.
        QCOMPARE(sheet->selectedCoverGUID(), QString(kCoverClassicBlack));
        QCOMPARE(sheet->selectedPaperGUID(), QString(kPaperCollegeRuledWhite));
        QCOMPARE(s.markedCovers(), QStringList { kCoverClassicBlack });
        QCOMPARE(s.markedPapers(), QStringList { kPaperCollegeRuledWhite });

        sheet->notebookTitleTextField()->setText(QStringLiteral("Biology"));
        QVERIFY(s.tapCover(kCoverClassicGreen));
        QVERIFY(s.tapPaper(kPaperCollegeRuledBlue));
        QCOMPARE(s.markedCovers(), QStringList { kCoverClassicGreen });
        QCOMPARE(s.markedPapers(), QStringList { kPaperCollegeRuledBlue });
        // Read before the tap, so the equality with lastUpdated below holds only if the sheet
        // stamps the new notebook with the clock's time as it stands here.
        const double createdAt = s.store.clock().now();
        QVERIFY(s.tapAndSettle(sheet->createButton()));

        QCOMPARE(s.recorder.log, QStringList { "added" });
        ShelfItem* item = s.recorder.saved;
        QVERIFY(item);
        QCOMPARE(item->title(), QStringLiteral("Biology"));
        QCOMPARE(item->type(), 0);
        QCOMPARE(item->passcode(), std::nullopt);
        QCOMPARE(item->coverTheme(), QString(kCoverClassicGreen));
        QCOMPARE(item->paperTheme(), QString(kPaperCollegeRuledBlue));
        QCOMPARE(item->theme(), 4);
        QCOMPARE(item->lastUpdated(), createdAt);
        // The expected line height and font size come from the shared paper catalogue with the
        // chosen paper made current, not from fixed numbers; this call changes the shared current
        // paper for the rest of the test.
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        papers.setCurrentPaperTheme(kPaperCollegeRuledBlue);
        QCOMPARE(item->zoomLineHeight(), double(papers.defaultLineHeight()));
        QCOMPARE(item->defaultFontName(), QStringLiteral("ArialMT"));
        QCOMPARE(item->defaultFontSize(), double(papers.defaultFontSizeForFont("ArialMT")));
        // orientationLock is checked here because the landscape test below shows creation can set
        // it, and a college-ruled paper must not.
        QCOMPARE(item->orientationLock(), false); // unset: the stored default
        QVERIFY(!s.context()->hasChanges()); // committed
        // The choices become the defaults of the next new notebook.
        QCOMPARE(s.store.settings()->defaultCoverTheme(), QString(kCoverClassicGreen));
        QCOMPARE(s.store.settings()->defaultPaperTheme(), QString(kPaperCollegeRuledBlue));
        QVERIFY(!sheet->superview()); // the delegate took it away

        // A second sheet in the same fixture reads the defaults that the first save stored, and
        // its paper strip marks only that paper.
        AddNotebookView* next = s.open();
        QCOMPARE(next->selectedCoverGUID(), QString(kCoverClassicGreen));
        QCOMPARE(next->selectedPaperGUID(), QString(kPaperCollegeRuledBlue));
        QCOMPARE(s.markedPapers(), QStringList { kPaperCollegeRuledBlue });
    }

    // With nothing typed, Create still saves, and the title is stored as the empty string, with no
    // name put in its place.
    void anEmptyTitleIsStoredAsTyped()
    {
        NotebookSheetFixture s;
        AddNotebookView* sheet = s.open();
        QVERIFY(s.tapAndSettle(sheet->createButton()));
        QCOMPARE(s.recorder.saved->title(), QString());
    }

    // Editing: lastUpdated, font name and zoom line height are set and committed first, so the
    // sheet opens on stored values; the save then changes title, cover, paper and theme number
    // only, and lastUpdated stays 1234, so an edit does not restamp the notebook.
    void editingSavesTheChoicesAndLeavesTheRest()
    {
        NotebookSheetFixture s;
        ShelfItem* item = s.notebook("History", kCoverClassicRed, kPaperGridWhite);
        item->setLastUpdated(1234.0);
        item->setDefaultFontName(QStringLiteral("Courier"));
        item->setZoomLineHeight(33.0);
        s.store.store().commitDataChanges();
        AddNotebookView* sheet = s.open(item);
        QCOMPARE(sheet->createButton()->captionLabel()->text(), QStringLiteral("Save"));
        QCOMPARE(sheet->notebookTitleTextField()->text(), QStringLiteral("History"));
        QCOMPARE(s.markedCovers(), QStringList { kCoverClassicRed });
        QCOMPARE(s.markedPapers(), QStringList { kPaperGridWhite });
        // An edit opens the paper strip on the category of the notebook's current paper, here the
        // grids, so its tile can be shown marked.
        QCOMPARE(sheet->currentPaperCategory(), QString(kPaperCategoryGrids));

        sheet->notebookTitleTextField()->setText(QStringLiteral("World History"));
        QVERIFY(s.tapCover(kCoverClassicNavy));
        QVERIFY(s.tapPaper(kPaperDotGridBeige));
        QVERIFY(s.tapAndSettle(sheet->createButton())); // no pages: no question

        QCOMPARE(s.recorder.log, QStringList { "updated" });
        QCOMPARE(s.recorder.saved, item);
        QCOMPARE(item->title(), QStringLiteral("World History"));
        QCOMPARE(item->coverTheme(), QString(kCoverClassicNavy));
        QCOMPARE(item->paperTheme(), QString(kPaperDotGridBeige));
        QCOMPARE(item->theme(), 9);
        QCOMPARE(item->lastUpdated(), 1234.0);
        QCOMPARE(item->defaultFontName(), QStringLiteral("Courier"));
        QCOMPARE(item->zoomLineHeight(), 33.0);
        QCOMPARE(s.store.settings()->defaultPaperTheme(), QString(kPaperDotGridBeige));
        QVERIFY(!s.context()->hasChanges());
    }

    // Two landscape papers expect the lock and two portrait papers expect none; each row also
    // names the category to switch to, since the paper's tile must be shown before it can be
    // tapped.
    void landscapePapersLockTheNotebook_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("locked");
        QTest::newRow("landscape ruled") << QString(kPaperCategoryLandscape) << QString(kPaperLandscapeRuledWhite) << true;
        QTest::newRow("landscape storyboard") << QString(kPaperCategoryLandscape) << QString(kPaperLandscapeStoryboardWhite) << true;
        QTest::newRow("portrait ruled") << QString(kPaperCategoryLined) << QString(kPaperCollegeRuledWhite) << false;
        QTest::newRow("portrait grid") << QString(kPaperCategoryGrids) << QString(kPaperGridBlue) << false;
    }
    // Both branches expect alwaysInPortrait and isInverted false; only orientationLock and
    // lockedOrientation tell a landscape paper (true, 1) from a portrait one (false, 0, the stored
    // defaults).
    void landscapePapersLockTheNotebook()
    {
        QFETCH(QString, category);
        QFETCH(QString, paper);
        QFETCH(bool, locked);
        NotebookSheetFixture s;
        AddNotebookView* sheet = s.open();
        // The category is switched first so that the paper's tile is among those the strip shows
        // when tapPaper looks for it.
        QVERIFY(s.chooseCategory(sheet->paperCategoryLabel(), category));
        QVERIFY(s.tapPaper(paper));
        QVERIFY(s.tapAndSettle(sheet->createButton()));
        ShelfItem* item = s.recorder.saved;
        QVERIFY(item);
        QCOMPARE(item->paperTheme(), paper);
        if (locked) {
            QCOMPARE(item->alwaysInPortrait(), false);
            QCOMPARE(item->orientationLock(), true);
            QCOMPARE(item->lockedOrientation(), 1);
            QCOMPARE(item->isInverted(), false);
        } else { // left unset: the stored defaults
            QCOMPARE(item->alwaysInPortrait(), false);
            QCOMPARE(item->orientationLock(), false);
            QCOMPARE(item->lockedOrientation(), 0);
            QCOMPARE(item->isInverted(), false);
        }
    }

    // The lock is applied on creation only: moving an existing notebook to a landscape paper
    // stores the paper but leaves orientationLock false.
    void editingALandscapePaperLeavesTheOrientationAlone()
    {
        NotebookSheetFixture s;
        ShelfItem* item = s.notebook("Plans", kCoverClassicRed, kPaperCollegeRuledWhite);
        AddNotebookView* sheet = s.open(item);
        QVERIFY(s.chooseCategory(sheet->paperCategoryLabel(), kPaperCategoryLandscape));
        QVERIFY(s.tapPaper(kPaperLandscapeRuledBlue));
        QVERIFY(s.tapAndSettle(sheet->createButton()));
        QCOMPARE(item->paperTheme(), QString(kPaperLandscapeRuledBlue));
        QCOMPARE(item->orientationLock(), false);
    }

    // Seventeen rows give numbers 0 to 9 and 11 to 17; each row is named by its GUID string, so a
    // failing row names the paper it was checking.
    void classicThemeNumbers_data()
    {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("number");
        const QList<QPair<const char*, int>> table {
            { "3896f9e7-66c4-4ab1-b3ea-3440389d711d", 0 },
            { "eb77d8fe-147e-4c8c-81cd-dd5ffabdfa17", 1 },
            { "ce818a8c-b594-49ed-9166-9ee72b8d1f2a", 2 },
            { "0441b195-d5c5-4d27-8ebf-99e38a35e800", 3 },
            { "392e3b3d-e243-46c0-9423-97c72e489f22", 4 },
            { "d7da966a-92e3-4064-bf3c-5978f595fff6", 5 },
            { "965b2fdb-b265-4251-9bf0-db6ff3b36153", 6 },
            { "353c5f5a-c4a5-4738-ba12-26cef4eadf5d", 7 },
            { "c23af7f3-0567-48a3-9afb-7ed80eaed22c", 8 },
            { "e5045935-3923-4b35-b5ae-6709a0444d88", 9 },
            { "ec61b25e-c08f-45cc-8bfe-8f59c971a954", 11 },
            { "78af7d13-4700-4d27-8939-8cf6fd9ecd5d", 12 },
            { "17b488da-739f-497c-b775-f5d31e6d8448", 13 },
            { "94c5b410-b00a-4b01-a78a-8347ea8bf73f", 14 },
            { "67d2756d-324e-45cc-82e2-4874b30be078", 15 },
            { "039cd786-2055-438d-b95e-b4cd3c41d071", 16 },
            { "737c5f89-61ac-4587-b87a-7ec665656eee", 17 },
        };
        for (const auto& [guid, number] : table)
            QTest::newRow(guid) << QString(guid) << number;
        // The plain white paper has no number of its own: the table gives out no 10.
        QTest::newRow("plain white") << QString(kPaperPlainWhite) << 0;
        // Papers that are not in the table, including one never seen and the empty string, all
        // come out as 0, the same number the first row of the table gets, so a 0 alone does not
        // show that a paper was recognised.
        QTest::newRow("landscape paper") << QString(kPaperLandscapeRuledWhite) << 0;
        QTest::newRow("photo paper") << QStringLiteral("0b7e7c3a-5a8f-4e1d-9d55-2f6a0c7e9b11") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void classicThemeNumbers()
    {
        QFETCH(QString, paper);
        QFETCH(int, number);
        // classicThemeNumberForPaper is static, so it is checked here without opening a sheet.
        QCOMPARE(AddNotebookView::classicThemeNumberForPaper(paper), number);
    }

    // Only an edit that changes the paper of a notebook with pages asks.
    void paperChangeAsksOnlyWhenPagesExist_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("changePaper");
        QTest::addColumn<bool>("asks");
        QTest::newRow("pages, paper changed") << 2 << true << true;
        QTest::newRow("pages, same paper") << 2 << false << false;
        QTest::newRow("no pages, paper changed") << 0 << true << false;
    }
    // When the question appears nothing has been saved yet and the log is empty; in the other two
    // rows Create saves at once and logs "updated".
    void paperChangeAsksOnlyWhenPagesExist()
    {
        QFETCH(int, pages);
        QFETCH(bool, changePaper);
        QFETCH(bool, asks);
        NotebookSheetFixture s;
        // The fourth argument to notebook gives the number of pages the notebook gets; 0 takes the
        // path where no question is asked even though the paper changes.
        ShelfItem* item = s.notebook("Lab", kCoverClassicRed, kPaperCollegeRuledWhite, pages);
        AddNotebookView* sheet = s.open(item);
        if (changePaper)
            QVERIFY(s.tapPaper(kPaperCollegeRuledBeige));
        QVERIFY(s.tapAndSettle(sheet->createButton()));
        QCOMPARE(bool(sheet->paperChangeQuestion()), asks);
        QCOMPARE(s.recorder.log, asks ? QStringList() : QStringList { "updated" });
        if (!asks)
            return;
        // Button 0 is the destructive one that applies the new paper to every page, 1 keeps it for
        // new pages, and 2 is titled "Cancel", yet cancelButtonIndex is -1, so a tap outside the
        // question is tested on its own in paperChangeAnswers.
        ActionSheet* question = sheet->paperChangeQuestion();
        QCOMPARE(question->title(), QStringLiteral("This notebook already has pages. Should they take the new paper too?"));
        QCOMPARE(question->numberOfButtons(), 3);
        QCOMPARE(question->destructiveButtonIndex(), 0);
        QCOMPARE(question->cancelButtonIndex(), -1);
        QCOMPARE(question->buttonTitleAtIndex(1), QStringLiteral("New Pages Only"));
        QCOMPARE(question->buttonTitleAtIndex(2), QStringLiteral("Cancel"));
        QVERIFY(ActionSheet::visibleActionSheets().contains(question));
    }

    // Answer 0 saves and repaints the pages, 1 saves the notebook's paper only, and 2 or a tap
    // outside save nothing.
    void paperChangeAnswers_data()
    {
        QTest::addColumn<int>("answer"); // a button index, or -1 for a tap outside the question
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("pagesChange");
        QTest::newRow("apply to all pages") << 0 << true << true;
        QTest::newRow("default going forward") << 1 << true << false;
        QTest::newRow("cancel") << 2 << false << false;
        QTest::newRow("tap outside") << -1 << false << false;
    }
    void paperChangeAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(bool, pagesChange);
        NotebookSheetFixture s;
        ShelfItem* item = s.notebook("Lab", kCoverClassicRed, kPaperCollegeRuledWhite, 3);
        // Giving the first page a grid paper makes the page papers differ, so "apply to all pages"
        // has to overwrite even a page that had its own paper.
        item->pages().first()->setPaperTheme(kPaperGridWhite); // one page has a paper of its own
        s.store.store().commitDataChanges();
        const QList<QString> before = pagePapers(item);
        AddNotebookView* sheet = s.open(item);
        QVERIFY(s.tapPaper(kPaperCollegeRuledGreen));
        QVERIFY(s.tapAndSettle(sheet->createButton()));
        ActionSheet* question = sheet->paperChangeQuestion();
        QVERIFY(question);
        if (answer >= 0)
            QVERIFY(s.driver.tapActionSheetButton(question, answer));
        else
            QVERIFY(s.driver.tapOutsideOverlays(QPointF(20, 1000)));
        // One step of the driver lets the question's dismissal finish before the checks below read
        // the sheet and the recorder.
        s.driver.advance(1);

        QVERIFY(!sheet->paperChangeQuestion());
        QVERIFY(ActionSheet::visibleActionSheets().isEmpty());
        // The recorder saw the question's title and then "none" once it was gone, so every answer,
        // a tap outside included, shows exactly one question and then clears it.
        QCOMPARE(s.recorder.visibleSheets, (QStringList { "This notebook already has pages. Should they take the new paper too?", "none" }));
        QCOMPARE(s.recorder.log, saved ? QStringList { "updated" } : QStringList());
        QCOMPARE(item->paperTheme(), QString(saved ? kPaperCollegeRuledGreen : kPaperCollegeRuledWhite));
        // For answer 0 every one of the three pages turns green, the grid page included; otherwise
        // the pages keep the papers captured before the sheet opened.
        const QList<QString> expected = pagesChange ? QList<QString>(3, kPaperCollegeRuledGreen) : before;
        QCOMPARE(pagePapers(item), expected);
        // No answer leaves uncommitted changes: the answers that save commit, and the others
        // change nothing in the context.
        QVERIFY(!s.context()->hasChanges());
        // The stored paper is still white while the sheet still holds green, so the paper still
        // differs and a second Create asks again.
        if (!saved) {
            // The sheet stays open with its choices, and a second Create asks again.
            QVERIFY(sheet->superview());
            QCOMPARE(sheet->selectedPaperGUID(), QString(kPaperCollegeRuledGreen));
            QVERIFY(s.tapAndSettle(sheet->createButton()));
            QVERIFY(sheet->paperChangeQuestion());
        }
    }

    // A selection is kept by GUID across category switches: a strip that lacks the chosen tile
    // marks nothing, yet selectedCoverGUID and selectedPaperGUID keep the choice, and Create saves
    // it.
    void switchingCategoriesKeepsTheChoices()
    {
        NotebookSheetFixture s;
        AddNotebookView* sheet = s.open();
        QVERIFY(s.tapCover(kCoverClassicTan));
        QVERIFY(s.tapPaper(kPaperLegalPadYellow));

        QVERIFY(s.chooseCategory(sheet->coverCategoryLabel(), kCoverCategoryPatterns));
        QVERIFY(!sheet->categoryPopover()); // the choice closes the picker
        QCOMPARE(sheet->currentCoverCategory(), QString(kCoverCategoryPatterns));
        // The label shows the category name with its number of themes; Patterns holds 6 covers and
        // the strip holds one view for each.
        QCOMPARE(sheet->coverCategoryLabel()->text(), QStringLiteral("Patterns (6)"));
        QCOMPARE(int(sheet->coversArray().size()), 6);
        QVERIFY(s.markedCovers().isEmpty());
        QCOMPARE(sheet->selectedCoverGUID(), QString(kCoverClassicTan));

        QVERIFY(s.chooseCategory(sheet->paperCategoryLabel(), kPaperCategoryPlain));
        QVERIFY(s.markedPapers().isEmpty());
        QCOMPARE(sheet->selectedPaperGUID(), QString(kPaperLegalPadYellow));

        // Back in its own category the chosen cover is marked again.
        QVERIFY(s.chooseCategory(sheet->coverCategoryLabel(), kCoverCategoryClassic));
        QCOMPARE(s.markedCovers(), QStringList { kCoverClassicTan });

        QVERIFY(s.tapAndSettle(sheet->createButton()));
        QCOMPARE(s.recorder.saved->coverTheme(), QString(kCoverClassicTan));
        QCOMPARE(s.recorder.saved->paperTheme(), QString(kPaperLegalPadYellow));
    }

    // Each label reads its category name with the catalogue's count, and its arrow sits 5 points
    // past the right end of the centred text: x is the label's centre x plus half the text width
    // plus 5, y is the label's top plus 16, and the size is 9 by 7. With the label's centre at x
    // 300 and text 80 wide, the arrow starts at 345.
    void categoryLabelsCountAndArrowsFollowTheText()
    {
        NotebookSheetFixture s;
        AddNotebookView* sheet = s.open();
        const int lined = int(PaperThemes::sharedPaperThemes().getPaperThemesForCategory(kPaperCategoryLined).size());
        const int classic = int(CoverThemes::sharedCoverThemes().getCoverThemesForCategory(kCoverCategoryClassic).size());
        // Both categories must hold several themes, so the counts checked in the labels come from
        // a seeded catalogue and are not trivially 0 or 1.
        QVERIFY(lined > 1 && classic > 1);
        QCOMPARE(sheet->paperCategoryLabel()->text(), QStringLiteral("Lined (%1)").arg(lined));
        QCOMPARE(sheet->coverCategoryLabel()->text(), QStringLiteral("Classic (%1)").arg(classic));
        for (auto [label, arrow] : { std::pair { sheet->paperCategoryLabel(), sheet->paperCategoryDownArrow() },
                 std::pair { sheet->coverCategoryLabel(), sheet->coverCategoryDownArrow() } }) {
            const double text = StringDrawing::sizeWithFont(label->text(), label->font()).width();
            const QRectF frame = label->frame();
            QCOMPARE(arrow->frame(), QRectF(frame.center().x() + text / 2 + 5, frame.y() + 16, 9, 7));
        }
    }

    // Tapping the selected tile a second time keeps it selected and marked; it does not toggle the
    // choice off.
    void tappingTheSelectedTileAgainKeepsIt()
    {
        NotebookSheetFixture s;
        AddNotebookView* sheet = s.open();
        QVERIFY(s.tapPaper(kPaperCollegeRuledWhite));
        QVERIFY(s.tapPaper(kPaperCollegeRuledWhite));
        QCOMPARE(s.markedPapers(), QStringList { kPaperCollegeRuledWhite });
        QCOMPARE(sheet->selectedPaperGUID(), QString(kPaperCollegeRuledWhite));
    }

    // A tap on the panel that hits no control does nothing; a tap outside the panel logs only
    // "closed", leaves the number of stored notebooks as it was, and drops the typed title.
    void tapsOutsideThePanelCloseWithoutSaving()
    {
        NotebookSheetFixture s;
        AddNotebookView* sheet = s.open();
        sheet->notebookTitleTextField()->setText(QStringLiteral("Unsaved"));
        const qint64 notebooks = s.store.count("ShelfItem");
        // Inside the panel, between controls: nothing.
        const QPointF between = sheet->backgroundImageView()->convertPointToView(QPointF(20, 380), nullptr);
        s.driver.tap(between);
        s.driver.advance(1);
        QVERIFY(s.recorder.log.isEmpty());
        // Outside it: closed, nothing saved.
        s.driver.tap(QPointF(30, 60));
        s.driver.advance(1);
        QCOMPARE(s.recorder.log, QStringList { "closed" });
        QCOMPARE(s.store.count("ShelfItem"), notebooks);
        QVERIFY(!sheet->superview());
    }

    // The 568 by 648 panel is centred on the screen: in portrait (768 by 1004) x is (768-568)/2 =
    // 100 and y is (1004-648)/2 = 178; in landscape (1024 by 748) x is 228 and y is 50.
    void thePanelStaysCentred_data()
    {
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QRectF>("panel");
        QTest::newRow("portrait") << false << QRectF(100, 178, 568, 648);
        QTest::newRow("landscape") << true << QRectF(228, 50, 568, 648);
    }
    void thePanelStaysCentred()
    {
        QFETCH(bool, landscape);
        QFETCH(QRectF, panel);
        NotebookSheetFixture s(landscape);
        AddNotebookView* sheet = s.open();
        QCOMPARE(sheet->backgroundImageView()->frame(), panel);
        // Turning the screen resizes the sheet with its superview; the panel centres again.
        s.root->setBounds(QRectF(QPointF(), landscape ? QSizeF(768, 1004) : QSizeF(1024, 748)));
        s.driver.flush();
        QCOMPARE(sheet->frame(), s.root->bounds());
        QCOMPARE(sheet->backgroundImageView()->frame().center(), s.root->bounds().center());
    }

    // The "CUSTOM" strip: photo papers with their edit and delete buttons, then the create tile.
    void theCustomStripEndsWithTheCreateTile()
    {
        NotebookSheetFixture s;
        AddNotebookView* sheet = s.open();
        QVERIFY(s.chooseCategory(sheet->paperCategoryLabel(), PaperThemes::kCustomCategory));
        QCOMPARE(sheet->paperCategoryLabel()->text(), QStringLiteral("Custom (0)"));
        QCOMPARE(int(sheet->papersArray().size()), 1);
        auto* create = dynamic_cast<LabeledButton*>(sheet->papersArray().back().get());
        QVERIFY(create);
        QCOMPARE(create->frame(), QRectF(0, 0, 210, sheet->papersScrollView()->frame().height()));
        QCOMPARE(sheet->papersScrollView()->contentSize().width(), 210.0);
        QCOMPARE(create->captionLabel()->text(), QStringLiteral("New paper from a photo"));

        QVERIFY(s.tapAndSettle(create));
        QCOMPARE(s.recorder.log, QStringList { "custom paper []" });
        QCOMPARE(s.recorder.customAnchor, create);
        QCOMPARE(sheet->customPaperButton(), create);
        QVERIFY(sheet->customPaperGUID().isEmpty());
    }

    // One photo paper is made before the sheet opens. In "Custom" the content width is 420, two
    // entries of 210 each, the paper tile and the create tile. Edit passes the paper's GUID to the
    // flow, and when customPaperSaved reports a new paper, the strip is rebuilt with three entries
    // and the new paper is selected.
    void photoPapersShowTheirButtonsAndCanBeEdited()
    {
        NotebookSheetFixture s;
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        const QString holiday = papers.generatePaperWithImage(photo(), QStringLiteral("Holiday"));
        AddNotebookView* sheet = s.open();
        // Outside "CUSTOM" the buttons hide.
        for (const std::shared_ptr<View>& view : sheet->papersArray()) {
            // The static_cast relies on the strip first shown, outside "Custom", holding only
            // paper thumbnails; in "Custom" the last entry is the create tile, a LabeledButton.
            auto* tile = static_cast<PaperPreviewThumbnailView*>(view.get());
            QVERIFY(tile->editPaperButton()->isHidden() && tile->deletePaperButton()->isHidden());
        }
        QVERIFY(s.chooseCategory(sheet->paperCategoryLabel(), PaperThemes::kCustomCategory));
        QCOMPARE(sheet->paperCategoryLabel()->text(), QStringLiteral("Custom (1)"));
        PaperPreviewThumbnailView* tile = s.paperTile(holiday);
        QVERIFY(tile);
        QVERIFY(!tile->editPaperButton()->isHidden() && !tile->deletePaperButton()->isHidden());
        QCOMPARE(tile->paperTitleLabel()->text(), QStringLiteral("Holiday"));
        QCOMPARE(sheet->papersScrollView()->contentSize().width(), 420.0);

        QVERIFY(s.tapAndSettle(tile->editPaperButton()));
        QCOMPARE(s.recorder.log, QStringList { QStringLiteral("custom paper [%1]").arg(holiday) });
        QCOMPARE(sheet->customPaperGUID(), holiday);
        QCOMPARE(sheet->customPaperButton(), tile->editPaperButton());

        // The flow reports a saved paper: it becomes the choice, marked in the refilled strip.
        const QString beach = papers.generatePaperWithImage(photo(), QStringLiteral("Beach"));
        sheet->customPaperSaved(beach);
        QCOMPARE(sheet->selectedPaperGUID(), beach);
        QCOMPARE(s.markedPapers(), QStringList { beach });
        QCOMPARE(int(sheet->papersArray().size()), 3);
    }

    // The selected flag decides whether the doomed paper is the current choice before deletion;
    // the answer is 0 for Delete, 1 for Cancel or -1 for a tap outside.
    void deletingAPhotoPaper_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("answer"); // 0 delete, 1 cancel, -1 a tap outside
        QTest::newRow("the selected paper") << true << 0;
        QTest::newRow("another paper") << false << 0;
        QTest::newRow("cancelled") << true << 1;
        QTest::newRow("dismissed") << true << -1;
    }
    void deletingAPhotoPaper()
    {
        QFETCH(bool, selected);
        QFETCH(int, answer);
        NotebookSheetFixture s;
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        const QString doomed = papers.generatePaperWithImage(photo(), QStringLiteral("Doomed"));
        AddNotebookView* sheet = s.open();
        QVERIFY(s.chooseCategory(sheet->paperCategoryLabel(), PaperThemes::kCustomCategory));
        if (selected)
            QVERIFY(s.tapPaper(doomed));
        // The selection is captured before the delete flow: it is the doomed paper when selected
        // is set and the sheet's starting paper otherwise, and it is what must remain unless the
        // selected paper is deleted.
        const QString before = sheet->selectedPaperGUID();

        PaperPreviewThumbnailView* tile = s.paperTile(doomed);
        QVERIFY(s.tapAndSettle(tile->deletePaperButton()));
        ActionSheet* question = tile->deleteConfirmation();
        QVERIFY(question);
        QCOMPARE(question->title(), QStringLiteral("Delete this paper? Notebooks that use it keep showing it."));
        QCOMPARE(question->buttonTitleAtIndex(0), QStringLiteral("Delete"));
        QCOMPARE(question->buttonTitleAtIndex(1), QStringLiteral("Cancel"));
        if (answer >= 0)
            QVERIFY(s.driver.tapActionSheetButton(question, answer));
        else
            QVERIFY(s.driver.tapOutsideOverlays(QPointF(20, 1000)));
        s.driver.advance(1);

        QCOMPARE(s.recorder.visibleSheets,
            (QStringList { "Delete this paper? Notebooks that use it keep showing it.", "none" }));
        const bool deleted = answer == 0;
        QCOMPARE(papers.getPaperThemesForCategory(PaperThemes::kCustomCategory).contains(doomed), !deleted);
        QCOMPARE(bool(s.paperTile(doomed)), !deleted);
        QCOMPARE(sheet->currentPaperCategory(), QString(PaperThemes::kCustomCategory));
        // Deleting the selected paper moves the choice to the catalogue's default paper, while the
        // strip stays on "Custom"; any other outcome keeps the selection captured before.
        QCOMPARE(sheet->selectedPaperGUID(), deleted && selected ? papers.getDefaultPaperTheme() : before);
        QVERIFY(s.recorder.log.isEmpty()); // the sheet stays open
    }
};

INKWARDEN_TEST_MAIN(TestAddNotebookView)

} // namespace test_AddNotebookView

#include "test_AddNotebookView.moc"
