/*
 * Takes the application from launch to termination. At launch it registers a store-failure handler
 * and puts the paper catalogue, this delegate's store stack and the guide seed into the shared
 * data services. It then either shows the migration screen first or opens the store at once.
 * startApp replays stroke journals, opens the screen named in the settings record (or the shelf),
 * installs the quit guard, shows start notices and starts the push client. A screen switch adds
 * the new view before removing the old one. Resigning and terminating record which notebook is
 * open, and URLs go to one of two handlers by scheme.
 */
#include "app/InkwardenAppDelegate.h"

#include "app/ApplicationScreenFactory.h"
#include "app/DeskScreen.h"
#include "app/ShelfScreen.h"
#include "app/URLHandler.h"
#include "app/UserGuideScreen.h"
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataMigrations.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreFailure.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ShelfThemes.h"
#include "app/UnsavedQuitGuard.h"
#include "desk/DeskJournalReplay.h"
#include "platform/services/MailComposer.h"
#include "platform/services/PushNotificationClient.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shelf/MigrationProgressViewController.h"
#include "shelf/UserGuideViewController.h"

#include <QDebug>

namespace {
// Whatever the shared data services hold is returned as is, so every caller below checks for null
// before use.
ApplicationDefaults* settings()
{
    return DataServices::sharedDataServices().appDefaultsManageObject();
}

// A view that was never loaded is left alone, so removing a screen never makes it build its view.
void removeScreen(ViewController* screen)
{
    if (screen && screen->isViewLoaded())
        screen->view()->removeFromSuperview();
}

// Screens ask for a switch from inside their own calls: the one leaving goes on the next turn,
// once that call has returned.
void releaseLater(std::shared_ptr<ViewController> screen)
{
    // The lambda's capture holds a reference to the screen until the queued call runs; a null
    // pointer queues nothing.
    if (screen)
        RunLoop::main().performAfterDelay(Guard(), 0, [screen = std::move(screen)]() mutable { screen.reset(); });
}
} // namespace

InkwardenAppDelegate::InkwardenAppDelegate(ScreenFactory* screens)
    : m_screens(screens)
{
    // With no factory given, the delegate makes its own and keeps it in m_ownScreens, and
    // m_screens points into it.
    if (!m_screens) {
        m_ownScreens = std::make_unique<ApplicationScreenFactory>();
        m_screens = m_ownScreens.get();
    }
}

InkwardenAppDelegate::~InkwardenAppDelegate()
{
    StoreFailure::setHandler({});
    DataServices& services = DataServices::sharedDataServices();
    // The shared services are cleared only while they still point at this delegate's store, so a
    // store stack set by other code is left as it is.
    if (services.storeStack() == &m_store)
        services.setStoreStack(nullptr);
}

InkwardenAppDelegate* InkwardenAppDelegate::sharedAppDelegate()
{
    Application* application = Application::instance();
    // Null when there is no application yet or its delegate is of another class.
    return application ? dynamic_cast<InkwardenAppDelegate*>(application->delegate()) : nullptr;
}

