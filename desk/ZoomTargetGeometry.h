#pragma once
// The arithmetic of zoom mode's target rectangle T, in overlay points: its size for a factor, the
// limits that keep its base line on the page, the moves along the lines of writing (pan left,
// pan right, new line), placing it, the edge marks and when a stroke arms autoscroll. B is the
// overlay's bounds size, lh the line height (T's base line lies lh below its top), M the margin,
// g the zoom writing view's frame size and f its factor. Pure functions.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace ZoomTargetGeometry {

// The factor range that sizing the target gives (the settings' ladder lies inside it).
constexpr float kMinFactor = 1.3f;
constexpr float kMaxFactor = 3.0f;

enum Edge { EdgeLeft = 0, EdgeRight = 1, EdgeTop = 2, EdgeBottom = 3 };

// Origin to the next lower whole point, right and bottom edges to the next higher.
QRectF integral(const QRectF& rect);
// T's size for the writing view's size and factor: integral (0, 0, g.w / f, g.h / f).
QSizeF targetSize(QSizeF g, float f);

// T kept on the page at its regular size for g and f (the panel laid out, the factor changed).
QRectF rederive(const QRectF& t, QSizeF b, int lh, QSizeF g, float f);
// T placed at a stored or default origin, pulled back within the limits.
QRectF placeAt(QPointF p, QSizeF b, int lh, QSizeF g, float f);
// Back along the line by 80 % of T's width, or to the end of the previous line.
QRectF panLeft(const QRectF& t, QSizeF b, float margin, int lh);
// The start of the next line (the last line keeps its place).
QRectF newLine(const QRectF& t, QSizeF b, float margin, int lh);
// Forward by 80 % of `step` (T's width, or what was written inside T since the last move); at
// the end of a line with room below, *startsNewLine is set and T is the new line's.
QRectF panRight(const QRectF& t, QSizeF b, float margin, int lh, double step, bool* startsNewLine = nullptr);
// What a pan right steps by: T's width, or after writing the written extent right of T.x.
double panRightStep(const QRectF& t, bool didWrite, double writtenRight);

// The factor for a target sized to width w by hand: g.w / w within [kMinFactor, kMaxFactor].
float factorForWidth(double gw, double w);
// Whether T touches that edge of the overlay (within 3 points).
bool touches(int edge, const QRectF& t, QSizeF b);
// A stroke whose right edge lies at m arms autoscroll: m lies within the zone of a panel points
// at the writing view's right end, less 5 overlay points.
bool armsAutoscroll(double m, const QRectF& t, int autoscrollWidth, float f);

// The overlay's own moves: a drag by d, kept so that the base line stays on the page; a double
// tap placing T of size `size` centred on p; a corner drag to (w, h) keeping T's aspect.
QRectF dragged(const QRectF& t, QPointF d, QSizeF b, int lh);
QRectF centredAt(QPointF p, QSizeF size, QSizeF b, int lh);
QSizeF resized(const QRectF& t, QPointF d, QSizeF b, int lh);
// The margin for a drag to x: within [10, half the shorter side].
float marginForX(double x, QSizeF b);

} // namespace ZoomTargetGeometry
