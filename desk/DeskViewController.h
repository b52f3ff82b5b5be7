#pragma once
// The notebook editor: one instance while a notebook is open. It builds and owns the desk's view
// tree (toolbar, page container with the back cover, on-screen and off-screen page views, the
// page curl, the writing surface, the wrist-protection marker, the page navigator, the smart-pen
// hover dot), turns pages through the curl, answers the writing surface and the smart pen, and
// goes back to the shelf. It switches among the eight tool modes and answers the tool racks, lays
// itself out for the four interface orientations, and takes desktop keyboard shortcuts. The open
// notebook's pages (reads, saves, the neighbour slots and their loader threads, the idle save)
// live in its DeskPageStore; the page-model calls here forward to it.
//
// Made with the data services it reads and commits through (the application's own, or a test's);
// setShelfItemManagedObject() before the view is first asked for.
// The application it belongs to is its DeskHost (not owned; set before leaving is possible).
// Main thread only.
#include "desk/AuxiliaryPageNavigatorDelegate.h"
#include "desk/DeskPageSaveResult.h"
#include "desk/DeskPageSnapshot.h"
#include "desk/DeskPageStoreDelegate.h"
#include "desk/DeskToolbarTarget.h"
#include "desk/LeavesViewDelegate.h"
#include "desk/NotebookSettingsScreens.h"
#include "desk/PageListDelegate.h"
#include "desk/NotebookSettingsViewControllerDelegate.h"
#include "platform/ui/PopoverControllerDelegate.h"
#include "desk/WristProtectionMarkerDelegate.h"
#include "core/ui_common/SmartMessageDelegate.h"
#include "ink/WritingSurfaceViewDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ApplicationDefaults;
class DataServices;
class DeskHost;
class DeskPageMail;
class DeskPageStore;
class DeskPenInput;
class DeskPlacement;
class DeskRacks;
class DeskTextLayer;
class DeskToolbarView;
class DeskZoomController;
class DesktopView;
class ImageView;
class LeavesView;
class PageView;
class QPainter;
class TextPlacementView;
class ShelfItem;
class SmartPenEngine;
class View;
class WristProtectionMarkerView;
class WritingSurfaceView;
class AuxiliaryPageNavigatorView;
class EraserRackView;
class MarkerRackView;
class PenRackView;
class PopoverController;
class NotebookSettingsViewController;

