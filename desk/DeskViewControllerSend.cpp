// Sending the current page from the desk: by mail, as a tweet, or to the social network's posting
// sheet.
#include "desk/DeskViewController.h"

#include "core/store/ShelfItem.h"
#include "core/themes/PaperThemes.h"
#include "desk/DeskHost.h"
#include "desk/DeskPageMail.h"
#include "desk/DeskPageStore.h"
#include "desk/LeavesView.h"
#include "page_objects/PageRenderer.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/ImageCanvas.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TweetComposeViewController.h"

#include <QPainter>

// The current page as one picture: white first, then the paper's export background over the whole
// page, the stored ink over the writing area only, and the text layer on top.
QImage DeskViewController::getCurrentPageImageForSending()
{
    const int index = int(m_pageCurlView->currentPageIndex());
    // A page with no stored object yields an empty image.
    if (!m_pages->getPageManagedObject(index))
        return {};
    const QImage ink = getImageForPage(index);
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    // The shared paper themes are switched to this page's paper so that the export background read
    // next is this page's.
    papers.setCurrentPaperTheme(getThemeForPage(index));
    const QImage paper = papers.paperExportBackgroundImage();
    const QSizeF page(PageRenderer::kWidth, PageRenderer::kHeight);
    // The canvas is page-sized at the screen's scale; if it cannot be made, an empty image is
    // returned.
    ImageCanvas canvas(page, true, Screen::mainScale());
    if (!canvas.isValid())
        return {};
    QPainter& painter = canvas.painter();
    painter.fillRect(QRectF(QPointF(), page), Qt::white);
    if (!paper.isNull())
        Image::drawImage(painter, paper, QRectF(QPointF(), page));
    // The ink fills only the top kWritingHeight of the page, so it is not stretched over the
    // footer.
    const QRectF writingArea(0, 0, PageRenderer::kWidth, PageRenderer::kWritingHeight);
    if (!ink.isNull())
        Image::drawImage(painter, ink, writingArea);
    renderTextLayerInCurrentContext(index, painter);
    return canvas.image();
}

void DeskViewController::notebookSettingsSendPageViaTwitter()
{
    dismissSettingsPopover();
    // With no host or no composer, nothing is shown.
    std::shared_ptr<TweetComposeViewController> composer = m_host ? m_host->makeTweetComposer() : nullptr;
    if (!composer)
        return;
    composer->setInitialText(QString::fromLatin1(kTweetInitialText));
    // The picture may be empty here, for a page with no stored object; it is added all the same.
    composer->addImage(getCurrentPageImageForSending());
    // Sent or cancelled, the composer goes; it holds the desk only weakly.
    composer->setCompletionHandler([desk = QPointer<DeskViewController>(this)](TweetComposeViewController::Result) {
        if (desk)
            desk->dismissModalViewControllerAnimated(true);
    });
    presentModalViewController(composer, true);
}

void DeskViewController::notebookSettingsSendPageViaFacebook()
{
    dismissSettingsPopover();
    const QImage picture = getCurrentPageImageForSending();
    // The sheet covers the desk's bounds and resizes with it; an empty picture is passed on as it
    // is.
    std::shared_ptr<View> sheet = m_host ? m_host->makeSocialPostingSheet(view()->bounds(), picture) : nullptr;
    if (!sheet)
        return;
    sheet->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    view()->addSubview(sheet);
}

void DeskViewController::notebookSettingsSendPageViaEmail()
{
    dismissSettingsPopover();
    const int index = int(m_pageCurlView->currentPageIndex());
    const QImage picture = getCurrentPageImageForSending();
    // The email path alone stops on an empty picture.
    if (picture.isNull())
        return;
    // m_pageMail keeps the mail alive until its handler runs; the handler then moves it into a
    // lambda for the next turn, so the mail is freed after the call that is still running inside
    // it returns.
    m_pageMail = std::make_unique<DeskPageMail>(picture, DeskPageMail::attachmentName(m_shelfItem->title(), index),
        [this](bool handedOver) {
            becomeFirstResponder();
            // The composer is the caller: it goes on a later turn.
            RunLoop::main().performAfterDelay(this, 0, [mail = std::shared_ptr<DeskPageMail>(std::move(m_pageMail))] { });
            // The alert shows only when the page could not be handed over.
            if (!handedOver) {
                auto alert = std::make_shared<AlertView>(QString(), localized(QStringLiteral("EmailHandOffFailed")),
                    nullptr, localized(QStringLiteral("OK")), QStringList());
                alert->show();
            }
        });
    m_pageMail->present();
}
