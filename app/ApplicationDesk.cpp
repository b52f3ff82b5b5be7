/*
 * Wraps a DeskViewController, built on the shared data services, as the one child controller whose
 * view fills this screen's view, and serves as that desk's host. Screen calls are forwarded to the
 * desk. Host calls read or write fields on the application delegate that appDelegate() finds. Host
 * methods that need the delegate do nothing, or return null or empty, when none is found. Sharing
 * sheets and tweet composers are built from the data root's service settings and the credential
 * store.
 */
#include "app/ApplicationDesk.h"

#include "app/InkwardenAppDelegate.h"
#include "app/PaperCategoryPicker.h"
#include "core/store/CredentialStore.h"
#include "core/store/DataServices.h"
#include "desk/DeskViewController.h"
#include "finder/FinderViewController.h"
#include "finder/TagsViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TweetComposeViewController.h"
#include "platform/ui/View.h"
#include "sharing/CredentialSecretSlot.h"
#include "sharing/FacebookView.h"
#include "sharing/MicroblogClient.h"
#include "sharing/ServiceSettings.h"
#include "shelf/MultitaskingGesturesWarningView.h"
#include "shelf/OrientationSettingsViewController.h"

#include <QDebug>

ApplicationDesk::ApplicationDesk(InkwardenAppDelegate* delegate)
    : m_delegate(delegate)
    , m_desk(std::make_shared<DeskViewController>(DataServices::sharedDataServices()))
{
    // Paired with setHost(nullptr) in the destructor, so the desk stops calling back into this
    // host once it is being destroyed.
    m_desk->setHost(this);
    m_desk->setMultitaskingWarningFactory(
        [](const QRectF& frame) { return std::make_shared<MultitaskingGesturesWarningView>(frame); });
    m_desk->setNotebookSettingsScreens(notebookSettingsScreens());
    addChildViewController(m_desk);
}

// None of the lambdas captures anything, and each call builds a new controller. The category
// picker takes the chosen callback, while the orientation and tags screens are given their
// notebook or page before they are returned.
NotebookSettingsScreens ApplicationDesk::notebookSettingsScreens()
{
    NotebookSettingsScreens screens;
    screens.paperCategories = [](NotebookSettingsScreens::CategoryChosen chosen) {
        return std::static_pointer_cast<ViewController>(std::make_shared<PaperCategoryPicker>(std::move(chosen)));
    };
    screens.orientationSettings = [](ShelfItem* notebook) {
        auto settings = std::make_shared<OrientationSettingsViewController>(TableViewStyle::Grouped);
        settings->setShelfItemManagedObject(notebook);
        return std::static_pointer_cast<ViewController>(settings);
    };
    screens.pageTags = [](Page* page) {
        auto tags = std::make_shared<TagsViewController>(DataServices::sharedDataServices());
        tags->setPageManagedObject(page);
        return std::static_pointer_cast<ViewController>(tags);
    };
    return screens;
}

ApplicationDesk::~ApplicationDesk()
{
    m_desk->setHost(nullptr);
}

InkwardenAppDelegate* ApplicationDesk::appDelegate() const
{
    // Falls back to the running application's shared delegate when the stored pointer tests false.
    return m_delegate ? m_delegate.get() : InkwardenAppDelegate::sharedAppDelegate();
}

void ApplicationDesk::setShelfItemManagedObject(ShelfItem* item)
{
    m_desk->setShelfItemManagedObject(item);
}

ShelfItem* ApplicationDesk::shelfItemManagedObject() const
{
    return m_desk->shelfItemManagedObject();
}

void ApplicationDesk::viewDidLoad()
{
    std::shared_ptr<View> deskView = m_desk->view();
    // The desk's view takes the whole of this view and resizes with it.
    deskView->setFrame(view()->bounds());
    deskView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view()->addSubview(deskView);
}

void ApplicationDesk::normalizeDeskMode()
{
    m_desk->normalizeDeskMode();
}

void ApplicationDesk::saveNotebookState(bool inBackground)
{
    m_desk->saveNotebookState(inBackground);
    // flushPageSaves runs only for a foreground save; with inBackground true the call ends after
    // saveNotebookState.
    if (!inBackground)
        m_desk->flushPageSaves();
}

bool ApplicationDesk::hasUnsavedPage()
{
    return m_desk->surfaceIsDirty();
}

