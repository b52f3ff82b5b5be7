#pragma once
// The cloud file service's settings, pushed from the export options: link or unlink the shared
// session, the linked account's name, and the folder that exports go to (stored, with a leading
// "/" added when missing, each time the screen goes).
#include "platform/ui/ViewController.h"

#include <memory>

class Button;
class CloudFileClient;
class CloudFileSession;
class Label;
class TextField;

class DropboxSettingsViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr const char* kNibName = "DropboxSettingsViewController4";

    // The application's session unless another is given (tests); none: not configured.
    explicit DropboxSettingsViewController(CloudFileSession* session = nullptr);
    ~DropboxSettingsViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    void linkButtonAction();

    TextField* linkFolderTextField() const { return m_linkFolderTextField.get(); }
    Label* dropboxStatusLabel() const { return m_dropboxStatusLabel.get(); }
    Button* linkButton() const { return m_linkButton.get(); }
    CloudFileClient* restClient();

    // The folder as stored: "" stays "", else a leading "/" is added when missing.
    static QString folderToStore(const QString& text);

private:
    void showLinked(bool linked);

    CloudFileSession* m_session;
    std::shared_ptr<TextField> m_linkFolderTextField;
    std::shared_ptr<Label> m_dropboxStatusLabel;
    std::shared_ptr<Button> m_linkButton;
    std::unique_ptr<CloudFileClient> m_restClient;
};
