/*
 * Builds and drives the notebook sheet. The constructor lays out a centred panel with a title
 * field, a create/save button, two category choosers and two tile strips, then fills each strip
 * with the category of the chosen cover and paper. Tile, picker, popover, text-field and
 * action-sheet callbacks all come back to this object and update m_selectedCoverGUID,
 * m_selectedPaperGUID or the strips. Photo papers go through m_customPaperDelegate, which starts
 * as the sheet and forwards to its CustomPaperFlow; the flow reports back through
 * customPaperFlowSavedCustomPaper. The create button runs paperChangeNeedsAnswer, then the action
 * sheet if needed, then saveNotebook.
 */
#include "shelf/AddNotebookView.h"

#include "core/store/ClassicPaperTable.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ThemeSupport.h"
#include "core/ui_common/LabeledButton.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Font.h"
#include "platform/foundation/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/TextField.h"
#include "shelf/CategoryPickerViewController.h"
#include "shelf/CoverPreviewThumbnailView.h"
#include "shelf/CustomPaperFlow.h"
#include "shelf/PaperPreviewThumbnailView.h"

#include <QtDebug>

namespace {
// Every control below is a subview of m_panel, so these frames and origins are measured from the
// panel's top-left corner, not from the sheet.
const QRectF kTitleFieldFrame(28, 22, 375, 30);
const QRectF kCreateButtonFrame(488, 20, 61, 31);
constexpr double kCoverCategoryY = 366;
constexpr double kPaperCategoryY = 56;
constexpr double kCategoryWidth = 200;
constexpr double kCategoryHeight = 38;
const QPointF kPaperStripOrigin(28, 92);
const QPointF kCoverStripOrigin(28, 404);
const QColor kCategoryTextColor = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3); // light grey
const QColor kCreateTileCaptionColor(91, 91, 96);
constexpr double kCreateTileCaptionInset = 20;
// Compared with the int value of getPaperOrientation() in setUpNewNotebook; on a match,
// kLockedLandscape is passed to setLockedOrientation.
constexpr int kLandscapePaper = 1;
constexpr int kLockedLandscape = 1;

// Can return null. saveNotebook and applyPaperToAllPages check for that before they use the store.
StoreStack* store()
{
    return DataServices::sharedDataServices().storeStack();
}
} // namespace

AddNotebookView::AddNotebookView(const QRectF& frame, ShelfItem* shelfItem)
    : View(frame)
    , m_shelfItem(shelfItem)
{
    setBackgroundColor(Qt::transparent);
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // The flow is built with the sheet, and m_customPaperDelegate points back at the sheet. Taps
    // on the create tile or an edit button therefore reach this flow unless setCustomPaperDelegate
    // replaces it.
    m_customPaperFlow = std::make_unique<CustomPaperFlow>(this);
    m_customPaperDelegate = this;

    // A tap anywhere outside the panel closes the sheet.
    m_closeButton = std::make_shared<Button>(bounds());
    m_closeButton->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_closeButton->addTarget(this, &AddNotebookView::closeButtonAction, ControlEventTouchUpInside);
    addSubview(m_closeButton);

    // Runs after the close button is added, so the panel lies above it and takes its own touches.
    // It also runs before the strips are filled, because the populate methods write into the
    // labels and scroll views it creates.
    buildPanel();

    // Editing starts from the notebook's stored cover and paper. Creating starts from the saved
    // defaults, which saveNotebook updates on each save.
    if (m_shelfItem) {
        m_selectedCoverGUID = m_shelfItem->coverTheme();
        m_selectedPaperGUID = m_shelfItem->paperTheme();
    } else {
        m_selectedCoverGUID = CoverThemes::sharedCoverThemes().getDefaultCoverTheme();
        m_selectedPaperGUID = PaperThemes::sharedPaperThemes().getDefaultPaperTheme();
    }
    // The chosen theme is made current before coverThemeCategoryGUID() is asked, so each strip
    // opens on the category the theme store reports for the selection.
    CoverThemes& covers = CoverThemes::sharedCoverThemes();
    covers.setCurrentCoverTheme(m_selectedCoverGUID);
    populateCoversScrollView(covers.coverThemeCategoryGUID());
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    papers.setCurrentPaperTheme(m_selectedPaperGUID);
    populatePapersScrollView(papers.paperThemeCategoryGUID());
}

