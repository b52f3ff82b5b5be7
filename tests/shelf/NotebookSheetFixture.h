/*
 * Builds the notebook sheet inside a rotated root view and drives it as a finger would. The
 * constructor sets up the window and the root and must finish before open() is called. open()
 * creates the sheet with the recorder as both of its delegates, and every tile and category helper
 * uses that sheet, so they all require open() first. notebook() writes committed items into the
 * seeded store for the sheet to edit. The destructor removes the sheet, flushes the driver and
 * restores the on-screen keyboard setting.
 */
#pragma once
// The notebook sheet over a stand-in for the shelf screen (header only: the sheet's tests share
// it): a fresh seeded store, a window with a 768 x 1004 (or 1024 x 748) root view, and a delegate
// that records what the sheet reports. The run loop is on a manual clock.
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/AddNotebookView.h"
#include "shelf/CategoryPickerViewController.h"
#include "shelf/CoverPreviewThumbnailView.h"
#include "shelf/PaperPreviewThumbnailView.h"
#include "support/ThemeStoreFixture.h"
#include "support/TestAccess.h"

#include <QStringList>
#include <memory>

// Each callback appends a word to log. The closed, added and updated callbacks also take the sheet
// out of the view tree, so a test sees it gone after it finishes. saved holds the last item added
// or updated, and customAnchor holds the control the custom-paper edit was started from.
class SheetRecorder : public AddNotebookViewDelegate, public AddNotebookCustomPaperDelegate {
public:
    void addNotebookViewClosed(AddNotebookView* sheet) override
    {
        log << QStringLiteral("closed");
        sheet->removeFromSuperview();
    }
    void addNotebookViewShelfItemAdded(AddNotebookView* sheet, ShelfItem* item) override
    {
        log << QStringLiteral("added");
        saved = item;
        sheet->removeFromSuperview();
    }
    void addNotebookViewShelfItemUpdated(AddNotebookView* sheet, ShelfItem* item) override
    {
        log << QStringLiteral("updated");
        saved = item;
        sheet->removeFromSuperview();
    }
    void addNotebookViewEditCustomPaper(AddNotebookView* sheet, Control* anchor, const QString& paperGUID) override
    {
        Q_UNUSED(sheet);
        log << QStringLiteral("custom paper [%1]").arg(paperGUID);
        customAnchor = anchor;
    }

    QStringList log;
    QStringList visibleSheets; // what the application's record of the shown action sheet heard
    // Not owned: the item lives in the store's context.
    ShelfItem* saved = nullptr;
    Control* customAnchor = nullptr;
};

class NotebookSheetFixture {
public:
    // driver is given &window before the window's body runs. This works because window is declared
    // before driver, and the members are built in that order.
    explicit NotebookSheetFixture(bool landscape = false)
        : driver(&window)
    {
        // Turned off for the fixture's whole lifetime; the destructor restores it through
        // TestAccess.
        Keyboard::setOnScreenKeyboardEnabled(false);
        window.makeKeyWindow();
        // The root view sits where a screen's root goes, turned with the interface in landscape.
        const int orientation = landscape ? 3 : 1;
        window.setInterfaceOrientation(orientation);
        root = std::make_shared<View>(Window::rootFrameForOrientation(orientation));
        root->setTransform(Window::rootTransformForOrientation(orientation));
        // The frame is in the window's coordinates. The bounds keep the root's own upright size,
        // which open() uses for the sheet.
        root->setBounds(QRectF(QPointF(), Window::rootSizeForOrientation(orientation)));
        root->setBackgroundColor(QColor(96, 64, 40));
        window.addSubview(root);
        driver.flush();
    }
    ~NotebookSheetFixture()
    {
        // The sheet leaves the view tree before its pointer is dropped, and the flush then lets
        // the driver see the change.
        if (sheet)
            sheet->removeFromSuperview();
        sheet.reset();
        driver.flush();
        TestAccess::resetOnScreenKeyboardSetting();
    }

    // The window as the user sees it, upright in either orientation.
    QImage renderUpright(double scale)
    {
        const QImage scene = driver.renderScene(scale);
        // Inverting the interface transform turns a landscape render back to how the user sees it.
        return scene.transformed(Window::interfaceTransform(window.interfaceOrientation()).inverted());
    }

    ManagedObjectContext* context() { return store.store().managedObjectContext(); }

    AddNotebookView* open(ShelfItem* item = nullptr)
    {
        // The sheet fills the root's bounds, and a null item is passed through to the sheet
        // unchanged.
        sheet = std::make_shared<AddNotebookView>(root->bounds(), item);
        sheet->setDelegate(&recorder);
        sheet->setCustomPaperDelegate(&recorder);
        // Records the title of each action sheet shown, or "none" when the record is cleared with
        // null.
        sheet->setVisibleActionSheetRecorder([this](ActionSheet* shown) {
            recorder.visibleSheets << (shown ? shown->title() : QStringLiteral("none"));
        });
        root->addSubview(sheet);
        driver.flush();
        return sheet.get();
    }

