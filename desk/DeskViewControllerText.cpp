// Text on the desk: the text tool (its layer and the desk's answers to it are DeskTextLayer's),
// the page's text-layer image and where it is drawn over pictures of the page.
#include "desk/DeskViewController.h"

#include "core/store/Page.h"
#include "core/store/PageThumbnail.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskTextLayer.h"
#include "desk/LeavesView.h"
#include "ink/WritingSurfaceView.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/ImageCanvas.h"

namespace {
const QSizeF kWritingSize(OffscreenTextLayerView::kWidth, OffscreenTextLayerView::kHeight);

Page* pageWithText(DeskPageStore* pages, int index)
{
    Page* page = pages ? pages->getPageManagedObject(index) : nullptr;
    return page && !page->textEntries().isEmpty() ? page : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The text tool; its layer is DeskTextLayer's

void DeskViewController::textButtonAction()
{
    if (m_deskMode == DeskModeText)
        return;
    normalizeDeskMode();
    switchMode(DeskModeText);
    if (m_deskMode == DeskModeText)
        m_text->showTextFunctionHintIfNeeded();
}

TextPlacementView* DeskViewController::textPlacementView() const
{
    return m_text->textPlacementView();
}

void DeskViewController::beginTextMode()
{
    m_text->beginTextMode();
    showTextOfPage(int(m_pageCurlView->currentPageIndex()));
}

// The boxes save, the layer goes and the surface draws the page's text again.
void DeskViewController::endTextMode()
{
    if (!m_text->textPlacementView())
        return;
    m_text->endTextMode();
    putTextForPage(int(m_pageCurlView->currentPageIndex()));
}

void DeskViewController::showTextOfPage(int index)
{
    putTextForPage(index);
    m_text->showPage(index);
}

// ---------------------------------------------------------------------------------------------
// The text-layer image and the pictures it is drawn over

void DeskViewController::putTextForPage(int index)
{
    if (!m_writingView)
        return;
    InkSurface& ink = m_writingView->ink();
    const bool hadText = ink.hasText();
    const bool hasText = pageWithText(m_pages.get(), index) != nullptr;
    ink.setHasText(hasText);
    if (hasText)
        ink.setTextLayerImage(getUIImageForTextLayer(int(m_pageCurlView->currentPageIndex())));
    // A page without text on a surface that showed none needs no second composite: it costs a
    // whole frame at the end of every turn.
    if (hasText || hadText)
        ink.drawFinalRenderTexture();
}

QImage DeskViewController::getUIImageForTextLayer(int index)
{
    return OffscreenTextLayerView::textLayerImageForPage(pageWithText(m_pages.get(), index));
}

void DeskViewController::renderTextLayerInCurrentContext(int index, QPainter& painter)
{
    OffscreenTextLayerView::renderTextForPage(pageWithText(m_pages.get(), index), painter);
}

QImage DeskViewController::composeTextLayerOverPageImage(int index, const QImage& pageImage)
{
    if (!pageWithText(m_pages.get(), index) || pageImage.isNull())
        return pageImage;
    ImageCanvas canvas(kWritingSize);
    if (!canvas.isValid())
        return pageImage;
    Image::drawImage(canvas.painter(), pageImage, QRectF(QPointF(), kWritingSize));
    renderTextLayerInCurrentContext(index, canvas.painter());
    return canvas.image();
}

// Pages with and without text get one thumbnail rule, at every screen scale: the one the page
// saves use.
QImage DeskViewController::composeTextLayerOverPageForThumbnail(int index, const QImage& pageImage)
{
    return PageThumbnail::thumbnailForPageImage(pageImage, getUIImageForTextLayer(index));
}