AddNotebookView::~AddNotebookView()
{
    // Each delegate that points back at this sheet is cleared first, so a text field, popover or
    // flow still held elsewhere cannot call into the sheet while it is being destroyed. The flow
    // is then destroyed explicitly while the rest of the sheet still exists.
    if (m_titleField)
        m_titleField->setDelegate(nullptr);
    for (PopoverController* popover : { m_categoryPopover.get(), m_photosPopover.get(), m_customPaperPopover.get() }) {
        if (popover)
            popover->setDelegate(nullptr);
    }
    m_customPaperFlow->setDelegate(nullptr);
    m_customPaperFlow.reset();
}

void AddNotebookView::buildPanel()
{
    m_panel = std::make_shared<ImageView>(Bundle::imageNamed(QStringLiteral("add-new.png")));
    m_panel->setUserInteractionEnabled(true);
    // Centred in the sheet at a fixed size. For example, a 1024×768 sheet puts the panel's origin
    // at (1024/2 − 284, 768/2 − 324) = (228, 60); layoutSubviews repeats this on resize.
    m_panel->setFrame(QRectF(bounds().width() / 2 - kPanelWidth / 2, bounds().height() / 2 - kPanelHeight / 2,
        kPanelWidth, kPanelHeight));
    addSubview(m_panel);

    m_titleField = std::make_shared<TextField>(kTitleFieldFrame);
    m_titleField->setFont(Font::boldSystemFontOfSize(20));
    m_titleField->setTextColor(Qt::white);
    m_titleField->setReturnKeyType(ReturnKeyType::Done);
    m_titleField->setAutocapitalizationType(TextAutocapitalizationType::Words);
    m_titleField->setDelegate(this);
    // Empty when creating, so the localized placeholder shows.
    m_titleField->setText(m_shelfItem ? m_shelfItem->title() : QString());
    m_titleField->setPlaceholder(localized(QStringLiteral("TapForNotebookTitle")));
    m_panel->addSubview(m_titleField);

    m_createButton = std::make_shared<LabeledButton>(kCreateButtonFrame);
    m_createButton->setImage(Bundle::imageNamed(QStringLiteral("create-button.png")), ControlStateNormal);
    // The caption reads Save when editing and Create when creating; both go to createButtonAction.
    m_createButton->captionLabel()->setText(localized(m_shelfItem ? QStringLiteral("Save") : QStringLiteral("Create")));
    m_createButton->addTarget(this, &AddNotebookView::createButtonAction, ControlEventTouchUpInside);
    m_panel->addSubview(m_createButton);

    // Both choosers are centred across the panel: (568 − 200) / 2 = 184.
    const double x = kPanelWidth / 2 - kCategoryWidth / 2;
    buildCategoryChooser(QRectF(x, kCoverCategoryY, kCategoryWidth, kCategoryHeight), m_coverCategoryLabel,
        &AddNotebookView::coverCategoriesButtonAction);
    buildCategoryChooser(QRectF(x, kPaperCategoryY, kCategoryWidth, kCategoryHeight), m_paperCategoryLabel,
        &AddNotebookView::paperCategoriesButtonAction);
    // One image serves both arrows. Their frames are set by positionCategoryArrows once the labels
    // hold text.
    const QImage arrow = Bundle::imageNamed(QStringLiteral("category.png"));
    m_paperArrow = std::make_shared<ImageView>(arrow);
    m_coverArrow = std::make_shared<ImageView>(arrow);
    m_panel->addSubview(m_paperArrow);
    m_panel->addSubview(m_coverArrow);

    // Each strip takes its size from its shadow image.
    m_papersScrollView = buildStrip(QStringLiteral("add-new-page-scroll-shadow.png"), kPaperStripOrigin);
    m_coversScrollView = buildStrip(QStringLiteral("add-new-cover-scroll-shadow.png"), kCoverStripOrigin);
}

