#pragma once
// The desk controller on the sample notebook in a window, on a store of its own, for the desk's
// tests: the notebook and the settings prepared before the desk loads, finger strokes and page
// turns through the window, the device turned, the pages as stored, a host that logs its calls,
// the desk closed and opened again.
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/AuxiliaryPageNavigatorView.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskToolbarView.h"
#include "desk/DesktopView.h"
#include "desk/DeskViewController.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "desk/WristProtectionMarkerView.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/accessory/AccessoryManager.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/UserDefaults.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "RecordingDeskHost.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

// Bounding box of the visible ink of an image.
inline QRect inkBounds(const QImage& image)
{
    QRect box;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(row[x]) > 40)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// One desk on the sample notebook (no pages), in a window, at a screen scale.
struct DeskScene {
    using Prepare = std::function<void(ShelfItem*, ApplicationDefaults*)>;

    struct StoredPage {
        QImage ink;
        QImage thumbnail;
        QString paper;
    };

    // `prepare` sets up the notebook and the settings (committed) before the desk loads, with
    // the device held in `orientation`.
    explicit DeskScene(int scale = 2, Prepare prepare = {}, int orientation = 1)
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
    ~DeskScene()
    {
        close();
        DataServices::sharedDataServices().waitForPendingSaves();
        window.reset();
        engine.reset();
        fixture.reset();
    }
    DeskScene(const DeskScene&) = delete;
    DeskScene& operator=(const DeskScene&) = delete;

    ShelfItem* sampleNotebook()
    {
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        return fixture->store().fetchObjects<ShelfItem>(request).value(0);
    }

    void open()
    {
        desk = std::make_shared<DeskViewController>(DataServices::sharedDataServices(), engine.get());
        desk->setHost(&host);
        desk->setShelfItemManagedObject(notebook);
        window->addSubview(desk->view());
        // The toolbar's groups fade in.
        driver->advance(1);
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

    // The page's ink as stored, read through a store opened afresh.
    QMap<int, StoredPage> storedPages()
    {
        close();
        DataServices::sharedDataServices().waitForPendingSaves();
        fixture->reopen();
        notebook = sampleNotebook();
        QMap<int, StoredPage> pages;
        for (Page* page : notebook->pages()) {
            StoredPage stored;
            stored.ink = page->drawingContent() ? page->drawingContent()->drawingContentImage() : QImage();
            stored.thumbnail = page->drawingThumbnail() ? page->drawingThumbnail()->drawingThumbnailImage() : QImage();
            stored.paper = page->paperTheme();
            pages.insert(page->pageIndex().value_or(-1), stored);
        }
        return pages;
    }

    QPointF inWindow(View* view, QPointF point) { return view->convertPointToView(point, nullptr); }

    // A finger stroke on the writing surface, from a to b in its points.
    void write(QPointF a, QPointF b)
    {
        WritingSurfaceView* surface = desk->writingView();
        const int id = driver->began(inWindow(surface, a));
        for (int i = 1; i <= 20; ++i) {
            driver->advance(0.01);
            driver->moved(id, inWindow(surface, a + (b - a) * (i / 20.0)));
        }
        driver->ended(id, inWindow(surface, b));
        driver->runUntilIdle();
    }

    // A wavy stroke along a baseline, like a handwritten word.
    void writeWord(QPointF start, double length)
    {
        WritingSurfaceView* surface = desk->writingView();
        auto at = [&](double t) {
            const double x = start.x() + length * t;
            const double wave = std::sin(t * length / 5.0);
            return QPointF(x - 3 * std::cos(t * length / 5.0), start.y() - 6 - 6 * wave - (wave > 0.8 ? 5 : 0));
        };
        const int id = driver->began(inWindow(surface, at(0)));
        const int steps = int(length);
        for (int i = 1; i <= steps; ++i) {
            driver->advance(0.008);
            driver->moved(id, inWindow(surface, at(double(i) / steps)));
        }
        driver->ended(id, inWindow(surface, at(1)));
        driver->runUntilIdle();
    }

    // A finger drag across the page footer, which the curl view takes.
    void turnPage(bool forward)
    {
        LeavesView* curl = desk->pageCurlView();
        const double y = 900;
        const QPointF from = forward ? QPointF(720, y) : QPointF(15, y);
        const QPointF to = forward ? QPointF(60, y) : QPointF(700, y);
        const int id = driver->began(inWindow(curl, from));
        for (int i = 1; i <= 5; ++i) {
            driver->advance(0.02);
            driver->moved(id, inWindow(curl, from + (to - from) * (i / 5.0)));
        }
        driver->ended(id, inWindow(curl, to));
        driver->advance(LeavesView::kTurnDuration + 0.1);
        driver->runUntilIdle();
    }

    // Turns the device and lets the rotation and the fade-in end.
    void rotate(int orientation)
    {
        window->setDeviceOrientation(orientation);
        driver->advance(2);
    }

    ApplicationDefaults* settings() { return fixture->settings(); }
    bool uncommitted() { return fixture->store().managedObjectContext()->hasChanges(); }

    QString pageLabel() const { return desk->onScreenPageView()->pageNumberLabel()->text(); }
    QString nOfN(int n, int m) const { return StringFormat::format(localized("NofN"), n, m); }

    std::unique_ptr<ThemeStoreFixture> fixture;
    ShelfItem* notebook = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<TestDriver> driver;
    AccessoryManager accessories;
    std::unique_ptr<SmartPenEngine> engine;
    RecordingDeskHost host;
    std::shared_ptr<DeskViewController> desk;
};
