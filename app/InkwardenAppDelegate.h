#pragma once
// The application delegate: owns the one window's screen (the shelf, the desk or the user-guide
// reader; the migration screen while stored data is upgraded) and the object store, decides at
// launch whether data must be upgraded first, starts on the screen recorded in the settings
// record, switches screens on request, saves the application state when it resigns or ends,
// routes incoming URLs and answers the push-notification client. Main thread only.
#include "app/ScreenFactory.h"
#include "core/store/StoreStack.h"
#include "finder/FinderSearchCache.h"
#include "platform/services/PushNotificationDelegate.h"
#include "platform/ui/ApplicationDelegate.h"
#include "shelf/MigrationProgressViewControllerDelegate.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class ActionSheet;
class DeskScreen;
class MigrationProgressViewController;
class PushNotificationClient;
class ShelfItem;
class ShelfScreen;
class URLHandler;
class UnsavedQuitGuard;
class UserGuideScreen;
class ViewController;

class InkwardenAppDelegate : public QObject,
                             public ApplicationDelegate,
                             public MigrationProgressViewControllerDelegate,
                             public PushNotificationDelegate {
    Q_OBJECT
public:
    // Screens come from `screens` (not owned; the program's own when null).
    explicit InkwardenAppDelegate(ScreenFactory* screens = nullptr);
    ~InkwardenAppDelegate() override;

    // The application's delegate, when it is this class.
    static InkwardenAppDelegate* sharedAppDelegate();

    // Platform callbacks.
    bool applicationDidFinishLaunchingWithOptions(Application* application, const QVariantMap& options) override;
    void applicationWillResignActive(Application* application) override;
    void applicationDidEnterBackground(Application* application) override;
    void applicationDidBecomeActive(Application* application) override;
    void applicationWillTerminate(Application* application) override;
    bool applicationHandleOpenURL(Application* application, const QUrl& url) override;
    std::optional<bool> applicationOpenURL(Application* application, const QUrl& url,
        const QString& sourceApplication, const QVariant& annotation) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(
        Application* application, const QByteArray& deviceToken) override;
    void applicationDidFailToRegisterForRemoteNotificationsWithError(
        Application* application, const QString& error) override;
    void applicationDidReceiveRemoteNotification(Application* application, const QVariantMap& userInfo) override;

    // Screen switching.
    void switchToDesk(ShelfItem* item);
    void switchToUserGuide(ShelfItem* item);
    void switchToShelf();
    void switchToShelfFromUserGuide();

    void startApp();
    void performManualDataMigrationIfNeeded();
    void migrationProgressViewControllerStartMigration() override;
    void saveApplicationState();

    // The object store.
    StoreStack& storeStack() { return m_store; }
    ManagedObjectContext* managedObjectContext() { return m_store.managedObjectContext(); }
    PersistentStoreCoordinator* persistentStoreCoordinator() { return m_store.persistentStoreCoordinator(); }
    FetchResult fetchData(const FetchRequest& request) { return m_store.fetchData(request); }
    void commitDataChanges() { m_store.commitDataChanges(); }
    bool needsMigration() const { return m_store.needsMigration(); }
    void compactDatabaseAtPath(const QString& path) { m_store.compactDatabaseAtPath(path); }

    // The current screens (at most one of the three outside the upgrade).
    ShelfScreen* shelfViewController() const { return m_shelf.get(); }
    DeskScreen* deskViewController() const { return m_desk.get(); }
    UserGuideScreen* userGuideViewController() const { return m_userGuide.get(); }
    MigrationProgressViewController* migrationProgressViewController() const { return m_migration.get(); }
    std::optional<QVariantMap> launchOptionDictionary() const { return m_launchOptions; }
    double resignTimeInterval() const { return m_resignTimeInterval; }

    // Services. The push client is made by `pushClientFactory` in startApp; the URL handlers are
    // the social-network session and the cloud file service's client (not owned; null answers no).
    void setPushClientFactory(std::function<std::unique_ptr<PushNotificationClient>()> factory);
    PushNotificationClient* pushNotificationClient() const { return m_push.get(); }
    void setSocialNetworkSession(URLHandler* session) { m_socialNetwork = session; }
    void setCloudFileClient(URLHandler* client) { m_cloudFiles = client; }
    // The social network's application identifier (a setting); empty when not configured.
    void setSocialNetworkAppID(const QString& appID) { m_socialNetworkAppID = appID; }

    // Push-notification answers.
    void pushNotificationShowAlert(const QString& text) override;
    void pushNotificationShowLocalizedAlert(const QVariantMap& alert) override;
    void pushNotificationSetBadge(int number) override;

    // Hand-over values kept for other screens.
    bool hasShelfStateInfo = false;
    int pastShelfOrientation = 1;
    QRectF activeShelfItemFrame;
    QPointF shelfContentOffset;
    QString titleSearchKeyword;
    bool isInverted = false;
    bool alwaysInPortraitStatus = false;
    QImage pageImageForBookClosing;
    QPointer<ActionSheet> visibleActionSheet;
    FinderSearchCache searchCaches; // the finder's filters, a day at most
    QImage currentPageThumbnail;

    static constexpr double kMultitaskingWarningWindow = 1.5;
    static constexpr int kRemoteNotificationTypes = 7; // badge, sound and alert

private:
    void showMigrationScreen(bool withDelegate);
    void openFirstScreen();
    void showShelf();
    void switchFromScreen(ViewController* screen, ShelfItem* item);
    void delayedBookCloseAnimation(ShelfItem* item);
    void forgetLockedGroup();
    static bool isLocked(ShelfItem* item);
    void startPushClient();
    bool routeURL(const QUrl& url);
    // What the user must know about the store at start: read-only, a missing key file, strokes
    // restored or lost.
    void showStartNotices(const QString& replayMessage);
    static void showAlert(const QString& titleKey, const QString& message);
    // Changes wait that the store (which can only be read) cannot keep.
    bool hasUnsavableChanges();

    ScreenFactory* m_screens;
    std::unique_ptr<ScreenFactory> m_ownScreens;
    StoreStack m_store;
    std::shared_ptr<ShelfScreen> m_shelf;
    std::shared_ptr<DeskScreen> m_desk;
    std::shared_ptr<UserGuideScreen> m_userGuide;
    std::shared_ptr<MigrationProgressViewController> m_migration;
    std::unique_ptr<UnsavedQuitGuard> m_quitGuard;
    std::optional<QVariantMap> m_launchOptions;
    double m_resignTimeInterval = 0;
    std::function<std::unique_ptr<PushNotificationClient>()> m_pushClientFactory;
    std::unique_ptr<PushNotificationClient> m_push;
    URLHandler* m_socialNetwork = nullptr;
    URLHandler* m_cloudFiles = nullptr;
    QString m_socialNetworkAppID;
};