void AddNotebookView::buildCategoryChooser(
    const QRectF& frame, std::shared_ptr<Label>& label, void (AddNotebookView::*action)())
{
    auto button = std::make_shared<Button>(frame);
    button->addTarget(this, action, ControlEventTouchUpInside);
    m_panel->addSubview(button);
    // `label` is an out-parameter, so the caller's member receives the label that the populate
    // methods later write the category name into.
    label = std::make_shared<Label>(frame); // takes no touches: they reach the button
    label->setBackgroundColor(Qt::transparent);
    label->setTextColor(kCategoryTextColor);
    label->setFont(Font::boldSystemFontOfSize(13));
    label->setTextAlignment(TextAlignment::Center);
    m_panel->addSubview(label);
}

std::shared_ptr<ScrollView> AddNotebookView::buildStrip(const QString& shadowImage, const QPointF& origin)
{
    auto shadow = std::make_shared<ImageView>(Bundle::imageNamed(shadowImage));
    // The shadow keeps its image's own size at the given origin. The strip copies that frame and
    // is inserted beneath the shadow, so the overlay is drawn over the scrolling tiles.
    shadow->setFrame(QRectF(origin, shadow->frame().size()));
    m_panel->addSubview(shadow);
    auto strip = std::make_shared<ScrollView>(shadow->frame());
    strip->setShowsVerticalScrollIndicator(false);
    strip->setAlwaysBounceHorizontal(true);
    m_panel->insertSubviewBelowSubview(strip, shadow.get());
    return strip;
}

void AddNotebookView::layoutSubviews()
{
    // Only re-centres the panel. Its size stays kPanelWidth × kPanelHeight whatever size the sheet
    // takes through its autoresizing mask.
    m_panel->setFrame(QRectF(bounds().width() / 2 - kPanelWidth / 2, bounds().height() / 2 - kPanelHeight / 2,
        kPanelWidth, kPanelHeight));
}

void AddNotebookView::clearStrip(std::vector<std::shared_ptr<View>>& tiles)
{
    // Each tile is taken off its scroll view before the list is dropped, so a tile still held
    // elsewhere does not stay on screen.
    for (const std::shared_ptr<View>& tile : tiles)
        tile->removeFromSuperview();
    tiles.clear();
}

void AddNotebookView::populateCoversScrollView(const QString& categoryGUID)
{
    CoverThemes& covers = CoverThemes::sharedCoverThemes();
    // Rebuilds the cover strip for one category. A category named Classic with 7 covers reads
    // "Classic (7)" and gets a content width of 7 × 150 = 1050.
    m_currentCoverCategory = categoryGUID;
    clearStrip(m_coversArray);
    const QStringList themes = covers.getCoverThemesForCategory(categoryGUID);
    m_coverCategoryLabel->setText(StringFormat::format(QStringLiteral("%@ (%d)"),
        covers.getCoverThemeCategoryNameForGUID(categoryGUID), int(themes.size())));
    // Runs after the label's text changes, because each arrow sits just right of its label's
    // centred text.
    positionCategoryArrows();

    const double height = m_coversScrollView->frame().height();
    m_coversScrollView->setContentSize(QSizeF(themes.size() * kCoverTileWidth, height));
    // Returns to the start first, so a selected tile found in the loop is scrolled into view from
    // there, without animation.
    m_coversScrollView->setContentOffset(QPointF(0, 0));
    for (int i = 0; i < themes.size(); ++i) {
        auto tile = std::make_shared<CoverPreviewThumbnailView>(
            QRectF(kCoverTileWidth * i, 0, kCoverTileWidth, height), themes[i]);
        tile->setDelegate(this);
        m_coversScrollView->addSubview(tile);
        m_coversArray.push_back(tile);
        if (themes[i] == m_selectedCoverGUID) {
            tile->setSelected(true);
            m_coversScrollView->scrollRectToVisible(tile->frame(), false);
        }
    }
}