// Launch gate.
bool InkwardenAppDelegate::applicationDidFinishLaunchingWithOptions(Application*, const QVariantMap& options)
{
    // Kept until startApp resets it, so the push client started there sees the options of this
    // launch.
    m_launchOptions = options;
    // Attachments handed to the mail client in the last run have been read by now.
    MailComposer::cleanOutbox();
    // Store failures are said in the window; only a store that will not open ends the program.
    StoreFailure::setHandler([](const StoreFailure& failure) {
        // The default handler always runs first. Only failures whose action is Continue get an
        // alert here; any other action gets nothing more from this handler.
        StoreFailure::defaultHandler(failure);
        if (failure.action() != StoreFailure::Continue)
            return;
        // Posted through the main run loop, so showAlert runs on the main thread whichever thread
        // reported the failure.
        RunLoop::main().runOnMain([text = failure.userMessage()] { showAlert(QStringLiteral("StoreProblemTitle"), text); },
            false);
    });
    DataServices::sharedDataServices().setPaperCatalogue(&PaperThemes::sharedPaperThemes());
    // The shared services hold the address of m_store from here on, and the destructor takes it
    // back.
    DataServices::sharedDataServices().setStoreStack(&m_store);
    // A new store puts the user guide on the shelf beside the sample notebook.
    DataServices::sharedDataServices().setAdditionalSeed(
        [](ManagedObjectContext* context) { UserGuideViewController::insertGuideItem(context, 1.0); });
    // The migration screen made here has this delegate set, so it calls
    // migrationProgressViewControllerStartMigration, which enters
    // performManualDataMigrationIfNeeded.
    if (needsMigration()) {
        // The store is opened (and upgraded) only once this screen has been drawn.
        showMigrationScreen(true);
        return true;
    }
    // No upgrade is needed, so the store is opened and the application started in this same call.
    performManualDataMigrationIfNeeded();
    return true;
}

void InkwardenAppDelegate::migrationProgressViewControllerStartMigration()
{
    performManualDataMigrationIfNeeded();
}

void InkwardenAppDelegate::performManualDataMigrationIfNeeded()
{
    // Every path into startApp passes through here, so the database is initialised before any
    // screen reads the store.
    DataServices::sharedDataServices().initializeDatabase();
    if (!DataMigrations::isPending()) {
        startApp();
        return;
    }
    // After the launch gate the migration screen already exists; otherwise one without a delegate
    // is shown, so no second start request can come from it.
    if (!m_migration)
        showMigrationScreen(false);
    // The upgrade begins on a later turn, after this call has returned, and startApp is its
    // completion.
    RunLoop::main().performAfterDelay(this, 0, [this] {
        DataMigrations(m_store).startManualDataMigration([this] { startApp(); });
    }, QStringLiteral("startManualDataMigration"));
}

void InkwardenAppDelegate::showMigrationScreen(bool withDelegate)
{
    m_migration = std::make_shared<MigrationProgressViewController>();
    if (withDelegate)
        m_migration->setDelegate(this);
    window()->addSubview(m_migration->view());
    window()->makeKeyAndVisible();
}

void InkwardenAppDelegate::startApp()
{
    // The finder's cached filters are dropped at each start.
    searchCaches.clear();
    // Only after an upgrade: the migration view goes now, its controller on the next turn, and the
    // idle timer is enabled again.
    if (m_migration) {
        removeScreen(m_migration.get());
        releaseLater(std::move(m_migration));
        if (Application* application = Application::instance())
            application->setIdleTimerDisabled(false);
    }
    ShelfThemes::sharedShelfThemes().setCurrentTheme();
    // Strokes of a run that ended without saving them go into their pages before anything shows.
    const DeskJournalReplay::Report replay
        = DeskJournalReplay::replayJournals(m_store, DataServices::sharedDataServices());
    openFirstScreen();
    window()->makeKeyAndVisible();
    // The guard calls hasUnsavableChanges when it is asked, so it reads the store and the desk as
    // they are then.
    m_quitGuard = std::make_unique<UnsavedQuitGuard>(window(), [this] { return hasUnsavableChanges(); });
    showStartNotices(replay.message());
    startPushClient();
    // Reset only after the push client has been started with these options; launchOptionDictionary
    // is empty from here on.
    m_launchOptions.reset();
    // The cloud file service's client is made here once that service exists.
}

bool InkwardenAppDelegate::hasUnsavableChanges()
{
    // Only a read-only store can have changes it cannot keep; a writable store answers false even
    // while changes are pending.
    if (!m_store.isReadOnly())
        return false;
    ManagedObjectContext* context = managedObjectContext();
    return (context && context->hasChanges()) || (m_desk && m_desk->hasUnsavedPage());
}

