// The tag editor and the page tags screen: suggestions (stored names that begin with the typed
// text, case and accents folded, the text taken literally, chosen tags left out), a typed name
// found by folded equality and never as a pattern, tags created, shared across pages and
// notebooks, attached and detached with a commit each, and deleted with their last page; in the
// filter form only stored tags can be chosen and nothing is written.
#include "TagsScene.h"
#include "finder/TagsView.h"
#include "finder/TagsViewController.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "support/TestMain.h"

namespace test_TagsView {

struct EditorLog : TagsViewDelegate {
    QStringList log;
    void tagAdded(Tag* tag) override { log << "added " + tag->tagName(); }
    void tagRemoved(Tag* tag) override { log << "removed " + tag->tagName(); }
};

// The page tags screen of page 0, as the notebook settings show it (400 x 600).
struct PageTagsScene : TagsScene {
    std::shared_ptr<TagsViewController> screen;

    explicit PageTagsScene(int pages = 3)
        : TagsScene(pages)
    {
    }
    ~PageTagsScene()
    {
        if (screen)
            screen->view()->removeFromSuperview();
    }
    TagsView* open(Page* page)
    {
        screen = std::make_shared<TagsViewController>(DataServices::sharedDataServices());
        screen->setContentSizeForViewInPopover(QSizeF(400, 600));
        screen->setPageManagedObject(page);
        root->addSubview(screen->view());
        screen->view()->setFrame(QRectF(184, 100, 400, 600));
        driver->advance(1);
        // A touch on the editor brings the keyboard to its field.
        driver->tap(screen->view()->convertPointToView(QPointF(200, 500), nullptr));
        driver->advance(1);
        return screen->tagsView();
    }
    TagsView* editor() const { return screen->tagsView(); }
    QStringList rows() const
    {
        QStringList out;
        TableView* table = editor()->tagsTableView();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row)
            out << editor()->tableViewCellForRowAtIndexPath(table, IndexPath { 0, row })->textLabel()->text();
        return out;
    }
    void tapRow(int row)
    {
        TableView* table = editor()->tagsTableView();
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath { 0, row });
        QVERIFY(cell);
        QVERIFY(driver->tapView(cell));
        driver->advance(1);
    }
    void enter(const QString& name)
    {
        type(name);
        press(Qt::Key_Return);
    }
    QStringList tagsOf(Page* page) { return namesOf(page->tags()); }
    bool committed() { return !context().hasChanges(); }
};