// Same scheme as the cover strip with 210-wide tiles. Only in the custom category do the tiles
// show edit and delete buttons, and a create tile is appended.
void AddNotebookView::populatePapersScrollView(const QString& categoryGUID)
{
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    m_currentPaperCategory = categoryGUID;
    clearStrip(m_papersArray);
    const QStringList themes = papers.getPaperThemesForCategory(categoryGUID);
    m_paperCategoryLabel->setText(StringFormat::format(QStringLiteral("%@ (%d)"),
        papers.getPaperThemeCategoryNameForGUID(categoryGUID), int(themes.size())));
    positionCategoryArrows();

    const bool custom = categoryGUID == QLatin1String(PaperThemes::kCustomCategory);
    const double height = m_papersScrollView->frame().height();
    m_papersScrollView->setContentSize(QSizeF(themes.size() * kPaperTileWidth, height));
    m_papersScrollView->setContentOffset(QPointF(0, 0));
    for (int i = 0; i < themes.size(); ++i) {
        auto tile = std::make_shared<PaperPreviewThumbnailView>(
            QRectF(kPaperTileWidth * i, 0, kPaperTileWidth, height), themes[i]);
        tile->setDelegate(this);
        // Each new tile gets the current recorder, so an action sheet it shows is reported like
        // the sheet's own.
        tile->setVisibleActionSheetRecorder(m_recordSheet);
        tile->editPaperButton()->setHidden(!custom);
        tile->deletePaperButton()->setHidden(!custom);
        m_papersScrollView->addSubview(tile);
        m_papersArray.push_back(tile);
        if (themes[i] == m_selectedPaperGUID) {
            tile->setSelected(true);
            m_papersScrollView->scrollRectToVisible(tile->frame(), false);
        }
    }
    if (custom) {
        // The create tile follows the last theme and widens the content by one tile. Three custom
        // papers put tiles at 0, 210 and 420, the create tile at 630, and the content width at
        // 840.
        auto create = createTile(QRectF(themes.size() * kPaperTileWidth, 0, kPaperTileWidth, height));
        m_papersScrollView->addSubview(create);
        // Kept in m_papersArray so the next clearStrip removes it too. The dynamic_casts over that
        // list skip it because it is not a paper tile.
        m_papersArray.push_back(create);
        m_papersScrollView->setContentSize(QSizeF(themes.size() * kPaperTileWidth + kPaperTileWidth, height));
    }
}

std::shared_ptr<View> AddNotebookView::createTile(const QRectF& frame)
{
    auto button = std::make_shared<LabeledButton>(frame);
    button->setImage(Bundle::imageNamed(QStringLiteral("custom-notext.png")), ControlStateNormal);
    Label* caption = button->captionLabel();
    caption->setNumberOfLines(0);
    // The caption is inset 20 on every side of the button and may wrap. Tapping the tile calls
    // createCustomTemplateAction with this button as sender.
    caption->setFrame(caption->frame().adjusted(kCreateTileCaptionInset, kCreateTileCaptionInset,
        -kCreateTileCaptionInset, -kCreateTileCaptionInset));
    caption->setTextColor(kCreateTileCaptionColor);
    caption->setShadowColor(Qt::black);
    caption->setShadowOffset(QSizeF(0, 1));
    caption->setText(localized(QStringLiteral("CreateTemplateImage")));
    button->addTarget(this, &AddNotebookView::createCustomTemplateAction, ControlEventTouchUpInside);
    return button;
}

void AddNotebookView::positionCategoryArrows()
{
    // The text is centred in its label, so half the unused width is trimmed from each side to find
    // where the text ends. For example, a 200-wide label with 120 of text gives an inset of 40,
    // the text ends at x + 160, and the 9×7 arrow goes at x + 165, 16 below the label's top.
    const auto place = [](Label* label, ImageView* arrow) {
        if (!label || !arrow)
            return;
        const QRectF frame = label->frame();
        const double textWidth = StringDrawing::sizeWithFont(label->text(), label->font()).width();
        const double inset = (frame.width() - textWidth) / 2;
        const QRectF text = frame.adjusted(inset, 0, -inset, 0);
        arrow->setFrame(QRectF(text.right() + 5, text.y() + 16, 9, 7));
    };
    place(m_coverCategoryLabel.get(), m_coverArrow.get());
    place(m_paperCategoryLabel.get(), m_paperArrow.get());
}

void AddNotebookView::coverCategoriesButtonAction()
{
    showCategoryPicker(CategoryPickerViewController::Covers, m_coverCategoryLabel.get());
}

void AddNotebookView::paperCategoriesButtonAction()
{
    showCategoryPicker(CategoryPickerViewController::Papers, m_paperCategoryLabel.get());
}

