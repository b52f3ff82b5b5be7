#pragma once
// Zoom mode on a desk scene, for the zoom tests: a notebook's zoom settings, and the panel,
// the target and the zoom writing view reached and driven through the window.
#include "DeskScene.h"
#include "desk/DeskZoomController.h"
#include "desk/ZoomManagerView.h"
#include "desk/ZoomPanel.h"
#include "ink/ZoomGLView.h"

namespace desk_zoom_stage {

inline DeskScene::Prepare zoomSettings(int windowHeight, float factor, double lineHeight = 50)
{
    return [=](ShelfItem* notebook, ApplicationDefaults* settings) {
        notebook->setZoomWindowHeight(windowHeight);
        notebook->setZoomFactor(factor);
        notebook->setZoomLineHeight(lineHeight);
        notebook->setZoomMargin(40);
        notebook->setZoomAutoscrollWidth(100);
        settings->setZoomPenColor1(16);
        settings->setZoomPenColor2(9);
        settings->setZoomPenColor3(0);
        settings->setCurrentPenColor(16);
        settings->setCurrentEraserSize(45);
    };
}

struct Zoom {
    DeskScene& s;
    DeskZoomController& controller() { return s.desk->zoomController(); }
    ZoomPanel* panel() { return controller().zoomPanel(); }
    ZoomManagerView* overlay() { return controller().zoomManagerView(); }
    ZoomGLView* view() { return controller().zoomGLView(); }
    QRectF target() { return overlay()->targetRect(); }

    void toggle()
    {
        s.desk->deskToolbarView()->zoomButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
        s.driver->runUntilIdle();
    }
    // A window point from a point in the zoom writing view's frame, counted from its top left
    // corner as the screen shows it (panel points).
    QPointF inWindow(QPointF offset)
    {
        return panel()->convertPointToView(view()->frame().topLeft() + offset, nullptr);
    }
    // A finger stroke in the panel, from a to b (panel offsets as above); open leaves it down.
    int write(QPointF a, QPointF b, bool lift = true)
    {
        const int id = s.driver->began(inWindow(a));
        for (int i = 1; i <= 8; ++i) {
            s.driver->advance(0.01);
            s.driver->moved(id, inWindow(a + (b - a) * (i / 8.0)));
        }
        if (lift) {
            s.driver->ended(id, inWindow(b));
            s.driver->runUntilIdle();
        }
        return id;
    }
    // The panel's page keys turn the page through the curl.
    void turnPage(bool forward)
    {
        Button* key = forward ? panel()->nextPageKey() : panel()->prevPageKey();
        const QPointF at = key->convertPointToView(key->bounds().center(), nullptr);
        const int id = s.driver->began(at);
        s.driver->ended(id, at);
        s.driver->advance(LeavesView::kTurnDuration + 0.1);
        s.driver->runUntilIdle();
    }
    // The ink on the page, in overlay points.
    QRectF inkInOverlay()
    {
        WritingSurfaceView* surface = s.desk->writingView();
        const QRect pixels = inkBounds(surface->ink().getUIImage());
        if (pixels.isEmpty())
            return QRectF();
        const double scale = surface->ink().scaleFactor();
        const QRectF points(pixels.x() / scale, pixels.y() / scale, pixels.width() / scale, pixels.height() / scale);
        return surface->convertRectToView(points, overlay());
    }
};

} // namespace desk_zoom_stage
