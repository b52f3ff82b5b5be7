#pragma once
// The sheet in which the user creates a notebook, or edits one on the shelf: its title, its paper
// and its cover, each chosen from a strip of tiles that shows one category at a time (a category
// label over each strip opens the category picker). Saving writes the notebook, and the chosen
// cover and paper become the defaults for the next new notebook. Changing the paper of a notebook
// that has pages asks whether the pages change too. A landscape paper locks a new notebook in
// landscape. A tap outside the panel closes the sheet without saving.
//
// The shelf screen lays the sheet over its whole view and removes it again when the sheet reports
// through its delegate. Papers made from photos (the category "CUSTOM") are made and edited by a
// flow of their own (AddNotebookCustomPaperDelegate); deleting one happens here.
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/Control.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/PopoverControllerDelegate.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/View.h"
#include "shelf/AddNotebookCustomPaperDelegate.h"
#include "shelf/AddNotebookViewDelegate.h"
#include "shelf/CategoryPickerDelegate.h"
#include "shelf/CoverPreviewThumbnailDelegate.h"
#include "shelf/CustomPaperFlowDelegate.h"
#include "shelf/PaperPreviewThumbnailDelegate.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Button;
class CustomPaperFlow;
class ImageView;
class Label;
class LabeledButton;
class PopoverController;
class ScrollView;
class ShelfItem;
class TextField;