void AddNotebookView::showCategoryPicker(int pickerType, Label* anchor)
{
    // Any earlier category popover is dropped and title editing ends before the picker shows. The
    // new popover points up from the tapped label and reports its dismissal to
    // popoverControllerDidDismissPopover.
    m_categoryPopover.reset();
    endEditing(true);
    auto picker = std::make_shared<CategoryPickerViewController>(TableViewStyle::Plain, pickerType);
    picker->setDelegate(this);
    m_categoryPopover = std::make_shared<PopoverController>(picker);
    m_categoryPopover->setDelegate(this);
    m_categoryPopover->presentPopoverFromRect(anchor->bounds(), anchor, PopoverArrowDirectionUp, true);
}

void AddNotebookView::categoryPickerCategorySelected(CategoryPickerViewController* picker, const QString& categoryGUID)
{
    // The chosen cover and paper stay as they are: the new strip marks them only when they are in it.
    if (picker->categoryPickerType() == CategoryPickerViewController::Papers)
        populatePapersScrollView(categoryGUID);
    else
        populateCoversScrollView(categoryGUID);
    // Closes every popover, the flow's included, and drops the picker's popover along with the
    // others.
    dismissPopovers();
}

void AddNotebookView::coverPreviewThumbnailViewSelectedCover(CoverPreviewThumbnailView* tile, const QString& coverGUID)
{
    // Records the choice and clears the selection flag of every cover tile in the strip, then
    // scrolls the tapped tile into view with animation.
    m_selectedCoverGUID = coverGUID;
    for (const std::shared_ptr<View>& view : m_coversArray) {
        if (auto* cover = dynamic_cast<CoverPreviewThumbnailView*>(view.get()))
            cover->setSelected(false);
    }
    m_coversScrollView->scrollRectToVisible(tile->frame(), true);
}

void AddNotebookView::paperPreviewThumbnailViewSelectedPaper(PaperPreviewThumbnailView* tile, const QString& paperGUID)
{
    // Same as for covers. The cast also skips the create tile of the custom strip.
    m_selectedPaperGUID = paperGUID;
    for (const std::shared_ptr<View>& view : m_papersArray) {
        if (auto* paper = dynamic_cast<PaperPreviewThumbnailView*>(view.get()))
            paper->setSelected(false);
    }
    m_papersScrollView->scrollRectToVisible(tile->frame(), true);
}

void AddNotebookView::createCustomTemplateAction(Control* sender)
{
    // Resets the sheet's photo-paper state for a new paper: no GUID, no title, and the create tile
    // as anchor. The empty GUID is what makes addNotebookViewEditCustomPaper start a new paper
    // instead of editing one.
    m_customPaperPopover.reset();
    m_customPaperGUID.clear();
    m_customPaperTitle.clear();
    m_customPaperButton = sender;
    if (m_customPaperDelegate)
        m_customPaperDelegate->addNotebookViewEditCustomPaper(this, sender, QString());
}

void AddNotebookView::paperPreviewThumbnailViewEditPaper(PaperPreviewThumbnailView* tile, const QString& paperGUID)
{
    // Same hand-off for an existing paper. The GUID is kept, and the tile's edit button becomes
    // the anchor.
    m_customPaperPopover.reset();
    m_customPaperGUID = paperGUID;
    m_customPaperTitle.clear();
    m_customPaperButton = tile->editPaperButton();
    if (m_customPaperDelegate)
        m_customPaperDelegate->addNotebookViewEditCustomPaper(this, tile->editPaperButton(), paperGUID);
}

void AddNotebookView::customPaperSaved(const QString& paperGUID)
{
    // The saved paper is selected before the custom strip is rebuilt, so the refill marks its tile
    // and scrolls to it.
    m_selectedPaperGUID = paperGUID;
    dismissPopovers();
    populatePapersScrollView(QLatin1String(PaperThemes::kCustomCategory));
}

void AddNotebookView::addNotebookViewEditCustomPaper(AddNotebookView*, Control* anchor, const QString& paperGUID)
{
    // An empty GUID starts a new paper; any other GUID has the flow edit that paper.
    if (paperGUID.isEmpty())
        m_customPaperFlow->createCustomTemplateAction(anchor);
    else
        m_customPaperFlow->paperPreviewThumbnailViewEditPaper(anchor, paperGUID);
}

