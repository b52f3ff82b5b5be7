/*
 * Builds a page view from paper, ink and the renderer's footer parts, swaps the paper picture only
 * when its GUID changes, and lays a page's text entries over it as read-only boxes.
 */
#include "desk/PageView.h"

#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/TextEntry.h"
#include "page_objects/PageFooter.h"
#include "page_objects/PageRenderer.h"
#include "page_objects/text/FlexibleTextView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

PageView::PageView(const QRectF& frame)
    : View(frame)
{
    const double w = bounds().width();
    const double h = bounds().height();

    m_backgroundImageView = std::make_shared<ImageView>(QRectF(0, 0, w, h));
    // The ink stops above the footer: 924 - 60 = 864 points tall in the default frame.
    m_drawingImageView = std::make_shared<ImageView>(QRectF(0, 0, w, h - kFooterHeight));
    // The footer the page renderer draws too, so that both show one page alike.
    const PageFooter footer(bounds().size());
    m_pageNumberLabel = footer.pageNumberLabel;
    m_notebookTitleLabel = footer.notebookTitleLabel;
    m_dateLabel = footer.dateLabel;
    m_smartPenIndicator = footer.smartPenIndicator;

    // Paper first, then ink, then the footer parts on top.
    addSubview(m_backgroundImageView);
    addSubview(m_drawingImageView);
    addSubview(m_pageNumberLabel);
    addSubview(m_notebookTitleLabel);
    addSubview(m_dateLabel);
    addSubview(m_smartPenIndicator);
}

PageView::~PageView() = default;

bool PageView::applyTheme(const QString& paperGUID)
{
    // Comparing with the last GUID skips reloading the same paper image.
    if (paperGUID == m_lastAppliedTheme)
        return false;
    if (m_backgroundImageView)
        m_backgroundImageView->setImage(PageRenderer::paperImage(paperGUID));
    m_lastAppliedTheme = paperGUID;
    return true;
}

void PageView::setDate(double date)
{
    // Checked because a setter may have replaced the label with null.
    if (m_dateLabel)
        m_dateLabel->setText(DataServices::sharedDataServices().formatDateForShelfItem(date));
}

void PageView::showTextForPage(Page* page)
{
    if (!page)
        return;
    for (TextEntry* entry : page->textEntries()) {
        auto box = FlexibleTextView::rebuiltFromTextEntry(entry);
        // Each box is shown, not edited, and takes no touches; earlier boxes are not removed.
        box->setEditMode(false);
        box->setUserInteractionEnabled(false);
        addSubview(box);
    }
}