class AddNotebookView : public View,
                        public TextFieldDelegate,
                        public CategoryPickerDelegate,
                        public PopoverControllerDelegate,
                        public CoverPreviewThumbnailDelegate,
                        public PaperPreviewThumbnailDelegate,
                        public ActionSheetDelegate,
                        public AddNotebookCustomPaperDelegate,
                        public CustomPaperFlowDelegate {
    Q_OBJECT
public:
    static constexpr double kPanelWidth = 568;
    static constexpr double kPanelHeight = 648;
    static constexpr double kCoverTileWidth = 150;
    static constexpr double kPaperTileWidth = 210;
    static constexpr const char* kDefaultFontName = "ArialMT";
    // Answers of the paper-change question.
    enum PaperChangeAnswer { ApplyToAllPages = 0, DefaultGoingForward = 1, CancelPaperChange = 2 };

    // `frame`: the shelf view's bounds; `shelfItem`: the notebook to edit, or none to create one.
    AddNotebookView(const QRectF& frame, ShelfItem* shelfItem);
    ~AddNotebookView() override;

    AddNotebookViewDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(AddNotebookViewDelegate* delegate) { m_delegate = delegate; }
    // The sheet itself by default: it forwards to its own photo-paper flow.
    AddNotebookCustomPaperDelegate* customPaperDelegate() const { return m_customPaperDelegate; }
    // Not owned.
    void setCustomPaperDelegate(AddNotebookCustomPaperDelegate* delegate) { m_customPaperDelegate = delegate; }

    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    void setShelfItemManagedObject(ShelfItem* item) { m_shelfItem = item; }
    QString selectedCoverGUID() const { return m_selectedCoverGUID; }
    void setSelectedCoverGUID(const QString& guid) { m_selectedCoverGUID = guid; }
    QString selectedPaperGUID() const { return m_selectedPaperGUID; }
    void setSelectedPaperGUID(const QString& guid) { m_selectedPaperGUID = guid; }
    QString currentCoverCategory() const { return m_currentCoverCategory; }
    QString currentPaperCategory() const { return m_currentPaperCategory; }
    // The tiles now in each strip (the paper strip's create tile last, in "CUSTOM").
    const std::vector<std::shared_ptr<View>>& coversArray() const { return m_coversArray; }
    const std::vector<std::shared_ptr<View>>& papersArray() const { return m_papersArray; }

    // What the photo-paper flow keeps on the sheet.
    QString customPaperTitle() const { return m_customPaperTitle; }
    void setCustomPaperTitle(const QString& title) { m_customPaperTitle = title; }
    QString customPaperGUID() const { return m_customPaperGUID; }
    void setCustomPaperGUID(const QString& guid) { m_customPaperGUID = guid; }
    Control* customPaperButton() const { return m_customPaperButton; }
    void setCustomPaperButton(Control* button) { m_customPaperButton = button; }

    ImageView* backgroundImageView() const { return m_panel.get(); }
    TextField* notebookTitleTextField() const { return m_titleField.get(); }
    LabeledButton* createButton() const { return m_createButton.get(); }
    Label* coverCategoryLabel() const { return m_coverCategoryLabel.get(); }
    Label* paperCategoryLabel() const { return m_paperCategoryLabel.get(); }
    ScrollView* coversScrollView() const { return m_coversScrollView.get(); }
    ScrollView* papersScrollView() const { return m_papersScrollView.get(); }
    ImageView* coverCategoryDownArrow() const { return m_coverArrow.get(); }
    ImageView* paperCategoryDownArrow() const { return m_paperArrow.get(); }
    PopoverController* categoryPopover() const { return m_categoryPopover.get(); }
    PopoverController* photosPopover() const { return m_photosPopover.get(); }
    void setPhotosPopover(std::shared_ptr<PopoverController> popover);
    PopoverController* customPaperPopover() const { return m_customPaperPopover.get(); }
    void setCustomPaperPopover(std::shared_ptr<PopoverController> popover);
    // The paper-change question while it shows.
    ActionSheet* paperChangeQuestion() const { return m_paperChangeQuestion; }
    // Told of each action sheet of the sheet and its paper tiles when it shows and (with none)
    // when it has gone: the application's record of the action sheet on screen, which the
    // rotating shelf dismisses.
    using ActionSheetRecorder = std::function<void(ActionSheet*)>;
    void setVisibleActionSheetRecorder(ActionSheetRecorder recorder);

    void layoutSubviews() override;
    void populateCoversScrollView(const QString& categoryGUID);
    void populatePapersScrollView(const QString& categoryGUID);
    void positionCategoryArrows();

    void coverCategoriesButtonAction();
    void paperCategoriesButtonAction();
    void categoryPickerCategorySelected(CategoryPickerViewController* picker, const QString& categoryGUID) override;

    void coverPreviewThumbnailViewSelectedCover(CoverPreviewThumbnailView* tile, const QString& coverGUID) override;
    void paperPreviewThumbnailViewSelectedPaper(PaperPreviewThumbnailView* tile, const QString& paperGUID) override;
    void paperPreviewThumbnailViewDeletePaper(PaperPreviewThumbnailView* tile, const QString& paperGUID) override;
    void paperPreviewThumbnailViewEditPaper(PaperPreviewThumbnailView* tile, const QString& paperGUID) override;
    // The create tile of "CUSTOM".
    void createCustomTemplateAction(Control* sender);
    // The photo-paper flow saved a paper (new, renamed or with a new photo): it becomes the
    // chosen paper and the "CUSTOM" strip is filled again.
    void customPaperSaved(const QString& paperGUID);
    void addNotebookViewEditCustomPaper(AddNotebookView* sheet, Control* anchor, const QString& paperGUID) override;
    void customPaperFlowSavedCustomPaper(CustomPaperFlow* flow, const QString& paperGUID) override;
    CustomPaperFlow* customPaperFlow() const { return m_customPaperFlow.get(); }

    // Dismisses the category, photo and custom-paper popovers (the flow's too) and drops them.
    void dismissPopovers();
    void popoverControllerDidDismissPopover(PopoverController* popoverController) override;
    bool textFieldShouldReturn(TextField* textField) override;

    void createButtonAction();
    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;
    void saveNotebook();
    void closeButtonAction();

    // The classic paper number stored beside the paper's GUID; 0 for papers outside the table.
    static int classicThemeNumberForPaper(const QString& paperGUID);

private:
    void buildPanel();
    void buildCategoryChooser(const QRectF& frame, std::shared_ptr<Label>& label, void (AddNotebookView::*action)());
    std::shared_ptr<ScrollView> buildStrip(const QString& shadowImage, const QPointF& origin);
    std::shared_ptr<View> createTile(const QRectF& frame);
    static void clearStrip(std::vector<std::shared_ptr<View>>& tiles);
    void showCategoryPicker(int pickerType, Label* anchor);
    bool paperChangeNeedsAnswer();
    void applyPaperToAllPages();
    void setUpNewNotebook(ShelfItem* item);

    DelegatePointer<AddNotebookViewDelegate> m_delegate;
    DelegatePointer<AddNotebookCustomPaperDelegate> m_customPaperDelegate;
    ShelfItem* m_shelfItem = nullptr; // a row of the main context
    QString m_selectedCoverGUID;
    QString m_selectedPaperGUID;
    QString m_currentCoverCategory;
    QString m_currentPaperCategory;
    QString m_customPaperTitle;
    QString m_customPaperGUID;
    QPointer<Control> m_customPaperButton;
    std::vector<std::shared_ptr<View>> m_coversArray;
    std::vector<std::shared_ptr<View>> m_papersArray;

    std::shared_ptr<Button> m_closeButton;
    std::shared_ptr<ImageView> m_panel;
    std::shared_ptr<TextField> m_titleField;
    std::shared_ptr<LabeledButton> m_createButton;
    std::shared_ptr<Label> m_coverCategoryLabel;
    std::shared_ptr<Label> m_paperCategoryLabel;
    std::shared_ptr<ImageView> m_coverArrow;
    std::shared_ptr<ImageView> m_paperArrow;
    std::shared_ptr<ScrollView> m_coversScrollView;
    std::shared_ptr<ScrollView> m_papersScrollView;
    std::shared_ptr<PopoverController> m_categoryPopover;
    std::shared_ptr<PopoverController> m_photosPopover;
    std::shared_ptr<PopoverController> m_customPaperPopover;
    QPointer<ActionSheet> m_paperChangeQuestion;
    std::unique_ptr<CustomPaperFlow> m_customPaperFlow;
    ActionSheetRecorder m_recordSheet;
};
