/*
 * Builds the cloud file service's settings screen in code and keeps it in step with the session's
 * link state. viewDidLoad fills the folder field from the stored defaults and shows linked or
 * unlinked. When linked, it asks a client for the account name; the client's signals rewrite the
 * status label. The button either unlinks at once or starts the browser sign-in and leaves the
 * screen. The folder field is saved on each disappearance.
 */
#include "sharing/DropboxSettingsViewController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "sharing/CloudFileClient.h"
#include "sharing/CloudFileSession.h"
#include "sharing/ServiceScreenStyle.h"

#include <QDebug>

// With no session given, the shared one is used, which is null before the application sets it; the
// methods below check m_session before use.
DropboxSettingsViewController::DropboxSettingsViewController(CloudFileSession* session)
    : m_session(session ? session : CloudFileSession::sharedSession())
{
    setTitle(localized("ConfigureDropbox"));
    setContentSizeForViewInPopover(QSizeF(ServiceScreenStyle::kWidth, ServiceScreenStyle::kHeight));
}

DropboxSettingsViewController::~DropboxSettingsViewController() = default;

void DropboxSettingsViewController::loadView()
{
    // The layout of "DropboxSettingsViewController4": the account line, the folder, the button.
    using Style = ServiceScreenStyle;
    auto root = std::make_shared<View>(QRectF(0, 0, Style::kWidth, Style::kHeight));
    root->setBackgroundColor(Style::background());
    m_dropboxStatusLabel = Style::message(QRectF(20, 16, 280, 60));
    root->addSubview(m_dropboxStatusLabel);
    root->addSubview(Style::caption(QRectF(20, 92, 280, 20), localized("DropboxFolder")));
    m_linkFolderTextField = std::make_shared<TextField>(QRectF(20, 116, 280, 31));
    m_linkFolderTextField->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_linkFolderTextField->setFont(Font::systemFontOfSize(17));
    m_linkFolderTextField->setPlaceholder(localized("DropboxFolderPlaceholder"));
    m_linkFolderTextField->setAutocapitalizationType(TextAutocapitalizationType::None);
    m_linkFolderTextField->setAutocorrectionType(TextAutocorrectionType::No);
    root->addSubview(m_linkFolderTextField);
    auto hint = Style::message(QRectF(20, 152, 280, 50));
    hint->setText(localized("DropboxFolderHint"));
    hint->setFont(Font::systemFontOfSize(12));
    root->addSubview(hint);
    m_linkButton = std::make_shared<Button>(QRectF(20, 216, 280, 44), ButtonType::RoundedRect);
    m_linkButton->addTarget(this, &DropboxSettingsViewController::linkButtonAction, ControlEventTouchUpInside);
    root->addSubview(m_linkButton);
    setView(root);
}

// The client is made on first use and only with a session, so this may return null; its two
// connections are made once, together with the client, and end with this screen.
CloudFileClient* DropboxSettingsViewController::restClient()
{
    if (!m_restClient && m_session) {
        m_restClient = std::make_unique<CloudFileClient>(*m_session);
        connect(m_restClient.get(), &CloudFileClient::accountInfoLoaded, this, [this](const QString& name) {
            m_dropboxStatusLabel->setText(StringFormat::format(localized("DropbixLinkedToAccountX"), name));
        });
        // While the session is still linked, any other failure keeps the link shown and only
        // changes the message.
        connect(m_restClient.get(), &CloudFileClient::accountInfoFailed, this, [this](const QString& error) {
            qWarning().noquote() << "inkwarden: the cloud account could not be read:" << error;
            // A refused link is gone (the application says so): the screen offers to link again.
            if (!m_session->isLinked())
                showLinked(false);
            else
                m_dropboxStatusLabel->setText(localized("UnableToAccessDropbox"));
        });
    }
    return m_restClient.get();
}

// linked is read once so the button title, the status and the account request agree; restClient()
// is non-null here because linked needs a session.
void DropboxSettingsViewController::viewDidLoad()
{
    const bool linked = m_session && m_session->isLinked();
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults())
        m_linkFolderTextField->setText(defaults->dropboxFolder());
    showLinked(linked);
    if (linked)
        restClient()->loadAccountInfo();
}

// Only the unlinked case writes the status label; when linked, the account name arrives later from
// the client and replaces it.
void DropboxSettingsViewController::showLinked(bool linked)
{
    m_linkButton->setTitle(localized(linked ? "UnlinkDropbox" : "LinkDropbox"), ControlStateNormal);
    if (!linked)
        m_dropboxStatusLabel->setText(localized("InkwardenNotLinkedToDropbox"));
}

// Unlinking cancels any running account request before the token is forgotten, and needs no call
// to the service.
void DropboxSettingsViewController::linkButtonAction()
{
    if (m_session && m_session->isLinked()) {
        if (m_restClient)
            m_restClient->cancel();
        m_session->unlinkAll();
        ServiceScreenStyle::alert("DropboxUnlinked");
        showLinked(false);
        return;
    }
    // No session, an unconfigured service and a browser that does not start all get the same
    // alert. On success the screen is popped, since the answer returns later through the session's
    // URL handling.
    if (!m_session || !m_session->link()) {
        ServiceScreenStyle::alert("DropboxNotConfigured");
        return;
    }
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Example: "Exports" becomes "/Exports"; "/Exports" and "" come back unchanged. Only the first
// character is checked; blanks are kept.
QString DropboxSettingsViewController::folderToStore(const QString& text)
{
    if (!text.isEmpty() && !text.startsWith(QLatin1Char('/')))
        return QLatin1Char('/') + text;
    return text;
}

// Runs on every disappearance, including the pop after linking. Without defaults nothing is stored
// or committed.
void DropboxSettingsViewController::viewWillDisappear(bool)
{
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults()) {
        defaults->setDropboxFolder(folderToStore(m_linkFolderTextField->text()));
        ServiceScreenStyle::commit();
    }
}
