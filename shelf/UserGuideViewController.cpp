/*
 * Reads the user guide like a notebook. The shelf item's stored page opens in a page curl view,
 * and pages are rendered from the PDF by UserGuideDocument. Rendered pages are kept as previous,
 * current and next images, so a one-page turn needs only one new render. loadView must run with
 * the shelf item set: it forces the guide's cover and paper themes, builds the page stack and the
 * bars, then opens the stored page. Saving writes the curl view's index into the shelf item and
 * commits the store; this happens before the page list opens and when leaving for the shelf.
 */
#include "shelf/UserGuideViewController.h"

#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ShelfThemes.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/DesktopView.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/foundation/Screen.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Window.h"
#include "shelf/UserGuideDocument.h"
#include "shelf/UserGuideHost.h"
#include "shelf/UserGuidePageListController.h"
#include "shelf/UserGuideToolbarView.h"

#include <algorithm>

namespace {
const QColor kGuideBackground(43, 43, 43);
const QRectF kGuideRootFrame(0, 20, 768, 1004);
// The on-screen page and the curl view share this frame, so the leaf covers the page exactly.
const QRectF kGuidePageFrame(0, 18, 736, 924);
const QColor kGuideMessageColor(90, 90, 90);
} // namespace

UserGuideViewController::UserGuideViewController(DataServices& services)
    : m_services(services)
{
}

UserGuideViewController::~UserGuideViewController()
{
    // The delegate pointers from the curl view and the popover back to this controller are cleared
    // before it goes.
    if (m_pageCurlView)
        m_pageCurlView->setDelegate(nullptr);
    if (m_pageListPopover)
        m_pageListPopover->setDelegate(nullptr);
}

// Returns null without a context. Otherwise the new item carries the localized title and the
// guide's own cover and paper themes, stays in portrait, opens at page 0 and has no passcode.
ShelfItem* UserGuideViewController::insertGuideItem(ManagedObjectContext* context, double order)
{
    if (!context)
        return nullptr;
    auto* guide = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
    guide->setType(1);
    guide->setTitle(localized("UserGuide"));
    guide->setCoverTheme(QString::fromLatin1(kCoverTheme));
    guide->setPaperTheme(QString::fromLatin1(kPaperTheme));
    guide->setAlwaysInPortrait(true);
    guide->setOrderOnShelf(order);
    guide->setCurrentPageIndex(0);
    guide->setPasscode(std::nullopt);
    return guide;
}

// The screen.
void UserGuideViewController::loadView()
{
    // Everything below reads m_shelfItem, so it must be set before the view loads.
    Q_ASSERT(m_shelfItem);
    correctThemes();
    auto root = std::make_shared<View>(kGuideRootFrame);
    root->setBackgroundColor(kGuideBackground);
    setView(root);
    buildPageContainer();
    buildBars();
    // This comes last because an unreadable guide writes on the on-screen page and hides the bar's
    // list button, and both are built above.
    openStoredPage();
}

// The guide always reads on its own paper and cover.
void UserGuideViewController::correctThemes()
{
    const QString paper = QString::fromLatin1(kPaperTheme);
    const QString cover = QString::fromLatin1(kCoverTheme);
    // The store is committed only when a theme had to change; the shared current themes are set
    // every time.
    if (m_shelfItem->paperTheme() != paper || m_shelfItem->coverTheme() != cover) {
        m_shelfItem->setPaperTheme(paper);
        m_shelfItem->setCoverTheme(cover);
        commit();
    }
    CoverThemes::sharedCoverThemes().setCurrentCoverTheme(cover);
    PaperThemes::sharedPaperThemes().setCurrentPaperTheme(paper);
}

