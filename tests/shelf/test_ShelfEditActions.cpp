#include "ShelfScreenFixture.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/Tag.h"
#include "core/store/TextEntry.h"
#include "core/ui_common/SmartMessageView.h"
#include "platform/objectstore/SqliteConnection.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "shelf/GroupSettingsViewController.h"
#include "shelf/PasswordSettingViewController.h"
#include "shelf/ShelfScrollView.h"
#include "shelf/ShelfGroupSettingsController.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTest>

namespace test_ShelfEditActions {

// The edit actions of the shelf: deleting a notebook with everything it holds in one transaction
// (and its group when it was the last child), moving a notebook out of its group, dissolving a
// group, and the popovers of the edit and passcode buttons. Each action leaves every level it
// touches numbered 0..n-1 in the user's order, items hidden by a search included.
namespace {

Page* addPage(StoreStack& store, ShelfItem* notebook, int index, const QList<Tag*>& tags)
{
    ManagedObjectContext* context = store.managedObjectContext();
    auto* page = context->insertNewObject<Page>(Page::kEntityName);
    page->setPageIndex(index);
    page->setDrawingContent(context->insertNewObject<DrawingContent>(DrawingContent::kEntityName));
    page->setDrawingThumbnail(context->insertNewObject<DrawingThumbnail>(DrawingThumbnail::kEntityName));
    auto* text = context->insertNewObject<TextEntry>(TextEntry::kEntityName);
    text->setText(QStringLiteral("note %1").arg(index));
    page->addTextEntriesObject(text);
    page->addTags(tags);
    page->setShelfItem(notebook);
    return page;
}

Tag* addTag(StoreStack& store, const QString& name)
{
    auto* tag = store.managedObjectContext()->insertNewObject<Tag>(Tag::kEntityName);
    tag->setTagName(name);
    return tag;
}

QStringList tagNames(StoreStack& store)
{
    QStringList names;
    for (Tag* tag : store.fetchObjects<Tag>(FetchRequest(Tag::kEntityName)))
        names << tag->tagName();
    names.sort();
    return names;
}

// Deletes through the tile's own button and confirmation; returns the deletion message once it
// shows (the confirmation sheet goes first).
SmartMessageView* deleteThroughTheTile(ShelfScreen& shelf, ShelfItemView* tile)
{
    if (!shelf.controller->editButton()->isSelected())
        shelf.controller->editButtonAction();
    if (!shelf.driver.tapView(tile->deleteButton()) || !tile->confirmationSheet())
        return nullptr;
    ActionSheet* sheet = tile->confirmationSheet();
    shelf.driver.advance(1);
    if (!shelf.driver.tapActionSheetButton(sheet, sheet->destructiveButtonIndex()))
        return nullptr;
    View* root = shelf.controller->view().get();
    for (int i = 0; i < 100 && !root->viewWithTag(InkwardenViewController::kDeletionMessageTag); ++i)
        shelf.driver.advance(0.01);
    return dynamic_cast<SmartMessageView*>(root->viewWithTag(InkwardenViewController::kDeletionMessageTag));
}

} // namespace

class TestShelfEditActions : public QObject {
    Q_OBJECT
private slots:
    // A 50-page notebook goes with its pages, their images, thumbnails and text boxes, and every
    // tag left on no page (also one that was on none before); a tag another notebook carries stays. The screen is blocked by the
    // "Deleting..." message until 0.5 s after the work.
    void deleteTakesEverythingTheNotebookHeld()
    {
        ShelfScreen shelf;
        StoreStack& store = shelf.fixture.store();
        ShelfItem* doomed = shelf.add("Doomed");
        ShelfItem* other = shelf.add("Other");
        Tag* own = addTag(store, "own");
        Tag* shared = addTag(store, "shared");
        addTag(store, "unused before"); // on no page already: goes in the same transaction
        for (int i = 0; i < 50; ++i)
            addPage(store, doomed, i, i % 2 ? QList<Tag*> { own } : QList<Tag*> { own, shared });
        addPage(store, other, 0, { shared });
        InkwardenViewController& c = shelf.show();
        QCOMPARE(shelf.fixture.count(Page::kEntityName), 51);

        SmartMessageView* message = deleteThroughTheTile(shelf, c.tileForItem(doomed));
        QVERIFY(message);
        QCOMPARE(message->messageLabel()->text(), QStringLiteral("Deleting..."));
        QVERIFY(!c.view()->isUserInteractionEnabled());

        shelf.driver.advance(0.1);
        QCOMPARE(shelf.fixture.count(Page::kEntityName), 1);
        QCOMPARE(shelf.fixture.count(DrawingContent::kEntityName), 1);
        QCOMPARE(shelf.fixture.count(DrawingThumbnail::kEntityName), 1);
        QCOMPARE(shelf.fixture.count(TextEntry::kEntityName), 1);
        QCOMPARE(tagNames(store), QStringList { "shared" });
        QCOMPARE(shelf.shownTitles(), (QStringList { localized("SampleNotebook"), "Other" }));
        QVERIFY(!c.view()->isUserInteractionEnabled());
        shelf.driver.advance(0.5);
        QVERIFY(c.view()->isUserInteractionEnabled());
        QVERIFY(!c.view()->viewWithTag(InkwardenViewController::kDeletionMessageTag));

        shelf.fixture.reopen();
        QCOMPARE(shelf.levelTitles(), (QStringList { localized("SampleNotebook"), "Other" }));
        QCOMPARE(shelf.fixture.count(Page::kEntityName), 1);
        QCOMPARE(tagNames(shelf.fixture.store()), QStringList { "shared" });
    }

