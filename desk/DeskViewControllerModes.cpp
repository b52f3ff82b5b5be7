// The desk's eight tool modes: which toolbar button shows selected, what the writing surface does
// with touches, which rack a second tap on the active button opens; the return to a plain tool;
// undo and redo; the wrist-protection switch and the marker's writing position.
#include "desk/DeskViewController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskPenInput.h"
#include "desk/DeskPlacement.h"
#include "desk/DeskRacks.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskZoomController.h"
#include "desk/InkPalette.h"
#include "desk/LeavesView.h"
#include "desk/WristProtectionMarkerView.h"
#include "ink/WritingSurfaceView.h"
#include "page_objects/stickers/StickerSelectionView.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"

namespace {

constexpr double kWristMessageDuration = 1.0;

} // namespace

// Every tool change, from a toolbar tap, a shortcut key or normalizeDeskMode, goes through here.
// Choosing the mode already active is a retap: it toggles that mode's rack or panel, and
// finishModeSwitch runs only when retapMode returns true.
void DeskViewController::switchMode(int32_t mode)
{
    // A mode switch never leaves a pen stroke open (it would keep page turning blocked).
    m_penInput->endOpenPenStroke();
    if (mode == m_deskMode) {
        if (!retapMode(mode))
            return;
    } else {
        // This relies on the mode numbering: stickers and every mode after it dismiss zoom mode,
        // while the pen, highlighter and eraser keep it.
        if (mode >= DeskModeStickers)
            m_zoom->dismissZoomMode();
        // The old mode is left before the new one is entered, so its button is deselected and its
        // rack closed or placement performed first; m_deskMode changes only after enterMode
        // returns.
        leaveMode(m_deskMode);
        enterMode(mode);
        m_deskMode = mode;
    }
    finishModeSwitch();
}

// Text mode hands its own teardown to endTextMode, and an unknown mode leaves nothing.
void DeskViewController::leaveMode(int32_t mode)
{
    DeskToolbarView* bar = m_deskToolbarView.get();
    switch (mode) {
    case DeskModePen:
        bar->penButton()->setSelected(false);
        m_racks->close(mode);
        break;
    case DeskModeHighlighter:
        bar->markerButton()->setSelected(false);
        m_racks->close(mode);
        break;
    case DeskModeEraser:
        bar->eraserButton()->setSelected(false);
        m_racks->close(mode);
        break;
    case DeskModeStickers:
        bar->iconsButton()->setSelected(false);
        m_placement->leaveStickerMode();
        break;
    case DeskModePhotoLibrary:
    case DeskModeCamera:
        bar->photoButton()->setSelected(false);
        // Leaving either photo mode performs the pending photo placement, as leaving clipboard
        // mode performs the clipboard one.
        m_placement->performPhotoPlacement();
        break;
    case DeskModeClipboard:
        bar->theCopyPasteButton()->setSelected(false);
        m_placement->performClipboardPlacement();
        break;
    case DeskModeText:
        endTextMode();
        break;
    default:
        break;
    }
}

void DeskViewController::enterMode(int32_t mode)
{
    DeskToolbarView* bar = m_deskToolbarView.get();
    switch (mode) {
    case DeskModePen:
    case DeskModeHighlighter:
    case DeskModeEraser:
        enterInkTool(mode);
        break;
    case DeskModeStickers:
        m_placement->enterStickerMode();
        // Entering sticker mode always shows the sticker panel collapsed; a retap then hides it.
        m_placement->stickerSelectionView()->animateStickersView(StickerSelectionView::PanelCollapsed);
        bar->iconsButton()->setSelected(true);
        break;
    case DeskModePhotoLibrary:
    case DeskModeCamera:
        bar->photoButton()->setSelected(true);
        break;
    case DeskModeClipboard:
        bar->theCopyPasteButton()->setSelected(true);
        break;
    case DeskModeText:
        beginTextMode();
        // Text mode is stored as the current tool, like the three ink tools; stickers, photo and
        // clipboard modes are never stored.
        storeCurrentTool(mode);
        break;
    default:
        break; // a value above 7 enters nothing
    }
}