void UserGuideViewController::buildPageContainer()
{
    View* root = view().get();
    const QString paper = QString::fromLatin1(kPaperTheme);
    // The 960-point strip starts under the 44-point bar. Its width follows the view and is reset
    // on rotation.
    m_desktopView = std::make_shared<DesktopView>(QRectF(0, 44, 768, 960), true);
    m_desktopView->setAutoresizingMask(View::FlexibleWidth);
    root->addSubview(m_desktopView);

    m_coverContainerView = CoverThemes::sharedCoverThemes().generateBackCover(paper);
    m_desktopView->addSubview(m_coverContainerView);

    // The on-screen page lives inside the cover. The curl view is added after it, so the leaf lies
    // above the page.
    m_onScreenPageView = std::make_shared<PageView>(kGuidePageFrame);
    m_onScreenPageView->notebookTitleLabel()->setText(m_shelfItem->title());
    m_onScreenPageView->dateLabel()->setHidden(true);
    m_onScreenPageView->applyTheme(paper);
    m_coverContainerView->addSubview(m_onScreenPageView);

    m_pageCurlView = std::make_shared<LeavesView>(kGuidePageFrame);
    m_pageCurlView->applyTheme(paper);
    m_pageCurlView->setDelegate(this);
    m_coverContainerView->addSubview(m_pageCurlView);

    // A second page view is parked at y 1024, below the 1004-point-high root. Only getPageSnapshot
    // uses it, to render a page with its paper and number for the leaf.
    m_offScreenPageView = std::make_shared<PageView>(QRectF(0, 1024, 736, 924));
    m_offScreenPageView->notebookTitleLabel()->setText(m_shelfItem->title());
    m_offScreenPageView->dateLabel()->setHidden(true);
    m_offScreenPageView->applyTheme(paper);
    root->addSubview(m_offScreenPageView);
}

void UserGuideViewController::buildBars()
{
    View* root = view().get();
    // The toolbar image is 1024 wide, so it covers the bar at either width. It takes no touches,
    // and the toolbar view added after it sits on top.
    m_toolbarImageView = std::make_shared<ImageView>(QRectF(0, 0, 1024, 60));
    m_toolbarImageView->setImage(ShelfThemes::sharedShelfThemes().shelfToolbarImage());
    m_toolbarImageView->setUserInteractionEnabled(false);
    root->addSubview(m_toolbarImageView);

    m_userGuideToolbarView = std::make_shared<UserGuideToolbarView>(QRectF(0, 0, 768, 44), this);
    m_userGuideToolbarView->setAutoresizingMask(View::FlexibleWidth);
    root->addSubview(m_userGuideToolbarView);
}

// A stored index outside the guide opens its nearest page.
void UserGuideViewController::openStoredPage()
{
    // An unset index opens page 0. Clamping turns a stored index past the end into the last page
    // and a negative one into the first.
    const int stored = m_shelfItem->currentPageIndex().value_or(0);
    const int index = std::clamp(stored, 0, kNumberOfPages - 1);
    m_pageCurlView->setNumberOfPages(uint32_t(kNumberOfPages));
    m_pageCurlView->setCurrentPageIndex(uint32_t(index));
    // m_documentPath, when set, takes the place of the bundled UserGuide.pdf.
    m_document = std::make_unique<UserGuideDocument>(
        m_documentPath.isEmpty() ? Bundle::pathForResource(QStringLiteral("UserGuide"), QStringLiteral("pdf")) : m_documentPath);
    // An unreadable guide stops here with the message, and the three page images stay null.
    if (!m_document->isReadable()) {
        showUnavailableMessage();
        return;
    }
    // The three neighbours are rendered up front; an index − 1 or index + 1 off either end comes
    // back as a null image.
    m_currentPageImage = getImageForPage(index);
    m_previousPageImage = getImageForPage(index - 1);
    m_nextPageImage = getImageForPage(index + 1);
    showPage(index, m_currentPageImage);
}

void UserGuideViewController::showPage(int index, const QImage& image)
{
    m_onScreenPageView->drawingImageView()->setImage(image);
    // Labels count from 1: index 0 reads as 1 of the curl view's page count.
    m_onScreenPageView->pageNumberLabel()->setText(
        StringFormat::format(localized("NofN"), index + 1, int(m_pageCurlView->numberOfPages())));
}