void AddNotebookView::customPaperFlowSavedCustomPaper(CustomPaperFlow*, const QString& paperGUID)
{
    // The flow's report goes into customPaperSaved, the same entry a replacement custom-paper
    // delegate can call.
    customPaperSaved(paperGUID);
}

void AddNotebookView::paperPreviewThumbnailViewDeletePaper(PaperPreviewThumbnailView* tile, const QString& paperGUID)
{
    Q_UNUSED(tile);
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    // If the selection was the deleted paper, it falls back to getDefaultPaperTheme(). The custom
    // strip, the only one with delete buttons, is then rebuilt.
    papers.deletePaperTheme(paperGUID);
    if (paperGUID == m_selectedPaperGUID)
        m_selectedPaperGUID = papers.getDefaultPaperTheme();
    populatePapersScrollView(QLatin1String(PaperThemes::kCustomCategory));
}

void AddNotebookView::setVisibleActionSheetRecorder(ActionSheetRecorder recorder)
{
    // Kept for tiles built later and passed at once to the paper tiles already in the strip. Cover
    // tiles and the create tile do not take it.
    m_recordSheet = std::move(recorder);
    for (const std::shared_ptr<View>& view : m_papersArray) {
        if (auto* tile = dynamic_cast<PaperPreviewThumbnailView*>(view.get()))
            tile->setVisibleActionSheetRecorder(m_recordSheet);
    }
}

void AddNotebookView::setPhotosPopover(std::shared_ptr<PopoverController> popover)
{
    m_photosPopover = std::move(popover);
}

void AddNotebookView::setCustomPaperPopover(std::shared_ptr<PopoverController> popover)
{
    m_customPaperPopover = std::move(popover);
}

void AddNotebookView::dismissPopovers()
{
    // Each popover is dismissed with animation if present and then released; an empty slot is only
    // reset. The flow then dismisses its own popovers.
    for (std::shared_ptr<PopoverController>* popover : { &m_categoryPopover, &m_photosPopover, &m_customPaperPopover }) {
        if (*popover)
            (*popover)->dismissPopoverAnimated(true);
        popover->reset();
    }
    m_customPaperFlow->dismissPopovers();
}

void AddNotebookView::popoverControllerDidDismissPopover(PopoverController* popoverController)
{
    Q_UNUSED(popoverController);
    // Any dismissal releases all three popovers, not only the one that went; the argument is not
    // consulted.
    m_categoryPopover.reset();
    m_photosPopover.reset();
    m_customPaperPopover.reset();
}

bool AddNotebookView::textFieldShouldReturn(TextField* textField)
{
    // The Done key just ends editing; the title is read only when saving.
    textField->endEditing(true);
    return true;
}

bool AddNotebookView::paperChangeNeedsAnswer()
{
    // True only when editing, when the chosen paper differs from the notebook's stored paper, and
    // when the notebook already has pages. A new notebook, an unchanged paper or a notebook with
    // no pages saves at once.
    return m_shelfItem && m_selectedPaperGUID != m_shelfItem->paperTheme() && !m_shelfItem->pages().isEmpty();
}

void AddNotebookView::createButtonAction()
{
    // Ends editing first so the title field's text is final before saveNotebook reads it.
    endEditing(true);
    if (!paperChangeNeedsAnswer()) {
        saveNotebook();
        return;
    }
    // The button order must line up with PaperChangeAnswer, because
    // actionSheetDidDismissWithButtonIndex compares the index with those values.
    auto question = std::make_shared<ActionSheet>(localized(QStringLiteral("PaperChangeNotice")), this, QString(),
        localized(QStringLiteral("ApplyToAllPages")),
        QStringList { localized(QStringLiteral("DefaultGoingForward")), localized(QStringLiteral("Cancel")) });
    m_paperChangeQuestion = question.get(); // the platform's list of shown sheets holds it
    if (m_recordSheet)
        m_recordSheet(question.get());
    question->showFromRect(m_createButton->bounds(), m_createButton.get(), true);
}

void AddNotebookView::actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex)
{
    Q_UNUSED(actionSheet);
    // The question is cleared and the recorder is told the sheet has gone, whatever the answer.
    m_paperChangeQuestion = nullptr;
    if (m_recordSheet)
        m_recordSheet(nullptr);
    // ApplyToAllPages rewrites the pages before saving. DefaultGoingForward saves the notebook's
    // paper alone. Any other index, such as Cancel, saves nothing and leaves the sheet open.
    if (buttonIndex == ApplyToAllPages) {
        applyPaperToAllPages();
        saveNotebook();
    } else if (buttonIndex == DefaultGoingForward) {
        saveNotebook();
    }
}

