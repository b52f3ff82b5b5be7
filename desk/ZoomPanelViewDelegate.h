#pragma once
// What the zoom panel reports to the desk: its keys (help too), drags and the settings it relays.
#include <cstdint>

class Control;

class ZoomPanelViewDelegate {
public:
    virtual ~ZoomPanelViewDelegate() = default;
    virtual void zoomPanelZoomAreaChanged() = 0;
    virtual void zoomPanelLineHeightChanged() = 0;
    virtual void zoomPanelZoomFactorChangeRequested(float factor) = 0;
    // Edge 0 left, 1 right, 2 top, 3 bottom: whether the target touches that edge of the page.
    virtual bool zoomPanelTouches(int32_t edge) = 0;
    virtual void zoomPanelPrevPageRequested() = 0;
    virtual void zoomPanelNextPageRequested() = 0;
    virtual void zoomPanelPanLeft() = 0;
    virtual void zoomPanelPanRight() = 0;
    virtual void zoomPanelPanNewLine() = 0;
    virtual void zoomPanelUndoTapped() = 0;
    virtual void zoomPanelPenTapped(int32_t key) = 0;
    virtual void zoomPanelRedoTapped() = 0;
    virtual void zoomPanelEraserTapped() = 0;
    virtual void zoomPanelHighlighterTapped() = 0;
    virtual void zoomPanelCloseButtonTapped() = 0;
    virtual void zoomPanelHeightChanged() = 0;
    virtual void zoomPanelAutoscrollWidthChanged(int32_t width) = 0;
    virtual void quickLookButtonAction(Control* sender) = 0;
    // The help key, touch up inside.
    virtual void zoomPanelHelpRequested() = 0;
};