// Instead of empty paper: what went wrong, on the page, and nothing to turn or list.
void UserGuideViewController::showUnavailableMessage()
{
    const QSizeF area = drawingSize();
    // The label is inset 80 points on each side and 200 points high, centred vertically in the
    // page's drawing area.
    m_unavailableMessageLabel = std::make_shared<Label>(QRectF(80, area.height() / 2 - 100, area.width() - 160, 200));
    m_unavailableMessageLabel->setText(localized("UserGuideUnavailable"));
    m_unavailableMessageLabel->setNumberOfLines(0);
    m_unavailableMessageLabel->setTextAlignment(TextAlignment::Center);
    m_unavailableMessageLabel->setFont(Font::systemFontOfSize(20));
    m_unavailableMessageLabel->setTextColor(kGuideMessageColor);
    m_unavailableMessageLabel->setBackgroundColor(Qt::transparent);
    m_onScreenPageView->addSubview(m_unavailableMessageLabel);
    m_onScreenPageView->pageNumberLabel()->setText(QString());
    // Turning and the page list are both switched off, since there are no pages to show.
    m_pageCurlView->setCanTurnPage(false);
    m_userGuideToolbarView->thumbnailsButton()->setHidden(true);
}

// While the reader is on screen its page keys live on the window's view.
void UserGuideViewController::viewDidAppear(bool)
{
    // Installs the curl view's page keys on the window while the reader shows. viewWillDisappear
    // removes them, so each install is paired with a remove.
    m_keyCommands.install(view()->window(), this, KeyCommands::plainKeys(LeavesView::pageKeys()),
        [this](int key, Qt::KeyboardModifiers modifiers) { performKeyCommand(key, modifiers); });
}

void UserGuideViewController::viewWillDisappear(bool)
{
    m_keyCommands.remove();
}

bool UserGuideViewController::performKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    // Returns false, leaving the key unhandled, in any of these cases: it is not a page key, there
    // is no window, the reader is leaving, a message or spinner has blocked interaction, or the
    // view is not in front.
    const std::optional<bool> forward = LeavesView::pageKeyTurnsForward(key, modifiers);
    Window* window = isViewLoaded() ? view()->window() : nullptr;
    if (!forward || !window || m_leaving || !view()->isUserInteractionEnabled() || !window->isInFront(view().get()))
        return false;
    // A handled key goes through the curl view's tapStrip, forward or back.
    m_pageCurlView->tapStrip(*forward);
    return true;
}

bool UserGuideViewController::isGuideReadable() const
{
    return m_document && m_document->isReadable();
}

QSizeF UserGuideViewController::drawingSize() const
{
    return m_onScreenPageView->drawingImageView()->bounds().size();
}

int UserGuideViewController::currentIndex() const
{
    return int(m_pageCurlView->currentPageIndex());
}

// Pages.
QImage UserGuideViewController::getImageForPage(int index)
{
    // Out-of-range indices and an unreadable guide give a null image, which keeps the neighbours
    // past the ends of the book empty.
    if (index < 0 || index >= kNumberOfPages || !isGuideReadable())
        return QImage();
    // Pages are drawn at the on-screen page's drawing size and the screen's scale.
    return m_document->renderPage(index, drawingSize(), Screen::mainScale());
}

QImage UserGuideViewController::getPageSnapshot(const QImage& image, int pageIndex)
{
    // The off-screen page takes the image and pageIndex's number and is rendered to a snapshot,
    // then drops the image again.
    m_offScreenPageView->drawingImageView()->setImage(image);
    m_offScreenPageView->pageNumberLabel()->setText(
        StringFormat::format(localized("NofN"), pageIndex + 1, int(m_pageCurlView->numberOfPages())));
    const QImage snapshot = m_offScreenPageView->renderToImage(Screen::mainScale());
    m_offScreenPageView->drawingImageView()->setImage(QImage());
    return snapshot;
}

void UserGuideViewController::saveNotebookState()
{
    if (!m_shelfItem || !m_pageCurlView)
        return;
    // The index comes from the curl view, which tracks both turns and list jumps.
    m_shelfItem->setCurrentPageIndex(currentIndex());
    commit();
}

void UserGuideViewController::commit()
{
    // Without a store stack, nothing is committed and nothing reports it.
    if (StoreStack* store = m_services.storeStack())
        store->commitDataChanges();
}

