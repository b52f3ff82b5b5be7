#pragma once
// The small sheet, shown in a popover under a navigation bar, where a paper is made from a photo:
// the photo's preview button, the paper's name and Save. Made for a new paper (no GUID) or for a
// photo paper being edited (its GUID): Save then creates the paper, renames it, or gives it the
// photo held (after asking), through the paper catalogue. While the paper's pictures are made
// it takes no touches; a paper that cannot be made says so and the sheet can be used again.
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ViewController.h"
#include "shelf/CustomPaperViewControllerDelegate.h"

#include <QImage>
#include <memory>

class ActivityIndicatorView;
class Label;
class LabeledButton;
class TextField;

class CustomPaperViewController : public ViewController, public ActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr const char* kNibName = "CustomPaperViewController4";
    static constexpr const char* kEmptyPaperImage = "custompop-notext.png";
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 443;

    // Loads the view at once, so the outlets exist when this returns. The layout is built in code.
    explicit CustomPaperViewController(const QString& nibName = kNibName);
    ~CustomPaperViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    QString customPaperGUID() const { return m_customPaperGUID; }
    void setCustomPaperGUID(const QString& paperGUID);
    QImage sourceImage() const { return m_sourceImage; }
    // Holds the photo upright and at most 2000 pixels a side, and shows its paper preview.
    void setSourceImage(const QImage& image);

    CustomPaperViewControllerDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(CustomPaperViewControllerDelegate* delegate) { m_delegate = delegate; }

    TextField* paperNameTextField() const { return m_paperNameTextField.get(); }
    ActivityIndicatorView* spinner() const { return m_spinner.get(); }
    Label* previewLabel() const { return m_previewLabel.get(); }
    LabeledButton* selectPaperButton() const { return m_selectPaperButton.get(); }

    void selectImageButtonAction();
    void backButtonAction();
    // Save.
    void createButtonAction();
    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;
    void delayedCreateAction();
    bool isGenerating() const { return m_generating; }

    // The help caption for this screen's scale ("CustomTemplateHelpMessage" with the page's pixels).
    static QString helpCaption();

private:
    void showHelp();
    void startGenerating();
    void setBarItemsEnabled(bool enabled);
    void generatingFailed();
    QString trimmedName() const;

    QString m_nibName;
    QString m_customPaperGUID;
    QImage m_sourceImage;
    bool m_generating = false;
    std::shared_ptr<TextField> m_paperNameTextField;
    std::shared_ptr<ActivityIndicatorView> m_spinner;
    std::shared_ptr<Label> m_previewLabel;
    std::shared_ptr<LabeledButton> m_selectPaperButton;
    std::shared_ptr<ActionSheet> m_changeQuestion;
    DelegatePointer<CustomPaperViewControllerDelegate> m_delegate;
};