void ApplicationDesk::showMultitaskingGesturesWarning()
{
    m_desk->showMultitaskingGesturesWarning();
}

bool ApplicationDesk::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    return m_desk->shouldAutorotateToInterfaceOrientation(orientation);
}

std::vector<ViewController*> ApplicationDesk::childViewControllersForForwarding() const
{
    return { m_desk.get() };
}

void ApplicationDesk::setBookClosingOrientation(bool isInverted, bool alwaysInPortrait)
{
    // With no delegate, the values are dropped silently.
    if (InkwardenAppDelegate* delegate = appDelegate()) {
        delegate->isInverted = isInverted;
        delegate->alwaysInPortraitStatus = alwaysInPortrait;
    }
}

void ApplicationDesk::setPageImageForBookClosing(const QImage& image)
{
    if (InkwardenAppDelegate* delegate = appDelegate())
        delegate->pageImageForBookClosing = image;
}

std::shared_ptr<ViewController> ApplicationDesk::makeFinder(
    ShelfItem* notebook, int currentPage, const QImage& currentPageThumbnail)
{
    InkwardenAppDelegate* delegate = appDelegate();
    auto finder = std::make_shared<FinderViewController>(
        DataServices::sharedDataServices(), delegate ? &delegate->searchCaches : nullptr);
    finder->setShelfItemManagedObject(notebook);
    finder->setCurrentPage(currentPage);
    // Only a non-null thumbnail turns on lazy loading of the current page; with a null image,
    // neither setting is touched.
    if (!currentPageThumbnail.isNull()) {
        finder->setLazyLoadCurrentPage(true);
        finder->setCurrentPageThumbnail(currentPageThumbnail);
    }
    return finder;
}

void ApplicationDesk::removeSearchCache(const QString& notebookKey)
{
    if (InkwardenAppDelegate* delegate = appDelegate())
        delegate->searchCaches.remove(notebookKey);
}

void ApplicationDesk::switchToShelf()
{
    if (InkwardenAppDelegate* delegate = appDelegate())
        delegate->switchToShelf();
}

void ApplicationDesk::dismissVisibleActionSheet()
{
    InkwardenAppDelegate* delegate = appDelegate();
    // Nothing happens when there is no delegate or no sheet is recorded. Otherwise the sheet is
    // dismissed, animated, as if its cancel button were pressed.
    if (!delegate || !delegate->visibleActionSheet)
        return;
    ActionSheet* sheet = delegate->visibleActionSheet;
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), true);
}

std::shared_ptr<View> ApplicationDesk::makeSocialPostingSheet(const QRectF& frame, const QImage& picture)
{
    auto sheet = std::make_shared<FacebookView>(frame);
    sheet->setImageToSend(picture);
    // The sheet reports each menu it shows, and it is recorded in the delegate so
    // dismissVisibleActionSheet can reach it later.
    sheet->setActionSheetShown([this](ActionSheet* menu) { setVisibleActionSheet(menu); });
    return sheet;
}

bool ApplicationDesk::canSendTweet()
{
    const CredentialSecretSlot token(CredentialStore::shared(), QString::fromLatin1(MicroblogClient::kAccessTokenKey));
    // An empty problem string means the account can post; makeTweetComposer applies the same
    // check.
    return MicroblogClient::accountProblem(ServiceSettings::read(), token).isEmpty();
}

std::shared_ptr<TweetComposeViewController> ApplicationDesk::makeTweetComposer()
{
    auto token = std::make_unique<CredentialSecretSlot>(CredentialStore::shared(), QString::fromLatin1(MicroblogClient::kAccessTokenKey));
    const ServiceSettings settings = ServiceSettings::read();
    // When there is a problem, it is logged and no composer is made. Otherwise the token slot
    // moves into the client, together with the microblog address from the same settings read.
    if (const QString problem = MicroblogClient::accountProblem(settings, *token); !problem.isEmpty()) {
        qWarning().noquote() << "inkwarden: no tweet can be sent:" << problem;
        return nullptr;
    }
    return std::make_shared<TweetComposeViewController>(std::make_shared<MicroblogClient>(settings.microblogAddress, std::move(token)));
}

void ApplicationDesk::setVisibleActionSheet(ActionSheet* sheet)
{
    if (InkwardenAppDelegate* delegate = appDelegate())
        delegate->visibleActionSheet = sheet;
}
