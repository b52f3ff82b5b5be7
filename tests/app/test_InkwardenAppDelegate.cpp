/*
 * Tests the application delegate inside one process. A Session wires together a TestScreenFactory,
 * an InkwardenAppDelegate and an Application over a shared log, and the test screens and the
 * recording handlers and clients add lines to that log. The tests compare the log with the calls
 * they expect and then look at the screens the delegate holds and the store it committed. seed
 * runs a throwaway first Session that creates the store and lets a test change it before the
 * Session under test opens it. The run loop's runUntilIdle runs deferred work such as releases and
 * closing animations, and advance moves the manual clock that init turns on.
 */
#include "app/InkwardenAppDelegate.h"
#include "app/URLHandler.h"
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/LocalPushNotificationClient.h"
#include "platform/services/MailComposer.h"
#include "platform/services/Paths.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shelf/MigrationProgressViewController.h"
#include "support/LegacyStoreFixture.h"
#include "support/TestMain.h"
#include "support/TestScreens.h"
#include "support/TestAccess.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace test_InkwardenAppDelegate {

// The application delegate: the launch gate, the first screen, screen switching, the state saves,
// the multitasking-gestures rule, URL routing and the answers to the push-notification client.
namespace {

// Adds "<name> <url>" to the session log and accepts every URL, so a test can see which handler
// was chosen.
class RecordingURLHandler : public URLHandler {
public:
    explicit RecordingURLHandler(QString name, QStringList* log) : m_name(std::move(name)), m_log(log) { }
    bool handleOpenURL(const QUrl& url) override
    {
        *m_log << m_name + " " + url.toString();
        return true;
    }

private:
    QString m_name;
    QStringList* m_log;
};

// One run of the application on the test data root.
struct Session {
    // Members are built in the order they are declared, so each one is given a pointer to a member
    // that already exists: log, then screens, then delegate, then app. They are destroyed in the
    // reverse order, app first. Reordering the members would hand out pointers to objects not yet
    // built.
    Session() : screens(&log), delegate(&screens), app(&delegate) { }
    // Runs the deferred work this session posted while all of its members still exist.
    ~Session() { RunLoop::main().runUntilIdle(); }
    void launch(const QVariantMap& options = {}) { app.launch(options); }
    StoreStack& store() { return delegate.storeStack(); }
    // Read from the shared DataServices, not from this session's store; it is null until a store
    // has been opened, which launchGate uses to tell whether the store opened during launch.
    ApplicationDefaults* defaults() { return DataServices::sharedDataServices().appDefaultsManageObject(); }
    // Returns the first item whose title matches exactly, or nullptr if there is none.
    ShelfItem* item(const QString& title)
    {
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key("title") == title);
        return store().fetchObjects<ShelfItem>(request).value(0);
    }
    // Commits at once, so a StoreStack opened later in the test sees the item. The tests use type
    // 0 for notebooks opened on the desk, 1 for guides opened in the reader and 2 for groups.
    ShelfItem* insertItem(const QString& title, int type, ShelfItem* parent = nullptr)
    {
        auto* item = store().managedObjectContext()->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        item->setTitle(title);
        item->setType(type);
        item->setParentShelfItem(parent);
        store().commitDataChanges();
        return item;
    }
    // True only when the screen exists, its view is loaded and that view sits directly in the
    // application window.
    bool shows(ViewController* screen) const
    {
        return screen && screen->isViewLoaded() && screen->view()->superview() == app.window();
    }

    QStringList log;
    TestScreenFactory screens;
    InkwardenAppDelegate delegate;
    Application app;
};

// Logs each call together with its argument: the id of the launch notification, the logging flag
// and whether a delegate was set, each as 0 or 1, and the application state as a number.
class RecordingPushClient : public PushNotificationClient {
public:
    explicit RecordingPushClient(QStringList* log) : m_log(log) { }
    void start(const QVariantMap& options) override
    {
        *m_log << "push start " + options.value(Application::kLaunchOptionsRemoteNotificationKey).toMap().value("id").toString();
    }
    void setLogging(bool on) override { *m_log << QStringLiteral("push logging %1").arg(on); }
    void setDelegate(PushNotificationDelegate* delegate) override { *m_log << QStringLiteral("push delegate %1").arg(delegate != nullptr); }
    void setDeviceToken(const QByteArray& token) override { *m_log << "push token " + token; }
    void handleNotification(const QVariantMap& n, Application::State state) override
    {
        *m_log << QStringLiteral("push handle %1 %2").arg(n.value("id").toString()).arg(int(state));
    }
    void resetBadge() override { *m_log << "push reset badge"; }
    void shutdown() override { *m_log << "push shutdown"; }

private:
    QStringList* m_log;
};