class TestTagsView : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void suggestions_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        const QStringList all { "100%", "a*b", "apple", "Apricot", "banana", "Éclair", "Zebra" };
        QTest::newRow("nothing typed: all, in name order") << QStringList() << "" << all;
        QTest::newRow("a folds case") << QStringList() << "A" << QStringList { "a*b", "apple", "Apricot" };
        QTest::newRow("a star is a star") << QStringList() << "a*" << QStringList { "a*b" };
        QTest::newRow("a question mark is one") << QStringList() << "a?" << QStringList();
        QTest::newRow("accent folded in the name") << QStringList() << "ecl" << QStringList { "Éclair" };
        QTest::newRow("accent folded in the text") << QStringList() << "ÉC" << QStringList { "Éclair" };
        QTest::newRow("percent is a percent sign") << QStringList() << "%" << QStringList();
        QTest::newRow("up to the percent sign") << QStringList() << "100%" << QStringList { "100%" };
        QTest::newRow("a quote matches nothing") << QStringList() << "' OR 1=1 --" << QStringList();
        QTest::newRow("inside a name is no beginning") << QStringList() << "pple" << QStringList();
        QTest::newRow("chosen tags left out") << QStringList { "apple" } << "ap" << QStringList { "Apricot" };
        QTest::newRow("chosen tags left out of all")
            << QStringList { "Zebra", "apple" } << "" << QStringList { "100%", "a*b", "Apricot", "banana", "Éclair" };
    }
    void suggestions()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        PageTagsScene s;
        for (const QString& name : { "Zebra", "banana", "apple", "Apricot", "a*b", "Éclair", "100%" }) {
            Tag* tag = s.addTag(name, { s.page(1) });
            if (chosen.contains(name))
                tag->addPagesObject(s.page(0));
        }
        s.store().commitDataChanges();
        s.open(s.page(0));
        QStringList chips = chipTexts(*s.editor()->tagsInputView());
        chips.sort();
        QCOMPARE(chips, chosen);
        s.type(typed);
        QCOMPARE(s.rows(), rows);
    }

    // A typed name is the stored tag it folds to: its chip shows the stored spelling and the
    // page joins that tag; no tag is made.
    void typedNameFindsTheStoredTag_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("capitals") << "CAFÉ";
        QTest::newRow("no accent") << "cafe";
        QTest::newRow("capitals, no accent") << "CAFE";
    }
    void typedNameFindsTheStoredTag()
    {
        QFETCH(QString, typed);
        PageTagsScene s;
        Tag* cafe = s.addTag("Café", { s.page(1) });
        s.open(s.page(0));
        s.enter(typed);
        QCOMPARE(chipTexts(*s.editor()->tagsInputView()), QStringList { "Café" });
        QCOMPARE(s.page(0)->tags(), QList<Tag*> { cafe });
        QCOMPARE(s.tagNames(), QStringList { "Café" });
        QCOMPARE(cafe->pages().size(), 2);
        QVERIFY(s.committed());
    }

    // "a*" is a name, not a pattern: it makes its own tag and never attaches "apple".
    void aStarIsANameNotAPattern()
    {
        PageTagsScene s;
        Tag* apple = s.addTag("apple", { s.page(1) });
        s.open(s.page(0));
        s.enter("a*");
        QCOMPARE(chipTexts(*s.editor()->tagsInputView()), QStringList { "a*" });
        QCOMPARE(s.tagsOf(s.page(0)), QStringList { "a*" });
        QCOMPARE(apple->pages(), QList<Page*> { s.page(1) });
        QCOMPARE(s.tagNames(), (QStringList { "a*", "apple" }));
    }

    // With nothing stored, a typed name makes a tag (committed) and attaches the page; the
    // suggestions stay empty, since the one tag is chosen.
    void aNewNameMakesATag()
    {
        PageTagsScene s;
        s.open(s.page(0));
        QVERIFY(s.rows().isEmpty());
        s.enter(" Work ");
        QCOMPARE(s.tagNames(), QStringList { "Work" });
        QCOMPARE(s.tagsOf(s.page(0)), QStringList { "Work" });
        QVERIFY(s.committed());
        QVERIFY(s.rows().isEmpty());
        // A second name the same after folding is refused: one chip, one tag.
        s.enter("WORK");
        QCOMPARE(chipTexts(*s.editor()->tagsInputView()), QStringList { "Work" });
        QCOMPARE(s.tagNames(), QStringList { "Work" });
    }

    // A suggestion tapped joins the page; removing its chip takes the page off and brings the
    // suggestion back; a tag is shared across notebooks.
    void suggestionsChosenAndGivenBack()
    {
        PageTagsScene s;
        ShelfItem* other = s.addNotebook("Other", 1);
        Tag* travel = s.addTag("travel", { s.pages(other).value(0) });
        s.addTag("home", { s.page(2) });
        s.open(s.page(0));
        QCOMPARE(s.rows(), (QStringList { "home", "travel" }));
        s.tapRow(1);
        QCOMPARE(chipTexts(*s.editor()->tagsInputView()), QStringList { "travel" });
        QCOMPARE(s.rows(), QStringList { "home" });
        QCOMPARE(s.page(0)->tags(), QList<Tag*> { travel });
        QCOMPARE(travel->pages().size(), 2);
        QVERIFY(s.committed());

        s.press(Qt::Key_Backspace);
        s.press(Qt::Key_Backspace);
        QVERIFY(chipTexts(*s.editor()->tagsInputView()).isEmpty());
        QVERIFY(s.page(0)->tags().isEmpty());
        QCOMPARE(s.rows(), (QStringList { "home", "travel" }));
        QCOMPARE(s.tagNames(), (QStringList { "home", "travel" }));
        QVERIFY(s.committed());
    }

    // A tag that loses its last page goes from the store and from every suggestion list; one
    // that another page still carries stays.
    void theLastPageTakesTheTagAlong()
    {
        PageTagsScene s;
        s.addTag("solo", { s.page(0) });
        s.addTag("shared", { s.page(0), s.page(1) });
        s.open(s.page(0));
        QCOMPARE(chipTexts(*s.editor()->tagsInputView()).size(), 2);
        const QString last = chipTexts(*s.editor()->tagsInputView()).last();
        s.press(Qt::Key_Backspace);
        s.press(Qt::Key_Backspace);
        const QString first = chipTexts(*s.editor()->tagsInputView()).value(0);
        s.press(Qt::Key_Backspace);
        s.press(Qt::Key_Backspace);
        QCOMPARE(QSet<QString>({ first, last }), QSet<QString>({ "solo", "shared" }));
        QVERIFY(s.page(0)->tags().isEmpty());
        QCOMPARE(s.tagNames(), QStringList { "shared" });
        QVERIFY(s.committed());
        QCOMPARE(s.rows(), QStringList { "shared" });
    }

    // The filter form: an unknown name is cleared and reported to no one; a stored one is chosen
    // (its stored spelling) without touching the store.
    void theFilterFormWritesNothing()
    {
        TagsScene s(2);
        Tag* cafe = s.addTag("Café", { s.page(1) });
        auto editor = std::make_shared<TagsView>(QRectF(100, 100, 300, 300), DataServices::sharedDataServices());
        EditorLog log;
        editor->setDelegate(&log);
        editor->setCanAddNewTags(false);
        s.root->addSubview(editor);
        editor->tagsInputView()->showKeyboard();
        s.driver->advance(1);
        s.type("unknown");
        s.press(Qt::Key_Return);
        QVERIFY(log.log.isEmpty());
        QVERIFY(chipTexts(*editor->tagsInputView()).isEmpty());
        QCOMPARE(editor->tagsInputView()->entryTextField()->text(), kFiller);
        s.type("cafe");
        s.press(Qt::Key_Return);
        QCOMPARE(log.log, QStringList { "added Café" });
        QCOMPARE(editor->selectedTags(), QList<Tag*> { cafe });
        QCOMPARE(s.tagNames(), QStringList { "Café" });
        QCOMPARE(cafe->pages(), QList<Page*> { s.page(1) });
        QVERIFY(!s.context().hasChanges());
        s.press(Qt::Key_Backspace);
        s.press(Qt::Key_Backspace);
        QCOMPARE(log.log, (QStringList { "added Café", "removed Café" }));
        QVERIFY(editor->selectedTags().isEmpty());
        QCOMPARE(s.tagNames(), QStringList { "Café" });
        editor->setDelegate(nullptr);
        editor->removeFromSuperview();
    }
};

INKWARDEN_TEST_MAIN(TestTagsView)

} // namespace test_TagsView

#include "test_TagsView.moc"
