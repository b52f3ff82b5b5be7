#pragma once
// The shelf screen against a store of its own, in a window on a manual clock, for the shelf's
// tests. Items are added with the order numbers a level would give them, or with the numbers
// given; levelTitles() marks any item whose stored number is not its place.
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/ThemeGUIDs.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "core/ui_common/LabeledButton.h"
#include "platform/ui/ImageView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/InkwardenViewController.h"
#include "shelf/ShelfItemView.h"
#include "shelf/ShelfLevel.h"
#include "ShelfScreenAppDelegate.h"
#include "support/ThemeStoreFixture.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

class ShelfScreen {
public:
    ShelfScreen()
    {
        driver.useManualClock(1000);
        window.makeKeyWindow();
    }

    ShelfItem* add(const QString& title, int type = 0, ShelfItem* parent = nullptr,
        std::optional<double> order = {})
    {
        ManagedObjectContext* context = fixture.store().managedObjectContext();
        auto* item = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        item->setTitle(title);
        item->setType(type);
        item->setCoverTheme(type == 2 ? QString() : QString::fromLatin1(ThemeGUIDs::kCoverClassicRed));
        item->setParentShelfItem(parent);
        item->setOrderOnShelf(order.value_or(double(ShelfLevel(fixture.store(), parent).count() - 1)));
        item->setLastUpdated(500000000);
        return item;
    }

    // `count` notebooks titled "<prefix> 1".."<prefix> count" on the level.
    void addMany(int count, const QString& prefix, ShelfItem* parent = nullptr)
    {
        for (int i = 1; i <= count; ++i)
            add(QStringLiteral("%1 %2").arg(prefix).arg(i), 0, parent);
    }

    void commit() { fixture.store().commitDataChanges(); }

    InkwardenViewController& show(int orientation = 1)
    {
        commit();
        if (controller)
            controller->view()->removeFromSuperview();
        window.setDeviceOrientation(orientation);
        controller = std::make_shared<InkwardenViewController>(DataServices::sharedDataServices(), &app);
        window.addSubview(controller->view());
        driver.flush();
        return *controller;
    }

    // Turns the device and lets the rotation end.
    void rotate(int orientation)
    {
        window.setDeviceOrientation(orientation);
        driver.advance(2);
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (const auto& tile : controller->shelfItems())
            titles << tile->shelfItemManagedObject()->title();
        return titles;
    }

    QStringList levelTitles(ShelfItem* parent = nullptr)
    {
        QStringList titles;
        const QList<ShelfItem*> items = ShelfLevel(fixture.store(), parent).allItems();
        for (int i = 0; i < items.size(); ++i) {
            if (items[i]->orderOnShelf() != std::optional<double>(i))
                titles << QStringLiteral("(misnumbered)");
            titles << items[i]->title();
        }
        return titles;
    }

    // Where the finger takes a tile: the middle of its cover, in window points.
    QPointF grabPoint(ShelfItemView* tile) const
    {
        return tile->convertPointToView(tile->shelfItemImage()->frame().center(), nullptr);
    }

    // Takes the tile (resting long enough for the scroll view to hand the touch to it) and
    // drags it by `offset` in `steps` moves after the 11 points that start a drag; the finger
    // stays down. Returns the touch.
    int drag(ShelfItemView* tile, const QPointF& offset, int steps = 6)
    {
        const QPointF start = grabPoint(tile);
        const int id = driver.began(start);
        driver.advance(0.2);
        const QPointF taken = start + QPointF(11, 0);
        driver.moved(id, taken);
        for (int i = 1; i <= steps; ++i)
            driver.moved(id, taken + offset * (double(i) / steps));
        return id;
    }

    // Presses the mouse or a pen on the middle of the tile's cover, rests `rest` seconds and
    // moves it by `offset` in steps of about 8 points a hundredth of a second apart, as a hand
    // moves a mouse; the button stays down. Returns where the pointer is.
    QPointF pointerDrag(ShelfItemView* tile, const QPointF& offset, TestDriver::Pointer pointer, double rest = 0.2)
    {
        const QPointF start = grabPoint(tile);
        driver.pointerPressed(start, pointer);
        driver.advance(rest);
        const int steps = std::max(1, int(std::ceil(std::hypot(offset.x(), offset.y()) / 8)));
        for (int i = 1; i <= steps; ++i) {
            driver.pointerMoved(start + offset * (double(i) / steps), pointer);
            driver.advance(0.01);
        }
        return start + offset;
    }

    void drop(int id)
    {
        driver.ended(id);
        driver.advance(1);
    }

    ThemeStoreFixture fixture;
    Window window;
    TestDriver driver { &window };
    ShelfScreenAppDelegate app;
    std::shared_ptr<InkwardenViewController> controller;
};
