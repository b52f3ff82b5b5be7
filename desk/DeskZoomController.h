#pragma once
// Zoom mode on the desk: the state it owns (the zoom panel and its target on the page) and the
// hooks the desk calls where zoom mode changes what it does: mode switches and read-only mode,
// the eraser's width, wrist protection, rotations, the end of every stroke, the smart pen's hover
// dot and the page saves. The panel comes with the zoom feature; until then zoom mode is never
// on, the zoom button says so, and every hook leaves the desk as it is without zoom.
// Owned by the desk; main thread only.
#include "ink/VertexType.h"

#include <QPointF>
#include <memory>
#include <optional>

class ShelfItem;
class View;

class DeskZoomController {
public:
    DeskZoomController();
    ~DeskZoomController();
    DeskZoomController(const DeskZoomController&) = delete;
    DeskZoomController& operator=(const DeskZoomController&) = delete;

    // The open notebook, whose zoom settings the mode reads and writes (not owned).
    void setNotebook(ShelfItem* notebook) { m_notebook = notebook; }

    // Zoom mode is on exactly while its panel exists.
    bool isZoomModeOn() const { return m_zoomPanel != nullptr; }
    // The panel's magnified writing view (the smart pen's hover dot shows over it); none when off.
    View* zoomWritingView() const { return nullptr; }
    // The target's origin on the page, stored with every page save while zoom mode is on.
    std::optional<QPointF> targetOrigin() const { return std::nullopt; }

    // The toolbar's zoom button and the panel's close key: on or off, stored on the notebook.
    void zoomButtonAction();
    // Off without storing (read-only mode begins; a switch to a placing or text mode).
    void dismissZoomMode();
    // Read-only mode ended (also every opening): zoom comes back when the notebook left it on.
    void resumeAfterReadonly();
    // The panel follows a rotation.
    void zoomPanelAdjustToOrientationChange();
    // The panel's keys mirror the toolbar (after mode switches and pen colour choices).
    void refreshZoomButtonStates();
    // Wrist protection switched: true when the panel took the state (the surface's stays off).
    bool takeWristProtection(bool on);
    // The eraser's brush width for its size: smaller by the zoom factor while the panel is open.
    double eraserBrushWidth(double size) const;
    // Every point the writing surface registers; the ends of strokes drive autoscroll.
    void pointRegistered(VertexType vertexType);

private:
    ShelfItem* m_notebook = nullptr;
    std::shared_ptr<View> m_zoomPanel;
};
