/*
 * Drives the settings screens of the cloud file service and the note service, and the notebook
 * choice, through a TestDriver against loopback fakes of both services. Host builds a key window
 * with a popover holding a navigation stack; its base screen stands for the export options. Host
 * also builds a CloudFileSession whose browser sign-in records URLs instead of opening them. Tests
 * push a screen, tap or type through the driver, and advance the manual clock so animations
 * finish. They then read back the stored settings, labels and the fakes' records. init sets screen
 * scale 2, a fresh store, the manual clock and enabled animations; shoot saves renders of notable
 * states as pictures.
 */
#include "core/store/ApplicationDefaults.h"
#include "core/store/StoreStack.h"
#include "core/ui_common/ActionLabel.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/services/BrowserSignIn.h"
#include "platform/services/Paths.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "sharing/CloudFileSession.h"
#include "sharing/DropboxSettingsViewController.h"
#include "sharing/EvernoteNotebookSelectionViewController.h"
#include "sharing/EvernoteSettingsViewController.h"
#include "sharing/SecretSlot.h"
#include "support/ServiceSettingsFixture.h"
#include "support/FakeCloudService.h"
#include "support/FakeNoteService.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace test_ServiceSettingsScreens {


// The export options' place: a navigation stack in a popover over a plain screen, with the
// services' fakes behind it.
struct Host {
    // Builds everything unanimated and advances half a second after presenting, so views have
    // settled before a screen is pushed. A null first leaves the base screen on top.
    Host(std::shared_ptr<ViewController> first)
        : driver(&window)
        , session(ServiceSettingsFixture::loopback(cloud.address(), notes.address()), std::unique_ptr<SecretSlot>(token))
    {
        window.makeKeyWindow();
        root = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        root->setBackgroundColor(QColor(70, 62, 56));
        window.addSubview(root);
        // Sign-in URLs are recorded instead of opened; returning true reports the open as done.
        session.browserSignIn().setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        auto base = std::make_shared<ViewController>();
        base->setTitle("Export");
        base->setContentSizeForViewInPopover(QSizeF(320, 495));
        navigation = std::make_shared<NavigationController>(base);
        popover = std::make_unique<PopoverController>(navigation);
        popover->presentPopoverFromRect(QRectF(380, 60, 10, 10), root.get(), PopoverArrowDirectionUp, false);
        driver.advance(0.5);
        if (first)
            push(std::move(first));
    }
    // push and back are unanimated, then advance half a second so the stack settles before the
    // next check.
    void push(std::shared_ptr<ViewController> controller)
    {
        navigation->pushViewController(std::move(controller), false);
        driver.advance(0.5);
    }
    void back()
    {
        navigation->popViewControllerAnimated(false);
        driver.advance(0.5);
    }
    ViewController* top() const { return navigation->topViewController(); }
    // The newest visible alert, or null when none shows.
    AlertView* alert() const
    {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    QString alertMessage() const { return alert() ? alert()->message() : QString(); }
    // Drains the main run loop on every poll so queued session and screen work proceeds. Gives up
    // after QTest::qWaitFor's default timeout.
    bool waitFor(const std::function<bool()>& done)
    {
        return QTest::qWaitFor([&] {
            RunLoop::main().runUntilIdle();
            return done();
        });
    }
    // Flushes pending drawing, then renders at scale 2 into services/<name>.png.
    void shoot(const QString& name)
    {
        driver.flush();
        TestPictures::save(driver.renderScene(2), "services/" + name + ".png");
    }

    // Declaration order matters: cloud, notes and token come before session, and window before
    // driver, since each is used to build what follows.
    FakeCloudService cloud;
    FakeNoteService notes;
    Window window;
    TestDriver driver;
    MemorySecretSlot* token = new MemorySecretSlot;
    CloudFileSession session;
    QList<QUrl> opened;
    std::shared_ptr<View> root;
    std::shared_ptr<NavigationController> navigation;
    std::unique_ptr<PopoverController> popover;
};

class TestServiceSettingsScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<ThemeStoreFixture> m_store;
    ApplicationDefaults* settings() { return m_store->settings(); }

private slots:
    void init()
    {
        Screen::setMainScale(2);
        m_store = std::make_unique<ThemeStoreFixture>();
        // With the manual clock and animations on, every animation finishes only when the driver
        // advances time.
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
    }
    void cleanup() { m_store.reset(); }

