#pragma once
// The full-screen notice shown while stored data is upgraded at start: the launch picture of the
// orientation, a spinner and two messages. It keeps the screen awake and, on the turn after its
// view has loaded (so after the screen has been drawn), asks its delegate to start the upgrade.
#include "platform/foundation/DelegatePointer.h"
#include "shelf/MigrationProgressViewControllerDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>

class ActivityIndicatorView;
class ImageView;
class Label;
class ProgressView;

class MigrationProgressViewController : public ViewController {
    Q_OBJECT
public:
    MigrationProgressViewController();
    ~MigrationProgressViewController() override;

    MigrationProgressViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MigrationProgressViewControllerDelegate* delegate) { m_delegate = delegate; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    void delayedStartMigration();
    void adjustForOrientation();

    ActivityIndicatorView* spinner() const { return m_spinner.get(); }
    ImageView* backgroundImageView() const { return m_backgroundImageView.get(); }
    Label* mainMessageLabel() const { return m_mainMessageLabel.get(); }
    Label* subMessageLabel() const { return m_subMessageLabel.get(); }
    ProgressView* progressView() const { return m_progressView.get(); }

private:
    std::shared_ptr<ActivityIndicatorView> m_spinner;
    std::shared_ptr<ImageView> m_backgroundImageView;
    std::shared_ptr<Label> m_mainMessageLabel;
    std::shared_ptr<Label> m_subMessageLabel;
    std::shared_ptr<ProgressView> m_progressView;
    DelegatePointer<MigrationProgressViewControllerDelegate> m_delegate;
};
