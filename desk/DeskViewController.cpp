// The desk's view tree, its appearance, the page-number labels, the navigator's visibility, the
// keyboard and read-only mode, and the answers the application asks of the desk.
#include "desk/DeskViewController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "desk/DeskHost.h"
#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ShelfThemes.h"
#include "core/ui_common/HelpPageViewController.h"
#include "core/ui_common/ImageAdditions.h"
#include "desk/AuxiliaryPageNavigatorView.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskPenInput.h"
#include "desk/DeskPlacement.h"
#include "desk/DeskRacks.h"
#include "desk/DeskTextLayer.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskZoomController.h"
#include "desk/DesktopView.h"
#include "desk/InkPalette.h"
#include "desk/LeavesView.h"
#include "desk/PageView.h"
#include "desk/WristProtectionMarkerView.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/foundation/MemoryPolicy.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/View.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QDebug>
#include <QPixmapCache>
#include <algorithm>

namespace {
// Fills the root view, behind the desktop, the toolbar picture and the other controls laid over
// it.
const QColor kDeskGrey(43, 43, 43);
// The root view is 768 x 1004 points with its top 20 points down; the toolbar's 44 points plus the
// desktop's 960 below it fill that height exactly (44 + 960 = 1004).
const QRectF kRootFrame(0, 20, 768, 1004);
// Shared by the on-screen page view and the page curl, so both sit on the same spot inside the
// cover container; at scale 2 this is the 1472 x 1848 pixel picture the cache size is planned for.
const QRectF kPageFrame(0, 18, 736, 924);
// Two page pictures at the largest screen resolution (1472 x 1848 pixels each), with room to spare.
constexpr int kPagePicturesCacheKB = 32 * 1024;
// The writing area is the page minus its footer: it ends at y = 864 (kFooterTop), leaving the 60
// points from 864 to 924 unwritable.
const QRectF kWritingFrame(0, 18, 736, 864);
} // namespace

// Members are built in declaration order, so m_pens is set before m_penInput is made from it. The
// page store is not made here but in loadView, so it stays null until the view is first asked for.
DeskViewController::DeskViewController(DataServices& services, SmartPenEngine* pens)
    : m_services(services)
    , m_pens(pens ? pens : &SmartPenEngine::sharedSmartPenEngine())
    , m_zoom(std::make_unique<DeskZoomController>(*this, services))
    , m_racks(std::make_unique<DeskRacks>(*this, services))
    , m_text(std::make_unique<DeskTextLayer>(*this, services))
    , m_penInput(std::make_unique<DeskPenInput>(*this, *m_pens))
    , m_placement(std::make_unique<DeskPlacement>(*this))
{
}

// The steps run in a set order: everything that could call back into the desk is cut off first,
// then the parts that hold it are released, and only then the page store.
DeskViewController::~DeskViewController()
{
    // Nothing may call back into a desk that is gone: the curl, the pen engine and the page
    // store's reports hold plain pointers to it.
    m_penInput->stopListening();
    // Zoom mode ends with the desk; its autoscroll never fires into it.
    m_zoom->deskWillGo();
    if (m_pageCurlView)
        m_pageCurlView->setDelegate(nullptr);
    // The change observer is the page store, which is reset below; clearing it first keeps the
    // surface from reporting to a store that is gone.
    if (m_writingView) {
        m_writingView->ink().setDelegate(nullptr);
        m_writingView->ink().setChangeObserver(nullptr);
    }
    if (m_pages)
        m_pages->setDelegate(nullptr);
    // Racks and placement are dropped here, before the page store and the views they work with.
    m_racks.reset();
    m_placement.reset();
    MemoryPolicy::giveBackWhenQuiet();
    removeKeyCommands();
    // The lambda connected in buildNavigator captures this; it is disconnected so that a late
    // hidden change on the navigator cannot reach the desk.
    QObject::disconnect(m_navigatorHiddenObserver);
    // The loaders are joined here, before the views they never touch go.
    m_pages.reset();
    // m_shelfItem is null when the view was never loaded for a notebook, so this walk is skipped
    // then.
    if (m_shelfItem && m_shelfItem->managedObjectContext()) {
        // No page image stays cached in the main context.
        for (Page* page : m_shelfItem->pages())
            m_shelfItem->managedObjectContext()->refreshObject(page, false);
    }
}