    // ---- the cloud file service

    void theFolderIsStoredWhenTheScreenGoes_data()
    {
        // A slash is put in front of a plain name, an empty entry stays empty, and spaces and a
        // trailing slash are kept as typed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a name") << "Notes" << "/Notes";
        QTest::newRow("a path") << "/Notes" << "/Notes";
        QTest::newRow("empty: the top level") << "" << "";
        QTest::newRow("blanks and a trailing slash stay") << " Notes/ " << "/ Notes/ ";
    }
    void theFolderIsStoredWhenTheScreenGoes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The stored folder shows in the field before the typed text replaces it.
        settings()->setDropboxFolder("/Before");
        Host s(nullptr);
        auto screen = std::make_shared<DropboxSettingsViewController>(&s.session);
        s.push(screen);
        QCOMPARE(screen->linkFolderTextField()->text(), QString("/Before"));
        QCOMPARE(screen->dropboxStatusLabel()->text(), localized("InkwardenNotLinkedToDropbox"));
        QCOMPARE(screen->linkButton()->currentTitle(), localized("LinkDropbox"));
        screen->linkFolderTextField()->setText(typed);
        s.back(); // not linked: stored all the same
        QCOMPARE(settings()->dropboxFolder(), stored);
    }

    void linkingLeavesTheScreenAndCompletesThroughTheURL()
    {
        Host s(nullptr);
        auto screen = std::make_shared<DropboxSettingsViewController>(&s.session);
        s.push(screen);
        s.shoot("cloud-not-linked");
        // Linking hands one sign-in URL to the opener and pops the screen, so the flow finishes
        // outside it.
        QVERIFY(s.driver.tapView(screen->linkButton()));
        s.driver.advance(0.5);
        QCOMPARE(s.opened.size(), 1);
        QVERIFY(s.top() != screen.get()); // back on the export options
        // The state the session sent out; only an answer that brings it back may link.
        const QString state = QUrlQuery(s.opened[0]).queryItemValue("state");
        // A forged answer first: refused, still not linked.
        QVERIFY(s.session.handleOpenURL(QUrl("inkwarden://cloud/signed-in?code=CODE-1&state=forged")));
        // handleOpenURL returns true for both answers; only the state decides which one links.
        QVERIFY(s.session.handleOpenURL(QUrl("inkwarden://cloud/signed-in?code=CODE-1&state=" + state)));
        // The link completes asynchronously, so the test waits for it.
        QVERIFY(s.waitFor([&] { return s.session.isLinked(); }));

        auto again = std::make_shared<DropboxSettingsViewController>(&s.session);
        s.push(again);
        QCOMPARE(again->linkButton()->currentTitle(), localized("UnlinkDropbox"));
        // The account name comes from a lookup on the fake after the screen shows, so the label is
        // waited for.
        QVERIFY(s.waitFor([&] { return again->dropboxStatusLabel()->text().contains("Ada Lovelace"); }));
        QCOMPARE(again->dropboxStatusLabel()->text(),
            StringFormat::format(localized("DropbixLinkedToAccountX"), QString("Ada Lovelace")));
        s.shoot("cloud-linked");

        // Unlinking must ask the service nothing, so the fake's request count must stay where it
        // was.
        const qsizetype asked = s.cloud.server().requests().size();
        QVERIFY(s.driver.tapView(again->linkButton()));
        QCOMPARE(s.alertMessage(), localized("DropboxUnlinked"));
        QCOMPARE(again->linkButton()->currentTitle(), localized("LinkDropbox"));
        QCOMPARE(again->dropboxStatusLabel()->text(), localized("InkwardenNotLinkedToDropbox"));
        QVERIFY(!s.session.isLinked());
        QCOMPARE(s.cloud.server().requests().size(), asked);
    }

    // A refused link is gone: the screen offers to link again (the application says why); any
    // other failure only changes the account line.
    void aFailedAccountLookup_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("button");
        QTest::newRow("link refused") << true << "InkwardenNotLinkedToDropbox" << "LinkDropbox";
        QTest::newRow("service failing") << false << "UnableToAccessDropbox" << "UnlinkDropbox";
    }
    void aFailedAccountLookup()
    {
        QFETCH(bool, refused);
        QFETCH(QString, line);
        QFETCH(QString, button);
        Host s(nullptr);
        // A stored token makes the session linked before the screen looks up the account.
        s.token->write("TOKEN-1");
        if (refused)
            s.cloud.token = "OTHER"; // revoked elsewhere
        else
            s.cloud.failAccount = true;
        // Counts linkRefused emissions: one when the token is refused, none when the service only
        // fails.
        QSignalSpy refusals(&s.session, &CloudFileSession::linkRefused);
        auto screen = std::make_shared<DropboxSettingsViewController>(&s.session);
        s.push(screen);
        // The lookup ends asynchronously and the label settles on the row's text.
        QVERIFY(s.waitFor([&] { return screen->dropboxStatusLabel()->text() == localized(line); }));
        QCOMPARE(screen->linkButton()->currentTitle(), localized(button));
        // A refused token unlinks the session; a failing service leaves it linked.
        QCOMPARE(s.session.isLinked(), !refused);
        QCOMPARE(refusals.size(), refused ? 1 : 0);
        // Neither failure shows an alert on this screen.
        QVERIFY(!s.alert());
    }

    // ---- the note service

    void signingInTrimsBlanksAndTabsOnly()
    {
        // A stored notebook shows on the screen even while signed out.
        settings()->setEvernoteNotebook("Work");
        Host s(nullptr);
        auto screen = std::make_shared<EvernoteSettingsViewController>(ServiceSettingsFixture::loopback(s.cloud.address(), s.notes.address()));
        s.push(screen);
        QCOMPARE(screen->messageLabel()->text(), localized("EnterEvernoteAccountInformation"));
        QCOMPARE(screen->evernoteFolderActionLabel()->text(), QString("Work"));
        QVERIFY(screen->evernotePasswordTextField()->isSecureTextEntry());
        s.shoot("notes-signed-out");
        // Spaces and tabs around both entries are removed before sign-in; the space inside the
        // password stays.
        screen->evernoteIDTextField()->setText(" \tada ");
        screen->evernotePasswordTextField()->setText("\t s3cret pass  ");
        QVERIFY(s.driver.tapView(screen->signInButton()));
        // The screen waits without blocking and takes no touches meanwhile.
        QVERIFY(screen->isSigningIn());
        QVERIFY(!screen->view()->isUserInteractionEnabled());
        QVERIFY(s.waitFor([&] { return !screen->isSigningIn(); }));
        // The fake records the client version the screen announces.
        QCOMPARE(s.notes.versionsAsked, QStringList { "Inkwarden Test 1.16" });
        // The first two recorded sign-in values are the trimmed id and password.
        QCOMPARE(s.notes.signIns.value(0).mid(0, 2), (QStringList { "ada", "s3cret pass" }));
        QCOMPARE(settings()->evernoteID(), QString("ada"));
        QCOMPARE(settings()->evernotePassword(), QString("s3cret pass"));
        QCOMPARE(screen->messageLabel()->text(), StringFormat::format(localized("SignedInToEvernoteAsX"), QString("ada")));
        // Once signed in, the password field is emptied and hidden, and so are the id field and
        // the web-site link.
        QVERIFY(screen->evernotePasswordTextField()->isHidden() && screen->evernotePasswordTextField()->text().isEmpty());
        QVERIFY(screen->evernoteIDTextField()->isHidden() && screen->evernoteWebsiteLinkLabel()->isHidden());
        // The signed-in frame differs from the signed-out one (top 224, width 87 in the sign-out
        // test).
        QCOMPARE(screen->signInButton()->frame().top(), 161.0);
        QCOMPARE(screen->signInButton()->frame().width(), 95.0);
        QCOMPARE(screen->signInButton()->currentTitle(), localized("SignOut"));
        s.shoot("notes-signed-in");

        // The password is nowhere in the store's files in the clear.
        m_store->store().commitDataChanges();
        // The store's changes are committed just above, so these files hold what is kept. Every
        // file under the data root, in any subfolder, is read whole and searched for the
        // password's bytes.
        QDirIterator files(Paths::dataRoot(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains("s3cret pass"), qPrintable(file.fileName()));
        }
    }

    // What the service answers, and what the screen then says and keeps.
    void failedSignIns_data()
    {
        QTest::addColumn<bool>("versionAccepted");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("alert");
        // A wrong password fails the login; a refused client version means the service cannot be
        // used at all.
        QTest::newRow("wrong password") << true << "wrong horse" << "EvernoteLoginFailed";
        QTest::newRow("version refused") << false << "s3cret pass" << "UnableToAccessEvernote";
    }
    void failedSignIns()
    {
        QFETCH(bool, versionAccepted);
        QFETCH(QString, password);
        QFETCH(QString, alert);
        Host s(nullptr);
        // The fake's version check is switched by the row.
        s.notes.acceptsVersion = versionAccepted;
        auto screen = std::make_shared<EvernoteSettingsViewController>(ServiceSettingsFixture::loopback(s.cloud.address(), s.notes.address()));
        s.push(screen);
        screen->evernoteIDTextField()->setText("ada");
        screen->evernotePasswordTextField()->setText(password);
        QStringList log;
        // qInstallMessageHandler takes a plain function, which cannot capture, so the log is
        // reached through a static pointer set just before.
        static QStringList* capture = nullptr;
        capture = &log;
        // Every Qt log message during sign-in is collected; the previous handler is put back once
        // the sign-in has ended.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { *capture << message; });
        QVERIFY(s.driver.tapView(screen->signInButton()));
        QVERIFY(s.waitFor([&] { return !screen->isSigningIn(); }));
        qInstallMessageHandler(previous);
        QCOMPARE(s.alertMessage(), localized(alert));
        // A failed sign-in stores neither value.
        QVERIFY(settings()->evernoteID().isEmpty());
        QVERIFY(settings()->evernotePassword().isEmpty());
        QCOMPARE(screen->evernotePasswordTextField()->text(), password); // as typed
        QVERIFY(!screen->evernotePasswordTextField()->isHidden());
        QVERIFY(!log.isEmpty());
        // The failure is logged as an exception, and no logged line may hold the password.
        QVERIFY(log.first().startsWith("<EXCEPTION>\n"));
        for (const QString& line : log)
            QVERIFY2(!line.contains(password), qPrintable(line));
    }

    void signingOutKeepsTheNotebookAndTags()
    {
        // Signed in, with the default (empty) notebook and tag export on.
        settings()->setEvernoteID("ada");
        settings()->setEvernotePassword("s3cret pass");
        settings()->setEvernoteNotebook("");
        settings()->setEvernoteTagExport(true);
        Host s(nullptr);
        auto screen = std::make_shared<EvernoteSettingsViewController>(ServiceSettingsFixture::loopback(s.cloud.address(), s.notes.address()));
        s.push(screen);
        QCOMPARE(screen->evernoteFolderActionLabel()->text(), localized("Default"));
        QVERIFY(screen->exportTagsSwitch()->isOn());
        // While signed in, the same button signs out, at once and with no wait.
        QVERIFY(s.driver.tapView(screen->signInButton()));
        QVERIFY(settings()->evernoteID().isEmpty());
        QVERIFY(settings()->evernotePassword().isEmpty());
        // The notebook choice and the tag setting survive sign-out.
        QCOMPARE(settings()->evernoteNotebook(), QString(""));
        QCOMPARE(settings()->evernoteTagExport(), std::optional<bool>(true));
        QCOMPARE(screen->signInButton()->frame().top(), 224.0);
        QCOMPARE(screen->signInButton()->frame().width(), 87.0);
        QVERIFY(s.notes.calls.isEmpty()); // signing out asks the service nothing
        // Signed out, choosing a notebook is refused with an alert.
        QVERIFY(s.driver.tapView(screen->evernoteFolderActionLabel()));
        QCOMPARE(s.alertMessage(), localized("SignInToEvernoteFirst"));
    }

    void theTagSwitchAndTheWebSite()
    {
        // Starts off, so the tap is seen to turn it on.
        settings()->setEvernoteTagExport(false);
        Host s(nullptr);
        auto screen = std::make_shared<EvernoteSettingsViewController>(ServiceSettingsFixture::loopback(s.cloud.address(), s.notes.address()));
        QList<QUrl> opened;
        // An injected opener records the URL the web-site label would open.
        screen->setURLOpener([&](const QUrl& url) {
            opened << url;
            return true;
        });
        s.push(screen);
        QVERIFY(s.driver.tapView(screen->exportTagsSwitch()));
        // Lets the switch's animation finish before the setting is read.
        s.driver.advance(0.5);
        QCOMPARE(settings()->evernoteTagExport(), std::optional<bool>(true));
        QVERIFY(s.driver.tapView(screen->evernoteWebsiteLinkLabel()));
        QCOMPARE(opened, QList<QUrl> { QUrl("https://notes.example/") });
    }

    // ---- the notebook choice

    void theNotebookChoice_data()
    {
        // Row 0 is the default notebook. A stored name that matches case-sensitively selects its
        // row; an unmatched name selects none and is put in the text field instead.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selectedRow"); // -1: none
        QTest::addColumn<QString>("field");
        QTest::newRow("the default") << "" << 0 << "";
        QTest::newRow("a named notebook") << "Work" << 1 << "";
        QTest::newRow("case counts") << "work" << -1 << "work";
        QTest::newRow("one the account lacks") << "Ideas" << -1 << "Ideas";
    }
    void theNotebookChoice()
    {
        QFETCH(QString, stored);
        QFETCH(int, selectedRow);
        QFETCH(QString, field);
        settings()->setEvernoteID("ada");
        settings()->setEvernotePassword("s3cret pass");
        settings()->setEvernoteNotebook(stored);
        Host s(nullptr);
        auto screen = std::make_shared<EvernoteSettingsViewController>(ServiceSettingsFixture::loopback(s.cloud.address(), s.notes.address()));
        s.push(screen);
        // While the notebooks load, the label asks to wait and the screen takes no touches.
        QVERIFY(s.driver.tapView(screen->evernoteFolderActionLabel()));
        QCOMPARE(screen->evernoteFolderActionLabel()->text(), localized("PleaseWait"));
        QVERIFY(!screen->view()->isUserInteractionEnabled());
        // Half a second lets the push of the choice screen finish.
        s.driver.advance(0.5);
        auto* choice = dynamic_cast<EvernoteNotebookSelectionViewController*>(s.top());
        QVERIFY(choice);
        // Loading ends asynchronously with the fake's answer; an empty list means nothing has
        // arrived yet.
        QVERIFY(s.waitFor([&] { return !choice->isLoading() && !choice->evernoteNotebooks().isEmpty(); }));
        s.driver.advance(0.5);
        QCOMPARE(choice->tableView()->numberOfRowsInSection(0), 2);
        QCOMPARE(choice->tableView()->cellForRowAtIndexPath(IndexPath { 0, 0 })->textLabel()->text(),
            QString("Inbox \U0001F31F"));
        const auto selected = choice->tableView()->indexPathForSelectedRow();
        QCOMPARE(selected ? selected->row : -1, selectedRow);
        QCOMPARE(choice->notebookNameTextField()->text(), field);
        if (stored == "")
            s.shoot("notes-notebooks");
        // Going back with no row chosen and no name typed keeps the stored value, and the label
        // shows Default for an empty one.
        s.back();
        QCOMPARE(settings()->evernoteNotebook(), stored); // nothing changed: kept
        QCOMPARE(screen->evernoteFolderActionLabel()->text(), stored.isEmpty() ? localized("Default") : stored);
    }

    void choosingARowOrTypingAName()
    {
        settings()->setEvernoteID("ada");
        settings()->setEvernotePassword("s3cret pass");
        settings()->setEvernoteNotebook("Work");
        // Thirty extra notebooks make the list long enough to need scrolling; they are appended to
        // the fake's list once the Host exists.
        for (int i = 0; i < 30; ++i)
            s_notebooksExtra << FakeNoteService::Notebook { QString("nb-x%1").arg(i), QString("Extra %1").arg(i), false };
        Host s(nullptr);
        s.notes.notebooks += s_notebooksExtra;
        // Opens a fresh choice screen, waits for its list and lets the push finish.
        auto choose = [&] {
            auto choice = std::make_shared<EvernoteNotebookSelectionViewController>(
                ServiceSettingsFixture::loopback(s.cloud.address(), s.notes.address()));
            s.push(choice);
            s.waitFor([&] { return !choice->isLoading() && !choice->evernoteNotebooks().isEmpty(); });
            s.driver.advance(0.5);
            return choice;
        };
        // A row far down the list, after scrolling.
        auto choice = choose();
        // The fake's own two rows come first, so rows 2 onward are Extra 0 onward and row 25 is
        // Extra 23.
        const IndexPath far { 0, 25 };
        choice->tableView()->scrollToRowAtIndexPath(far, TableViewScrollPosition::Middle, false);
        s.driver.advance(0.5);
        QVERIFY(s.driver.tapView(choice->tableView()->cellForRowAtIndexPath(far)));
        s.driver.advance(0.5);
        QCOMPARE(settings()->evernoteNotebook(), QString("Extra 23"));
        // Choosing a row stores it and pops the choice screen.
        QVERIFY(s.top() != choice.get());
        // The default row stores "".
        choice = choose();
        QCOMPARE(choice->currentRow(), 25); // the stored choice, scrolled to
        choice->tableView()->scrollToRowAtIndexPath(IndexPath { 0, 0 }, TableViewScrollPosition::Top, false);
        s.driver.advance(0.5);
        QVERIFY(s.driver.tapView(choice->tableView()->cellForRowAtIndexPath(IndexPath { 0, 0 })));
        s.driver.advance(0.5);
        QCOMPARE(settings()->evernoteNotebook(), QString(""));
        // A typed name wins when going back; blanks only keep the choice.
        choice = choose();
        // The leading tab and trailing space are trimmed from the typed name when going back.
        choice->notebookNameTextField()->setText("\tIdeas ");
        s.back();
        QCOMPARE(settings()->evernoteNotebook(), QString("Ideas"));
        choice = choose();
        // A name made only of blanks is ignored, so the earlier choice stays.
        choice->notebookNameTextField()->setText(" \t ");
        s.back();
        QCOMPARE(settings()->evernoteNotebook(), QString("Ideas"));
    }

    // A stored password the service no longer takes asks the user to sign in again; a service
    // that cannot be understood does not.
    void aFailedSignInLeavesTheListEmpty_data()
    {
        QTest::addColumn<QByteArray>("rawAnswer");
        QTest::addColumn<QString>("message");
        // With no raw answer the fake answers normally and refuses the changed password; an HTML
        // page is no service answer at all.
        QTest::newRow("password changed since") << QByteArray() << "EvernoteSignInAgain";
        QTest::newRow("no answer of the service") << QByteArray("<html>Gateway</html>") << "EvernoteAuthenticationFailed";
    }
    void aFailedSignInLeavesTheListEmpty()
    {
        QFETCH(QByteArray, rawAnswer);
        QFETCH(QString, message);
        settings()->setEvernoteID("ada");
        // A password the fake does not accept.
        settings()->setEvernotePassword("changed since");
        Host s(nullptr);
        s.notes.rawAnswer = rawAnswer;
        auto choice = std::make_shared<EvernoteNotebookSelectionViewController>(ServiceSettingsFixture::loopback(s.cloud.address(), s.notes.address()));
        s.push(choice);
        // The screen signs in by itself on showing, so the alert is waited for.
        QVERIFY(s.waitFor([&] { return s.alert() != nullptr; }));
        QCOMPARE(s.alertMessage(), localized(message));
        s.driver.advance(0.5);
        // The picture is named from the data tag, with spaces turned into dashes.
        s.shoot(QStringLiteral("notes-failed-sign-in-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        QCOMPARE(choice->tableView()->numberOfRowsInSection(0), 0);
        // The failed sign-in ends the loading before the notebooks are ever asked for.
        QVERIFY(!s.notes.calls.contains("listNotebooks"));
    }

private:
    // Extra notebooks that choosingARowOrTypingAName appends to the fake's list.
    QList<FakeNoteService::Notebook> s_notebooksExtra;
};

INKWARDEN_TEST_MAIN(TestServiceSettingsScreens)

} // namespace test_ServiceSettingsScreens

#include "test_ServiceSettingsScreens.moc"
