#include "desk/PageView.h"

#include "core/store/Page.h"
#include "core/store/TextEntry.h"
#include "page_objects/text/FlexibleTextView.h"

#include "core/store/DataServices.h"
#include "core/themes/PaperThemes.h"
#include "platform/services/Bundle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const QColor kFooterTextColor = QColor::fromRgbF(0.5, 0.5, 0.5, 0.9);

} // namespace

PageView::PageView(const QRectF& frame)
    : View(frame)
{
    const double w = bounds().width();
    const double h = bounds().height();
    const double footerY = h - kFooterHeight;

    m_backgroundImageView = std::make_shared<ImageView>(QRectF(0, 0, w, h));
    m_drawingImageView = std::make_shared<ImageView>(QRectF(0, 0, w, footerY));

    m_pageNumberLabel = makeFooterLabel(QRectF(w / 2 - 35, footerY, 70, kFooterHeight));
    m_pageNumberLabel->setTextAlignment(TextAlignment::Center);
    m_pageNumberLabel->setBaselineAdjustment(Label::BaselineAdjustment::AlignCenters);
    m_pageNumberLabel->setMinimumFontSize(8);

    m_notebookTitleLabel = makeFooterLabel(QRectF(30, footerY, 290, kFooterHeight));
    m_notebookTitleLabel->setBaselineAdjustment(Label::BaselineAdjustment::AlignCenters);
    m_notebookTitleLabel->setMinimumFontSize(8);

    m_dateLabel = makeFooterLabel(QRectF(w - 200, footerY, 170, kFooterHeight));
    m_dateLabel->setTextAlignment(TextAlignment::Right);

    m_smartPenIndicator = std::make_shared<ImageView>(QRectF(w - 235, footerY, 170, kFooterHeight));
    m_smartPenIndicator->setContentMode(ContentMode::Center);
    m_smartPenIndicator->setImage(Bundle::imageNamed(kPenIndicatorImage));
    m_smartPenIndicator->setHidden(true);

    addSubview(m_backgroundImageView);
    addSubview(m_drawingImageView);
    addSubview(m_pageNumberLabel);
    addSubview(m_notebookTitleLabel);
    addSubview(m_dateLabel);
    addSubview(m_smartPenIndicator);
}

PageView::~PageView() = default;

std::shared_ptr<Label> PageView::makeFooterLabel(const QRectF& frame)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::fontWithName("Helvetica", 15));
    label->setTextColor(kFooterTextColor);
    label->setBackgroundColor(Qt::transparent);
    label->setAdjustsFontSizeToFitWidth(false);
    return label;
}

bool PageView::applyTheme(const QString& paperGUID)
{
    if (paperGUID == m_lastAppliedTheme)
        return false;
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    papers.setCurrentPaperTheme(paperGUID);
    // Premultiplied once here, so that no frame has to convert the whole page again.
    if (m_backgroundImageView)
        m_backgroundImageView->setImage(
            papers.paperFullImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    m_lastAppliedTheme = paperGUID;
    return true;
}

void PageView::setDate(double date)
{
    if (m_dateLabel)
        m_dateLabel->setText(DataServices::sharedDataServices().formatDateForShelfItem(date));
}

void PageView::showTextForPage(Page* page)
{
    if (!page)
        return;
    for (TextEntry* entry : page->textEntries()) {
        auto box = FlexibleTextView::rebuiltFromTextEntry(entry);
        box->setEditMode(false);
        box->setUserInteractionEnabled(false);
        addSubview(box);
    }
}