// Only records the notebook and hands it to zoom; views already built are not rebuilt, which is
// why this must come before loadView.
void DeskViewController::setShelfItemManagedObject(ShelfItem* item)
{
    m_shelfItem = item;
    m_zoom->setNotebook(item);
}

// View tree.
void DeskViewController::loadView()
{
    // recordNotebookSettings reads the shelf item at once, so loadView cannot run without one.
    Q_ASSERT(m_shelfItem);
    // Must come first: it sets the current cover and paper themes that the back cover is generated
    // from, and it makes the page store that openCurrentPage reads.
    recordNotebookSettings();
    auto root = std::make_shared<View>(kRootFrame);
    root->setBackgroundColor(kDeskGrey);
    // The root has to be installed before the builders below, which all reach it through view().
    setView(root);
    buildPageContainer();
    buildRootControls();
    observeNotifications();
}

void DeskViewController::recordNotebookSettings()
{
    // Neighbour pages are cached only on screens whose scale is above 1.
    m_cacheNextPreviousPages = Screen::mainScale() > 1;
    // Reset so that the first viewWillAppear reads the writing position for the opening page.
    m_viewLoaded = false;
    m_alwaysInPortrait = m_shelfItem->alwaysInPortrait().value_or(false);
    CoverThemes::sharedCoverThemes().setCurrentCoverTheme(m_shelfItem->coverTheme());
    PaperThemes::sharedPaperThemes().setCurrentPaperTheme(m_shelfItem->paperTheme());
    StoreStack* store = m_services.storeStack();
    Q_ASSERT(store);
    // The page store is created here, tied to this notebook; saveNotebookState and flushPageSaves
    // treat its absence as nothing to do.
    m_pages = std::make_unique<DeskPageStore>(*store, m_shelfItem, this, m_services);
}

void DeskViewController::buildPageContainer()
{
    View* root = view().get();
    // The desktop starts under the 44-point toolbar and takes the remaining 960 points.
    m_desktopView = std::make_shared<DesktopView>(QRectF(0, 44, 768, 960), m_alwaysInPortrait);
    m_desktopView->setAutoresizingMask(View::FlexibleWidth);
    root->addSubview(m_desktopView);

    m_coverContainerView = CoverThemes::sharedCoverThemes().generateBackCover(m_shelfItem->paperTheme());
    m_desktopView->addSubview(m_coverContainerView);

    m_onScreenPageView = std::make_shared<PageView>(kPageFrame);
    m_onScreenPageView->notebookTitleLabel()->setText(m_shelfItem->title());
    // Paper and ink change at turns only: repaints draw them from pictures at screen resolution
    // instead of scaling whole pages again. Both pictures must fit the picture cache, or every
    // repaint would draw them afresh.
    QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), kPagePicturesCacheKB));
    // Device-coordinate caching keeps each picture at screen resolution, so a repaint reuses it
    // until the item is transformed again.
    m_onScreenPageView->backgroundImageView()->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    m_onScreenPageView->drawingImageView()->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    m_coverContainerView->addSubview(m_onScreenPageView);

    // Added after the page view, so the curl is drawn above it.
    m_pageCurlView = std::make_shared<LeavesView>(kPageFrame);
    m_pageCurlView->setDelegate(this);
    m_coverContainerView->addSubview(m_pageCurlView);

    // y = 1024 lies past the root's 1004-point height, so this page view is in the tree but out of
    // sight.
    m_offScreenPageView = std::make_shared<PageView>(QRectF(0, 1024, 736, 924));
    m_offScreenPageView->notebookTitleLabel()->setText(m_shelfItem->title());
    root->addSubview(m_offScreenPageView);
}

void DeskViewController::buildRootControls()
{
    // The order matters: openCurrentPage disables the toolbar's undo and redo, the wrist marker
    // takes the writing surface's frame, applyNotebookModes uses the marker and the toolbar, and
    // the quick-look button copies the page number label's frame.
    buildNavigator();
    buildToolbar();
    openCurrentPage();
    buildWristMarker();
    applyNotebookModes();
    buildQuickLookButton();
    buildPenHoverDot();
}