    // Deleting inside a group: the last child takes its group along and the main shelf shows;
    // otherwise the group stays, shown, renumbered.
    void deleteInsideAGroup_data()
    {
        QTest::addColumn<int>("children");
        QTest::addColumn<QStringList>("main");
        QTest::addColumn<QStringList>("inside");
        QTest::newRow("only child") << 1 << QStringList { "Before", "After" } << QStringList();
        QTest::newRow("one of three") << 3 << QStringList { "Before", "Group", "After" } << QStringList { "Child 2", "Child 3" };
    }

    void deleteInsideAGroup()
    {
        QFETCH(int, children);
        QFETCH(QStringList, main);
        QFETCH(QStringList, inside);
        ShelfScreen shelf;
        shelf.add("Before");
        ShelfItem* group = shelf.add("Group", 2);
        shelf.addMany(children, "Child", group);
        shelf.add("After");
        shelf.fixture.settings()->setActiveParentShelfItem(group);
        InkwardenViewController& c = shelf.show();
        c.shelfItemDeleteSelected(c.shelfItems()[0].get());
        shelf.driver.advance(1);
        main.prepend(localized("SampleNotebook"));
        QCOMPARE(shelf.levelTitles(), main);
        const bool groupGone = inside.isEmpty();
        QCOMPARE(c.parentShelfItem(), groupGone ? nullptr : group);
        QCOMPARE(shelf.fixture.settings()->activeParentShelfItem(), groupGone ? nullptr : group);
        QCOMPARE(shelf.shownTitles(), groupGone ? main : inside);
        if (!groupGone)
            QCOMPARE(shelf.levelTitles(group), inside);
        QCOMPARE(shelf.fixture.count(ShelfItem::kEntityName), qint64(main.size() + inside.size()));
    }

