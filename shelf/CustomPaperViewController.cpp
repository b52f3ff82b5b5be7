/*
 * Builds the custom paper sheet: a name field, a photo button showing either help text or a paper
 * thumbnail, and a progress line with a spinner. Save has three paths: a photo with an existing
 * paper asks before replacing it, a photo alone makes a new paper, and an existing paper alone is
 * only renamed. Making a paper is split in two. startGenerating locks the sheet and shows
 * progress. A run-loop turn later, delayedCreateAction does the work and reports the GUID to the
 * delegate, or unlocks the sheet through generatingFailed. The photo button and the Back item both
 * ask the delegate for a new photo.
 */
#include "shelf/CustomPaperViewController.h"

#include "core/store/CustomPaper.h"
#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "core/ui_common/ImageAdditions.h"
#include "core/ui_common/LabeledButton.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/TextField.h"

namespace {

const QColor kBackground(232, 235, 240);
const QColor kCaption(80, 90, 110);

std::shared_ptr<Label> sectionLabel(const QRectF& frame, const QString& text)
{
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont(Font::boldSystemFontOfSize(14));
    label->setTextColor(kCaption);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

CustomPaperViewController::CustomPaperViewController(const QString& nibName)
    : m_nibName(nibName)
{
    setTitle(localized("CustomPaper"));
    // Save is the only bar item until a photo is set; Back arrives with setSourceImage.
    navigationItem()->setRightBarButtonItem(BarButtonItem::withSystemItem(
        BarButtonItem::SystemItem::Save, this, [this](BarButtonItem*) { createButtonAction(); }));
    setContentSizeForViewInPopover(QSizeF(kWidth, kHeight));
    // view() is asked for at once, so the fields loadView makes exist before setCustomPaperGUID or
    // setSourceImage use them.
    view();
}

CustomPaperViewController::~CustomPaperViewController()
{
    // Detached so a confirmation still on screen cannot call back into a freed sheet.
    if (m_changeQuestion)
        m_changeQuestion->setDelegate(nullptr);
}

void CustomPaperViewController::loadView()
{
    // The layout of "CustomPaperViewController4": the name above, the photo button in the middle,
    // the progress line and spinner below it.
    auto root = std::make_shared<View>(QRectF(0, 0, kWidth, kHeight));
    root->setBackgroundColor(kBackground);
    root->addSubview(sectionLabel(QRectF(20, 12, 280, 20), localized("PaperName")));
    m_paperNameTextField = std::make_shared<TextField>(QRectF(20, 36, 280, 31));
    m_paperNameTextField->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_paperNameTextField->setFont(Font::systemFontOfSize(17));
    m_paperNameTextField->setClearButtonMode(TextField::ViewMode::WhileEditing);
    root->addSubview(m_paperNameTextField);
    root->addSubview(sectionLabel(QRectF(20, 100, 280, 20), localized("PaperPhoto")));

    m_selectPaperButton = std::make_shared<LabeledButton>(QRectF(63, 130, 194, 241));
    Label* caption = m_selectPaperButton->captionLabel();
    caption->setTextColor(QColor(226, 226, 226));
    caption->setShadowColor(QColor(109, 113, 121));
    caption->setShadowOffset(QSizeF(0, 1));
    caption->setNumberOfLines(0);
    // The caption is inset 20 points at each side and 15 at top and bottom. It takes any number of
    // lines, so the long help text wraps.
    caption->setFrame(m_selectPaperButton->bounds().adjusted(20, 15, -20, -15));
    m_selectPaperButton->addTarget(
        this, &CustomPaperViewController::selectImageButtonAction, ControlEventTouchUpInside);
    root->addSubview(m_selectPaperButton);

    m_previewLabel = std::make_shared<Label>(QRectF(20, 380, 280, 22));
    m_previewLabel->setFont(Font::systemFontOfSize(15));
    m_previewLabel->setTextColor(kCaption);
    m_previewLabel->setTextAlignment(TextAlignment::Center);
    m_previewLabel->setBackgroundColor(Qt::transparent);
    root->addSubview(m_previewLabel);
    m_spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
    m_spinner->setCenter(QPointF(kWidth / 2, 420));
    m_spinner->setHidesWhenStopped(true);
    root->addSubview(m_spinner);
    setView(root);
    // The sheet opens with the help picture and caption until a paper or a photo replaces them.
    showHelp();
}

void CustomPaperViewController::viewDidLoad()
{
    m_paperNameTextField->setText(localized("Untitled"));
}

QString CustomPaperViewController::helpCaption()
{
    // Scaled to the screen: at scale 2 the message gets 1472 and 1848.
    const int s = int(Screen::mainScale());
    return StringFormat::format(localized("CustomTemplateHelpMessage"), 736 * s, 924 * s);
}

void CustomPaperViewController::showHelp()
{
    m_selectPaperButton->setImage(Bundle::imageNamed(kEmptyPaperImage), ControlStateNormal);
    m_selectPaperButton->captionLabel()->setText(helpCaption());
}

void CustomPaperViewController::setSourceImage(const QImage& image)
{
    // Scaling and rotation run only for a different image, judged by cache key or nullness;
    // passing the held image again just redraws the thumbnail.
    if (image.cacheKey() != m_sourceImage.cacheKey() || image.isNull() != m_sourceImage.isNull())
        m_sourceImage = ImageAdditions::scaleAndRotateImage(image);
    m_selectPaperButton->setImage(
        PaperThemes::sharedPaperThemes().generatePaperThumbnailWithImage(m_sourceImage), ControlStateNormal);
    // Cleared so the help text does not lie over the thumbnail.
    m_selectPaperButton->captionLabel()->setText("");
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withTitle(localized("Back"),
        BarButtonItem::Style::Plain, this, [this](BarButtonItem*) { backButtonAction(); }));
}

void CustomPaperViewController::setCustomPaperGUID(const QString& paperGUID)
{
    m_customPaperGUID = paperGUID;
    // An empty GUID means a new paper: the help picture and caption come back and the name is left
    // as typed.
    if (paperGUID.isEmpty()) {
        showHelp();
        return;
    }
    m_selectPaperButton->captionLabel()->setText("");
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    // Makes this paper the catalogue's current theme, which the title and thumbnail are then read
    // from.
    papers.setCurrentPaperTheme(paperGUID);
    m_paperNameTextField->setText(papers.paperThemeTitle());
    m_selectPaperButton->setImage(papers.paperThumbnailImage(), ControlStateNormal);
}

void CustomPaperViewController::selectImageButtonAction()
{
    if (CustomPaperViewControllerDelegate* d = m_delegate)
        d->customPaperViewControllerSelectSourceImage(this);
}

void CustomPaperViewController::backButtonAction()
{
    // Back opens the photo library again, just as the photo button does.
    selectImageButtonAction();
}

void CustomPaperViewController::createButtonAction()
{
    // Ignored while a paper is being made.
    if (m_generating)
        return;
    const bool hasPhoto = !m_sourceImage.isNull();
    const bool hasPaper = !m_customPaperGUID.isEmpty();
    // With neither a photo nor a paper, Save does nothing.
    if (hasPhoto && hasPaper) {
        m_changeQuestion = std::make_shared<ActionSheet>(localized("TemplateChangeCaution"), this, QString(),
            localized("YesPleaseChange"), QStringList { localized("Cancel") });
        m_changeQuestion->showInView(view().get());
    } else if (hasPhoto) {
        startGenerating();
    } else if (hasPaper) {
        // A new name only: the pictures stay.
        PaperThemes& papers = PaperThemes::sharedPaperThemes();
        papers.setCurrentPaperTheme(m_customPaperGUID);
        if (CustomPaper* paper = papers.customPaper()) {
            paper->setPaperName(trimmedName());
            // Changes are committed only when a store stack exists; the delegate is told of the
            // save in any case.
            if (StoreStack* store = DataServices::sharedDataServices().storeStack())
                store->commitDataChanges();
        }
        if (CustomPaperViewControllerDelegate* d = m_delegate)
            d->customPaperViewControllerSavedCustomPaper(this, m_customPaperGUID);
    }
}

void CustomPaperViewController::actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex)
{
    // The sheet is released only when it is this controller's question. Button 0 starts
    // generating, and any other index leaves the sheet as it was.
    if (actionSheet == m_changeQuestion.get())
        m_changeQuestion.reset();
    if (buttonIndex == 0)
        startGenerating();
}