void DeskViewController::buildNavigator()
{
    View* root = view().get();
    // 116 points wide starting 150 from the right, so its right edge is 34 points in; on a
    // 768-point root it spans x = 618 to 734.
    m_auxNavigator = std::make_shared<AuxiliaryPageNavigatorView>(QRectF(root->bounds().width() - 150, 44, 116, 40));
    m_auxNavigator->setDelegate(this);
    // Hidden before the connection is made, so this first change does not reach the page number
    // labels.
    m_auxNavigator->setHidden(true);
    m_navigatorHiddenObserver = QObject::connect(
        m_auxNavigator.get(), &View::hiddenDidSet, this, [this](bool hidden) { setPageNumberLabelsHidden(!hidden); });
    root->addSubview(m_auxNavigator);
    // Runs before openCurrentPage sets the curl's index and count; viewWillAppear refreshes the
    // labels again.
    refreshPageNumbers();
}

void DeskViewController::buildToolbar()
{
    View* root = view().get();
    // 60 points tall under the 44-point bar, so the picture reaches 16 points below it; it takes
    // no touches, so taps fall through to what lies beneath.
    m_toolbarImageView = std::make_shared<ImageView>(QRectF(0, 0, 768, 60));
    m_toolbarImageView->setImage(ShelfThemes::sharedShelfThemes().deskToolbarImage());
    m_toolbarImageView->setUserInteractionEnabled(false);
    root->addSubview(m_toolbarImageView);

    m_deskToolbarView = std::make_shared<DeskToolbarView>(QRectF(0, 0, 768, 44), this);
    m_deskToolbarView->setAutoresizingMask(View::FlexibleWidth);
    m_deskToolbarView->debuggingButton1()->setHidden(true);
    root->addSubview(m_deskToolbarView);
    // The desk always opens in pen mode; applyNotebookModes may move it to the stored tool
    // afterwards.
    m_deskMode = DeskModePen;
    m_deskToolbarView->penButton()->setSelected(true);
}

// The curl on the notebook's page (within the pages it has) and the writing surface for it.
void DeskViewController::openCurrentPage()
{
    // The upper bound is numberOfPages itself, matching the curl's count of numberOfPages + 1:
    // with 5 stored pages a stored index of 9 opens slot 5, one past the stored pages.
    const int index = std::clamp(m_shelfItem->currentPageIndex().value_or(0), 0, m_pages->numberOfPages());
    m_pageCurlView->setCurrentPageIndex(uint32_t(index));
    m_onScreenPageView->setDate(getCreationDateForPage(index));
    m_pageCurlView->setNumberOfPages(uint32_t(m_pages->numberOfPages() + 1));
    loadInvisibleViews();
}

void DeskViewController::buildWristMarker()
{
    const QRectF w = m_writingView ? m_writingView->frame() : kWritingFrame;
    // A 30-point strip along the writing area's right edge, 24 points taller than it; with
    // kWritingFrame that is x = 736, y = 18, 30 x 888.
    m_wristProtectionMarker = std::make_shared<WristProtectionMarkerView>(QRectF(w.x() + w.width(), w.y(), 30, w.height() + 24));
    m_wristProtectionMarker->setDelegate(this);
    // Stays hidden until dismissReadonlyMode shows it for a notebook with wrist protection on.
    m_wristProtectionMarker->setHidden(true);
    m_coverContainerView->addSubview(m_wristProtectionMarker);
}

void DeskViewController::applyNotebookModes()
{
    ApplicationDefaults* defaults = appDefaults();
    // Without application defaults the desk stays in pen mode.
    const int tool = defaults ? defaults->currentTool().value_or(DeskModePen) : DeskModePen;
    // Only a plain tool comes back; stickers, photos and regions are transient.
    if (tool == DeskModeHighlighter || tool == DeskModeEraser || tool == DeskModeText)
        switchMode(tool);
    if (m_shelfItem->readOnly().value_or(false))
        setReadonlyMode();
    else
        dismissReadonlyMode();
}

void DeskViewController::buildPenHoverDot()
{
    // The desk listens before the pen state is applied, so the engine's reports from here on reach
    // it.
    m_penInput->listen();
    m_smartPenHoverIndicator = std::make_shared<ImageView>(QRectF(0, 0, 5, 5));
    m_smartPenHoverIndicator->setImage(Bundle::imageNamed(kHoverDotImage));
    m_smartPenHoverIndicator->setHidden(true);
    view()->addSubview(m_smartPenHoverIndicator);
    m_penInput->applyPenState(m_pens->isPenConnected());
    if (m_pens->isPenConnected() && !m_pens->isPenCalibrated())
        m_penInput->showCalibrationSuggestionMessage();
}