    // The store refuses the transaction: nothing of the notebook goes, not even the pages that
    // would have been deleted first, and the user is told.
    void aRefusedDeletionKeepsTheNotebookWhole()
    {
        ShelfScreen shelf;
        StoreStack& store = shelf.fixture.store();
        ShelfItem* group = shelf.add("Group", 2);
        ShelfItem* kept = shelf.add("Kept", 0, group);
        Tag* own = addTag(store, "own");
        for (int i = 0; i < 5; ++i)
            addPage(store, kept, i, { own });
        shelf.fixture.settings()->setActiveParentShelfItem(group);
        InkwardenViewController& c = shelf.show();
        {
            StoreError error;
            auto refuser = SqliteConnection::open(store.storePath(), SqliteConnection::ReadWrite, 50, &error);
            QVERIFY(refuser);
            QVERIFY(refuser->execute("CREATE TRIGGER refuse BEFORE DELETE ON \"ShelfItem\" "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                &error));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Deleting a notebook failed; it is kept:.*refused"));
        c.shelfItemDeleteSelected(c.tileForItem(kept));
        shelf.driver.advance(0.1);

        QList<SmartMessageView*> messages = shelf.driver.findViews<SmartMessageView>(c.view().get());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first()->messageLabel()->text(), localized("NotebookNotDeleted"));
        QVERIFY(!store.managedObjectContext()->hasChanges());
        QCOMPARE(kept->pages().size(), 5);
        QCOMPARE(kept->parentShelfItem(), group);
        QCOMPARE(group->childShelfItems(), QList<ShelfItem*> { kept });
        QCOMPARE(own->pages().size(), 5);
        QCOMPARE(c.parentShelfItem(), group);
        QCOMPARE(shelf.shownTitles(), QStringList { "Kept" });
        shelf.driver.advance(2.5);
        QVERIFY(c.view()->isUserInteractionEnabled());

        shelf.fixture.reopen();
        QCOMPARE(shelf.fixture.count(Page::kEntityName), 5);
        QCOMPARE(shelf.fixture.count(DrawingContent::kEntityName), 5);
        QCOMPARE(tagNames(shelf.fixture.store()), QStringList { "own" });
        QCOMPARE(shelf.levelTitles(), (QStringList { localized("SampleNotebook"), "Group" }));
    }

    // A shelf of 100 with a search showing 3: deleting one of them numbers the level 0..n-1 and
    // the 96 hidden items keep their order among themselves and around the shown ones.
    void deleteUnderASearchKeepsTheHiddenOrder()
    {
        ShelfScreen shelf;
        QStringList expected { localized("SampleNotebook") };
        for (int i = 1; i < 100; ++i) {
            const QString title = (i == 10 || i == 50 || i == 90) ? QStringLiteral("Special %1").arg(i)
                                                                   : QStringLiteral("Book %1").arg(i);
            shelf.add(title);
            if (i != 50)
                expected << title;
        }
        InkwardenViewController& c = shelf.show();
        c.setSearchText("special");
        QCOMPARE(shelf.shownTitles(), (QStringList { "Special 10", "Special 50", "Special 90" }));
        c.shelfItemDeleteSelected(c.shelfItems()[1].get());
        shelf.driver.advance(1);
        QCOMPARE(shelf.shownTitles(), (QStringList { "Special 10", "Special 90" }));
        QCOMPARE(shelf.levelTitles(), expected);
    }

    // Moving out of a group: the notebook stands just after its group; the last one out takes
    // the group's place and the main shelf shows. A full main shelf takes it all the same.
    void moveToTheMainShelf_data()
    {
        QTest::addColumn<int>("children");
        QTest::addColumn<int>("mainItems");
        QTest::newRow("one of two") << 2 << 3;
        QTest::newRow("the last one") << 1 << 3;
        QTest::newRow("onto a main shelf of 100") << 2 << 100;
    }