// Pen, highlighter or eraser: the surface's mode, width and colour from the stored settings.
void DeskViewController::enterInkTool(int32_t mode)
{
    ApplicationDefaults* defaults = appDefaults();
    DeskToolbarView* bar = m_deskToolbarView.get();
    if (m_writingView) {
        InkSurface& ink = m_writingView->ink();
        if (mode == DeskModePen) {
            ink.setWritingMode(WritingMode::Pen);
            // A missing size setting gives width 0, and with no defaults at all the palette is
            // asked for its colour with no stored value.
            ink.setBrushWidth(wholePoints(defaults ? defaults->currentPenSize().value_or(0) : 0));
            ink.setColor(InkPalette::penColor(defaults ? defaults->currentPenColor() : std::nullopt));
        } else if (mode == DeskModeHighlighter) {
            ink.setWritingMode(WritingMode::Highlighter);
            ink.setBrushWidth(wholePoints(defaults ? defaults->currentHighlighterSize().value_or(0) : 0));
            ink.setColor(InkPalette::highlighterColor(defaults ? defaults->currentHighlighterColor() : std::nullopt));
        } else {
            ink.setWritingMode(WritingMode::Eraser);
            // The stored eraser size first passes through the zoom controller's eraserBrushWidth,
            // and only then is it rounded to whole points.
            ink.setBrushWidth(
                wholePoints(m_zoom->eraserBrushWidth(defaults ? defaults->currentEraserSize().value_or(0) : 0)));
        }
    }
    // Any mode other than pen or highlighter selects the eraser button; enterMode calls this only
    // for the three ink modes.
    Button* button = mode == DeskModePen ? bar->penButton()
        : mode == DeskModeHighlighter    ? bar->markerButton()
                                         : bar->eraserButton();
    button->setSelected(true);
    // The tool is stored and committed even when no writing view exists.
    storeCurrentTool(mode);
}

void DeskViewController::storeCurrentTool(int32_t mode)
{
    // Without an ApplicationDefaults object the tool is not recorded, but pending store changes
    // are still committed.
    if (ApplicationDefaults* defaults = appDefaults())
        defaults->setCurrentTool(mode);
    commitStore();
}

ApplicationDefaults* DeskViewController::appDefaults() const
{
    return m_services.appDefaultsManageObject();
}

void DeskViewController::commitStore()
{
    if (StoreStack* stack = m_services.storeStack())
        stack->commitDataChanges();
}

// Returns whether switchMode should go on to refresh. A closed ink rack opens (true) and an open
// one closes (false). A hidden sticker panel becomes collapsed (true), while a panel in any other
// state is hidden (false). No sticker panel, or any other mode, gives true and changes nothing.
bool DeskViewController::retapMode(int32_t mode)
{
    switch (mode) {
    case DeskModePen:
    case DeskModeHighlighter:
    case DeskModeEraser:
        if (!m_racks->isOpen(mode)) {
            m_racks->open(mode);
            return true;
        }
        m_racks->close(mode);
        return false;
    case DeskModeStickers: {
        StickerSelectionView* panel = m_placement->stickerSelectionView();
        if (!panel)
            return true;
        if (panel->panelState() == StickerSelectionView::PanelHidden) {
            panel->animateStickersView(StickerSelectionView::PanelCollapsed);
            return true;
        }
        panel->animateStickersView(StickerSelectionView::PanelHidden);
        return false;
    }
    default:
        return true;
    }
}

void DeskViewController::finishModeSwitch()
{
    m_zoom->refreshZoomButtonStates();
    updateExternalDisplayAsNeeded();
}

// Takes the desk back to a plain state before undo, redo, copy-paste or wrist protection. Ink
// racks close and the sticker panel hides, but the mode stays. Photo and clipboard modes return to
// the pen, and text mode is left untouched.
void DeskViewController::normalizeDeskMode()
{
    m_penInput->endOpenPenStroke();
    switch (m_deskMode) {
    case DeskModePen:
    case DeskModeHighlighter:
    case DeskModeEraser:
        m_racks->close(m_deskMode);
        break;
    case DeskModeStickers:
        if (StickerSelectionView* panel = m_placement->stickerSelectionView())
            panel->animateStickersView(StickerSelectionView::PanelHidden);
        break;
    case DeskModePhotoLibrary:
    case DeskModeCamera:
    case DeskModeClipboard:
        // This full mode switch leaves the photo or clipboard mode, so its placement is performed
        // before the pen is entered.
        switchMode(DeskModePen);
        break;
    default:
        break;
    }
}

