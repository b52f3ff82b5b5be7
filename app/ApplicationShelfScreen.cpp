/*
 * Places an InkwardenViewController, built on the shared data services with this object as its app
 * delegate, as the one child whose view fills this screen. Rotation and book-close calls are
 * forwarded to it. The shelf's questions are answered through appDelegate(). Hand-over values are
 * copied field by field to and from the delegate. Screen switches are asked of the delegate and
 * judged by whether the new controller exists afterwards.
 */
#include "app/ApplicationShelfScreen.h"

#include "app/InkwardenAppDelegate.h"
#include "core/store/DataServices.h"
#include "platform/ui/ActionSheet.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shelf/InkwardenViewController.h"

#include <QCoreApplication>
#include <cstdio>

ApplicationShelfScreen::ApplicationShelfScreen(InkwardenAppDelegate* appDelegate)
    : m_appDelegate(appDelegate)
    , m_shelf(std::make_shared<InkwardenViewController>(DataServices::sharedDataServices(), this))
{
    addChildViewController(m_shelf);
}

ApplicationShelfScreen::~ApplicationShelfScreen() = default;

InkwardenAppDelegate* ApplicationShelfScreen::appDelegate() const
{
    // Falls back to the shared application delegate when the stored pointer tests false.
    return m_appDelegate ? m_appDelegate.get() : InkwardenAppDelegate::sharedAppDelegate();
}

void ApplicationShelfScreen::loadView()
{
    // The base loadView must create the root view first, because the shelf's view is added to it
    // next.
    ViewController::loadView();
    const std::shared_ptr<View> shelfView = m_shelf->view();
    shelfView->setFrame(view()->bounds());
    shelfView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view()->addSubview(shelfView);
}

void ApplicationShelfScreen::viewDidAppear(bool)
{
    quitAfterFirstFrameIfAsked();
}

void ApplicationShelfScreen::quitAfterFirstFrameIfAsked()
{
    // An unset variable and an empty one are treated alike: the shelf runs normally.
    if (qEnvironmentVariableIsEmpty("INKWARDEN_QUIT_AFTER_SHELF_FRAME"))
        return;
    // The next turn comes after the flush that lays the shelf out; the frame is drawn then.
    RunLoop::main().performAfterDelay(this, 0, [this] {
        // Without a window, nothing is rendered, but the line is still printed and the program
        // still quits.
        if (Window* window = view()->window())
            window->renderScene(1);
        std::fputs("shelf-frame-drawn\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

bool ApplicationShelfScreen::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    return m_shelf->shouldAutorotateToInterfaceOrientation(orientation);
}

std::vector<ViewController*> ApplicationShelfScreen::childViewControllersForForwarding() const
{
    return { m_shelf.get() };
}

void ApplicationShelfScreen::prepareForBookCloseAnimation(ShelfItem* item)
{
    m_shelf->prepareForBookCloseAnimation(item);
}

void ApplicationShelfScreen::bookCloseAnimationForShelfItem(ShelfItem* item)
{
    m_shelf->bookCloseAnimationForShelfItem(item);
}

ShelfHandOver ApplicationShelfScreen::shelfHandOver() const
{
    ShelfHandOver values;
    // With no delegate, default-constructed values are returned.
    if (InkwardenAppDelegate* d = appDelegate()) {
        values.hasShelfStateInfo = d->hasShelfStateInfo;
        values.pastShelfOrientation = d->pastShelfOrientation;
        values.activeShelfItemFrame = d->activeShelfItemFrame;
        values.shelfContentOffset = d->shelfContentOffset;
        values.titleSearchKeyword = d->titleSearchKeyword;
        values.alwaysInPortraitStatus = d->alwaysInPortraitStatus;
        values.isInverted = d->isInverted;
    }
    return values;
}

void ApplicationShelfScreen::setShelfHandOver(const ShelfHandOver& values)
{
    InkwardenAppDelegate* d = appDelegate();
    // With no delegate, the values are dropped.
    if (!d)
        return;
    d->hasShelfStateInfo = values.hasShelfStateInfo;
    d->pastShelfOrientation = values.pastShelfOrientation;
    d->activeShelfItemFrame = values.activeShelfItemFrame;
    d->shelfContentOffset = values.shelfContentOffset;
    d->titleSearchKeyword = values.titleSearchKeyword;
    d->alwaysInPortraitStatus = values.alwaysInPortraitStatus;
    d->isInverted = values.isInverted;
}

bool ApplicationShelfScreen::switchToDesk(ShelfItem* item)
{
    InkwardenAppDelegate* d = appDelegate();
    if (!d)
        return false;
    d->switchToDesk(item);
    // Reports success only if the delegate now has a desk controller. With no delegate, the result
    // is false and no switch is tried.
    return d->deskViewController() != nullptr;
}

bool ApplicationShelfScreen::switchToUserGuide(ShelfItem* item)
{
    InkwardenAppDelegate* d = appDelegate();
    if (!d)
        return false;
    d->switchToUserGuide(item);
    // Same rule as switchToDesk, judged by the user-guide controller.
    return d->userGuideViewController() != nullptr;
}

QImage ApplicationShelfScreen::takePageImageForBookClosing()
{
    InkwardenAppDelegate* d = appDelegate();
    // std::exchange hands the image over and leaves a null image behind, so each closing image is
    // taken once; a second call returns a null image.
    return d ? std::exchange(d->pageImageForBookClosing, QImage()) : QImage();
}

void ApplicationShelfScreen::dismissVisibleActionSheet()
{
    InkwardenAppDelegate* d = appDelegate();
    if (!d || !d->visibleActionSheet)
        return;
    ActionSheet* sheet = d->visibleActionSheet;
    // Dismissed, animated, through its cancel button; nothing happens without a delegate or a
    // recorded sheet.
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), true);
}

void ApplicationShelfScreen::setVisibleActionSheet(ActionSheet* sheet)
{
    if (InkwardenAppDelegate* d = appDelegate())
        d->visibleActionSheet = sheet;
}
