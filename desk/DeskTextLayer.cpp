/*
 * Keeps text mode's TextPlacementView over the writing surface and answers it for the desk.
 * beginTextMode creates the layer and switches the ink to text. endTextMode stores the boxes,
 * detaches and removes the layer, and switches the ink back to pen. Every other public call does
 * nothing while no layer exists. The delegate answers scroll the desktop view, create entries
 * (storing a blank page first when the current page has no record), mark the page dirty, and show
 * the font-size message. A hint alert for the text tool is shown while a stored setting asks for
 * it; its first button turns the setting off.
 */
#include "desk/DeskTextLayer.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "core/themes/PaperThemes.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskViewController.h"
#include "desk/DesktopView.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "ink/WritingSurfaceView.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "page_objects/text/TextInputAccessoryView.h"
#include "page_objects/text/TextPlacementView.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"

DeskTextLayer::DeskTextLayer(DeskViewController& desk, DataServices& services)
    : m_desk(desk)
    , m_services(services)
{
}

DeskTextLayer::~DeskTextLayer()
{
    // A layer still held by the view tree cannot call into this object once it is gone.
    if (m_textPlacementView)
        m_textPlacementView->setDelegate(nullptr);
}

int DeskTextLayer::currentPageIndex() const
{
    return int(m_desk.pageCurlView()->currentPageIndex());
}

// ---------------------------------------------------------------------------------------------
// The layer

// The surface stops drawing the flattened text meanwhile.
void DeskTextLayer::beginTextMode()
{
    WritingSurfaceView* surface = m_desk.writingView();
    const QRectF frame = surface ? surface->frame()
                                 : QRectF(QPointF(0, 18), QSizeF(OffscreenTextLayerView::kWidth, OffscreenTextLayerView::kHeight));
    m_textPlacementView = std::make_shared<TextPlacementView>(frame);
    m_textPlacementView->setShelfItemManagedObject(m_desk.shelfItemManagedObject());
    m_textPlacementView->setIsLandscape(surface && surface->isLandscape());
    m_textPlacementView->setIsInverted(surface && surface->isInverted());
    m_textPlacementView->setDelegate(this);
    if (surface) {
        // Inserted directly above the surface, not at the top of the container, so views already
        // above the surface stay above the layer.
        m_desk.coverContainerView()->insertSubviewAboveSubview(m_textPlacementView, surface);
        surface->ink().setWritingMode(WritingMode::Text);
    } else {
        m_desk.coverContainerView()->addSubview(m_textPlacementView);
    }
    m_desk.deskToolbarView()->textButton()->setSelected(true);
}

// Any other mode draws the text; the one that follows is set by the mode switch.
void DeskTextLayer::endTextMode()
{
    if (!m_textPlacementView)
        return;
    // Popovers close first and the boxes are stored next; only then are the entries cleared and
    // the delegate removed, so no late callback reaches the desk after removal.
    m_textPlacementView->textInputAccessoryView()->closeAllPopovers();
    m_textPlacementView->finalizeTextPlacement();
    m_textPlacementView->clearTextEntries(false);
    m_textPlacementView->setDelegate(nullptr);
    m_textPlacementView->removeFromSuperview();
    m_textPlacementView.reset();
    m_desk.deskToolbarView()->textButton()->setSelected(false);
    if (WritingSurfaceView* surface = m_desk.writingView())
        surface->ink().setWritingMode(WritingMode::Pen);
}

void DeskTextLayer::showPage(int index)
{
    if (!m_textPlacementView)
        return;
    // The old page's boxes are cleared first. The page may be null for a page not yet stored, as
    // textPlacementCreateNewTextEntry shows.
    m_textPlacementView->clearTextEntries(true);
    m_textPlacementView->showTextForPage(m_desk.pageStore()->getPageManagedObject(index));
}

void DeskTextLayer::finalizeTextPlacement()
{
    if (m_textPlacementView)
        m_textPlacementView->finalizeTextPlacement();
}

void DeskTextLayer::setHidden(bool hidden)
{
    if (m_textPlacementView)
        m_textPlacementView->setHidden(hidden);
}

void DeskTextLayer::orientTextLayer()
{
    WritingSurfaceView* surface = m_desk.writingView();
    // Both the layer and the surface are needed: the orientation is copied from the surface.
    if (!m_textPlacementView || !surface)
        return;
    m_textPlacementView->setIsLandscape(surface->isLandscape());
    m_textPlacementView->setIsInverted(surface->isInverted());
}

void DeskTextLayer::dismissTextKeyboard()
{
    if (!m_textPlacementView)
        return;
    m_textPlacementView->textInputAccessoryView()->closeAllPopovers();
    // The accessory's popovers close before its done action ends editing.
    m_textPlacementView->textInputAccessoryDoneAction();
}

void DeskTextLayer::closeAllPopovers()
{
    if (m_textPlacementView)
        m_textPlacementView->textInputAccessoryView()->closeAllPopovers();
}

// ---------------------------------------------------------------------------------------------
// TextPlacementDelegate

