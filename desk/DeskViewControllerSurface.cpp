// The desk as the writing surface's delegate, the wrist-protection marker's place, the
// multitasking-gestures warning and the way back to the shelf.
#include "desk/DeskViewController.h"

#include "core/store/ShelfItem.h"
#include "core/ui_common/SmartMessageView.h"
#include "desk/DeskHost.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskPenInput.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskZoomController.h"
#include "desk/LeavesView.h"
#include "desk/WristProtectionMarkerView.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "core/store/DataServices.h"
#include "ink/ExternalScreenMirroring.h"
#include "ink/WritingSurfaceView.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"

#include <algorithm>

// Handles the writing surface's callbacks and the desk's ways out. A stroke's first vertex locks
// page turning. Its last vertex unlocks turning unless wrist protection is on, adds a page if
// needed and tells the page store of input, then passes the vertex to the zoom controller for
// autoscroll. The surface's writing position becomes the wrist-protection marker's place through a
// portrait or a landscape formula. Leaving for the shelf takes two turns: first input is stopped
// and a saving message shown, then the state is saved and the host switches.
void DeskViewController::pointRegistered(QPointF, VertexType vertexType)
{
    if (vertexType == kFirstVertex) {
        m_pageCurlView->setCanTurnPage(false);
    } else if (vertexType == kLastVertex) {
        if (!m_shelfItem->wristProtectionOn().value_or(false))
            m_pageCurlView->setCanTurnPage(true);
        addPageIfNeeded();
        if (m_pages)
            m_pages->noteInput();
    }
    // Autoscroll follows the desk's own end-of-stroke steps.
    m_zoom->pointRegistered(vertexType);
}

void DeskViewController::undoBufferStateChanged(int32_t undoCount, int32_t redoCount)
{
    // A zero count disables its button; the zoom panel then copies both states.
    m_deskToolbarView->undoButton()->setEnabled(undoCount != 0);
    m_deskToolbarView->redoButton()->setEnabled(redoCount != 0);
    m_zoom->refreshZoomButtonStates();
}

float DeskViewController::markerPositionForPortrait(float writingPosition)
{
    // Portrait mirrors the position against 864 and caps there: a writing position of 300 gives
    // 564 plus kMarkerOffset, and any sum above 864 becomes 864.
    return std::min(864 - writingPosition + kMarkerOffset, 864.0f);
}

float DeskViewController::markerPositionForLandscape(float writingPosition)
{
    // Landscape is not mirrored; the sum is capped at 736.
    return std::min(writingPosition + kMarkerOffset, 736.0f);
}

void DeskViewController::writingPositionChanged()
{
    if (!m_writingView || !m_wristProtectionMarker)
        return;
    const InkSurface& ink = m_writingView->ink();
    const int orientation = interfaceOrientation();
    float position;
    // Always-in-portrait wins over the reported orientation; in landscape the ink's inverted or
    // normal landscape position is used, as the ink reports.
    if (orientation == 1 || orientation == 2 || m_alwaysInPortrait)
        position = markerPositionForPortrait(ink.writingPosition());
    else
        position = markerPositionForLandscape(ink.isInverted() ? ink.writingPositionLanscapeInverted() : ink.writingPositionLanscape());
    // The marker's move is animated.
    ViewAnimation::beginAnimations();
    ViewAnimation::setAnimationDuration(ViewAnimation::kDefaultDuration);
    m_wristProtectionMarker->setCurrentPosition(position);
    ViewAnimation::commitAnimations();
}

void DeskViewController::getWritingPositionForPage(int index)
{
    if (!m_writingView)
        return;
    // The page's three saved positions replace all of the ink's before the marker moves.
    const PageWritingPositions positions = m_pages->getWritingPositionForPage(index);
    InkSurface& ink = m_writingView->ink();
    ink.setWritingPosition(positions.writingPosition);
    ink.setWritingPositionLanscape(positions.writingPositionLanscape);
    ink.setWritingPositionLanscapeInverted(positions.writingPositionLanscapeInverted);
    writingPositionChanged();
}

void DeskViewController::externalScreenDetected()
{
    updateExternalDisplayAsNeeded();
}

// The external display shows the live text boxes in text mode, where the page's own text layer
// is left out of the mirrored picture.
void DeskViewController::updateExternalDisplayAsNeeded()
{
    View* layer = m_writingView ? m_writingView->externalScreen().extTextLayerView() : nullptr;
    if (!layer)
        return;
    // Old boxes go first, so repeated calls never stack them and other modes leave the layer
    // empty.
    for (const auto& box : layer->subviews())
        box->removeFromSuperview();
    if (m_deskMode != DeskModeText || !m_pages)
        return;
    auto text = std::make_shared<OffscreenTextLayerView>(layer->bounds());
    text->showTextForPage(m_pages->getPageManagedObject(int(m_pageCurlView->currentPageIndex())));
    layer->addSubview(text);
}

void DeskViewController::showMultitaskingGesturesWarning()
{
    // The tag keeps one warning on screen at most; a factory returning null adds none.
    if (!isViewLoaded() || view()->viewWithTag(kMultitaskingWarningTag) || m_returningFromFinder || !m_warningFactory)
        return;
    std::shared_ptr<View> warning = m_warningFactory(view()->bounds());
    if (!warning)
        return;
    warning->setTag(kMultitaskingWarningTag);
    view()->addSubview(warning);
}

// Back to the shelf: the message is drawn first, the save and the switch follow on the next turn.
void DeskViewController::backToShelfButtonAction()
{
    // Every tap after the first is ignored, so the save and the switch run once.
    if (m_leaving)
        return;
    m_leaving = true;
    // The open stroke is ended and pen input stopped, so no ink arrives after the final save.
    m_penInput->endOpenPenStroke();
    m_penInput->stopListening();
    resignFirstResponder();
    if (m_host)
        m_host->removeSearchCache(m_shelfItem->objectID().URIRepresentation().toString());
    view()->setUserInteractionEnabled(false);
    if (m_host)
        m_host->setBookClosingOrientation(m_writingView && m_writingView->isInverted(), m_alwaysInPortrait);
    view()->addSubview(std::make_shared<SmartMessageView>(view()->bounds(), localized("SavingNotebook"), SmartMessageView::SpinnerStyle));
    RunLoop::main().performAfterDelay(this, 0, [this] { delayedSwitch(); }, QStringLiteral("delayedSwitch"));
}

void DeskViewController::delayedSwitch()
{
    // The services' saving is paused before this last explicit save.
    m_services.setPauseSaving(true);
    saveNotebookState(true);
    // Without a host the notebook is saved but the desk stays.
    if (!m_host)
        return;
    m_host->setPageImageForBookClosing(currentPageImage());
    m_host->switchToShelf();
}