// Turning. The page under the leaf is ready before the leaf moves: forward, the new page lies
// under the curling old one; backward, the page comes back on the leaf over the current one.
void UserGuideViewController::leavesViewInitiatedTurnToPageAtIndex(LeavesView*, uint32_t pageIndex)
{
    // Take a forward turn from 4 to 5. The leaf gets the current image numbered as index 4 (shown
    // as 5), and the page underneath shows the cached next image as index 5 (shown as 6). A jump
    // of more than one page renders the target fresh instead of using the cached neighbour.
    const int from = currentIndex();
    const int to = int(pageIndex);
    // For the turn, the reverse shading is shown and the curl view is raised above the page;
    // leavesViewDidTurnToPageAtIndex hides the shading again.
    m_pageCurlView->topPageReverseShading()->setHidden(false);
    m_coverContainerView->bringSubviewToFront(m_pageCurlView.get());
    // Remembered so that the finishing call knows which way to shift the cache.
    m_justTurnedNext = from < to;
    if (m_justTurnedNext) {
        m_pageCurlView->topPage()->setContents(getPageSnapshot(m_currentPageImage, to - 1));
        if (to != from + 1)
            m_nextPageImage = getImageForPage(to);
        showPage(to, m_nextPageImage);
    } else {
        // Going backward, the on-screen page keeps the current image while the leaf carries the
        // previous one back over it. The page view changes only when the turn finishes.
        if (to != from - 1)
            m_previousPageImage = getImageForPage(to);
        m_pageCurlView->topPage()->setContents(getPageSnapshot(m_previousPageImage, to));
    }
}

void UserGuideViewController::leavesViewDidTurnToPageAtIndex(LeavesView*, uint32_t pageIndex)
{
    const int index = int(pageIndex);
    // The leaf layers are emptied so that no snapshot stays over the new page.
    m_pageCurlView->topPage()->setContents(QImage());
    m_pageCurlView->topPageReverseImage()->setContents(QImage());
    m_pageCurlView->bottomPage()->setContents(QImage());
    // Going forward from 4 to 5: previous ← image 4, current ← image 5, next ← a render of 6,
    // which is null past the last page. The page view already shows 5 from the start of the turn.
    if (m_justTurnedNext) {
        m_previousPageImage = m_currentPageImage;
        m_currentPageImage = m_nextPageImage;
        m_nextPageImage = getImageForPage(index + 1);
    } else {
        // Going backward, the cache shifts the other way, and the page view, untouched until now,
        // shows the new current page.
        m_nextPageImage = m_currentPageImage;
        m_currentPageImage = m_previousPageImage;
        m_previousPageImage = getImageForPage(index - 1);
        showPage(index, m_currentPageImage);
    }
    m_pageCurlView->topPageReverseShading()->setHidden(true);
}

void UserGuideViewController::leavesViewNoPreviousPageTriggered(LeavesView*)
{
    showPageMessage("FirstPage");
}

void UserGuideViewController::leavesViewNoNextPageTriggered(LeavesView*)
{
    showPageMessage("LastPage");
}

void UserGuideViewController::showPageMessage(const char* key)
{
    // The message covers the whole view and blocks interaction until smartMessageDismissed, after
    // kPageMessageDuration.
    auto message = std::make_shared<SmartMessageView>(view()->bounds(), localized(QString::fromLatin1(key)), SmartMessageView::TextOnlyStyle);
    m_desktopView->addSubview(message);
    view()->setUserInteractionEnabled(false);
    message->dismissAfterInterval(float(kPageMessageDuration), this);
}

void UserGuideViewController::smartMessageDismissed(SmartMessageView*)
{
    // Interaction stays off while leaving, so a message that ends during the spinner cannot
    // unblock the reader.
    if (!m_leaving)
        view()->setUserInteractionEnabled(true);
}

// The page list.
void UserGuideViewController::thumbnailsButtonAction()
{
    // The current page is saved before the list opens, and the list starts at that same index.
    saveNotebookState();
    presentPageList();
}