void CustomPaperViewController::setBarItemsEnabled(bool enabled)
{
    // Back is absent until a photo is set, so a null item is skipped.
    for (const auto& item : { navigationItem()->leftBarButtonItem(), navigationItem()->rightBarButtonItem() })
        if (item)
            item->setEnabled(enabled);
}

void CustomPaperViewController::startGenerating()
{
    // The bar lies outside the view: Save and Back are turned off too, so nothing runs twice.
    m_generating = true;
    setBarItemsEnabled(false);
    view()->setUserInteractionEnabled(false);
    m_spinner->startAnimating();
    m_previewLabel->setText(localized("GeneratingPaper"));
    // The next turn, so the message is drawn before the work begins.
    RunLoop::main().performAfterDelay(this, 0, [this] { delayedCreateAction(); }, "delayedCreateAction");
}

QString CustomPaperViewController::trimmedName() const
{
    QString name = m_paperNameTextField->text();
    // Only spaces and tabs are cut from both ends: " Notes" with a trailing tab gives "Notes", and
    // an all-blank name gives an empty string. Line breaks stay.
    auto isBlank = [](QChar c) { return c == ' ' || c == '\t'; };
    while (!name.isEmpty() && isBlank(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && isBlank(name.back()))
        name.chop(1);
    return name;
}

void CustomPaperViewController::delayedCreateAction()
{
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    QString guid = m_customPaperGUID;
    // With a GUID the paper is replaced and keeps that GUID. Without one a new paper is made, and
    // an empty returned GUID counts as failure.
    if (!guid.isEmpty()) {
        if (!papers.replacePaperWithImage(m_sourceImage, trimmedName(), guid))
            return generatingFailed();
    } else {
        guid = papers.generatePaperWithImage(m_sourceImage, trimmedName());
        if (guid.isEmpty())
            return generatingFailed();
    }
    // On success m_generating stays set, so Save stays ignored while the delegate handles the
    // GUID.
    if (CustomPaperViewControllerDelegate* d = m_delegate)
        d->customPaperViewControllerSavedCustomPaper(this, guid);
}

void CustomPaperViewController::generatingFailed()
{
    // Nothing was stored: the sheet is usable again, with the user told why nothing happened.
    m_generating = false;
    m_spinner->stopAnimating();
    m_previewLabel->setText("");
    view()->setUserInteractionEnabled(true);
    setBarItemsEnabled(true);
    auto alert = std::make_shared<AlertView>(
        localized("CustomPaper"), localized("PaperCannotBeMade"), nullptr, localized("OK"), QStringList {});
    // The alert has no delegate and only an OK button.
    alert->show();
}
