/*
 * Builds one paper tile. The constructor first makes the tile's paper current in the shared theme
 * catalogue, then reads its thumbnail, title and new flag from there to lay out the picture
 * button, a title strip over the button's bottom, a hidden selection image, and the edit and
 * delete icon buttons. Taps go to the delegate: a picture tap reports the selection and then shows
 * the mark. Delete first shows a confirmation sheet, which is also handed to the recorder, and
 * only a dismissal with the delete index reports the deletion. Selection lives only in the
 * selection image's hidden flag.
 */
#include "shelf/PaperPreviewThumbnailView.h"

#include "core/themes/PaperThemes.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
// The picture is centred on the tile, since 97 is half of 194 and 120 is half of 241 rounded down.
// In a 200 by 260 tile the button's frame starts at (3, 10) before integral rounding.
constexpr double kPictureWidth = 194;
constexpr double kPictureHeight = 241;
// These frames are in the tile's coordinates: the two icons stack 30 points apart, leaving 5
// points between the 27-point-high buttons.
const QRectF kEditFrame(168, 30, 30, 27);
const QRectF kDeleteFrame(168, 62, 30, 27);
// Translated by the button's width, so on the 194-wide picture the badge spans x 143 to 186, 8
// points in from the right edge.
const QRectF kPaperNewBadgeFrame(-51, 0, 43, 41); // x from the button's right edge
// Only this index, checked on dismissal, reports a deletion; every other index leaves the paper
// alone.
constexpr int kDeleteIndex = 0;
} // namespace

PaperPreviewThumbnailView::PaperPreviewThumbnailView(const QRectF& frame, const QString& paperGUID)
    : View(frame)
    , m_paperGUID(paperGUID)
{
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    // This must come first: paperThumbnailImage, paperThemeTitle and isNew below all read the
    // current theme. The catalogue's current paper stays changed after construction.
    papers.setCurrentPaperTheme(paperGUID);
    const QImage selection = Bundle::imageNamed(QStringLiteral("select-page.png"));
    const QSizeF selectionSize = Image::pointSize(selection);
    const double w = bounds().width(), h = bounds().height();

    m_button = std::make_shared<Button>(
        Geometry::integral(QRectF(w / 2 - 97, h / 2 - 120, kPictureWidth, kPictureHeight)));
    m_button->setImage(papers.paperThumbnailImage(), ControlStateNormal);
    m_button->setAdjustsImageWhenHighlighted(false);
    m_button->addTarget(this, &PaperPreviewThumbnailView::paperThumbnailImageButtonAction, ControlEventTouchUpInside);

    const QRectF button = m_button->frame();
    m_titleLabel = std::make_shared<Label>(
        QRectF(button.x() + 5, button.bottom() - 32, button.width() - 10, 25));
    m_titleLabel->setTextColor(Qt::white);
    // qRound(0.7 * 255) gives 179, so the strip is 70% opaque black.
    m_titleLabel->setBackgroundColor(QColor(0, 0, 0, qRound(0.7 * 255)));
    m_titleLabel->setFont(Font::systemFontOfSize(12));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setText(papers.paperThemeTitle());

    m_selection = std::make_shared<ImageView>(selection);
    // The selection image is sized to its point size and centred on the tile, raised 3 points.
    m_selection->setFrame(Geometry::integral(QRectF(w / 2 - selectionSize.width() / 2,
        h / 2 - selectionSize.height() / 2 - 3, selectionSize.width(), selectionSize.height())));
    m_selection->setHidden(true);

    m_editButton = iconButton(kEditFrame, QStringLiteral("icon-edit.png"));
    m_editButton->addTarget(this, &PaperPreviewThumbnailView::editPaperButtonAction, ControlEventTouchUpInside);
    m_deleteButton = iconButton(kDeleteFrame, QStringLiteral("icon-del.png"));
    m_deleteButton->addTarget(this, &PaperPreviewThumbnailView::deletePaperButtonAction, ControlEventTouchUpInside);

    if (papers.isNew()) {
        m_newBadge = std::make_shared<ImageView>(Bundle::imageNamed(QStringLiteral("new.png")));
        // The badge is a subview of the button, not the tile, so it moves with the picture.
        m_newBadge->setFrame(kPaperNewBadgeFrame.translated(button.width(), 0));
        m_button->addSubview(m_newBadge);
    }

    addSubview(m_button);
    addSubview(m_titleLabel);
    addSubview(m_selection);
    addSubview(m_editButton);
    addSubview(m_deleteButton);
}

PaperPreviewThumbnailView::~PaperPreviewThumbnailView() = default;

// The icon button gets no target here; callers add one.
std::shared_ptr<Button> PaperPreviewThumbnailView::iconButton(const QRectF& frame, const QString& image)
{
    auto button = std::make_shared<Button>(frame);
    button->setImage(Bundle::imageNamed(image), ControlStateNormal);
    return button;
}

void PaperPreviewThumbnailView::setSelected(bool selected)
{
    m_selection->setHidden(!selected);
}

bool PaperPreviewThumbnailView::getSelected() const
{
    return !m_selection->isHidden();
}

void PaperPreviewThumbnailView::paperThumbnailImageButtonAction()
{
    // The delegate is told before the mark shows, so during the call getSelected still returns the
    // old state.
    if (m_delegate)
        m_delegate->paperPreviewThumbnailViewSelectedPaper(this, m_paperGUID);
    setSelected(true);
}

void PaperPreviewThumbnailView::editPaperButtonAction()
{
    if (m_delegate)
        m_delegate->paperPreviewThumbnailViewEditPaper(this, m_paperGUID);
}

void PaperPreviewThumbnailView::deletePaperButtonAction()
{
    auto sheet = std::make_shared<ActionSheet>(localized(QStringLiteral("DeleteTemplateCaution")), this,
        QString(), localized(QStringLiteral("YesPleaseDelete")), QStringList { localized(QStringLiteral("Cancel")) });
    // The sheet's delegate is this tile, so its dismissal comes back to
    // actionSheetDidDismissWithButtonIndex.
    m_confirmation = sheet.get(); // the platform's list of shown sheets holds it while it shows
    if (m_recordSheet)
        m_recordSheet(sheet.get());
    sheet->showFromRect(m_deleteButton->bounds(), m_deleteButton.get(), true);
}

void PaperPreviewThumbnailView::actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex)
{
    Q_UNUSED(actionSheet);
    // Both records are cleared before the delete is reported, so the delegate finds no
    // confirmation showing.
    m_confirmation = nullptr;
    if (m_recordSheet)
        m_recordSheet(nullptr);
    if (buttonIndex == kDeleteIndex && m_delegate)
        m_delegate->paperPreviewThumbnailViewDeletePaper(this, m_paperGUID);
}
