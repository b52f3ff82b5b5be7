#pragma once
// A desk on the sample notebook in a window, on a store of its own, for tests of the desk
// controller: the notebook and the settings can be prepared before the desk loads, the device
// turned, the desk closed and opened again. Header-only: only the desk's tests include it.
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "desk/DeskHost.h"
#include "desk/DeskViewController.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/accessory/AccessoryManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/UserDefaults.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/ThemeStoreFixture.h"

#include <QStringList>
#include <functional>
#include <memory>

// Records what the desk asks of the application.
struct RecordingDeskHost : DeskHost {
    void setBookClosingOrientation(bool, bool) override { log << "closing orientation"; }
    void setPageImageForBookClosing(const QImage&) override { log << "closing image"; }
    void removeSearchCache(const QString&) override { log << "forget"; }
    void switchToShelf() override { log << "shelf"; }
    void dismissVisibleActionSheet() override { log << "dismiss action sheet"; }
    QStringList log;
};

struct DeskStage {
    using Prepare = std::function<void(ShelfItem*, ApplicationDefaults*)>;

    // `prepare` sets up the notebook and the settings (committed) before the desk loads, with
    // the device held in `orientation`.
    explicit DeskStage(Prepare prepare = {}, int orientation = 1, int scale = 1)
    {
        Screen::setMainScale(scale);
        fixture = std::make_unique<ThemeStoreFixture>();
        notebook = sampleNotebook();
        if (prepare)
            prepare(notebook, fixture->settings());
        fixture->store().commitDataChanges();
        window = std::make_unique<Window>();
        window->makeKeyWindow();
        driver = std::make_unique<TestDriver>(window.get());
        if (orientation != 1)
            window->setDeviceOrientation(orientation);
        engine = std::make_unique<SmartPenEngine>(accessories, UserDefaults::standardUserDefaults());
        open();
    }
    ~DeskStage()
    {
        close();
        DataServices::sharedDataServices().waitForPendingSaves();
        window.reset();
        engine.reset();
        fixture.reset();
    }
    DeskStage(const DeskStage&) = delete;
    DeskStage& operator=(const DeskStage&) = delete;

    ShelfItem* sampleNotebook()
    {
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        return fixture->store().fetchObjects<ShelfItem>(request).value(0);
    }

    void open()
    {
        desk = std::make_shared<DeskViewController>(engine.get());
        desk->setHost(&host);
        desk->setShelfItemManagedObject(notebook);
        window->addSubview(desk->view());
        driver->advance(1); // the toolbar's groups fade in
    }

    void close()
    {
        if (!desk)
            return;
        desk->flushPageSaves();
        desk->view()->removeFromSuperview();
        desk.reset();
        RunLoop::main().runUntilIdle();
    }

    // Turns the device and lets the rotation and the fade-in end.
    void turn(int orientation)
    {
        window->setDeviceOrientation(orientation);
        driver->advance(2);
    }

    ApplicationDefaults* settings() { return fixture->settings(); }
    bool uncommitted() { return fixture->store().managedObjectContext()->hasChanges(); }

    std::unique_ptr<ThemeStoreFixture> fixture;
    ShelfItem* notebook = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<TestDriver> driver;
    AccessoryManager accessories;
    std::unique_ptr<SmartPenEngine> engine;
    RecordingDeskHost host;
    std::shared_ptr<DeskViewController> desk;
};
