#pragma once
// Zoom mode on the desk: the zoom panel along the bottom (ZoomPanel) with its magnified writing
// view tied to the writing surface, and the overlay on the page (ZoomManagerView) that shows the
// target rectangle T the panel magnifies. It keeps T on the page and moves it along the lines of
// writing (pan left, pan right, new line, autoscroll after strokes that end near T's right end),
// answers the panel's keys, and stores the mode's settings on the notebook, T's origin on each
// page and the pen keys' colours in the settings record. It also holds the hooks the desk calls
// where zoom mode changes what it does: mode switches and read-only mode, the eraser's width,
// wrist protection, rotations, the end of every stroke, page turns, the smart pen and saves.
// Owned by the desk; a QObject so that the panel, the overlay and the timer find no delegate
// once it is gone. Main thread only.
#include "desk/ZoomManagerViewDelegate.h"
#include "desk/ZoomPanelViewDelegate.h"
#include "ink/VertexType.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>

class DataServices;
class DeskViewController;
class ShelfItem;
class Timer;
class View;
class ZoomGLView;
class ZoomManagerView;
class ZoomPanel;

class DeskZoomController : public QObject, public ZoomPanelViewDelegate, public ZoomManagerViewDelegate {
public:
    // The autoscroll pans this long after the last stroke that armed it ended.
    static constexpr double kAutoscrollDelay = 0.5;

    DeskZoomController(DeskViewController& desk, DataServices& services);
    ~DeskZoomController() override;
    DeskZoomController(const DeskZoomController&) = delete;
    DeskZoomController& operator=(const DeskZoomController&) = delete;

    // The open notebook, whose zoom settings the mode reads and writes (not owned).
    void setNotebook(ShelfItem* notebook) { m_notebook = notebook; }

    // Zoom mode is on exactly while its panel exists.
    bool isZoomModeOn() const { return m_zoomPanel != nullptr; }
    ZoomPanel* zoomPanel() const { return m_zoomPanel.get(); }
    ZoomManagerView* zoomManagerView() const { return m_zoomManagerView.get(); }
    // The panel's magnified writing view; none when off.
    ZoomGLView* zoomGLView() const;
    View* zoomWritingView() const;
    // The target's origin on the page, stored with every page save while zoom mode is on.
    std::optional<QPointF> targetOrigin() const;
    bool autoscrollTimerSet() const { return m_autoscrollTimerSet; }
    bool autoscrollPending() const;

    // The toolbar's zoom button and the panel's close key: on or off, stored on the notebook.
    void zoomButtonAction();
    void initiateZoomMode();
    // Off without storing (read-only mode begins; a switch to a placing or text mode; leaving).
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
    // A page turn begins: a stroke open in the zoom view is ended and autoscroll stops.
    void pageTurnBegins();
    // Page `index` is shown (after a turn, a jump, reappearing): T goes to its stored place.
    void pageShown(int index);
    // The page number and count, as the panel's label shows them.
    void setPageNumberText(const QString& text);
    // A smart pen connected or went.
    void setPenConnected(bool connected);
    // The desk goes: the mode ends and nothing is left scheduled.
    void deskWillGo();

    // Target placement (overlay points).
    void setZoomAreaPosition(QPointF p);
    QPointF getZoomAreaPositionForPage(int index);
    void saveZoomPanelPosition();

    // --- ZoomPanelViewDelegate
    void zoomPanelZoomAreaChanged() override;
    void zoomPanelLineHeightChanged() override;
    void zoomPanelZoomFactorChangeRequested(float factor) override;
    bool zoomPanelTouches(int32_t edge) override;
    void zoomPanelPrevPageRequested() override;
    void zoomPanelNextPageRequested() override;
    void zoomPanelPanLeft() override;
    void zoomPanelPanRight() override;
    void zoomPanelPanNewLine() override;
    void zoomPanelUndoTapped() override;
    void zoomPanelPenTapped(int32_t key) override;
    void zoomPanelRedoTapped() override;
    void zoomPanelEraserTapped() override;
    void zoomPanelHighlighterTapped() override;
    void zoomPanelCloseButtonTapped() override;
    void zoomPanelHeightChanged() override;
    void zoomPanelAutoscrollWidthChanged(int32_t width) override;
    void quickLookButtonAction(Control* sender) override;
    void zoomPanelHelpRequested() override;

    // --- ZoomManagerViewDelegate
    void zoomManagerRectMoved() override;
    void zoomManagerRectSized() override;
    void zoomManagerMarginAdjusted() override;
    void zoomManagerRequestsScroll(float dy) override;

private:
    float zoomFactor() const;
    int lineHeight() const;
    QSizeF zoomViewSize() const;
    QSizeF overlayBounds() const;
    QRectF target() const;
    void setTarget(const QRectF& t);
    QRectF targetInWritingView() const;
    double writtenRightEdge() const;
    void rederive();
    void moveTail();
    void scrollToTarget();
    void afterTargetMoved();
    void applyLineHeightToBorders();
    void startAutoscrollTimer();
    void cancelAutoscroll();
    void commit();
    int penKeyColor(int key) const;
    void setPenKeyColor(int key, int color);
    void buildOverlay();
    void buildPanel();

    DeskViewController& m_desk;
    DataServices& m_services;
    ShelfItem* m_notebook = nullptr;
    std::shared_ptr<ZoomPanel> m_zoomPanel;
    std::shared_ptr<ZoomManagerView> m_zoomManagerView;
    std::shared_ptr<Timer> m_autoscrollTimer;
    bool m_autoscrollTimerSet = false;
};