// Toolbar actions that only change the mode.
void DeskViewController::penButtonAction()
{
    switchMode(DeskModePen);
}

void DeskViewController::markerButtonAction()
{
    switchMode(DeskModeHighlighter);
}

void DeskViewController::eraserButtonAction()
{
    switchMode(DeskModeEraser);
}

void DeskViewController::iconsButtonAction()
{
    switchMode(DeskModeStickers);
}

void DeskViewController::copyPasteButtonAction()
{
    // Normalizing first means a tap while already in clipboard mode goes clipboard to pen to
    // clipboard. The old placement is performed, and beginClipboard starts afresh, so this is
    // never handled as a retap.
    normalizeDeskMode();
    m_placement->beginClipboard();
    switchMode(DeskModeClipboard);
}

// The copy-paste button's menu.
bool DeskViewController::respondsToAction(const QString& action) const
{
    // Only the paste and cut-copy menu actions are recognised; canPerformAction accepts exactly
    // these.
    return action == QLatin1String(DeskPlacement::kPasteAction) || action == QLatin1String(DeskPlacement::kCutCopyAction);
}

bool DeskViewController::canPerformAction(const QString& action, QObject*) const
{
    return respondsToAction(action);
}

void DeskViewController::performAction(const QString& action, QObject*)
{
    if (action == QLatin1String(DeskPlacement::kPasteAction))
        m_placement->pasteMenuAction2();
    else if (action == QLatin1String(DeskPlacement::kCutCopyAction))
        m_placement->newCutCopyMenuAction();
}

void DeskViewController::undoButtonAction()
{
    // Open racks, panels and pending placements are closed before the history steps, so the undo
    // acts on the page's ink alone. The same holds for redo.
    normalizeDeskMode();
    if (m_writingView)
        m_writingView->ink().undo();
}

void DeskViewController::redoButtonAction()
{
    normalizeDeskMode();
    if (m_writingView)
        m_writingView->ink().redo();
}

// Wrist protection: the marker shows and dragging no longer turns pages.
void DeskViewController::wristProtectionButtonAction()
{
    normalizeDeskMode();
    Button* button = m_deskToolbarView->wristProtectionButton();
    // The button's selected state is the switch itself: the new value is its opposite.
    const bool on = !button->isSelected();
    button->setSelected(on);
    m_wristProtectionMarker->setHidden(!on);
    m_pageCurlView->setCanTurnPage(!on);
    // When the zoom controller takes the setting, the ink surface is not set directly.
    if (!m_zoom->takeWristProtection(on) && m_writingView)
        m_writingView->ink().setWristProtectionOn(on);
    // The setting is kept on the shelf item and committed, so it belongs to this notebook.
    m_shelfItem->setWristProtectionOn(on);
    commitStore();
    refreshAuxNavigatorDisplay();
    auto message = std::make_shared<SmartMessageView>(
        view()->bounds(), localized(on ? "WristProtectionOn" : "WristProtectionOff"), SmartMessageView::TextOnlyStyle);
    view()->addSubview(message);
    // Interaction stays off while the message shows, and performKeyCommand refuses every shortcut
    // during that time because it checks this flag.
    view()->setUserInteractionEnabled(false);
    message->dismissAfterInterval(float(kWristMessageDuration), this);
}

// The marker stands at m points along the page edge; the writing position follows it.
void DeskViewController::wristProtectionMarkerMoved(float m)
{
    if (!m_writingView)
        return;
    InkSurface& ink = m_writingView->ink();
    const int orientation = interfaceOrientation();
    // Orientations 1 and 2, or m_alwaysInPortrait, count back from 864: m = 100 gives 764 +
    // kMarkerOffset. Other orientations use m − kMarkerOffset, sent to the inverted setter when
    // the surface is inverted.
    if (orientation == 1 || orientation == 2 || m_alwaysInPortrait)
        ink.setWritingPosition(864 - m + kMarkerOffset);
    else if (ink.isInverted())
        ink.setWritingPositionLanscapeInverted(m - kMarkerOffset);
    else
        ink.setWritingPositionLanscape(m - kMarkerOffset);
    // Only a stored page is saved again for its new position.
    if (int(m_pageCurlView->currentPageIndex()) < m_pages->numberOfPages())
        ink.setIsDirty(true);
}