void DeskTextLayer::textPlacementViewRequestsScroll(double delta)
{
    m_desk.desktopView()->scrollBy(float(delta));
}

void DeskTextLayer::textPlacementViewRequestsRectToVisibile(const QRectF& rect)
{
    m_desk.desktopView()->scrollRectToVisible(rect);
}

// The blank page past the last is stored first, so that no record is without a page.
TextEntry* DeskTextLayer::textPlacementCreateNewTextEntry()
{
    const int index = currentPageIndex();
    DeskPageStore* pages = m_desk.pageStore();
    Page* page = pages->getPageManagedObject(index);
    if (!page) {
        // Saves the current page image as a real page, clears the new-page flag, then gives the
        // curl one page more than the store holds. For example, 4 stored pages after the save make
        // the curl show 5, the last one blank. The lookup is then retried.
        const DeskPageSnapshot snapshot = m_desk.pageSnapshot(true);
        pages->setCurrentPageImage(snapshot.image);
        m_desk.applyPageSave(pages->saveImageForPage(snapshot, true, true));
        pages->setNewPageCreationFlag(false);
        m_desk.pageCurlView()->setNumberOfPages(uint32_t(pages->numberOfPages() + 1));
        m_desk.refreshPageNumbers();
        page = pages->getPageManagedObject(index);
    }
    if (!page || !page->managedObjectContext())
        return nullptr; // the store refused the page; the user was told
    // The entry is created in the page's own object context and linked to the page, so it saves
    // with the page.
    auto* entry = page->managedObjectContext()->insertNewObject<TextEntry>(TextEntry::kEntityName);
    entry->setPage(page);
    return entry;
}

// A blank page with no record has no text that could have changed: marking it would store an
// empty page past the last one.
void DeskTextLayer::textPlacementTextEntryChanged()
{
    WritingSurfaceView* surface = m_desk.writingView();
    if (surface && m_desk.pageStore()->getPageManagedObject(currentPageIndex())) {
        surface->ink().setIsDirty(true);
        m_desk.pageStore()->noteInput();
    }
    // The external display is refreshed even for a blank page with no record.
    m_desk.updateExternalDisplayAsNeeded();
}

void DeskTextLayer::textPlacementTextEntriesReplaced()
{
    m_desk.updateExternalDisplayAsNeeded();
}

double DeskTextLayer::textPlacementGetOptimalFontSizeForCurrentPage(const QString& fontName)
{
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    // Sets the shared paper theme to the on-screen page's theme before asking, so the size fits
    // that page's paper; the change stays in effect for other users of the shared themes.
    papers.setCurrentPaperTheme(m_desk.onScreenPageView()->lastAppliedTheme());
    return papers.defaultFontSizeForFont(fontName);
}

void DeskTextLayer::textPlacementFontSizeSetToOptimal(double size)
{
    View* root = m_desk.view().get();
    // Only one message at a time: a message still showing under this tag suppresses the new one.
    if (root->viewWithTag(DeskViewController::kFontSizeMessageTag))
        return;
    // The size is truncated to whole points for the message text.
    const QString text = StringFormat::format(localized("FontSizeSetToLineHeight"), int(size));
    auto message = std::make_shared<SmartMessageView>(root->bounds(), text, SmartMessageView::TextOnlyStyle);
    message->setCenter(message->center() - QPointF(0, DeskViewController::kFontSizeMessageRise));
    message->setTag(DeskViewController::kFontSizeMessageTag);
    root->addSubview(message);
    // Raised above the centre and dismissed after a fixed duration, with the desk passed to the
    // dismissal.
    message->dismissAfterInterval(float(DeskViewController::kFontSizeMessageDuration), &m_desk);
}

// ---------------------------------------------------------------------------------------------
// The hint

void DeskTextLayer::showTextFunctionHintIfNeeded()
{
    ApplicationDefaults* defaults = m_services.appDefaultsManageObject();
    // A missing setting counts as off: the hint shows only when the setting is stored true.
    if (!defaults || !defaults->textFunctionHint().value_or(false))
        return;
    // Button 0 is "don't show again", which is the one the dismiss handler reacts to.
    auto alert = std::make_shared<AlertView>(localized("Hint"), localized("TextToolHint"), this, QString(),
        QStringList { localized("DontShowHintAgain"), localized("OK") });
    alert->setTag(DeskViewController::kTextHintAlertTag);
    alert->show();
}

void DeskTextLayer::alertViewDidDismissWithButtonIndex(AlertView* alertView, int buttonIndex)
{
    // Other alerts that report to this object, and the OK button, change nothing.
    if (alertView->tag() != DeskViewController::kTextHintAlertTag || buttonIndex != 0)
        return;
    if (ApplicationDefaults* defaults = m_services.appDefaultsManageObject()) {
        // The setting is committed at once so that the choice persists.
        defaults->setTextFunctionHint(false);
        if (StoreStack* store = m_services.storeStack())
            store->commitDataChanges();
    }
}