void DeskViewController::buildQuickLookButton()
{
    // The page view and the curl share kPageFrame, so the label's frame places this invisible
    // button right over the page number.
    auto button = std::make_shared<Button>(m_onScreenPageView->pageNumberLabel()->frame(), ButtonType::Custom);
    button->setTag(kQuickLookButtonTag);
    // The cast picks the overload of quickLookButtonAction that takes the sender.
    button->addTarget(this, static_cast<void (DeskViewController::*)(Control*)>(&DeskViewController::quickLookButtonAction),
        ControlEventTouchUpInside);
    m_pageCurlView->addSubview(button);
}

void DeskViewController::observeNotifications()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    m_keyboardShowObserver = center.addObserver(this, KeyboardDidShowNotification, nullptr,
        [this](const Notification& note) { keyboardWasShown(note.userInfo); });
    m_keyboardHideObserver = center.addObserver(this, KeyboardWillHideNotification, nullptr,
        [this](const Notification& note) { keyboardWillHide(note.userInfo); });
}

// The writing surface for the curl view's current page.
void DeskViewController::loadInvisibleViews()
{
    const int index = int(m_pageCurlView->currentPageIndex());
    QString error;
    // Returns null and fills error when no surface can be made; the desk then shows pages as
    // static images.
    m_writingView = WritingSurfaceView::create(kWritingFrame, &error);
    if (!m_writingView) {
        // Without GL the page still shows; it just cannot be written on.
        qWarning("DeskViewController: no writing surface: %s", qPrintable(error));
        // In this fallback the page image goes into the page view directly, and no ink delegate or
        // change observer is set.
        applyPageSettingsToCurl(index);
        m_onScreenPageView->drawingImageView()->setImage(m_pages->loadPageAtIndex(index));
        return;
    }
    // The curl's theme must be applied before the paper, since applyPaperToWritingView reads the
    // theme the page view last applied.
    applyPageSettingsToCurl(index);
    applyPaperToWritingView();
    m_writingView->ink().setDelegate(this);
    m_writingView->ink().setChangeObserver(m_pages.get());
    // Added to the cover after the page view and the curl, so it lies above both.
    m_coverContainerView->addSubview(m_writingView);
    configureBrush();
    getWritingPositionForPage(index);
    if (m_shelfItem->wristProtectionOn().value_or(false))
        m_writingView->ink().setWristProtectionOn(true);
    m_writingView->ink().putUIImage(m_pages->loadPageAtIndex(index));
    putTextForPage(index);
    // A freshly made surface has no history; undoBufferStateChanged re-enables the buttons once
    // strokes exist.
    m_deskToolbarView->undoButton()->setEnabled(false);
    m_deskToolbarView->redoButton()->setEnabled(false);
}

void DeskViewController::applyPageSettingsToCurl(int index)
{
    const QString paper = getThemeForPage(index);
    m_onScreenPageView->applyTheme(paper);
    m_pageCurlView->applyTheme(paper);
}

void DeskViewController::applyPaperToWritingView()
{
    if (!m_writingView)
        return;
    PaperThemes& papers = PaperThemes::sharedPaperThemes();
    // The full paper picture follows the theme of this page, while the bunch corner follows the
    // notebook's paper theme.
    m_writingView->ink().setBackgroundTexture(papers.paperFullImageForTheme(m_onScreenPageView->lastAppliedTheme()),
        CoverThemes::sharedCoverThemes().coverCornerImage(),
        papers.bunchCornerImageForTheme(m_shelfItem->paperTheme()));
}

void DeskViewController::configureBrush()
{
    ApplicationDefaults* defaults = appDefaults();
    // Missing defaults or a missing stored size fall back to a width of 3.
    const float size = defaults ? defaults->currentPenSize().value_or(3) : 3;
    const std::optional<int> colorIndex = defaults ? defaults->currentPenColor() : std::nullopt;
    InkSurface& ink = m_writingView->ink();
    ink.setWritingMode(WritingMode::Pen);
    // Negative sizes become 0 and fractions are cut, so 2.7 gives a brush of 2.
    ink.setBrushWidth(uint32_t(std::max(0.0f, size)));
    ink.setColor(InkPalette::penColor(colorIndex));
}

