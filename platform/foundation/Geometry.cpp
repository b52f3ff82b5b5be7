#include "platform/foundation/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Geometry {

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSnap = 1e-12;

double snap(double v)
{
    return std::abs(v) < kSnap ? 0.0 : v;
}
} // namespace

QRectF nullRect()
{
    return QRectF(kInf, kInf, 0, 0);
}

bool isNull(const QRectF& r)
{
    return std::isinf(r.x()) && r.x() > 0 && std::isinf(r.y()) && r.y() > 0;
}

bool isEmpty(const QRectF& r)
{
    return isNull(r) || r.width() == 0 || r.height() == 0;
}

QRectF standardized(const QRectF& r)
{
    if (isNull(r))
        return r;
    return r.normalized();
}

QRectF unionRect(const QRectF& a, const QRectF& b)
{
    if (isNull(a))
        return b;
    if (isNull(b))
        return a;
    const QRectF s = standardized(a), t = standardized(b);
    const double x0 = std::min(s.left(), t.left()), y0 = std::min(s.top(), t.top());
    const double x1 = std::max(s.right(), t.right()), y1 = std::max(s.bottom(), t.bottom());
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

QRectF intersection(const QRectF& a, const QRectF& b)
{
    if (isNull(a) || isNull(b))
        return nullRect();
    const QRectF s = standardized(a), t = standardized(b);
    const double x0 = std::max(s.left(), t.left()), y0 = std::max(s.top(), t.top());
    const double x1 = std::min(s.right(), t.right()), y1 = std::min(s.bottom(), t.bottom());
    if (x1 < x0 || y1 < y0)
        return nullRect();
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

bool intersects(const QRectF& a, const QRectF& b)
{
    return !isNull(intersection(a, b));
}

QRectF integral(const QRectF& r)
{
    if (isNull(r))
        return r;
    const QRectF s = standardized(r);
    const double x0 = std::floor(s.left()), y0 = std::floor(s.top());
    const double x1 = std::ceil(s.right()), y1 = std::ceil(s.bottom());
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}

QRectF inset(const QRectF& r, double dx, double dy)
{
    if (isNull(r))
        return r;
    const QRectF s = standardized(r);
    const QRectF out(s.x() + dx, s.y() + dy, s.width() - 2 * dx, s.height() - 2 * dy);
    if (out.width() < 0 || out.height() < 0)
        return nullRect();
    return out;
}

QRectF offset(const QRectF& r, double dx, double dy)
{
    if (isNull(r))
        return r;
    return r.translated(dx, dy);
}

bool contains(const QRectF& r, const QPointF& p)
{
    if (isNull(r))
        return false;
    const QRectF s = standardized(r);
    return p.x() >= s.left() && p.x() < s.right() && p.y() >= s.top() && p.y() < s.bottom();
}

bool onWholePixels(const QRectF& r)
{
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    return whole(r.left()) && whole(r.top()) && whole(r.right()) && whole(r.bottom());
}

bool contains(const QRectF& outer, const QRectF& inner)
{
    if (isNull(outer) || isNull(inner))
        return false;
    const QRectF s = standardized(outer), t = standardized(inner);
    return t.left() >= s.left() && t.top() >= s.top() && t.right() <= s.right() && t.bottom() <= s.bottom();
}

QPointF mid(const QRectF& r)
{
    return QPointF(r.x() + r.width() / 2, r.y() + r.height() / 2);
}

bool isFinite(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

bool isFinite(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width())
        && std::isfinite(r.height());
}

QTransform makeRotation(double radians)
{
    const double c = snap(std::cos(radians)), s = snap(std::sin(radians));
    return QTransform(c, s, -s, c, 0, 0);
}

QTransform makeScale(double sx, double sy)
{
    return QTransform(sx, 0, 0, sy, 0, 0);
}

QTransform makeTranslation(double tx, double ty)
{
    return QTransform(1, 0, 0, 1, tx, ty);
}

QTransform rotate(const QTransform& t, double radians)
{
    return makeRotation(radians) * t;
}

QTransform scale(const QTransform& t, double sx, double sy)
{
    return makeScale(sx, sy) * t;
}

QTransform translate(const QTransform& t, double tx, double ty)
{
    return makeTranslation(tx, ty) * t;
}

QTransform concat(const QTransform& first, const QTransform& then)
{
    return first * then;
}

QTransform invert(const QTransform& t)
{
    bool ok = false;
    const QTransform inv = t.inverted(&ok);
    return ok ? inv : t;
}

bool isIdentity(const QTransform& t)
{
    return t.isIdentity();
}

QPointF apply(const QPointF& p, const QTransform& t)
{
    return t.map(p);
}

QSizeF apply(const QSizeF& s, const QTransform& t)
{
    return QSizeF(t.m11() * s.width() + t.m21() * s.height(), t.m12() * s.width() + t.m22() * s.height());
}

QRectF apply(const QRectF& r, const QTransform& t)
{
    if (isNull(r))
        return r;
    return t.mapRect(standardized(r));
}

QTransform linearPart(const QTransform& t)
{
    return QTransform(snap(t.m11()), snap(t.m12()), snap(t.m21()), snap(t.m22()), 0, 0);
}

} // namespace Geometry
