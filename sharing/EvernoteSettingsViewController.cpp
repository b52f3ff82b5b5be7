/*
 * Builds the note service's settings screen in code. It switches between a signed-out mode and a
 * signed-in mode. Signed out shows the user name and password fields and the web site link. Signed
 * in shows only the account message and a sign-out button. The user name stored in the application
 * defaults decides the mode at load. Signing in runs the version check and then the sign-in
 * through client callbacks while the view takes no touches, and stores the credentials only after
 * success. The tag switch writes its setting at once; the notebook label pushes the notebook
 * screen on the next run-loop turn.
 */
#include "sharing/EvernoteSettingsViewController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/ui_common/ActionLabel.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "sharing/EvernoteNotebookSelectionViewController.h"
#include "sharing/NoteServiceClient.h"
#include "sharing/ServiceScreenStyle.h"

#include <QDebug>
#include <QDesktopServices>
#include <algorithm>

namespace {
// Shared setup for both account fields: no capitalization or correction, so the user name and
// password stay as typed.
std::shared_ptr<TextField> accountField(const QRectF& frame)
{
    auto field = std::make_shared<TextField>(frame);
    field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    field->setFont(Font::systemFontOfSize(17));
    field->setAutocapitalizationType(TextAutocapitalizationType::None);
    field->setAutocorrectionType(TextAutocorrectionType::No);
    return field;
}

// A tappable label in a link colour on a clear background; its action is set in viewDidLoad.
std::shared_ptr<ActionLabel> linkLabel(const QRectF& frame)
{
    auto label = std::make_shared<ActionLabel>(frame);
    label->setFont(Font::systemFontOfSize(15));
    label->setTextColor(QColor(40, 90, 170));
    label->setBackgroundColor(Qt::transparent);
    label->setUserInteractionEnabled(true);
    return label;
}
} // namespace

// Without given settings they are read here, once; the web site opener defaults to the desktop's
// URL handling.
EvernoteSettingsViewController::EvernoteSettingsViewController(std::optional<ServiceSettings> settings)
    : m_settings(settings ? *settings : ServiceSettings::read())
    , m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    setTitle(localized("ConfigureEvernote"));
    setContentSizeForViewInPopover(QSizeF(ServiceScreenStyle::kWidth, ServiceScreenStyle::kHeight));
    // Screens pushed above this one go back with Done.
    navigationItem()->setBackBarButtonItem(BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Done));
}

EvernoteSettingsViewController::~EvernoteSettingsViewController() = default;

// The sign-in button's frame here is the signed-out one; placeButton moves and widens it for each
// mode.
void EvernoteSettingsViewController::loadView()
{
    // The layout of "EvernoteSettingsViewController4".
    using Style = ServiceScreenStyle;
    auto root = std::make_shared<View>(QRectF(0, 0, Style::kWidth, Style::kHeight));
    root->setBackgroundColor(Style::background());
    m_messageLabel = Style::message(QRectF(20, 12, 280, 44));
    root->addSubview(m_messageLabel);
    m_evernoteIDCaptionLabel = Style::caption(QRectF(20, 64, 280, 20), localized("EvernoteUserName"));
    root->addSubview(m_evernoteIDCaptionLabel);
    m_evernoteIDTextField = accountField(QRectF(20, 86, 280, 31));
    root->addSubview(m_evernoteIDTextField);
    m_evernotePasswordCaptionLabel = Style::caption(QRectF(20, 126, 280, 20), localized("EvernotePassword"));
    root->addSubview(m_evernotePasswordCaptionLabel);
    m_evernotePasswordTextField = accountField(QRectF(20, 148, 280, 31));
    m_evernotePasswordTextField->setSecureTextEntry(true);
    root->addSubview(m_evernotePasswordTextField);
    m_evernoteWebsiteLinkLabel = linkLabel(QRectF(20, 188, 280, 24));
    m_evernoteWebsiteLinkLabel->setText(localized("EvernoteWebsite"));
    root->addSubview(m_evernoteWebsiteLinkLabel);
    m_signInButton = std::make_shared<Button>(QRectF(20, 224, 87, 37), ButtonType::RoundedRect);
    m_signInButton->addTarget(this, &EvernoteSettingsViewController::signInButtonAction, ControlEventTouchUpInside);
    root->addSubview(m_signInButton);

    root->addSubview(Style::caption(QRectF(20, 300, 180, 27), localized("EvernoteExportTags")));
    m_exportTagsSwitch = std::make_shared<Switch>(QRectF(206, 300, 94, 27));
    m_exportTagsSwitch->addTarget(
        this, &EvernoteSettingsViewController::exportTagSwitchValueChanged, ControlEventValueChanged);
    root->addSubview(m_exportTagsSwitch);
    root->addSubview(Style::caption(QRectF(20, 350, 280, 20), localized("EvernoteNotebook")));
    m_evernoteFolderActionLabel = linkLabel(QRectF(20, 374, 280, 30));
    m_evernoteFolderActionLabel->setFont(Font::boldSystemFontOfSize(17));
    root->addSubview(m_evernoteFolderActionLabel);
    setView(root);
}