    void moveToTheMainShelf()
    {
        QFETCH(int, children);
        QFETCH(int, mainItems);
        ShelfScreen shelf;
        shelf.add("Before");
        ShelfItem* group = shelf.add("Group", 2);
        shelf.addMany(children, "Child", group);
        shelf.addMany(mainItems - 3, "After");
        shelf.fixture.settings()->setActiveParentShelfItem(group);
        InkwardenViewController& c = shelf.show();
        c.editButtonAction();
        ShelfItemView* tile = c.shelfItems()[0].get();
        ShelfItem* moved = tile->shelfItemManagedObject();
        QVERIFY(shelf.driver.tapView(tile->moveButton()));
        QVERIFY(shelf.driver.tapActionSheetButton(tile->confirmationSheet(), 0));
        shelf.driver.advance(1);

        QCOMPARE(moved->parentShelfItem(), nullptr);
        const QStringList main = shelf.levelTitles();
        QCOMPARE(main.size(), children == 1 ? mainItems : mainItems + 1);
        QCOMPARE(main.mid(0, 2), (QStringList { localized("SampleNotebook"), "Before" }));
        if (children == 1) {
            QCOMPARE(main[2], QStringLiteral("Child 1")); // where the group stood
            QCOMPARE(c.parentShelfItem(), nullptr);
            QCOMPARE(shelf.shownTitles(), main);
            QCOMPARE(shelf.fixture.count(ShelfItem::kEntityName), qint64(mainItems));
        } else {
            QCOMPARE(main.mid(2, 2), (QStringList { "Group", "Child 1" }));
            QCOMPARE(c.parentShelfItem(), group);
            QCOMPARE(shelf.shownTitles(), QStringList { "Child 2" });
            QCOMPARE(shelf.levelTitles(group), QStringList { "Child 2" });
        }
    }

    // Ungrouping puts the children, in their order, where the group stood, unless the level
    // would pass 100 tiles; the children keep their pages (no cascade).
    void ungroup_data()
    {
        QTest::addColumn<int>("mainItems");
        QTest::addColumn<bool>("done");
        QTest::newRow("98 + 3 = 101") << 98 << true;
        QTest::newRow("99 + 3 = 102") << 99 << false;
    }

    void ungroup()
    {
        QFETCH(int, mainItems);
        QFETCH(bool, done);
        ShelfScreen shelf;
        shelf.add("Before");
        ShelfItem* group = shelf.add("Group", 2);
        shelf.addMany(3, "Child", group);
        for (ShelfItem* child : ShelfLevel(shelf.fixture.store(), group).allItems())
            addPage(shelf.fixture.store(), child, 0, {});
        shelf.addMany(mainItems - 3, "After");
        InkwardenViewController& c = shelf.show();
        c.editButtonAction();
        ShelfItemView* tile = c.tileForItem(group);
        c.shelfItemEditSelected(tile);
        QVERIFY(c.groupSettingsPopover());
        QVERIFY(!c.shouldAutorotateToInterfaceOrientation(3)); // no rotation under the group settings
        auto* navigation = dynamic_cast<NavigationController*>(c.groupSettingsPopover()->contentViewController());
        auto* settings = dynamic_cast<GroupSettingsViewController*>(navigation->topViewController());
        QCOMPARE(settings->delegate(), static_cast<GroupSettingsViewControllerDelegate*>(&c.groupSettings()));
        shelf.driver.advance(1);
        settings->ungroupAction(); // the settings' red button, then its confirmation
        shelf.driver.advance(1);
        QVERIFY(shelf.driver.tapActionSheetButton(settings->ungroupSheet(), settings->ungroupSheet()->destructiveButtonIndex()));
        for (int i = 0; i < 100 && c.groupSettingsPopover(); ++i)
            shelf.driver.advance(0.01);
        QVERIFY(!c.groupSettingsPopover());
        shelf.driver.advance(0.1);

        const QList<SmartMessageView*> messages = shelf.driver.findViews<SmartMessageView>(c.view().get());
        QCOMPARE(messages.size(), done ? 0 : 1);
        if (!done)
            QCOMPARE(messages.first()->messageLabel()->text(), localized("GroupMaxLimitErrorForUngroup"));
        shelf.driver.advance(3);
        const QStringList main = shelf.levelTitles();
        QCOMPARE(main.size(), done ? 100 : mainItems);
        QCOMPARE(main.mid(1, 4), done ? (QStringList { "Before", "Child 1", "Child 2", "Child 3" })
                                      : (QStringList { "Before", "Group", "After 1", "After 2" }));
        QCOMPARE(shelf.shownTitles(), main);
        QCOMPARE(shelf.fixture.count(ShelfItem::kEntityName), qint64(done ? 100 : mainItems + 3));
        QCOMPARE(shelf.fixture.count(Page::kEntityName), 3);
        QCOMPARE(c.shelfItems()[2]->frame(), c.frameForIndex(2));
    }

