#pragma once

// One run of the whole program on the test's data root, driven through its window: the part the
// application-level tests share. Each test adds what only it needs.
#include "app/ApplicationDesk.h"
#include "app/InkwardenAppDelegate.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "desk/DeskViewController.h"
#include "desk/LeavesView.h"
#include "ink/WritingSurfaceView.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/ui/Application.h"
#include "tests/driver/TestDriver.h"

#include <QImage>
#include <QMap>
#include <memory>

struct AppRun {
    AppRun() : app(&delegate) { }

    void launch()
    {
        app.launch();
        driver = std::make_unique<TestDriver>(app.window());
        driver->runUntilIdle();
    }
    QList<ShelfItem*> notebooks()
    {
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        return delegate.storeStack().fetchObjects<ShelfItem>(request);
    }
    ShelfItem* sampleNotebook() { return notebooks().value(0); }
    DeskViewController* desk() const
    {
        auto* screen = dynamic_cast<ApplicationDesk*>(delegate.deskViewController());
        return screen ? screen->desk() : nullptr;
    }
    QPointF inWindow(View* view, QPointF p) const { return view->convertPointToView(p, nullptr); }
    // A stroke on the writing surface from a to b in `steps` moves.
    void write(QPointF a, QPointF b, int steps = 10)
    {
        WritingSurfaceView* surface = desk()->writingView();
        const int id = driver->began(inWindow(surface, a));
        for (int i = 1; i <= steps; ++i) {
            driver->advance(0.01);
            driver->moved(id, inWindow(surface, a + (b - a) * (double(i) / steps)));
        }
        driver->ended(id, inWindow(surface, b));
        driver->runUntilIdle();
    }
    // A finger drag across the page from its right edge, to its end.
    void turnForward()
    {
        LeavesView* curl = desk()->pageCurlView();
        const int id = driver->began(inWindow(curl, { 720, 900 }));
        for (int i = 1; i <= 5; ++i) {
            driver->advance(0.02);
            driver->moved(id, inWindow(curl, { 720 - i * 130.0, 900 }));
        }
        driver->ended(id);
        driver->advance(LeavesView::kTurnDuration + 0.1);
        driver->runUntilIdle();
    }
    // The stored ink of each page of the sample notebook, by page index.
    QMap<int, QImage> storedInk()
    {
        QMap<int, QImage> ink;
        for (Page* page : sampleNotebook()->pages())
            ink.insert(page->pageIndex().value_or(-1), page->drawingContent()->drawingContentImage());
        return ink;
    }

    InkwardenAppDelegate delegate;
    Application app;
    std::unique_ptr<TestDriver> driver;
};