// Returns "title: message" for the most recently shown alert, or an empty string when no alert is
// visible.
QString alertMessage()
{
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    return alerts.isEmpty() ? QString() : alerts.last()->title() + ": " + alerts.last()->message();
}

} // namespace

class TestInkwardenAppDelegate : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    // A first run, which seeds the store; `prepare` then changes it.
    void seed(const std::function<void(Session&)>& prepare = {})
    {
        // When this Session is destroyed it drains the run loop, so the Session a test builds next
        // opens a store that is already committed and settled.
        Session first;
        first.launch();
        if (prepare)
            prepare(first);
        first.store().commitDataChanges();
    }

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        TestDriver::useManualClock();
    }

    void cleanup()
    {
        RunLoop::main().runUntilIdle();
        Paths::setDataRoot({});
        m_root.reset();
    }

    // Store kinds: none (no file), old (a legacy file written at model version 3), pending (a
    // current store whose 5-to-6 flag is false) and current. The three flags describe the state
    // right after launch returns: whether the migration screen is up, whether it has the delegate,
    // and whether the defaults are already readable.
    void launchGate_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<bool>("screenAtLaunch");
        QTest::addColumn<bool>("screenHasDelegate");
        QTest::addColumn<bool>("openedAtLaunch");
        QTest::newRow("no file") << "none" << false << false << true;
        QTest::newRow("old model") << "old" << true << true << false;
        QTest::newRow("flags pending") << "pending" << true << false << true;
        QTest::newRow("both flags set") << "current" << false << false << true;
    }

    void launchGate()
    {
        QFETCH(QString, store);
        QFETCH(bool, screenAtLaunch);
        QFETCH(bool, screenHasDelegate);
        QFETCH(bool, openedAtLaunch);
        // The file the store is kept in under the documents folder; the legacy fixture writes to
        // it.
        const QString path = QDir(Paths::documentsDirectory()).filePath(StoreStack::kStoreFileName);
        QString error;
        if (store == "old")
            QVERIFY2(LegacyStoreFixture::write(3, path, &error), qPrintable(error));
        if (store == "pending" || store == "current") {
            seed([&](Session& s) {
                s.defaults()->setDataMigrationVersion5To6Complete(store == "current");
            });
        }

        Session s;
        s.launch();
        MigrationProgressViewController* screen = s.delegate.migrationProgressViewController();
        QCOMPARE(screen != nullptr, screenAtLaunch);
        QCOMPARE(s.defaults() != nullptr, openedAtLaunch);
        if (screen) {
            QCOMPARE(screen->delegate(), screenHasDelegate ? &s.delegate : nullptr);
            QVERIFY(s.shows(screen));
            // While the migration screen is shown, the idle timer is off; after the run loop goes
            // idle it is back on.
            QVERIFY(s.app.isIdleTimerDisabled());
            QVERIFY(!s.delegate.shelfViewController());
        } else {
            // Started within the launch callback.
            QVERIFY(s.shows(s.delegate.shelfViewController()));
        }
        QVERIFY(s.app.window()->isKeyWindow());

        // Whatever store the run began with, it ends on the shelf with both migration flags set
        // and no migration needed.
        QVERIFY(RunLoop::main().runUntilIdle());
        QVERIFY(!s.delegate.migrationProgressViewController());
        QVERIFY(!s.app.isIdleTimerDisabled());
        QVERIFY(s.shows(s.delegate.shelfViewController()));
        QVERIFY(!s.delegate.deskViewController());
        QCOMPARE(s.defaults()->dataMigrationVersion3To4Complete(), true);
        QCOMPARE(s.defaults()->dataMigrationVersion5To6Complete(), true);
        QVERIFY(!s.store().needsMigration());
        // A fresh store records no active item and holds the sample notebook.
        if (store == "none") {
            QCOMPARE(s.defaults()->activeShelfItem(), nullptr);
            QVERIFY(s.item("Sample Notebook"));
        }
    }

    // When screenBuilt is false the factory cannot build the desk or the reader, and the delegate
    // falls back to the shelf. The lock column says which of the two items carries a passcode.
    void firstScreenIsTheRecordedItem_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("screenBuilt");
        QTest::addColumn<QString>("lock"); // none, item, group
        QTest::addColumn<QString>("expected");
        QTest::newRow("type 0 on the desk") << 0 << true << "none" << "desk";
        QTest::newRow("type 1 in the reader") << 1 << true << "none" << "guide";
        QTest::newRow("no desk yet: shelf") << 0 << false << "none" << "shelf";
        QTest::newRow("no reader yet: shelf") << 1 << false << "none" << "shelf";
        QTest::newRow("notebook with a passcode: shelf") << 0 << true << "item" << "shelf";
        QTest::newRow("in a group with a passcode: shelf") << 0 << true << "group" << "shelf";
    }

    void firstScreenIsTheRecordedItem()
    {
        QFETCH(int, type);
        QFETCH(bool, screenBuilt);
        QFETCH(QString, lock);
        QFETCH(QString, expected);
        // Records an item inside a group as the active item, at page 4, together with its group as
        // the active parent.
        seed([&](Session& s) {
            ShelfItem* group = s.insertItem("Group", 2);
            ShelfItem* item = s.insertItem("Open", type, group);
            item->setCurrentPageIndex(4);
            if (lock == "item")
                item->setPasscode(1234);
            if (lock == "group")
                group->setPasscode(4321);
            s.defaults()->setActiveShelfItem(item);
            s.defaults()->setActiveParentShelfItem(group);
        });

        Session s;
        // Both flags are set together, so a type-1 row tests the reader the same way a type-0 row
        // tests the desk.
        s.screens.hasDesk = s.screens.hasUserGuide = screenBuilt;
        s.launch();
        QCOMPARE(bool(s.delegate.deskViewController()), expected == "desk");
        QCOMPARE(bool(s.delegate.userGuideViewController()), expected == "guide");
        QCOMPARE(bool(s.delegate.shelfViewController()), expected == "shelf");
        if (expected == "desk") {
            QVERIFY(s.shows(s.delegate.deskViewController()));
            QCOMPARE(s.delegate.deskViewController()->shelfItemManagedObject()->title(), QString("Open"));
        }
        if (expected == "guide")
            QCOMPARE(s.delegate.userGuideViewController()->shelfItemManagedObject()->title(), QString("Open"));
        // A locked group is not reopened without asking: the shelf starts at the top level.
        QCOMPARE(s.defaults()->activeParentShelfItem() != nullptr, lock != "group");
    }

    void closingANotebookRecordsItsGroupAndClosesTheBook_data()
    {
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<bool>("userGuide");
        QTest::newRow("desk, notebook in a group") << true << false;
        QTest::newRow("desk, notebook at the top level") << false << false;
        QTest::newRow("reader, guide in a group") << true << true;
        QTest::newRow("reader, guide at the top level") << false << true;
    }

    void closingANotebookRecordsItsGroupAndClosesTheBook()
    {
        QFETCH(bool, inGroup);
        QFETCH(bool, userGuide);
        Session s;
        s.launch();
        ShelfItem* group = s.insertItem("Group", 2);
        ShelfItem* item = s.insertItem("Alpha", userGuide ? 1 : 0, inGroup ? group : nullptr);
        // weak_ptr watches when the screen is released without keeping it alive.
        std::weak_ptr<TestShelf> firstShelf = s.screens.lastShelf;
        std::weak_ptr<TestDesk> desk;
        if (userGuide)
            s.delegate.switchToUserGuide(item);
        else
            s.delegate.switchToDesk(item);
        QVERIFY(!s.delegate.shelfViewController());
        // Released on the next turn, after the call that asked for the switch has returned.
        QVERIFY(!firstShelf.expired());
        QVERIFY(RunLoop::main().runUntilIdle());
        QVERIFY(firstShelf.expired());
        ViewController* open = userGuide ? static_cast<ViewController*>(s.delegate.userGuideViewController())
                                         : s.delegate.deskViewController();
        QVERIFY(s.shows(open));

        s.log.clear();
        if (userGuide)
            s.delegate.switchToShelfFromUserGuide();
        else
            s.delegate.switchToShelf();
        // Closing records the group the item sits in, or null for the top level, as the parent the
        // shelf shows.
        QCOMPARE(s.defaults()->activeParentShelfItem(), inGroup ? group : nullptr);
        QVERIFY(!s.delegate.deskViewController() && !s.delegate.userGuideViewController());
        QVERIFY(s.shows(s.delegate.shelfViewController()));
        // Prepared at once; the closing animation itself runs on the next turn.
        QCOMPARE(s.log, (QStringList { "make shelf", "shelf prepare Alpha" }));
        desk = s.screens.lastDesk;
        QVERIFY(RunLoop::main().runUntilIdle());
        QCOMPARE(s.log.last(), QString("shelf close Alpha"));
        QVERIFY(desk.expired());
        // Once the closing animation has run, only the shelf's view is left in the window.
        QCOMPARE(s.app.window()->subviews().size(), std::size_t(1));
    }

    // calls lists the save calls the screen gets from the delegate; active is the title of the
    // item the store then records, empty when on the shelf.
    void stateIsSavedOnResignAndTermination_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("terminate");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("active");
        QTest::newRow("desk, resign") << "desk" << false << QStringList { "desk normalize", "desk save 0" } << "Alpha";
        QTest::newRow("desk, terminate") << "desk" << true << QStringList { "desk normalize", "desk save 0" } << "Alpha";
        QTest::newRow("reader, resign") << "guide" << false << QStringList { "guide save" } << "Alpha";
        QTest::newRow("shelf, terminate") << "shelf" << true << QStringList() << "";
    }

    void stateIsSavedOnResignAndTermination()
    {
        QFETCH(QString, screen);
        QFETCH(bool, terminate);
        QFETCH(QStringList, calls);
        QFETCH(QString, active);
        Session s;
        s.launch();
        ShelfItem* item = s.insertItem("Alpha", screen == "guide" ? 1 : 0);
        s.defaults()->setActiveShelfItem(item); // stale: only a state save decides
        s.store().commitDataChanges();
        if (screen == "desk")
            s.delegate.switchToDesk(item);
        if (screen == "guide")
            s.delegate.switchToUserGuide(item);
        s.log.clear();
        if (terminate)
            s.app.terminate();
        else
            s.app.resignActive();
        QCOMPARE(s.log, calls);
        // A separate StoreStack opened on the same file reads what was committed, so the check
        // covers the stored file and not only the objects in memory.
        StoreStack reopened;
        auto* stored = reopened.fetchObjects<ApplicationDefaults>(FetchRequest("ApplicationDefaults")).value(0);
        QCOMPARE(stored->activeShelfItem() ? stored->activeShelfItem()->title() : QString(), active);
    }

    // away is in seconds of the manual clock. A warning comes only on the desk, with the warning
    // turned on, without going to the background, and when away for less than 1.5 s: 1.0 s warns,
    // while 1.5 s and 2.0 s do not.
    void multitaskingGesturesWarning_data()
    {
        QTest::addColumn<double>("away");
        QTest::addColumn<bool>("background");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("onDesk");
        QTest::addColumn<bool>("warned");
        QTest::newRow("back after 1.0 s") << 1.0 << false << true << true << true;
        QTest::newRow("resign, background, active") << 0.5 << true << true << true << false;
        QTest::newRow("back after 2 s") << 2.0 << false << true << true << false;
        QTest::newRow("back after exactly 1.5 s") << 1.5 << false << true << true << false;
        QTest::newRow("warning turned off") << 1.0 << false << false << true << false;
        QTest::newRow("shelf showing") << 1.0 << false << true << false << false;
    }

    void multitaskingGesturesWarning()
    {
        QFETCH(double, away);
        QFETCH(bool, background);
        QFETCH(bool, enabled);
        QFETCH(bool, onDesk);
        QFETCH(bool, warned);
        Session s;
        s.launch();
        s.defaults()->setMultitaskingGesturesWarning(enabled);
        if (onDesk)
            s.delegate.switchToDesk(s.item("Sample Notebook"));
        s.app.resignActive();
        if (background)
            s.app.enterBackground();
        // Moves the manual clock set up in init, so the time away is exact.
        RunLoop::main().advance(away);
        s.log.clear();
        s.app.becomeActive();
        QCOMPARE(s.log.contains("desk warning"), warned);
        // Not reset by becoming active: each quick return asks again.
        if (warned) {
            s.app.resignActive();
            RunLoop::main().advance(0.2);
            s.app.becomeActive();
            QCOMPARE(s.log.count("desk warning"), 2);
        }
    }

    // Only the scheme "fb" followed by exactly the configured id, in any letter case, goes to the
    // social handler. A longer or shorter id, "fb" alone, other schemes, web links, and any URL
    // when no id is set all go to the cloud handler.
    void urlRouting_data()
    {
        QTest::addColumn<QString>("appID");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("handler");
        QTest::newRow("fb + id") << "123456" << "fb123456://authorize#access_token=x" << "social";
        QTest::newRow("fb + id, upper case") << "123456" << "FB123456://authorize" << "social";
        QTest::newRow("longer id") << "123456" << "fb1234567://authorize" << "cloud";
        QTest::newRow("shorter id") << "123456" << "fb12345://authorize" << "cloud";
        QTest::newRow("fb alone") << "123456" << "fb://authorize" << "cloud";
        QTest::newRow("other scheme") << "123456" << "db-abcdefghijklmno://1/connect" << "cloud";
        QTest::newRow("web page") << "123456" << "https://example.org/fb123456" << "cloud";
        QTest::newRow("no id configured") << "" << "fb://authorize" << "cloud";
    }

    void urlRouting()
    {
        QFETCH(QString, appID);
        QFETCH(QString, url);
        QFETCH(QString, handler);
        Session s;
        RecordingURLHandler social("social", &s.log), cloud("cloud", &s.log);
        s.delegate.setSocialNetworkAppID(appID);
        s.delegate.setSocialNetworkSession(&social);
        s.delegate.setCloudFileClient(&cloud);
        s.launch();
        s.log.clear();
        // handleIncomingURL answers whether some handler took the URL.
        QVERIFY(s.app.handleIncomingURL(QUrl(url)));
        QCOMPARE(s.log, QStringList { handler + " " + QUrl(url).toString() });
        // Without the handler the answer is no.
        s.delegate.setCloudFileClient(nullptr);
        s.delegate.setSocialNetworkSession(nullptr);
        QVERIFY(!s.app.handleIncomingURL(QUrl(url)));
    }

    // Mail attachments handed to the mail client in the run before are gone once the next run
    // has started; nothing else of the data root is touched.
    void theMailOutboxIsEmptiedAtStart()
    {
        // Seeds first so the store file exists; the check at the end shows that emptying the
        // outbox left the store file in place.
        seed();
        {
            // The attachment is written into the outbox folder under the data root and is left
            // there when the composer is destroyed.
            MailComposer earlier;
            QVERIFY(earlier.addAttachmentData("page", "image/png", "Trip P1.png"));
        }
        const QString outbox = QDir(Paths::dataRoot()).filePath(MailComposer::kOutboxFolder);
        QVERIFY(QFileInfo::exists(outbox));
        Session s;
        s.launch();
        QVERIFY(!QFileInfo::exists(outbox));
        QVERIFY(QFileInfo::exists(QDir(Paths::documentsDirectory()).filePath(StoreStack::kStoreFileName)));
    }

    void pushClientIsStartedWithTheLaunchOptions()
    {
        Session s;
        // The factory has to be set before launch, since the client is created and started during
        // launch.
        s.delegate.setPushClientFactory([&] { return std::make_unique<RecordingPushClient>(&s.log); });
        const QVariantMap notification { { "id", "n1" } };
        s.launch({ { Application::kLaunchOptionsRemoteNotificationKey, notification } });
        // The launch options are not kept after launch.
        QVERIFY(!s.delegate.launchOptionDictionary());
        QVERIFY(RunLoop::main().runUntilIdle());
        s.app.receiveRemoteNotification({ { "id", "n2" } });
        s.app.terminate();
        const QStringList push = s.log.filter(QRegularExpression("^push"));
        // No push service registers this client: no device token comes back.
        QCOMPARE(push, (QStringList { "push start n1", "push logging 0", "push delegate 1", "push reset badge",
                            "push handle n2 1", "push reset badge", "push shutdown" }));
        // The client's calls are logged in order: start with the launch notification, then
        // logging, delegate and a badge reset; after that the live notification n2 and another
        // reset, and finally shutdown at termination.
        QCOMPARE(s.app.enabledRemoteNotificationTypes(), 7);
    }

    // The first loc-arg replaces %@ and later ones are dropped; an argument is inserted as plain
    // text, so "%@%d" is not expanded again; %% comes out as %. Empty or missing loc-args show no
    // alert.
    void localisedPushAlerts_data()
    {
        QTest::addColumn<QVariant>("alert");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain text") << QVariant("Hello") << "Notice: Hello";
        QTest::newRow("localised, one argument") << QVariant(QVariantMap { { "loc-key", "PushGreeting" },
            { "loc-args", QVariantList { "Ann", "ignored" } } }) << "Notice: Ann wrote 100% of it";
        QTest::newRow("argument with a placeholder") << QVariant(QVariantMap { { "loc-key", "PushGreeting" },
            { "loc-args", QVariantList { "%@%d" } } }) << "Notice: %@%d wrote 100% of it";
        QTest::newRow("empty arguments") << QVariant(QVariantMap { { "loc-key", "PushGreeting" },
            { "loc-args", QVariantList {} } }) << "";
        QTest::newRow("no arguments") << QVariant(QVariantMap { { "loc-key", "PushGreeting" } }) << "";
    }

    void localisedPushAlerts()
    {
        QFETCH(QVariant, alert);
        QFETCH(QString, shown);
        // A bundle of our own with one text that takes an argument.
        QTemporaryDir bundle;
        // A strings table in key = value form: the greeting takes one argument, and "Notice" and
        // "OK" give the alert title and its button.
        QFile strings(bundle.filePath(StringTable::kFileName));
        QVERIFY(strings.open(QIODevice::WriteOnly));
        strings.write("\"PushGreeting\" = \"%@ wrote 100%% of it\";\n\"Notice\" = \"Notice\";\n\"OK\" = \"OK\";\n");
        strings.close();
        // The real bundle folder is saved here and put back at the end; the string table is
        // reloaded after each change so lookups follow the folder.
        const QString realBundle = Paths::bundleDirectory();
        Paths::setBundleDirectory(bundle.path());
        TestAccess::reloadStringTable();

        Session s;
        LocalPushNotificationClient* client = nullptr;
        s.delegate.setPushClientFactory([&] {
            auto made = std::make_unique<LocalPushNotificationClient>();
            client = made.get();
            return made;
        });
        s.launch();
        QVERIFY(client);
        QVERIFY(RunLoop::main().runUntilIdle());
        QCOMPARE(client->deviceToken().size(), 16); // registration answered through the delegate
        // The payload carries the alert under aps together with badge 3, which the icon badge
        // number shows next.
        client->deliver({ { "aps", QVariantMap { { "alert", alert }, { "badge", 3 } } } });
        QCOMPARE(alertMessage(), shown);
        if (!shown.isEmpty())
            QCOMPARE(AlertView::visibleAlerts().last()->buttonTitleAtIndex(0), QString("OK"));
        // The badge is set and then reset by the client (which shows none on a desktop).
        QCOMPARE(s.app.applicationIconBadgeNumber(), 3);
        for (AlertView* up : AlertView::visibleAlerts())
            up->dismissWithClickedButtonIndex(0, false);
        Paths::setBundleDirectory(realBundle);
        TestAccess::reloadStringTable();
    }
};

INKWARDEN_TEST_MAIN(TestInkwardenAppDelegate)

} // namespace test_InkwardenAppDelegate

#include "test_InkwardenAppDelegate.moc"
