#pragma once
// A social-network session over a loopback fake of the network, private stores in a temporary
// folder, a fixed key, a browser that only records the addresses it is given and a fixed "now".
// Records the session's notifications in order, and answers sign-ins as the browser would.
#include "core/store/CredentialStore.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Paths.h"
#include "platform/services/UserDefaults.h"
#include "sharing/SocialNetworkSession.h"
#include "FakeSocialNetwork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <functional>
#include <memory>

class SocialNetworkFixture {
public:
    static inline const QDateTime kNow = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

    ~SocialNetworkFixture() { Paths::setDataRoot({}); }

    SocialNetworkFixture()
        : credentials(QDir(folder.path()).filePath("Credentials.ini"),
            [] { return std::optional<QString>("fixed test key"); })
        , defaults(QDir(folder.path()).filePath("Defaults.ini"))
    {
        Paths::setDataRoot(folder.path());
        for (const char* name : { SocialNetworkSession::kDidLogin, SocialNetworkSession::kDidNotLogin,
                 SocialNetworkSession::kLoginCancelled, SocialNetworkSession::kLoginFailed,
                 SocialNetworkSession::kDidLogout, SocialNetworkSession::kFetchUserInfoPassed,
                 SocialNetworkSession::kFetchUserInfoFailed })
            m_observers.push_back(NotificationCenter::defaultCenter().addObserver(
                Guard(), QString::fromLatin1(name), nullptr, [this](const Notification& n) { notifications << n.name; }));
    }

    SocialNetworkSettings settings() const
    {
        SocialNetworkSettings settings;
        settings.appID = "12345";
        settings.loginURL = network.loginURL();
        settings.graphURL = network.baseURL();
        return settings;
    }

    // Made after the test has put what it wants in the stores.
    SocialNetworkSession& makeSession(const SocialNetworkSettings& chosen)
    {
        session = std::make_unique<SocialNetworkSession>(chosen, credentials, defaults, [this](const QUrl& url) {
            browserOpened << url;
            return true;
        });
        session->client().setNow([] { return kNow; });
        return *session;
    }
    SocialNetworkSession& makeSession() { return makeSession(settings()); }

    void saveLogin(const QString& token, const QDateTime& expiry)
    {
        if (!token.isNull())
            credentials.setValue(SocialNetworkSession::kAccessTokenKey, token);
        if (expiry.isValid())
            credentials.setDateTime(SocialNetworkSession::kExpirationDateKey, expiry);
    }

    // The browser's answer to the last sign-in page opened, with these parameters in its fragment.
    QUrl answer(const QString& parameters, const QString& state = {}) const
    {
        const QString pending = QUrlQuery(browserOpened.last()).queryItemValue("state");
        QUrl url("fb12345://authorize");
        url.setFragment(parameters + "&state=" + (state.isNull() ? pending : state));
        return url;
    }
    bool signInAs(const QString& token, int lifetime = 3600)
    {
        return session->handleOpenURL(answer(QString("access_token=%1&expires_in=%2").arg(token).arg(lifetime)));
    }

    // Runs the event loop (network replies, zero-delay calls) until `done`, or 10 s at most.
    static bool pumpUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            RunLoop::main().runUntilIdle();
            if (done())
                break;
            QEventLoop loop;
            QTimer wake; // a bound on the wait for the next event, not a pause
            wake.setSingleShot(true);
            wake.start(100);
            loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
        }
        return done();
    }
    static void settle() { RunLoop::main().runUntilIdle(); QCoreApplication::processEvents(); RunLoop::main().runUntilIdle(); }

    QTemporaryDir folder;
    FakeSocialNetwork network;
    CredentialStore credentials;
    UserDefaults defaults;
    std::unique_ptr<SocialNetworkSession> session;
    QList<QUrl> browserOpened;
    QStringList notifications;

private:
    std::vector<NotificationCenter::Registration> m_observers;
};