// The targets are set here, after loadView has made the labels. An empty stored user name counts
// as signed out.
void EvernoteSettingsViewController::viewDidLoad()
{
    m_evernoteWebsiteLinkLabel->setTarget(this, &EvernoteSettingsViewController::jumpToEvernoteSite);
    m_evernoteFolderActionLabel->setTarget(this, &EvernoteSettingsViewController::selectEvernoteNotebookAction);
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    if (defaults && !defaults->evernoteID().isEmpty())
        switchToSignedInMode();
    else
        switchToSignedOutMode();
}

// Runs on each appearance, also when coming back from the notebook screen, so the label shows a
// newly chosen notebook. An empty name shows the localized default; a tag setting never made shows
// as off.
void EvernoteSettingsViewController::viewWillAppear(bool)
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    if (!defaults)
        return;
    const QString notebook = defaults->evernoteNotebook();
    m_evernoteFolderActionLabel->setText(notebook.isEmpty() ? localized("Default") : notebook);
    m_exportTagsSwitch->setOn(defaults->evernoteTagExport().value_or(false));
}

// Only the top and the width change; x and height stay as loadView set them. Example: signed in,
// the button moves to y 161 and is 95 wide, or wider when its title needs more.
void EvernoteSettingsViewController::placeButton(double y, double width, const QString& titleKey)
{
    m_signInButton->setTitle(localized(titleKey), ControlStateNormal);
    // Never narrower than its title: a longer translation would be cut short.
    const double fitting = m_signInButton->sizeThatFits(QSizeF(1000, 1000)).width();
    QRectF frame = m_signInButton->frame();
    frame.moveTop(y);
    frame.setWidth(std::max(width, fitting));
    m_signInButton->setFrame(frame);
}

// The fields are emptied before they are hidden, so no typed password stays behind them. The
// message shows the stored user name, or an empty name without defaults.
void EvernoteSettingsViewController::switchToSignedInMode()
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    m_messageLabel->setText(
        StringFormat::format(localized("SignedInToEvernoteAsX"), defaults ? defaults->evernoteID() : QString()));
    for (TextField* field : { m_evernoteIDTextField.get(), m_evernotePasswordTextField.get() }) {
        field->setText(QString());
        field->setHidden(true);
    }
    m_evernoteIDCaptionLabel->setHidden(true);
    m_evernotePasswordCaptionLabel->setHidden(true);
    m_evernoteWebsiteLinkLabel->setHidden(true);
    placeButton(161, 95, "SignOut");
}

// The fields are emptied on each switch, so after a sign-out they never show the previous entries.
void EvernoteSettingsViewController::switchToSignedOutMode()
{
    m_messageLabel->setText(localized("EnterEvernoteAccountInformation"));
    for (TextField* field : { m_evernoteIDTextField.get(), m_evernotePasswordTextField.get() }) {
        field->setText(QString());
        field->setHidden(false);
    }
    m_evernoteIDCaptionLabel->setHidden(false);
    m_evernotePasswordCaptionLabel->setHidden(false);
    m_evernoteWebsiteLinkLabel->setHidden(false);
    placeButton(224, 87, "SignIn");
}

