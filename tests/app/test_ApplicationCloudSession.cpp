/*
 * Checks what the application's cloud file session does when its stored token is refused. It shows
 * exactly one alert in the window, stops being linked and removes the token from the credential
 * store. The test prepares a fresh data root and passphrase, then links the session only by
 * storing a token under the session's own key. It then reports the refusal and lets the manual
 * clock run before looking for the alert.
 */
#include "app/ApplicationCloudSession.h"
#include "core/store/CredentialStore.h"
#include "core/store/StorePassphrase.h"
#include "platform/foundation/Screen.h"
#include "platform/services/Paths.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"
#include "sharing/CloudFileSession.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "tests/driver/TestDriver.h"

#include <QTemporaryDir>
#include <QTest>

namespace test_ApplicationCloudSession {

// The application's cloud file session says in the window what became of a link that ends
// outside any screen.
class TestApplicationCloudSession : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Set before each test: the manual clock means time passes only through driver.advance, so
        // the wait below is exact.
        Screen::setMainScale(2);
        TestDriver::useManualClock();
    }

    void aRefusedLinkAsksToSignInAgain()
    {
        QTemporaryDir root;
        Paths::setDataRoot(root.path());
        QCOMPARE(StorePassphrase::prepare(false), StorePassphrase::Status::Ready); // a new installation's
        {
            Window window;
            window.makeKeyWindow();
            TestDriver driver(&window);
            ApplicationCloudSession cloud;
            const QString key = QString::fromLatin1(ApplicationCloudSession::kTokenKey);
            // The session is linked only through this stored token here, with no sign-in driven,
            // as the next check confirms.
            QVERIFY(CredentialStore::shared().setValue(key, "TOKEN-1"));
            QVERIFY(cloud.session().isLinked());

            cloud.session().authorizationFailed(); // what a client does when the token is refused
            // The alert is looked for only after half a second of the manual clock has passed.
            driver.advance(0.5);
            const QList<AlertView*> alerts = AlertView::visibleAlerts();
            QCOMPARE(alerts.size(), 1);
            QCOMPARE(alerts[0]->message(), localized("DropboxLinkRefused"));
            TestPictures::save(driver.renderScene(2), "app/cloud-link-refused.png");
            QVERIFY(!cloud.session().isLinked());
            QVERIFY(!CredentialStore::shared().contains(key));
            // Dismissed inside the block, so the window, driver and session are destroyed with no
            // alert left up.
            alerts[0]->dismissWithClickedButtonIndex(0, false);
        }
        // Cleared while the temporary directory still exists; the directory is removed when the
        // function returns.
        Paths::setDataRoot({});
    }
};

INKWARDEN_TEST_MAIN(TestApplicationCloudSession)

} // namespace test_ApplicationCloudSession

#include "test_ApplicationCloudSession.moc"