    // A committed notebook with `pages` pages, each on `paper` (an empty paper leaves it unset).
    ShelfItem* notebook(const QString& title, const QString& cover, const QString& paper, int pages = 0)
    {
        // Type 0, and left uncommitted until commitDataChanges below. Pages are indexed 0 to pages
        // - 1, each on the same paper, so pages = 0 adds none.
        auto* item = context()->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        item->setType(0);
        item->setTitle(title);
        item->setCoverTheme(cover);
        item->setPaperTheme(paper);
        for (int i = 0; i < pages; ++i) {
            auto* page = context()->insertNewObject<Page>(Page::kEntityName);
            page->setPageIndex(i);
            page->setPaperTheme(paper);
            item->addPagesObject(page);
        }
        store.store().commitDataChanges();
        return item;
    }

    CoverPreviewThumbnailView* coverTile(const QString& guid) const
    {
        // A linear scan of the strip. It returns null when no tile has the GUID or when the strip
        // holds only other kinds of view.
        for (const std::shared_ptr<View>& view : sheet->coversArray()) {
            auto* tile = dynamic_cast<CoverPreviewThumbnailView*>(view.get());
            if (tile && tile->coverGUID() == guid)
                return tile;
        }
        return nullptr;
    }
    PaperPreviewThumbnailView* paperTile(const QString& guid) const
    {
        for (const std::shared_ptr<View>& view : sheet->papersArray()) {
            auto* tile = dynamic_cast<PaperPreviewThumbnailView*>(view.get());
            if (tile && tile->paperGUID() == guid)
                return tile;
        }
        return nullptr;
    }
    // The marked tiles of a strip, by GUID.
    QStringList markedCovers() const
    {
        QStringList marked;
        for (const std::shared_ptr<View>& view : sheet->coversArray()) {
            if (auto* tile = dynamic_cast<CoverPreviewThumbnailView*>(view.get()); tile && tile->getSelected())
                marked << tile->coverGUID();
        }
        return marked;
    }
    QStringList markedPapers() const
    {
        QStringList marked;
        for (const std::shared_ptr<View>& view : sheet->papersArray()) {
            if (auto* tile = dynamic_cast<PaperPreviewThumbnailView*>(view.get()); tile && tile->getSelected())
                marked << tile->paperGUID();
        }
        return marked;
    }

    // Taps a tile's picture as a finger would, scrolling it into view first.
    bool tapCover(const QString& guid)
    {
        CoverPreviewThumbnailView* tile = coverTile(guid);
        if (!tile)
            return false;
        // Scrolls without animation and flushes, so the tile is on screen where the tap lands. The
        // method returns false if the GUID is unknown, and otherwise the tap's result.
        sheet->coversScrollView()->scrollRectToVisible(tile->frame(), false);
        driver.flush();
        return tapAndSettle(tile->coverThumbnailImageButton());
    }
    bool tapPaper(const QString& guid)
    {
        PaperPreviewThumbnailView* tile = paperTile(guid);
        if (!tile)
            return false;
        sheet->papersScrollView()->scrollRectToVisible(tile->frame(), false);
        driver.flush();
        return tapAndSettle(tile->paperThumbnailImageButton());
    }
    bool tapAndSettle(View* view)
    {
        const bool tapped = driver.tapView(view);
        // One second on the manual clock lets whatever the tap started run to its end before the
        // test checks.
        driver.advance(1);
        return tapped;
    }

    // Opens the category picker from a label as a finger would and chooses the category's row.
    bool chooseCategory(Label* label, const QString& categoryGUID)
    {
        // A null target view converts to window points, which is what driver.tap expects.
        const QPointF centre = label->convertPointToView(label->bounds().center(), nullptr);
        driver.tap(centre);
        driver.advance(1);
        PopoverController* popover = sheet->categoryPopover();
        // Returns false when the tap did not bring up a visible picker popover.
        if (!popover || !popover->isPopoverVisible())
            return false;
        auto* picker = static_cast<CategoryPickerViewController*>(popover->contentViewController());
        // indexOf gives -1 for a category the picker does not list, and the method then returns
        // false.
        const int row = int(picker->categoryGUIDs().indexOf(categoryGUID));
        if (row < 0)
            return false;
        TableView* table = picker->tableView();
        // Scrolls the row into view first, so it has a cell on screen to tap.
        table->scrollToRowAtIndexPath(IndexPath::indexPathForRow(row, 0), TableViewScrollPosition::None, false);
        driver.flush();
        const bool tapped = driver.tapView(table->cellForRowAtIndexPath(IndexPath::indexPathForRow(row, 0)));
        driver.advance(1);
        return tapped;
    }

    ThemeStoreFixture store;
    SheetRecorder recorder;
    // Must stay declared before driver, which is built with &window.
    Window window;
    TestDriver driver;
    std::shared_ptr<View> root;
    // Declared last, so it is destroyed first; the destructor has already reset it by then.
    std::shared_ptr<AddNotebookView> sheet;
};
