/*
 * Computes where content of a given size lands in a rectangle for each content mode: stretched,
 * scaled by aspect, or kept at its natural size and pinned to a centre, edge or corner.
 */
#include "platform/ui/ContentMode.h"

#include <algorithm>

QRectF contentModeRect(ContentMode mode, const QSizeF& content, const QRectF& bounds)
{
    const double w = content.width(), h = content.height();
    // An empty or negative content size is returned as the bounds for every mode.
    if (w <= 0 || h <= 0)
        return bounds;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // Content 640×480 in bounds 320×390 gives sx 0.5 and sy 0.8125. Fit uses 0.5, giving
        // 320×240 at y 195 − 120 = 75. Fill uses 0.8125, giving 520×390 at x 160 − 260 = −100.
        const double sx = bounds.width() / w, sy = bounds.height() / h;
        const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        const QSizeF size(w * s, h * s);
        return { bounds.center().x() - size.width() / 2, bounds.center().y() - size.height() / 2,
            size.width(), size.height() };
    }
    default:
        break;
    }
    // Other modes keep the natural size and start centred. Vertical and horizontal pins are
    // applied separately, so corner modes match in both switches, while Center and unlisted values
    // match in neither.
    double x = bounds.center().x() - w / 2;
    double y = bounds.center().y() - h / 2;
    switch (mode) {
    case ContentMode::Top:
    case ContentMode::TopLeft:
    case ContentMode::TopRight:
        y = bounds.top();
        break;
    case ContentMode::Bottom:
    case ContentMode::BottomLeft:
    case ContentMode::BottomRight:
        // QRectF's bottom() is top + height, so content 40×20 in bounds (0, 0, 100, 100) under
        // BottomRight lands at (60, 80).
        y = bounds.bottom() - h;
        break;
    default:
        break;
    }
    switch (mode) {
    case ContentMode::Left:
    case ContentMode::TopLeft:
    case ContentMode::BottomLeft:
        x = bounds.left();
        break;
    case ContentMode::Right:
    case ContentMode::TopRight:
    case ContentMode::BottomRight:
        x = bounds.right() - w;
        break;
    default:
        break;
    }
    return { x, y, w, h };
}
