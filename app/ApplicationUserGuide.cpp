/*
 * Wraps a UserGuideViewController, built on the shared data services, as the one child whose view
 * fills this screen, and acts as its host. Screen calls are forwarded to the reader. Host calls go
 * to the delegate that appDelegate() finds: the one given, or the shared one when the stored
 * pointer tests false. They do nothing when there is none.
 */
#include "app/ApplicationUserGuide.h"

#include "app/InkwardenAppDelegate.h"
#include "core/store/DataServices.h"
#include "platform/ui/View.h"
#include "shelf/UserGuideViewController.h"

ApplicationUserGuide::ApplicationUserGuide(InkwardenAppDelegate* delegate)
    : m_delegate(delegate)
    , m_reader(std::make_shared<UserGuideViewController>(DataServices::sharedDataServices()))
{
    // Set here and cleared in the destructor, so the reader never calls back into a host that is
    // being destroyed.
    m_reader->setHost(this);
    addChildViewController(m_reader);
}

ApplicationUserGuide::~ApplicationUserGuide()
{
    m_reader->setHost(nullptr);
}

InkwardenAppDelegate* ApplicationUserGuide::appDelegate() const
{
    return m_delegate ? m_delegate.get() : InkwardenAppDelegate::sharedAppDelegate();
}

void ApplicationUserGuide::setShelfItemManagedObject(ShelfItem* item)
{
    m_reader->setShelfItemManagedObject(item);
}

ShelfItem* ApplicationUserGuide::shelfItemManagedObject() const
{
    return m_reader->shelfItemManagedObject();
}

void ApplicationUserGuide::saveNotebookState()
{
    m_reader->saveNotebookState();
}

void ApplicationUserGuide::viewDidLoad()
{
    std::shared_ptr<View> readerView = m_reader->view();
    // The reader's view fills this view and resizes with it.
    readerView->setFrame(view()->bounds());
    readerView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view()->addSubview(readerView);
}

bool ApplicationUserGuide::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    return m_reader->shouldAutorotateToInterfaceOrientation(orientation);
}

std::vector<ViewController*> ApplicationUserGuide::childViewControllersForForwarding() const
{
    return { m_reader.get() };
}

void ApplicationUserGuide::setAlwaysInPortraitStatus(bool alwaysInPortrait)
{
    // Dropped silently when no delegate is found.
    if (InkwardenAppDelegate* delegate = appDelegate())
        delegate->alwaysInPortraitStatus = alwaysInPortrait;
}

void ApplicationUserGuide::switchToShelfFromUserGuide()
{
    if (InkwardenAppDelegate* delegate = appDelegate())
        delegate->switchToShelfFromUserGuide();
}