    // Back from a group in the first row shows its tile and keeps the search strip above the
    // shelf hidden (a little of it showed as a dark band under the toolbar).
    void backFromAGroupInTheFirstRowKeepsTheSearchHidden()
    {
        ShelfScreen shelf;
        ShelfItem* group = shelf.add("", 2);
        shelf.add("Inside", 0, group);
        shelf.addMany(30, "Book");
        InkwardenViewController& c = shelf.show();
        c.shelfItemWasTapped(c.tileForItem(group));
        shelf.driver.advance(0.5);
        QVERIFY(shelf.driver.tapView(c.backButton()));
        shelf.driver.advance(0.5);
        QCOMPARE(c.shelfScrollView()->contentOffset(), QPointF(0, InkwardenViewController::kHiddenSearchOffset));
        const QRectF visible(c.shelfScrollView()->contentOffset(), c.shelfScrollView()->frame().size());
        QVERIFY(visible.contains(c.tileForItem(group)->frame()));
    }

    // Edit on a group opens its settings from the tile; on the user guide nothing; the passcode
    // button opens the passcode settings; each popover closes when asked.
    void editAndPasscodeButtonsOpenTheirPopovers()
    {
        ShelfScreen shelf;
        ShelfItem* group = shelf.add("Group", 2);
        shelf.add("Inside", 0, group);
        ShelfItem* guide = shelf.add("Guide", 1);
        ShelfItem* notebook = shelf.add("Notebook");
        InkwardenViewController& c = shelf.show();
        c.editButtonAction();

        c.shelfItemEditSelected(c.tileForItem(guide));
        QVERIFY(!c.groupSettingsPopover());
        QVERIFY(!c.notebookSheet());

        QVERIFY(shelf.driver.tapView(c.tileForItem(group)->editButton()));
        QVERIFY(c.groupSettingsPopover() && c.groupSettingsPopover()->isPopoverVisible());
        shelf.driver.advance(1);
        QVERIFY(!TestPictures::save(shelf.driver.renderScene(2), "shelf-group-settings.png").isEmpty());
        auto* groupNavigation = dynamic_cast<NavigationController*>(c.groupSettingsPopover()->contentViewController());
        auto* groupSettings = dynamic_cast<GroupSettingsViewController*>(groupNavigation->topViewController());
        c.groupSettings().groupSettingsDismissPopover(groupSettings);
        QVERIFY(!c.groupSettingsPopover());
        QVERIFY(c.shouldAutorotateToInterfaceOrientation(3));

        ShelfItemView* tile = c.tileForItem(notebook);
        QVERIFY(shelf.driver.tapView(tile->passButton()));
        QVERIFY(c.passwordSettingPopover() && c.passwordSettingPopover()->isPopoverVisible());
        auto* navigation = dynamic_cast<NavigationController*>(c.passwordSettingPopover()->contentViewController());
        auto* passcode = dynamic_cast<PasswordSettingViewController*>(navigation->topViewController());
        QVERIFY(passcode);
        QCOMPARE(passcode->shelfItemView()->shelfItemManagedObject(), notebook);
        c.didRotateFromInterfaceOrientation(1);
        QVERIFY(!c.passwordSettingPopover());
    }
};

INKWARDEN_TEST_MAIN(TestShelfEditActions)

} // namespace test_ShelfEditActions

#include "test_ShelfEditActions.moc"