// Appearance.
void DeskViewController::viewWillAppear(bool)
{
    // Only the finder changes the pages under the desk; after the help page, the tweet composer or
    // the calibration the page stays as it was, unsaved strokes and the zoom target included.
    m_pageReadOnAppearance = !m_viewLoaded || m_returningFromFinder;
    // After the help page or calibration both flags are false: the page is not read again and zoom
    // is not told of it in viewDidAppear.
    if (!m_viewLoaded) {
        getWritingPositionForPage(int(m_pageCurlView->currentPageIndex()));
        m_viewLoaded = true;
    } else if (m_returningFromFinder) {
        reloadNotebook();
    }
    // Runs on every appearance, as the finder may have changed the page count or index.
    refreshPageNumbers();
    if (m_returningFromFinder) {
        // The finder may have been shown in another orientation.
        animatePreRotation(interfaceOrientation());
        animatePostRotation();
        m_returningFromFinder = false;
    }
}

// After the finder: the pages, their order and the current index may all have changed.
void DeskViewController::reloadNotebook()
{
    // Same clamp as openCurrentPage, but the existing surface is reused instead of being made
    // again.
    const int index = std::clamp(m_shelfItem->currentPageIndex().value_or(0), 0, m_pages->numberOfPages());
    m_pageCurlView->setCurrentPageIndex(uint32_t(index));
    m_onScreenPageView->setDate(getCreationDateForPage(index));
    m_pageCurlView->setNumberOfPages(uint32_t(m_pages->numberOfPages() + 1));
    const QImage image = m_pages->loadPageAtIndex(index);
    applyPageSettingsToCurl(index);
    // Runs after the curl's theme is applied, since the paper follows the theme the page view
    // took.
    applyPaperToWritingView();
    showPageOnSurface(index, image);
    showTextOfPage(index);
}

void DeskViewController::showPageOnSurface(int index, const QImage& image)
{
    if (!m_writingView) {
        m_onScreenPageView->drawingImageView()->setImage(image);
        return;
    }
    m_writingView->ink().putUIImage(image);
    getWritingPositionForPage(index);
}

void DeskViewController::viewDidAppear(bool)
{
    installKeyCommands();
    // Zoom hears of the page only when this appearance read it afresh, so an unchanged page keeps
    // its zoom target.
    if (m_pageReadOnAppearance)
        m_zoom->pageShown(int(m_pageCurlView->currentPageIndex()));
    m_penInput->listen();
    if (m_pens->isPenConnected())
        m_pens->reloadCalibrationData();
}

void DeskViewController::zoomPanelHelpRequested()
{
    auto help = std::make_shared<HelpPageViewController>();
    presentModalViewController(help, true);
    help->imageView()->setImage(ImageAdditions::imageFromFile(QString::fromLatin1(kZoomHelpPicture)));
}

void DeskViewController::viewWillDisappear(bool)
{
    removeKeyCommands();
    // An open pen stroke is ended while the desk still listens, before the engine is let go.
    m_penInput->endOpenPenStroke();
    m_penInput->stopListening();
}

// Navigator and page numbers.
void DeskViewController::refreshAuxNavigatorDisplay()
{
    // Orientations 3 and 4 are the landscape ones, the same two the toolbar turns its buttons for.
    const bool landscape = interfaceOrientation() == 3 || interfaceOrientation() == 4;
    const bool zoomPanel = m_zoom->isZoomModeOn();
    const bool uprightInLandscape = m_alwaysInPortrait && landscape && !zoomPanel;
    const bool wristProtected = !m_shelfItem->readOnly().value_or(false) && !zoomPanel
        && m_shelfItem->wristProtectionOn().value_or(false);
    // Shown in two cases: a portrait-locked notebook held in landscape outside zoom, or wrist
    // protection on in an editable notebook outside zoom, where finger turns are off.
    m_auxNavigator->setHidden(!(uprightInLandscape || wristProtected));
}

void DeskViewController::setPageNumberLabelsHidden(bool hidden)
{
    if (m_onScreenPageView)
        m_onScreenPageView->pageNumberLabel()->setHidden(hidden);
    if (m_offScreenPageView)
        m_offScreenPageView->pageNumberLabel()->setHidden(hidden);
}