void AddNotebookView::applyPaperToAllPages()
{
    StoreStack* stack = store();
    // Does nothing without a store or a notebook.
    if (!stack || !m_shelfItem)
        return;
    for (Page* page : m_shelfItem->pages()) {
        page->setPaperTheme(m_selectedPaperGUID);
        // Each page is committed and refreshed right after its change, so there is one commit per
        // page, not one at the end.
        stack->commitDataChanges();
        stack->managedObjectContext()->refreshObject(page, false);
    }
}

void AddNotebookView::setUpNewNotebook(ShelfItem* item)
{
    // Used only for a notebook created here. The chosen paper is made current first because the
    // line-height, font-size and orientation queries take no GUID.
    item->setType(0);
    item->setPasscode(std::nullopt);
    item->setLastUpdated(ThemeSupport::now());
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    papers.setCurrentPaperTheme(m_selectedPaperGUID);
    item->setZoomLineHeight(double(papers.defaultLineHeight()));
    item->setDefaultFontName(QLatin1String(kDefaultFontName));
    item->setDefaultFontSize(double(papers.defaultFontSizeForFont(QLatin1String(kDefaultFontName))));
    // A landscape paper also locks the notebook in landscape and turns off portrait-only and
    // inverted.
    if (int(papers.getPaperOrientation()) == kLandscapePaper) {
        item->setAlwaysInPortrait(false);
        item->setOrientationLock(true);
        item->setLockedOrientation(kLockedLandscape);
        item->setIsInverted(false);
    }
}

void AddNotebookView::saveNotebook()
{
    StoreStack* stack = store();
    ManagedObjectContext* context = stack ? stack->managedObjectContext() : nullptr;
    if (!context) {
        qWarning("notebook sheet: no store to save the notebook in");
        return;
    }
    // Decided before m_shelfItem is filled in, because creating sets it; it chooses whether the
    // delegate hears "added" or "updated". Without a store, nothing is written and the delegate is
    // not told.
    const bool creating = !m_shelfItem;
    if (creating) {
        // From here on the sheet holds this new item, so a second save updates it instead of
        // inserting another.
        m_shelfItem = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
        setUpNewNotebook(m_shelfItem);
    }
    m_shelfItem->setTitle(m_titleField->text());
    m_shelfItem->setTheme(classicThemeNumberForPaper(m_selectedPaperGUID));
    m_shelfItem->setCoverTheme(m_selectedCoverGUID);
    m_shelfItem->setPaperTheme(m_selectedPaperGUID);
    // Title, classic number, cover and paper are committed together in this one commit.
    stack->commitDataChanges();

    CoverThemes& covers = CoverThemes::sharedCoverThemes();
    covers.setCurrentCoverTheme(m_selectedCoverGUID);
    // These become the defaults the constructor reads for the next new notebook. They are saved
    // even when no delegate listens.
    covers.saveCurrentCoverThemeAsDefault();
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    papers.setCurrentPaperTheme(m_selectedPaperGUID);
    papers.saveCurrentPaperThemeAsDefault();

    if (!m_delegate)
        return;
    if (creating)
        m_delegate->addNotebookViewShelfItemAdded(this, m_shelfItem);
    else
        m_delegate->addNotebookViewShelfItemUpdated(this, m_shelfItem);
}

void AddNotebookView::closeButtonAction()
{
    // Saves nothing. Removing the sheet is left to the delegate.
    endEditing(true);
    if (m_delegate)
        m_delegate->addNotebookViewClosed(this);
}

int AddNotebookView::classicThemeNumberForPaper(const QString& paperGUID)
{
    // The classic table's row 10 was never given out as a number: that paper stores 0.
    constexpr int kNeverStored = 10;
    // A paper missing from the table also stores 0. For example, table number 3 stores 3, and 10
    // stores 0.
    const std::optional<int> number = ClassicPaperTable::numberForPaperTheme(paperGUID);
    return number && *number != kNeverStored ? *number : 0;
}