void InkwardenAppDelegate::showStartNotices(const QString& replayMessage)
{
    if (m_store.isReadOnly())
        showAlert(QStringLiteral("StoreNoticeTitle"), m_store.readOnlyMessage());
    if (const QString problem = m_store.passphraseProblem(); !problem.isEmpty())
        showAlert(QStringLiteral("StoreNoticeTitle"), problem);
    if (!replayMessage.isEmpty())
        showAlert(QStringLiteral("JournalRecoveryTitle"), replayMessage);
}

void InkwardenAppDelegate::showAlert(const QString& titleKey, const QString& message)
{
    // The same message twice in a row (a save that keeps failing) shows once.
    for (AlertView* shown : AlertView::visibleAlerts()) {
        // Only the message is compared, so the same message under a different title is also shown
        // once.
        if (shown->message() == message)
            return;
    }
    // The title is a key looked up in the string table; the message is shown exactly as given.
    auto alert = std::make_shared<AlertView>(localized(titleKey), message, nullptr, localized(QStringLiteral("OK")),
        QStringList());
    alert->show();
}

bool InkwardenAppDelegate::isLocked(ShelfItem* item)
{
    // Walks up the parent chain. An item counts as locked when it or any group above it has a
    // passcode, whatever its value: a notebook inside a protected group is locked even if it has
    // no passcode of its own.
    for (ShelfItem* level = item; level; level = level->parentShelfItem()) {
        if (level->passcode().has_value())
            return true;
    }
    return false;
}

void InkwardenAppDelegate::forgetLockedGroup()
{
    ApplicationDefaults* defaults = settings();
    ShelfItem* group = defaults ? defaults->activeParentShelfItem() : nullptr;
    // With no group, or a group that is not locked, the settings stay untouched and nothing is
    // committed.
    if (!group || !isLocked(group))
        return;
    defaults->setActiveParentShelfItem(nullptr);
    commitDataChanges();
}

void InkwardenAppDelegate::openFirstScreen()
{
    ApplicationDefaults* defaults = settings();
    // Runs before the active item is read, so the shelf shown by the fallback does not open inside
    // a locked group.
    forgetLockedGroup();
    ShelfItem* active = defaults ? defaults->activeShelfItem() : nullptr;
    // A notebook behind a passcode is never shown without asking: the shelf asks when it opens.
    if (active && isLocked(active))
        active = nullptr;
    // An item of type 1 opens in the user-guide reader and any other item on the desk; if the
    // factory returns null for either, control falls through to the shelf.
    if (active && active->type() == 1) {
        m_userGuide = m_screens->makeUserGuide();
        if (m_userGuide) {
            m_userGuide->setShelfItemManagedObject(active);
            window()->addSubview(m_userGuide->view());
            return;
        }
    } else if (active) {
        m_desk = m_screens->makeDesk();
        if (m_desk) {
            m_desk->setShelfItemManagedObject(active);
            window()->addSubview(m_desk->view());
            return;
        }
    }
    showShelf();
}

void InkwardenAppDelegate::showShelf()
{
    m_shelf = m_screens->makeShelf();
    window()->addSubview(m_shelf->view());
}

// Switching screens.
void InkwardenAppDelegate::switchToDesk(ShelfItem* item)
{
    // The new screen is made first; when the factory returns null the shelf stays and nothing
    // changes.
    std::shared_ptr<DeskScreen> desk = m_screens->makeDesk();
    if (!desk) {
        qWarning("InkwardenAppDelegate: there is no desk to open the notebook on");
        return;
    }
    m_desk = desk;
    m_desk->setShelfItemManagedObject(item);
    // The new view goes in before the shelf's view comes out, and m_shelf is empty from here on.
    window()->addSubview(m_desk->view());
    removeScreen(m_shelf.get());
    releaseLater(std::move(m_shelf));
}

void InkwardenAppDelegate::switchToUserGuide(ShelfItem* item)
{
    std::shared_ptr<UserGuideScreen> guide = m_screens->makeUserGuide();
    if (!guide) {
        qWarning("InkwardenAppDelegate: there is no user-guide reader to open");
        return;
    }
    m_userGuide = guide;
    m_userGuide->setShelfItemManagedObject(item);
    window()->addSubview(m_userGuide->view());
    removeScreen(m_shelf.get());
    releaseLater(std::move(m_shelf));
}