void DeskViewController::refreshPageNumbers()
{
    // n is 1-based, and m is the curl's count with its extra slot: curl index 2 of 6 gives n = 3,
    // m = 6.
    const int n = int(m_pageCurlView->currentPageIndex()) + 1;
    const int m = int(m_pageCurlView->numberOfPages());
    m_onScreenPageView->pageNumberLabel()->setText(StringFormat::format(localized("NofN"), n, m));
    if (m_auxNavigator)
        m_auxNavigator->pageNumberLabel()->setText(StringFormat::format(localized("NofNAlt"), n, m));
    m_zoom->setPageNumberText(StringFormat::format(localized("NofNAlt"), n, m));
}

// Keyboard.
void DeskViewController::keyboardWasShown(const QVariantMap& userInfo)
{
    // Repeated show reports are ignored until a hide report clears the flag.
    if (m_keyboardShown)
        return;
    const QRectF begin = view()->convertRectFromView(userInfo.value(KeyboardFrameBeginUserInfoKey).toRectF(), nullptr);
    const QRectF end = view()->convertRectFromView(userInfo.value(KeyboardFrameEndUserInfoKey).toRectF(), nullptr);
    // The height is how far the keyboard moved up: a keyboard starting at y = 1024 and ending at y
    // = 760 gives 264.
    m_desktopView->setAccessoryHeight(float(begin.y() - end.y()));
    m_keyboardShown = true;
}

void DeskViewController::keyboardWillHide(const QVariantMap&)
{
    // Text popovers close on every hide report, even when no show was recorded.
    m_text->closeAllPopovers();
    if (!m_keyboardShown)
        return;
    m_desktopView->setAccessoryHeight(0);
    m_keyboardShown = false;
}

// Read-only mode.
void DeskViewController::setReadonlyMode()
{
    m_zoom->dismissZoomMode();
    if (m_deskMode != DeskModePen)
        switchMode(DeskModePen);
    if (m_writingView)
        m_writingView->setUserInteractionEnabled(false);
    m_deskToolbarView->hideEditButtons();
    // Finger turns are allowed even with wrist protection on, since nothing can be written here.
    m_pageCurlView->setCanTurnPage(true);
    refreshAuxNavigatorDisplay();
    m_wristProtectionMarker->setHidden(true);
}

void DeskViewController::dismissReadonlyMode()
{
    if (m_writingView)
        m_writingView->setUserInteractionEnabled(true);
    m_deskToolbarView->unhideEditButtons();
    const bool wrist = m_shelfItem->wristProtectionOn().value_or(false);
    m_zoom->resumeAfterReadonly();
    m_wristProtectionMarker->setHidden(!wrist);
    refreshAuxNavigatorDisplay();
    m_deskToolbarView->wristProtectionButton()->setSelected(wrist);
    // With wrist protection on, finger turns are off, and refreshAuxNavigatorDisplay above has
    // shown the navigator in their place.
    m_pageCurlView->setCanTurnPage(!wrist);
}

bool DeskViewController::saveNotebookState(bool inBackground)
{
    if (!m_pages)
        return true;
    // Any pending text placement is finished first, so the snapshot includes it.
    m_text->finalizeTextPlacement();
    // The result marks the surface clean only when the store reports that the page was saved.
    return applyPageSave(m_pages->saveNotebookState(pageSnapshot(), inBackground));
}

bool DeskViewController::flushPageSaves()
{
    return m_pages ? m_pages->flush() : true;
}

// A pending photo or region is placed first; then the source of the photo.
void DeskViewController::photoButtonAction()
{
    normalizeDeskMode();
    m_placement->photoButtonAction();
}

// Toolbar actions of what comes with later work.
void DeskViewController::zoomButtonAction()
{
    m_zoom->zoomButtonAction();
}

// Navigator.
// A jump never starts while a finger stroke is being written: the turn would take the page
// away from under it.
bool DeskViewController::penConnected() const
{
    return m_pens->isPenConnected();
}

bool DeskViewController::strokeInProgress() const
{
    return m_writingView && m_writingView->ink().strokeInProgress();
}

void DeskViewController::auxiliaryNavigatorTurnPrevious()
{
    // While a stroke is being written, the request is simply dropped, not queued.
    if (!strokeInProgress())
        m_pageCurlView->jumpToPreviousPage();
}

void DeskViewController::auxiliaryNavigatorTurnNext()
{
    if (!strokeInProgress())
        m_pageCurlView->jumpToNextPage();
}
