#pragma once
// Rectangle and affine-transform helpers with the tablet platform's conventions, on Qt's types.
//
// Null rect: the "no rectangle" value (union identity, result of disjoint intersections) is a
// QRectF whose origin is +infinity and whose size is 0, as on the platform. Test it with isNull();
// QRectF::isNull() cannot tell it from an empty rect at (0, 0). Every function here takes it as
// input; union ignores it, the others pass it through or answer false.
//
// Transforms: QTransform uses the same row-vector layout as the platform (x' = a x + c y + tx,
// y' = b x + d y + ty), so (a, b, c, d, tx, ty) carry over unchanged. With y pointing down, a
// positive rotation turns clockwise on screen. rotate/scale/translate(t, ...) put the new step
// before t (it applies first); concat(a, b) applies a, then b.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace Geometry {

QRectF nullRect();
bool isNull(const QRectF& r);
// Null, or zero (or negative) width or height.
bool isEmpty(const QRectF& r);
// Negative widths and heights turned into positive ones with the same area.
QRectF standardized(const QRectF& r);

QRectF unionRect(const QRectF& a, const QRectF& b);
// Null when the rects do not meet; rects that only touch give a zero-width (or -height) rect.
QRectF intersection(const QRectF& a, const QRectF& b);
bool intersects(const QRectF& a, const QRectF& b);
// Floor of the origin, ceiling of the far edges.
QRectF integral(const QRectF& r);
// Every edge within 1e-6 of a whole number (device pixels: a fill or copy there covers whole pixels).
bool onWholePixels(const QRectF& r);
// Positive insets shrink, negative ones grow; a result with negative size is null.
QRectF inset(const QRectF& r, double dx, double dy);
QRectF offset(const QRectF& r, double dx, double dy);
// Half-open: the left and top edges are inside, the right and bottom edges are not.
bool contains(const QRectF& r, const QPointF& p);
bool contains(const QRectF& outer, const QRectF& inner);
QPointF mid(const QRectF& r);
// Every coordinate (and the size) finite: not infinite, not NaN.
bool isFinite(const QPointF& p);
bool isFinite(const QRectF& r);

QTransform makeRotation(double radians);
QTransform makeScale(double sx, double sy);
QTransform makeTranslation(double tx, double ty);
QTransform rotate(const QTransform& t, double radians);
QTransform scale(const QTransform& t, double sx, double sy);
QTransform translate(const QTransform& t, double tx, double ty);
QTransform concat(const QTransform& first, const QTransform& then);
// A transform that cannot be inverted comes back unchanged.
QTransform invert(const QTransform& t);
bool isIdentity(const QTransform& t);

QPointF apply(const QPointF& p, const QTransform& t);
// The linear part only, signs kept (a vector, not a box).
QSizeF apply(const QSizeF& s, const QTransform& t);
// The bounding box of the transformed rect; null stays null.
QRectF apply(const QRectF& r, const QTransform& t);

// The affine part (no translation) with entries within 1e-12 of 0 set to 0, so quarter and half
// turns built from radians give exact frames.
QTransform linearPart(const QTransform& t);

} // namespace Geometry