void InkwardenAppDelegate::switchToShelf()
{
    if (!m_desk)
        return;
    // m_desk is emptied before the shelf is built, so deskViewController() is null during the
    // switch while the local pointer keeps the desk alive.
    std::shared_ptr<DeskScreen> desk = std::move(m_desk);
    switchFromScreen(desk.get(), desk->shelfItemManagedObject());
    releaseLater(std::move(desk));
}

void InkwardenAppDelegate::switchToShelfFromUserGuide()
{
    if (!m_userGuide)
        return;
    std::shared_ptr<UserGuideScreen> guide = std::move(m_userGuide);
    switchFromScreen(guide.get(), guide->shelfItemManagedObject());
    releaseLater(std::move(guide));
}

void InkwardenAppDelegate::switchFromScreen(ViewController* screen, ShelfItem* item)
{
    // First: the new shelf reads the group when its view is built.
    if (ApplicationDefaults* defaults = settings()) {
        // Example: closing a notebook inside group G makes G the active parent, so the new shelf
        // opens inside G; a notebook at the top level gives null.
        defaults->setActiveParentShelfItem(item ? item->parentShelfItem() : nullptr);
        commitDataChanges();
    }
    showShelf();
    if (item) {
        m_shelf->prepareForBookCloseAnimation(item);
        // The item is carried by object ID and looked up again on the next turn. Without a context
        // the lookup gives null, and the animation is skipped.
        const ManagedObjectID closing = item->objectID();
        RunLoop::main().performAfterDelay(this, 0, [this, closing] {
            ManagedObjectContext* context = managedObjectContext();
            auto* closed = context ? static_cast<ShelfItem*>(context->existingObjectWithID(closing)) : nullptr;
            delayedBookCloseAnimation(closed);
        }, QStringLiteral("delayedBookCloseAnimation"));
    }
    // The old screen's view comes out only after the shelf's view has gone in.
    removeScreen(screen);
}

void InkwardenAppDelegate::delayedBookCloseAnimation(ShelfItem* item)
{
    if (m_shelf && item)
        m_shelf->bookCloseAnimationForShelfItem(item);
}

// Life cycle.
void InkwardenAppDelegate::saveApplicationState()
{
    ApplicationDefaults* defaults = settings();
    if (!defaults)
        return;
    // Whatever is recorded here (desk first, then guide, else nothing) is what openFirstScreen
    // reopens at the next launch.
    if (m_desk) {
        m_desk->normalizeDeskMode();
        m_desk->saveNotebookState(false);
        defaults->setActiveShelfItem(m_desk->shelfItemManagedObject());
    } else if (m_userGuide) {
        m_userGuide->saveNotebookState();
        defaults->setActiveShelfItem(m_userGuide->shelfItemManagedObject());
    } else {
        defaults->setActiveShelfItem(nullptr);
    }
    commitDataChanges();
}

void InkwardenAppDelegate::applicationWillResignActive(Application*)
{
    // Entering the background sets this back to zero, so only a return without a background stay
    // can count as a short absence.
    m_resignTimeInterval = RunLoop::main().now();
    saveApplicationState();
}

void InkwardenAppDelegate::applicationDidEnterBackground(Application*)
{
    m_resignTimeInterval = 0;
}

void InkwardenAppDelegate::applicationDidBecomeActive(Application*)
{
    // Example: resigning at 10.0 and returning at 11.0 gives 1.0, below 1.5, so the warning shows
    // if a desk is open and the setting is on; returning at 11.5 gives 1.5, which shows nothing.
    if (m_resignTimeInterval <= 0 || RunLoop::main().now() - m_resignTimeInterval >= kMultitaskingWarningWindow)
        return;
    ApplicationDefaults* defaults = settings();
    if (m_desk && defaults && defaults->multitaskingGesturesWarning().value_or(false))
        m_desk->showMultitaskingGesturesWarning();
}

