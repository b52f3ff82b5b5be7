// Text on the desk: the text tool and its layer, the desk as that layer's delegate, the page's
// text-layer image and where it is drawn over pictures of the page, and the text tool's hint.
#include "desk/DeskViewController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/PageThumbnail.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "core/themes/PaperThemes.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskToolbarView.h"
#include "desk/DesktopView.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "ink/WritingSurfaceView.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "page_objects/text/TextInputAccessoryView.h"
#include "page_objects/text/TextPlacementView.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/ImageCanvas.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"

namespace {
const QSizeF kWritingSize(OffscreenTextLayerView::kWidth, OffscreenTextLayerView::kHeight);

Page* pageWithText(DeskPageStore* pages, int index)
{
    Page* page = pages ? pages->getPageManagedObject(index) : nullptr;
    return page && !page->textEntries().isEmpty() ? page : nullptr;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The text tool

void DeskViewController::textButtonAction()
{
    if (m_deskMode == DeskModeText)
        return;
    normalizeDeskMode();
    switchMode(DeskModeText);
    if (m_deskMode == DeskModeText)
        showTextFunctionHintIfNeeded();
}

// The layer lies over the writing surface with the current page's boxes; the surface stops
// drawing the flattened text meanwhile.
void DeskViewController::beginTextMode()
{
    const QRectF frame = m_writingView ? m_writingView->frame() : QRectF(QPointF(0, 18), kWritingSize);
    m_textPlacementView = std::make_shared<TextPlacementView>(frame);
    m_textPlacementView->setShelfItemManagedObject(m_shelfItem);
    m_textPlacementView->setIsLandscape(m_writingView && m_writingView->isLandscape());
    m_textPlacementView->setIsInverted(m_writingView && m_writingView->isInverted());
    m_textPlacementView->setDelegate(this);
    if (m_writingView) {
        m_coverContainerView->insertSubviewAboveSubview(m_textPlacementView, m_writingView.get());
        m_writingView->ink().setWritingMode(WritingMode::Text);
    } else {
        m_coverContainerView->addSubview(m_textPlacementView);
    }
    m_deskToolbarView->textButton()->setSelected(true);
    showTextOfPage(int(m_pageCurlView->currentPageIndex()));
}

// The boxes save, the layer goes and the surface draws the page's text again.
void DeskViewController::endTextMode()
{
    if (!m_textPlacementView)
        return;
    m_textPlacementView->textInputAccessoryView()->closeAllPopovers();
    m_textPlacementView->finalizeTextPlacement();
    m_textPlacementView->clearTextEntries(false);
    m_textPlacementView->setDelegate(nullptr);
    m_textPlacementView->removeFromSuperview();
    m_textPlacementView.reset();
    m_deskToolbarView->textButton()->setSelected(false);
    // Any other mode draws the text; the one that follows is set by the mode switch.
    if (m_writingView)
        m_writingView->ink().setWritingMode(WritingMode::Pen);
    putTextForPage(int(m_pageCurlView->currentPageIndex()));
}

void DeskViewController::showTextOfPage(int index)
{
    putTextForPage(index);
    if (!m_textPlacementView)
        return;
    m_textPlacementView->clearTextEntries(true);
    m_textPlacementView->showTextForPage(m_pages->getPageManagedObject(index));
}

void DeskViewController::orientTextLayer()
{
    if (!m_textPlacementView || !m_writingView)
        return;
    m_textPlacementView->setIsLandscape(m_writingView->isLandscape());
    m_textPlacementView->setIsInverted(m_writingView->isInverted());
}

void DeskViewController::dismissTextKeyboard()
{
    if (!m_textPlacementView)
        return;
    m_textPlacementView->textInputAccessoryView()->closeAllPopovers();
    m_textPlacementView->textInputAccessoryDoneAction();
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

QImage DeskViewController::deskPageStoreTextLayerImage(int index)
{
    return getUIImageForTextLayer(index);
}

// ---------------------------------------------------------------------------------------------
// TextPlacementDelegate

void DeskViewController::textPlacementViewRequestsScroll(double delta)
{
    m_desktopView->scrollBy(float(delta));
}

void DeskViewController::textPlacementViewRequestsRectToVisibile(const QRectF& rect)
{
    m_desktopView->scrollRectToVisible(rect);
}

// The blank page past the last is stored first, so that no record is without a page.
TextEntry* DeskViewController::textPlacementCreateNewTextEntry()
{
    const int index = int(m_pageCurlView->currentPageIndex());
    Page* page = m_pages->getPageManagedObject(index);
    if (!page) {
        const QImage image = m_writingView ? m_writingView->ink().getUIImage() : QImage();
        m_pages->setCurrentPageImage(image);
        m_pages->saveImageForPage(index, image, true, true);
        if (m_writingView)
            m_writingView->ink().setIsDirty(false);
        m_pages->setNewPageCreationFlag(false);
        m_pageCurlView->setNumberOfPages(uint32_t(m_pages->numberOfPages() + 1));
        refreshPageNumbers();
        page = m_pages->getPageManagedObject(index);
    }
    if (!page || !page->managedObjectContext())
        return nullptr; // the store refused the page; the user was told
    auto* entry = page->managedObjectContext()->insertNewObject<TextEntry>(TextEntry::kEntityName);
    entry->setPage(page);
    return entry;
}

// A blank page with no record has no text that could have changed: marking it would store an
// empty page past the last one.
void DeskViewController::textPlacementTextEntryChanged()
{
    if (m_writingView && m_pages->getPageManagedObject(int(m_pageCurlView->currentPageIndex()))) {
        m_writingView->ink().setIsDirty(true);
        m_pages->noteInput();
    }
    updateExternalDisplayAsNeeded();
}

void DeskViewController::textPlacementTextEntriesReplaced()
{
    updateExternalDisplayAsNeeded();
}

double DeskViewController::textPlacementGetOptimalFontSizeForCurrentPage(const QString& fontName)
{
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    papers.setCurrentPaperTheme(m_onScreenPageView->lastAppliedTheme());
    return papers.defaultFontSizeForFont(fontName);
}

void DeskViewController::textPlacementFontSizeSetToOptimal(double size)
{
    if (view()->viewWithTag(kFontSizeMessageTag))
        return;
    const QString text = StringFormat::format(localized("FontSizeSetToLineHeight"), int(size));
    auto message = std::make_shared<SmartMessageView>(view()->bounds(), text, SmartMessageView::TextOnlyStyle);
    message->setCenter(message->center() - QPointF(0, kFontSizeMessageRise));
    message->setTag(kFontSizeMessageTag);
    view()->addSubview(message);
    message->dismissAfterInterval(float(kFontSizeMessageDuration), this);
}

// ---------------------------------------------------------------------------------------------
// The hint

void DeskViewController::showTextFunctionHintIfNeeded()
{
    ApplicationDefaults* defaults = DataServices::sharedDataServices().appDefaultsManageObject();
    if (!defaults || !defaults->textFunctionHint().value_or(false))
        return;
    auto alert = std::make_shared<AlertView>(localized("Hint"), localized("TextToolHint"), this, QString(),
        QStringList { localized("DontShowHintAgain"), localized("OK") });
    alert->setTag(kTextHintAlertTag);
    alert->show();
}

void DeskViewController::alertViewDidDismissWithButtonIndex(AlertView* alertView, int buttonIndex)
{
    if (alertView->tag() != kTextHintAlertTag || buttonIndex != 0)
        return;
    DataServices& services = DataServices::sharedDataServices();
    if (ApplicationDefaults* defaults = services.appDefaultsManageObject()) {
        defaults->setTextFunctionHint(false);
        if (StoreStack* store = services.storeStack())
            store->commitDataChanges();
    }
}
