/*
 * Owns the program's one CloudFileSession, built from the service settings with its token kept
 * under kTokenKey in the shared credential store. While this object lives, that session is
 * published as the shared session. Open-URL calls go straight to the session, and its link outcome
 * signals each become a one-button alert.
 */
#include "app/ApplicationCloudSession.h"

#include "core/store/CredentialStore.h"
#include "platform/services/BrowserSignIn.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "sharing/CloudFileSession.h"
#include "sharing/CredentialSecretSlot.h"
#include "sharing/ServiceSettings.h"

namespace {
void showCloudAlert(const QString& key)
{
    auto alert = std::make_shared<AlertView>(QString(), localized(key), nullptr, localized("OK"), QStringList());
    alert->show();
}
} // namespace

ApplicationCloudSession::ApplicationCloudSession()
    : m_session(std::make_unique<CloudFileSession>(ServiceSettings::read(),
          std::make_unique<CredentialSecretSlot>(CredentialStore::shared(), QString::fromLatin1(kTokenKey))))
{
    CloudFileSession::setSharedSession(m_session.get());
    connect(m_session.get(), &CloudFileSession::linkChanged, this, [](bool linked) {
        // Only a change to linked shows an alert; an unlink (false) shows nothing.
        if (linked)
            showCloudAlert("DropboxLinked");
    });
    connect(m_session.get(), &CloudFileSession::linkFailed, this, [] { showCloudAlert("DropboxLinkFailed"); });
    connect(m_session.get(), &CloudFileSession::linkRefused, this, [] { showCloudAlert("DropboxLinkRefused"); });
    connect(&m_session->browserSignIn(), &BrowserSignIn::answerRefused, this,
        [] { showCloudAlert("DropboxLinkAnswerRefused"); });
}

ApplicationCloudSession::~ApplicationCloudSession()
{
    // Cleared before m_session is destroyed with this object, so later lookups of the shared
    // session find null rather than a freed session.
    CloudFileSession::setSharedSession(nullptr);
}

bool ApplicationCloudSession::handleOpenURL(const QUrl& url)
{
    return m_session->handleOpenURL(url);
}
