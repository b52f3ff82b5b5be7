#pragma once
// The note service's settings, pushed from the export options: sign in with a user name and a
// password (kept encrypted in the store once a sign-in succeeded) or sign out, send page tags or
// not, choose the notebook (pushed screen), and open the service's web site. Service calls never
// block: the screen takes no touches while one runs.
#include "platform/ui/ViewController.h"
#include "sharing/ServiceSettings.h"

#include <functional>
#include <memory>

class ActionLabel;
class Button;
class Label;
class NoteServiceClient;
class Switch;
class TextField;

class EvernoteSettingsViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr const char* kNibName = "EvernoteSettingsViewController4";
    using URLOpener = std::function<bool(const QUrl&)>;

    // The settings of the data root's Library/Services.plist unless given.
    explicit EvernoteSettingsViewController(std::optional<ServiceSettings> settings = std::nullopt);
    ~EvernoteSettingsViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    void signInButtonAction();
    void switchToSignedInMode();
    void switchToSignedOutMode();
    void selectEvernoteNotebookAction();
    void delayedSelectEvernoteNotebookAction();
    void jumpToEvernoteSite();
    void exportTagSwitchValueChanged();

    Label* messageLabel() const { return m_messageLabel.get(); }
    TextField* evernoteIDTextField() const { return m_evernoteIDTextField.get(); }
    TextField* evernotePasswordTextField() const { return m_evernotePasswordTextField.get(); }
    Label* evernoteIDCaptionLabel() const { return m_evernoteIDCaptionLabel.get(); }
    Label* evernotePasswordCaptionLabel() const { return m_evernotePasswordCaptionLabel.get(); }
    Button* signInButton() const { return m_signInButton.get(); }
    Switch* exportTagsSwitch() const { return m_exportTagsSwitch.get(); }
    ActionLabel* evernoteFolderActionLabel() const { return m_evernoteFolderActionLabel.get(); }
    ActionLabel* evernoteWebsiteLinkLabel() const { return m_evernoteWebsiteLinkLabel.get(); }
    bool isSigningIn() const { return m_signingIn; }

    // Tests: how the web site is opened (the desktop's browser by default).
    void setURLOpener(URLOpener opener) { m_opener = std::move(opener); }

private:
    void signIn(const QString& username, const QString& password);
    void endSignIn();
    void placeButton(double y, double width, const QString& titleKey);

    ServiceSettings m_settings;
    std::unique_ptr<NoteServiceClient> m_client;
    URLOpener m_opener;
    bool m_signingIn = false;
    std::shared_ptr<Label> m_messageLabel;
    std::shared_ptr<TextField> m_evernoteIDTextField;
    std::shared_ptr<TextField> m_evernotePasswordTextField;
    std::shared_ptr<Label> m_evernoteIDCaptionLabel;
    std::shared_ptr<Label> m_evernotePasswordCaptionLabel;
    std::shared_ptr<Button> m_signInButton;
    std::shared_ptr<Switch> m_exportTagsSwitch;
    std::shared_ptr<ActionLabel> m_evernoteFolderActionLabel;
    std::shared_ptr<ActionLabel> m_evernoteWebsiteLinkLabel;
};
