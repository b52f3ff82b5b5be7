#pragma once
// The shelf's settings popovers over a fresh store (header only: the tests of this folder share
// it): a seeded store on a manual clock, a window with a shelf-like screen, stored items, a tile
// that counts its restyles, and a popover showing a settings page as the root of a navigation
// controller, as the shelf shows them.
#include "core/store/ApplicationDefaults.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shelf/ShelfItemTile.h"
#include "support/ThemeStoreFixture.h"

#include <memory>

class CountingTile : public ShelfItemTile {
public:
    explicit CountingTile(ShelfItem* item) : item(item) { }
    ShelfItem* shelfItemManagedObject() const override { return item; }
    void applySettings() override { ++restyles; }
    ShelfItem* item;
    int restyles = 0;
};

class ShelfSettingsFixture {
public:
    ShelfSettingsFixture()
        : driver(&window)
    {
        window.makeKeyWindow();
        screen = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        screen->setBackgroundColor(QColor(92, 64, 44));
        screen->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        window.addSubview(screen);
        anchor = std::make_shared<View>(QRectF(600, 4, 80, 36));
        screen->addSubview(anchor);
    }

    ShelfItem* addItem(int type, const QString& title)
    {
        auto* item = store.store().managedObjectContext()->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        item->setType(type);
        item->setTitle(title);
        store.store().commitDataChanges();
        return item;
    }

    // The stored record of that title as a restarted program reads it.
    ShelfItem* reread(const QString& title)
    {
        store.reopen();
        const QList<ShelfItem*> items = store.store().fetchObjects<ShelfItem>(FetchRequest(ShelfItem::kEntityName));
        for (ShelfItem* item : items) {
            if (item->title() == title)
                return item;
        }
        return nullptr;
    }
    ApplicationDefaults* rereadSettings()
    {
        store.reopen();
        return store.settings();
    }

    // Shows `root` in a navigation controller inside a popover pointing at the anchor.
    NavigationController* present(std::shared_ptr<ViewController> root, int arrows = PopoverArrowDirectionUp, bool animated = false)
    {
        // Popovers pointing sideways come from a tile at the left, as on the shelf.
        const bool sideways = !(arrows & (PopoverArrowDirectionUp | PopoverArrowDirectionDown));
        anchor->setFrame(sideways ? QRectF(40, 240, 132, 151) : QRectF(600, 4, 80, 36));
        navigation = std::make_shared<NavigationController>(std::move(root));
        popover = std::make_unique<PopoverController>(navigation);
        popover->presentPopoverFromRect(anchor->bounds(), anchor.get(), arrows, animated);
        driver.advance(1);
        driver.flush();
        return navigation.get();
    }

    ThemeStoreFixture store;
    Window window;
    TestDriver driver;
    std::shared_ptr<View> screen;
    std::shared_ptr<View> anchor;
    std::shared_ptr<NavigationController> navigation;
    std::unique_ptr<PopoverController> popover;
};