// Ignored while a sign-in runs. A stored user name means the button reads sign out: both
// credentials are cleared and committed without calling the service. Otherwise the trimmed fields
// are sent.
void EvernoteSettingsViewController::signInButtonAction()
{
    if (m_signingIn)
        return;
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    if (!defaults)
        return;
    if (!defaults->evernoteID().isEmpty()) {
        defaults->setEvernoteID(QString());
        defaults->setEvernotePassword(QString());
        ServiceScreenStyle::commit();
        switchToSignedOutMode();
        return;
    }
    signIn(ServiceScreenStyle::trimBlanksAndTabs(m_evernoteIDTextField->text()),
        ServiceScreenStyle::trimBlanksAndTabs(m_evernotePasswordTextField->text()));
}

void EvernoteSettingsViewController::signIn(const QString& username, const QString& password)
{
    // The calls run without blocking; until they end the screen takes no touches.
    m_signingIn = true;
    view()->setUserInteractionEnabled(false);
    // Each attempt makes a new client that replaces the earlier one; the callbacks copy the typed
    // credentials.
    m_client = std::make_unique<NoteServiceClient>(m_settings);
    m_client->checkVersion([this, username, password](const std::optional<bool>& accepted, const QString& error) {
        // A failed call and a refused version both end the attempt here, before any sign-in; an
        // empty error is logged as a refused version.
        if (!accepted || !*accepted) {
            qWarning().noquote() << "<EXCEPTION>\n" + (error.isEmpty() ? QStringLiteral("version refused") : error);
            endSignIn();
            ServiceScreenStyle::alert("UnableToAccessEvernote");
            return;
        }
        m_client->authenticate(username, password,
            [this, username, password](const std::optional<NoteServiceAuthResult>& auth, const QString& failure) {
                // endSignIn runs first, so the view takes touches again however the sign-in ends.
                endSignIn();
                ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
                // Without defaults nothing could be stored, so that also counts as a failed login.
                if (!auth || !defaults) {
                    qWarning().noquote() << "<EXCEPTION>\n" + failure;
                    ServiceScreenStyle::alert("EvernoteLoginFailed");
                    return;
                }
                // The credentials are stored only once the service has accepted them; then the
                // screen switches mode.
                defaults->setEvernoteID(username);
                defaults->setEvernotePassword(password);
                ServiceScreenStyle::commit();
                switchToSignedInMode();
            });
    });
}

void EvernoteSettingsViewController::endSignIn()
{
    m_signingIn = false;
    view()->setUserInteractionEnabled(true);
}

// The notebook list needs the stored sign-in, so without it only an alert is shown. Otherwise
// touches stop and the label reads a wait message until the pushed screen is made on the next
// run-loop turn.
void EvernoteSettingsViewController::selectEvernoteNotebookAction()
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    if (!defaults || defaults->evernoteID().isEmpty()) {
        ServiceScreenStyle::alert("SignInToEvernoteFirst");
        return;
    }
    view()->setUserInteractionEnabled(false);
    m_evernoteFolderActionLabel->setText(localized("PleaseWait"));
    RunLoop::main().performAfterDelay(
        this, 0, [this] { delayedSelectEvernoteNotebookAction(); }, "delayedSelectEvernoteNotebookAction");
}

// Touches come back whether or not a navigation controller took the push; viewWillAppear replaces
// the wait text on return.
void EvernoteSettingsViewController::delayedSelectEvernoteNotebookAction()
{
    auto choice = std::make_shared<EvernoteNotebookSelectionViewController>(m_settings);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(choice, true);
    view()->setUserInteractionEnabled(true);
}

// Logs instead of failing when no web site is configured, no opener is set, or the opener reports
// failure.
void EvernoteSettingsViewController::jumpToEvernoteSite()
{
    if (m_settings.noteServiceWebsite.isEmpty() || !m_opener || !m_opener(m_settings.noteServiceWebsite))
        qWarning().noquote() << "inkwarden: the note service's web site could not be opened";
}

// Each toggle is stored and committed at once, not when the screen goes.
void EvernoteSettingsViewController::exportTagSwitchValueChanged()
{
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults()) {
        defaults->setEvernoteTagExport(m_exportTagsSwitch->isOn());
        ServiceScreenStyle::commit();
    }
}