void UserGuideViewController::presentPageList()
{
    auto list = std::make_shared<UserGuidePageListController>();
    list->setDelegate(this);
    list->setShelfItemManagedObject(m_shelfItem);
    list->setCurrentPage(currentIndex());
    // An older popover is dismissed at once, with its delegate cleared first so that its dismissal
    // does not call back into this controller.
    if (m_pageListPopover) {
        m_pageListPopover->setDelegate(nullptr);
        m_pageListPopover->dismissPopoverAnimated(false);
    }
    m_pageListPopover = std::make_unique<PopoverController>(list);
    m_pageListPopover->setDelegate(this);
    Button* button = m_userGuideToolbarView->thumbnailsButton();
    m_pageListPopover->presentPopoverFromRect(
        button->bounds().adjusted(10, 10, -10, -10), button, PopoverArrowDirectionUp, true);
}

void UserGuideViewController::pageSelectedFromPageList(int pageIndex)
{
    // The popover is dismissed and released here; clearing its delegate first keeps the dismissal
    // from calling back.
    if (m_pageListPopover) {
        m_pageListPopover->setDelegate(nullptr);
        m_pageListPopover->dismissPopoverAnimated(true);
        m_pageListPopover.reset();
    }
    // Picking the page already shown, or an index outside the guide, only closes the list.
    if (pageIndex == currentIndex() || pageIndex < 0 || pageIndex >= kNumberOfPages)
        return;
    m_pageCurlView->setCurrentPageIndex(uint32_t(pageIndex));
    // A jump has no cached neighbours, so all three images are rendered for the new index.
    m_currentPageImage = getImageForPage(pageIndex);
    m_nextPageImage = getImageForPage(pageIndex + 1);
    m_previousPageImage = getImageForPage(pageIndex - 1);
    showPage(pageIndex, m_currentPageImage);
}

void UserGuideViewController::popoverControllerDidDismissPopover(PopoverController* popover)
{
    // Only the popover still held is released; the dismissal of any other popover is ignored.
    if (popover == m_pageListPopover.get())
        m_pageListPopover.reset();
}

// Leaving: a spinner first, the save on the next turn, the switch on the one after.
void UserGuideViewController::backToShelfButtonAction()
{
    // A second tap while leaving is ignored.
    if (m_leaving)
        return;
    m_leaving = true;
    // The host's portrait status is cleared before the return to the shelf.
    if (m_host)
        m_host->setAlwaysInPortraitStatus(false);
    auto spinner = std::make_shared<SmartMessageView>(view()->bounds(), QStringLiteral(""), SmartMessageView::SpinnerStyle);
    m_desktopView->addSubview(spinner);
    view()->setUserInteractionEnabled(false);
    // Zero-delay calls run after the current event returns. So the spinner is in place and input
    // is blocked before the save, and the switch to the shelf waits one more turn after the save.
    RunLoop::main().performAfterDelay(this, 0, [this] { delayedBackToShelfButtonAction(); },
        QStringLiteral("delayedBackToShelfButtonAction"));
}

void UserGuideViewController::delayedBackToShelfButtonAction()
{
    // The page index is saved and committed before the host switches to the shelf and drops this
    // reader.
    saveNotebookState();
    RunLoop::main().performAfterDelay(this, 0, [this] {
        if (m_host)
            m_host->switchToShelfFromUserGuide();
    }, QStringLiteral("switchToShelfFromUserGuide"));
}

// Rotation: the page stays upright; sideways it scrolls with the container's strip.
void UserGuideViewController::willAnimateRotationToInterfaceOrientation(int orientation, double)
{
    // Orientations 3 and 4 give the 1024-point strip, and any other value gives the 768-point one;
    // the top and height stay the same.
    const double width = (orientation == 3 || orientation == 4) ? 1024 : 768;
    m_desktopView->setFrame(QRectF(0, 44, width, 960));
}

void UserGuideViewController::didRotateFromInterfaceOrientation(int)
{
    // A visible page list is presented again from the list button, so its arrow follows the button
    // after rotation.
    if (m_pageListPopover && m_pageListPopover->isPopoverVisible()) {
        Button* button = m_userGuideToolbarView->thumbnailsButton();
        m_pageListPopover->presentPopoverFromRect(
            button->bounds().adjusted(10, 10, -10, -10), button, PopoverArrowDirectionUp, true);
    }
}
