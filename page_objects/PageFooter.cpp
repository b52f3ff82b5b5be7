#include "page_objects/PageFooter.h"

#include "page_objects/PageContent.h"
#include "platform/services/Bundle.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const QColor kFooterTextColor = QColor::fromRgbF(0.5, 0.5, 0.5, 0.9);

std::shared_ptr<Label> footerLabel(const QRectF& frame)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::fontWithName("Helvetica", 15));
    label->setTextColor(kFooterTextColor);
    label->setBackgroundColor(Qt::transparent);
    label->setAdjustsFontSizeToFitWidth(false);
    return label;
}

} // namespace

PageFooter::PageFooter(const QSizeF& pageSize)
{
    const double w = pageSize.width();
    const double y = pageSize.height() - kHeight;

    pageNumberLabel = footerLabel(QRectF(w / 2 - 35, y, 70, kHeight));
    pageNumberLabel->setTextAlignment(TextAlignment::Center);
    pageNumberLabel->setBaselineAdjustment(Label::BaselineAdjustment::AlignCenters);
    pageNumberLabel->setMinimumFontSize(8);

    notebookTitleLabel = footerLabel(QRectF(30, y, 290, kHeight));
    notebookTitleLabel->setBaselineAdjustment(Label::BaselineAdjustment::AlignCenters);
    notebookTitleLabel->setMinimumFontSize(8);

    dateLabel = footerLabel(QRectF(w - 200, y, 170, kHeight));
    dateLabel->setTextAlignment(TextAlignment::Right);

    smartPenIndicator = std::make_shared<ImageView>(QRectF(w - 235, y, 170, kHeight));
    smartPenIndicator->setContentMode(ContentMode::Center);
    smartPenIndicator->setImage(Bundle::imageNamed(kPenIndicatorImage));
    smartPenIndicator->setHidden(true);
}

void PageFooter::show(const PageContent& content)
{
    pageNumberLabel->setText(content.pageNumber);
    notebookTitleLabel->setText(content.notebookTitle);
    dateLabel->setText(content.date);
    smartPenIndicator->setHidden(!content.penConnected);
}