class DeskViewController : public ViewController,
                           public LeavesViewDelegate,
                           public WritingSurfaceViewDelegate,
                           public DeskToolbarTarget,
                           public AuxiliaryPageNavigatorDelegate,
                           public WristProtectionMarkerDelegate,
                           public SmartMessageDelegate,
                           public DeskPageStoreDelegate,
                           public NotebookSettingsViewControllerDelegate,
                           public PopoverControllerDelegate,
                           public PageListDelegate {
    Q_OBJECT
public:
    // Desk tool modes (stored as ApplicationDefaults.currentTool).
    enum DeskMode : int32_t {
        DeskModePen = 0,
        DeskModeHighlighter = 1,
        DeskModeEraser = 2,
        DeskModeStickers = 3,
        DeskModePhotoLibrary = 4,
        DeskModeCamera = 5,
        DeskModeClipboard = 6,
        DeskModeText = 7,
    };
    static constexpr int kQuickLookButtonTag = 111;
    static constexpr int kZoomPanelPageButtonTag = 333;
    static constexpr int kMultitaskingWarningTag = 898;
    // The "SavingNotebook" message while a changed page is stored before the page list or the finder.
    static constexpr int kSavingMessageTag = 125453;
    static constexpr double kNoPagesMessageDuration = 1.0;
    static constexpr double kPageMessageDuration = 0.5;
    static constexpr float kMarkerOffset = 74;
    static constexpr double kFooterTop = 864, kFooterBottom = 924, kFooterMiddle = 368, kPageWidth = 736;
    static constexpr const char* kHoverDotImage = "gray-dot.png";
    static constexpr int kFontSizeMessageTag = 99999;
    static constexpr int kTextHintAlertTag = 999;
    static constexpr double kFontSizeMessageDuration = 2.0;
    static constexpr double kFontSizeMessageRise = 100;
    // Every tweet of a page starts with it.
    static constexpr const char* kTweetInitialText = "#Inkwarden ";
    static constexpr const char* kZoomHelpPicture = "user_guide4_page_5.png";

    // `pens` is the smart-pen engine whose delegate the desk becomes (the process's own when null).
    explicit DeskViewController(DataServices& services, SmartPenEngine* pens = nullptr);
    ~DeskViewController() override;

    // --- what the application sets and asks
    void setShelfItemManagedObject(ShelfItem* item);
    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    DeskHost* host() const { return m_host; }
    void setHost(DeskHost* host) { m_host = host; }
    // Makes the multitasking-gestures warning overlay for a frame (the shelf's view; handed in
    // by the application so that the desk does not depend on the shelf).
    void setMultitaskingWarningFactory(std::function<std::shared_ptr<View>(const QRectF&)> factory)
    {
        m_warningFactory = std::move(factory);
    }
    // What the settings popover pushes from the shelf (the application's makers).
    void setNotebookSettingsScreens(NotebookSettingsScreens screens) { m_settingsScreens = std::move(screens); }
    void normalizeDeskMode();
    // Stores the current page index and a dirty page (in the background, or before returning).
    bool saveNotebookState(bool inBackground);
    void showMultitaskingGesturesWarning();
    // Waits for the page loaders and the page writer (quit, closing the window, termination).
    bool flushPageSaves();

    // --- view tree and appearance
    void loadView() override;
    void loadInvisibleViews();
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void refreshAuxNavigatorDisplay();
    void refreshPageNumbers();
    void setReadonlyMode();
    void dismissReadonlyMode();
    void keyboardWasShown(const QVariantMap& userInfo);
    void keyboardWillHide(const QVariantMap& userInfo);

    // --- rotation layout (DeskViewControllerRotation.cpp)
    bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;
    void animatePreRotation(int orientation);
    void animatePostRotation();
    bool firstTimeAnimation() const { return m_firstTimeAnimation; }
    int currentInterfaceOrientation() const { return m_currentInterfaceOrientation; }
    // Popovers the desk shows (the photo picker, the notebook settings, the page list); a visible
    // one is dismissed and released after a rotation.
    PopoverController* photosPopover() const { return m_photosPopover.get(); }
    PopoverController* settingsPopover() const { return m_settingsPopover.get(); }
    PopoverController* pageListPopover() const { return m_pageListPopover.get(); }
    void setPhotosPopover(std::shared_ptr<PopoverController> popover) { m_photosPopover = std::move(popover); }
    std::shared_ptr<PopoverController> takePhotosPopover() { return std::move(m_photosPopover); }
    void setSettingsPopover(std::shared_ptr<PopoverController> popover) { m_settingsPopover = std::move(popover); }
    void setPageListPopover(std::shared_ptr<PopoverController> popover) { m_pageListPopover = std::move(popover); }
    // The settings popover's list while it is open (DeskViewControllerSettings.cpp).
    NotebookSettingsViewController* notebookSettings() const;
    void dismissSettingsPopover();
    void popoverControllerDidDismissPopover(PopoverController* popover) override;
    // --- NotebookSettingsViewControllerDelegate
    void notebookSettingsViewControllerReadOnlyModeChanged() override;
    void notebookSettingsViewControllerPageTemplateChanged(
        const QString& paperGUID, bool defaultGoingForward, bool applyToAllPages) override;
    void notebookSettingsViewControllerClearPageAction() override;
    void notebookSettingsSmartPenCalibration() override;
    // Sending the current page (DeskViewControllerSend.cpp).
    void notebookSettingsSendPageViaTwitter() override;
    void notebookSettingsSendPageViaFacebook() override;
    void notebookSettingsSendPageViaEmail() override;
    // The whole page as stored (paper, ink, text; an empty footer) at the screen's scale; none
    // for a page never stored.
    QImage getCurrentPageImageForSending();
    DeskPageMail* pageMail() const { return m_pageMail.get(); }

    // --- tool modes (DeskViewControllerModes.cpp) and their racks (DeskRacks)
    int32_t deskMode() const { return m_deskMode; }
    void switchMode(int32_t mode);
    DeskRacks& racks() const { return *m_racks; }
    bool penRackOpen() const;
    bool markerRackOpen() const;
    bool eraserPickerOpen() const;
    PenRackView* penRackView() const;
    MarkerRackView* markerRackView() const;
    EraserRackView* eraserRackView() const;
    // Widths reach the surface as whole points, truncated toward zero.
    static uint32_t wholePoints(double width);

    // --- keyboard shortcuts (DeskViewControllerKeys.cpp): P pen, H highlighter, E eraser,
    // Ctrl+Z undo, Ctrl+Shift+Z and Ctrl+Y redo. Answers whether the key was used.
    bool performKeyCommand(int key, Qt::KeyboardModifiers modifiers);

    // --- page model (forwarded to the page store)
    DeskPageStore* pageStore() const { return m_pages.get(); }
    QImage getImageForPage(int index);
    QString getThemeForPage(int index);
    double getCreationDateForPage(int index);
    void getWritingPositionForPage(int index);
    void addPageIfNeeded();
    QImage getPageSnapshot(const QImage& image, int pageIndex);
    QImage currentPageImage() const;

    // --- LeavesViewDelegate
    void leavesViewInitiatedTurnToPageAtIndex(LeavesView* view, uint32_t pageIndex) override;
    void leavesViewDidTurnToPageAtIndex(LeavesView* view, uint32_t pageIndex) override;
    void leavesViewNoPreviousPageTriggered(LeavesView* view) override;
    void leavesViewNoNextPageTriggered(LeavesView* view) override;

    // --- WritingSurfaceViewDelegate
    void pointRegistered(QPointF glPoint, VertexType vertexType) override;
    void undoBufferStateChanged(int32_t undoCount, int32_t redoCount) override;
    void writingPositionChanged() override;
    void externalScreenDetected() override;
    void updateExternalDisplayAsNeeded();
    // Where the wrist-protection pointer stands for the surface's writing positions.
    static float markerPositionForPortrait(float writingPosition);
    static float markerPositionForLandscape(float writingPosition);

    // --- the smart pen (DeskPenInput, the engine's delegate while the desk is on screen)
    DeskPenInput& penInput() const { return *m_penInput; }
    bool auxInputCanPushPoints() const { return m_deskMode < DeskModeStickers; }
    bool penConnected() const;
    bool penStrokeOpen() const;
    // A page turn runs, from its start to its end.
    bool turnInProgress() const { return m_turnInProgress; }
    // A stroke is being written on the surface (finger or pen).
    bool strokeInProgress() const;

    // --- leaving
    void backToShelfButtonAction() override;
    void delayedSwitch();

    // --- toolbar
    void undoButtonAction() override;
    void redoButtonAction() override;
    void debuggingButtonAction1() override { }
    void penButtonAction() override;
    void markerButtonAction() override;
    void eraserButtonAction() override;
    void textButtonAction() override;
    void iconsButtonAction() override;
    void photoButtonAction() override;
    void copyPasteButtonAction() override;
    void wristProtectionButtonAction() override;
    void zoomButtonAction() override;
    void settingsButtonAction() override;
    void finderButtonAction() override;
    void delayedShowFinder();

    // --- navigator, marker, messages
    void auxiliaryNavigatorTurnPrevious() override;
    void auxiliaryNavigatorTurnNext() override;
    // The page list (DeskViewControllerPageList.cpp).
    void quickLookButtonAction(Control* sender) override;
    void delayedQuickLookAction(Control* sender);
    bool quickLookAllowed(Control* sender) const;
    void pageSelectedFromPageList(uint32_t pageIndex) override;
    void showPage(uint32_t index, bool refreshCurrentPage);
    // One turn after showPage: the surface, loaded with the page, takes over from the static page.
    void delayedShowPage(bool themeChanged, bool refreshPage);
    void wristProtectionMarkerMoved(float position) override;
    void smartMessageDismissed(SmartMessageView* messageView) override;

    // --- text: the text layer of text mode (DeskTextLayer) and the page's text in every picture
    DeskTextLayer& textLayer() const { return *m_text; }
    TextPlacementView* textPlacementView() const;
    // The writing surface draws page `index`'s text over the ink, or none without text.
    void putTextForPage(int index);
    // The page's text boxes as a transparent image of the writing area; null without text.
    QImage getUIImageForTextLayer(int index);
    // The page image with the page's text over it (the very image given when it has none).
    QImage composeTextLayerOverPageImage(int index, const QImage& pageImage);
    // The page's thumbnail, by the one rule every stored thumbnail follows (text or none).
    QImage composeTextLayerOverPageForThumbnail(int index, const QImage& pageImage);
    // Draws the page's text into the painter (origin at the writing area's top left, in points).
    void renderTextLayerInCurrentContext(int index, QPainter& painter);

    // --- the page store: what the desk hands it and what it hears back
    // The page on the surface now, for a save or a turn; its image is taken when the page is
    // dirty or `withImage` (a save asked for without a change).
    DeskPageSnapshot pageSnapshot(bool withImage = false);
    // Marks the surface clean when the save says so; whether the page was saved.
    bool applyPageSave(const DeskPageSaveResult& result);
    // The page on the surface changed since its last save.
    bool surfaceIsDirty() const;
    void deskPageStoreSaveDue() override;
    void deskPageStorePageUnsaved(int index) override;
    void deskPageStoreSaveFailed(int index, const QString& message) override;

    // --- zoom mode's state and the hooks the desk calls
    DeskZoomController& zoomController() const { return *m_zoom; }
    // The zoom panel's help key: the guide's page on zoom writing, as a help page over the desk.
    void zoomPanelHelpRequested();
    // --- stickers, photos and page regions (DeskPlacement)
    DeskPlacement* placement() const { return m_placement.get(); }
    // The desk owns the edit menu of the copy-paste button ("CutCopy", "Paste").
    bool canBecomeFirstResponder() const override { return true; }
    bool respondsToAction(const QString& action) const override;
    bool canPerformAction(const QString& action, QObject* sender) const override;
    void performAction(const QString& action, QObject* sender) override;

    // --- the views, for the other desk parts and tests
    DesktopView* desktopView() const { return m_desktopView.get(); }
    View* coverContainerView() const { return m_coverContainerView.get(); }
    PageView* onScreenPageView() const { return m_onScreenPageView.get(); }
    PageView* offScreenPageView() const { return m_offScreenPageView.get(); }
    LeavesView* pageCurlView() const { return m_pageCurlView.get(); }
    AuxiliaryPageNavigatorView* auxNavigator() const { return m_auxNavigator.get(); }
    ImageView* toolbarImageView() const { return m_toolbarImageView.get(); }
    DeskToolbarView* deskToolbarView() const { return m_deskToolbarView.get(); }
    WritingSurfaceView* writingView() const { return m_writingView.get(); }
    WristProtectionMarkerView* wristProtectionMarker() const { return m_wristProtectionMarker.get(); }
    ImageView* smartPenHoverIndicator() const { return m_smartPenHoverIndicator.get(); }
    bool cacheNextPreviousPages() const { return m_cacheNextPreviousPages; }
    bool alwaysInPortrait() const { return m_alwaysInPortrait; }
    bool returningFromFinder() const { return m_returningFromFinder; }
    void setReturningFromFinder(bool value) { m_returningFromFinder = value; }
    bool keyboardShown() const { return m_keyboardShown; }

private:
    // View tree.
    void recordNotebookSettings();
    void buildPageContainer();
    void buildRootControls();
    void buildNavigator();
    void buildToolbar();
    void openCurrentPage();
    void buildWristMarker();
    void applyNotebookModes();
    void buildPenHoverDot();
    void buildQuickLookButton();
    void applyPageSettingsToCurl(int index);
    void applyPaperToWritingView();
    void configureBrush();
    void observeNotifications();
    void setPageNumberLabelsHidden(bool hidden);
    void reloadNotebook();
    void showPageOnSurface(int index, const QImage& image);
    // Pages.
    // The page store starts the turn with the page left as it is now; the page turned to.
    QImage beginTurn(int from, int to);
    QImage startForwardTurn(int from, int to);
    QImage startBackwardTurn(int from, int to);
    void prepareSurfaceForTurn(int to, const QImage& image);
    void showTurnedPageOnSurface(int index, const QImage& image);
    void showPageMessage(const QString& key, double seconds = kPageMessageDuration);
    void showSavingMessage();
    void removeSavingMessage();
    void dressOffScreenPage(const QImage& image, int pageIndex);
    // Text.
    void beginTextMode();
    void endTextMode();
    // The surface draws page `index`'s text, and the layer of text mode (when there is one)
    // shows its boxes.
    void showTextOfPage(int index);
    // Modes.
    void leaveMode(int32_t mode);
    void enterMode(int32_t mode);
    // The active tool's button tapped again; false when the switch ends there.
    bool retapMode(int32_t mode);
    void finishModeSwitch();
    void enterInkTool(int32_t mode);
    void storeCurrentTool(int32_t mode);
    ApplicationDefaults* appDefaults() const;
    void commitStore();
    // Rotation.
    struct InvertedDecision {
        bool inverted;
        bool fromTurn; // decided by the turn itself (stored afterwards), not read from the notebook
    };
    InvertedDecision invertedDecision(int orientation) const;
    void preRotationUpright(int orientation);
    void preRotationTurned(int orientation);
    void layoutControlsForOrientation(int orientation);
    void setControlsAlpha(double alpha);
    void dismissWhatHangsOnGeometry();
    // Keys.
    void installKeyCommands();
    void removeKeyCommands();

    ShelfItem* m_shelfItem = nullptr;
    DeskHost* m_host = nullptr;
    DataServices& m_services;
    SmartPenEngine* m_pens;
    std::unique_ptr<DeskPageStore> m_pages;
    std::unique_ptr<DeskZoomController> m_zoom;
    std::unique_ptr<DeskRacks> m_racks;
    std::unique_ptr<DeskTextLayer> m_text;
    std::unique_ptr<DeskPenInput> m_penInput;
    std::unique_ptr<DeskPlacement> m_placement;
    std::function<std::shared_ptr<View>(const QRectF&)> m_warningFactory;
    NotebookSettingsScreens m_settingsScreens;
    std::unique_ptr<DeskPageMail> m_pageMail;

    int32_t m_deskMode = DeskModePen;
    bool m_firstTimeAnimation = true;
    int m_currentInterfaceOrientation = 0;
    bool m_alwaysInPortrait = false;
    bool m_cacheNextPreviousPages = false;
    bool m_viewLoaded = false;
    bool m_keyboardShown = false;
    bool m_returningFromFinder = false;
    // The last appearance read the page afresh (the first one, or after the finder).
    bool m_pageReadOnAppearance = false;
    bool m_leaving = false;
    bool m_paperThemeChangedWithPastPageTurn = false;
    // A turn runs (from its start to its end); the hidden surface took page
    // m_preparedSurfaceIndex, image m_preparedSurfaceImage (a cache key), at its start.
    bool m_turnInProgress = false;
    int m_preparedSurfaceIndex = -1;
    qint64 m_preparedSurfaceImage = 0;

    std::shared_ptr<DesktopView> m_desktopView;
    std::shared_ptr<View> m_coverContainerView;
    std::shared_ptr<PageView> m_onScreenPageView;
    std::shared_ptr<LeavesView> m_pageCurlView;
    std::shared_ptr<PageView> m_offScreenPageView;
    std::shared_ptr<AuxiliaryPageNavigatorView> m_auxNavigator;
    std::shared_ptr<ImageView> m_toolbarImageView;
    std::shared_ptr<DeskToolbarView> m_deskToolbarView;
    std::shared_ptr<WritingSurfaceView> m_writingView;
    std::shared_ptr<WristProtectionMarkerView> m_wristProtectionMarker;
    std::shared_ptr<ImageView> m_smartPenHoverIndicator;
    std::shared_ptr<PopoverController> m_photosPopover;
    std::shared_ptr<PopoverController> m_settingsPopover;
    std::shared_ptr<PopoverController> m_pageListPopover;
    KeyCommands m_keyCommands;

    NotificationCenter::Registration m_keyboardShowObserver;
    NotificationCenter::Registration m_keyboardHideObserver;
    QMetaObject::Connection m_navigatorHiddenObserver;
};