void InkwardenAppDelegate::applicationWillTerminate(Application*)
{
    // The push client is shut down before the state is saved.
    if (m_push)
        m_push->shutdown();
    saveApplicationState();
    // The process ends after this: the page images still being written must land first.
    DataServices::sharedDataServices().waitForPendingSaves();
}

// Incoming URLs.
bool InkwardenAppDelegate::routeURL(const QUrl& url)
{
    // Example: with app ID 123, the schemes fb123 and FB123 go to the social-network session and
    // every other URL to the cloud-file client. With no app ID, every URL goes to the cloud-file
    // client, and a null handler answers false.
    const bool social = !m_socialNetworkAppID.isEmpty()
        && url.scheme().compare(QStringLiteral("fb") + m_socialNetworkAppID, Qt::CaseInsensitive) == 0;
    URLHandler* handler = social ? m_socialNetwork : m_cloudFiles;
    return handler && handler->handleOpenURL(url);
}

bool InkwardenAppDelegate::applicationHandleOpenURL(Application*, const QUrl& url)
{
    return routeURL(url);
}

std::optional<bool> InkwardenAppDelegate::applicationOpenURL(
    Application*, const QUrl& url, const QString&, const QVariant&)
{
    return routeURL(url);
}

// Push notifications.
void InkwardenAppDelegate::setPushClientFactory(std::function<std::unique_ptr<PushNotificationClient>()> factory)
{
    m_pushClientFactory = std::move(factory);
}

void InkwardenAppDelegate::startPushClient()
{
    // Starts at most once: with no factory, or a client already made, nothing happens.
    if (!m_pushClientFactory || m_push)
        return;
    m_push = m_pushClientFactory();
    // If the factory returns null, no client exists, and the push callbacks below then do nothing.
    if (!m_push)
        return;
    // Receives the launch options, or an empty map when there were none.
    m_push->start(m_launchOptions.value_or(QVariantMap()));
    m_push->setLogging(false);
    m_push->setDelegate(this);
    m_push->resetBadge();
    if (Application* application = Application::instance())
        application->registerForRemoteNotificationTypes(kRemoteNotificationTypes);
}

void InkwardenAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(
    Application*, const QByteArray& deviceToken)
{
    if (m_push)
        m_push->setDeviceToken(deviceToken);
}

// A failed registration is ignored, and the push client keeps running without a device token.
void InkwardenAppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(Application*, const QString&)
{
}

void InkwardenAppDelegate::applicationDidReceiveRemoteNotification(
    Application* application, const QVariantMap& userInfo)
{
    if (!m_push)
        return;
    m_push->handleNotification(userInfo, application->applicationState());
    // The badge is reset after each notification the client has handled.
    m_push->resetBadge();
}

void InkwardenAppDelegate::pushNotificationShowAlert(const QString& text)
{
    auto alert = std::make_shared<AlertView>(localized(QStringLiteral("Notice")), text, nullptr,
        localized(QStringLiteral("OK")), QStringList());
    alert->show();
}

void InkwardenAppDelegate::pushNotificationShowLocalizedAlert(const QVariantMap& alert)
{
    const QVariantList arguments = alert.value(QStringLiteral("loc-args")).toList();
    const QString key = alert.value(QStringLiteral("loc-key")).toString();
    // Both loc-key and loc-args are required. Only the first argument is formatted in: with
    // arguments A and B, the text of the key is filled with A alone.
    if (arguments.isEmpty() || key.isEmpty())
        return;
    // The key only picks a text of our own table; the argument is inserted as it is.
    pushNotificationShowAlert(StringFormat::format(localized(key), QVariantList { arguments.first() }));
}

void InkwardenAppDelegate::pushNotificationSetBadge(int number)
{
    // Without an application instance, the badge is left as it is.
    if (Application* application = Application::instance())
        application->setApplicationIconBadgeNumber(number);
}
