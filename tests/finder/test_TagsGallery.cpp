// Pictures to look at, at scale 2: the tag entry field with chips in wrapped rows (one
// selected), the page tags screen with its suggestions, and the filter popover over the finder.
#include "TagsScene.h"
#include "finder/SearchViewController.h"
#include "finder/TagsView.h"
#include "finder/TagsViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/SearchBar.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

namespace test_TagsGallery {

class TestTagsGallery : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    void field()
    {
        TagsScene s(1);
        // The panel is 44 + 300 wide, so the 300-point field at x 44 fills it to its right edge,
        // on white.
        auto panel = std::make_shared<View>(QRectF(100, 100, 344, 150));
        panel->setBackgroundColor(Qt::white);
        s.root->addSubview(panel);
        auto field = std::make_shared<TagsInputScrollView>(QRectF(44, 5, 300, 300));
        panel->addSubview(field);
        // Names of mixed lengths, scripts, emoji and punctuation, so the chips wrap over several
        // rows; each must be accepted.
        for (const char* name : { "work", "Café", "ideas for May", "\u0437\u0430\u043c\u0435\u0442\u043a\u0438",
                 "\U0001F4A1 later", "home", "a*b", "\u4E2D\u6587", "receipts 2026" })
            QVERIFY(field->addTagEntry(QString::fromUtf8(name)));
        field->showKeyboard();
        // Typed but not committed, so the picture shows typing after the chips and the chip count
        // stays 9.
        s.type("trav");
        s.driver->advance(1);
        QVERIFY(field->tagEntryLabels().size() == 9);
        QVERIFY(!TestPictures::save(s.driver->renderView(panel.get(), 2), "gallery/tags-field.png").isEmpty());
        // The third chip takes focus, which selects it for the second picture.
        field->tagEntryLabels().at(2)->becomeFirstResponder();
        s.driver->advance(1);
        QVERIFY(!TestPictures::save(s.driver->renderView(panel.get(), 2), "gallery/tags-field-selected.png").isEmpty());
    }

    void pageTagsScreen()
    {
        TagsScene s(3);
        // Five suggestion tags sit on page 1 and two tags on page 0, the page the screen edits.
        for (const char* name : { "apple", "Apricot", "archive", "banana", "Éclair" })
            s.addTag(QString::fromUtf8(name), { s.page(1) });
        s.addTag("work", { s.page(0) });
        s.addTag("Café", { s.page(0) });
        auto screen = std::make_shared<TagsViewController>(DataServices::sharedDataServices());
        screen->setContentSizeForViewInPopover(QSizeF(400, 600));
        screen->setPageManagedObject(s.page(0));
        auto navigation = std::make_shared<NavigationController>(screen);
        auto popover = std::make_unique<PopoverController>(navigation);
        auto anchor = std::make_shared<View>(QRectF(700, 20, 44, 44));
        s.root->addSubview(anchor);
        // Anchored under a 44-point view near the top right, arrow up, shown without animation.
        popover->presentPopoverFromRect(anchor->bounds(), anchor.get(), PopoverArrowDirectionUp, false);
        s.driver->advance(1);
        screen->tagsView()->tagsInputView()->showKeyboard();
        s.type("a");
        s.driver->advance(1);
        // 3 matches apple, Apricot and archive, the names that begin with "a" in either case.
        QCOMPARE(screen->tagsView()->filteredTags().size(), 3);
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/tags-page-screen.png").isEmpty());
        popover->dismissPopoverAnimated(false);
        s.driver->advance(1);
    }

    void filterPopover()
    {
        FinderScene s(9, true);
        s.addText(s.page(4), "Budget");
        Tag* work = s.addTag("work", { s.page(4), s.page(5) });
        s.addTag("home", { s.page(7) });
        s.open();
        // Sets the filter directly, as a report from the popover would, so the button then opens
        // the popover on "budget" and work.
        s.finder->searchViewFilterChanged("budget", { work });
        s.driver->tapView(s.finder->filterButton());
        s.driver->advance(1);
        // Waits for the page pictures before the render.
        s.waitForPictures();
        QVERIFY(s.finder->searchPopover());
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/filter-popover.png").isEmpty());
        s.finder->searchPopover()->dismissPopoverAnimated(false);
        s.driver->advance(1);
        s.waitForPictures();
        // The second picture shows the grid still filtered after the popover closes.
        QVERIFY(!TestPictures::save(s.driver->renderScene(2), "gallery/finder-filtered.png").isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestTagsGallery)

} // namespace test_TagsGallery

#include "test_TagsGallery.moc"
