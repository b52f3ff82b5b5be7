/*
 * Free functions that compute the target rectangle; they keep no state between calls. targetSize
 * and integral feed the placing functions, and panLeft and newLine share lineStart for where a
 * line begins. Most results pull x back to at most B.w − T.w and y to at most B.h − lh.
 */
#include "desk/ZoomTargetGeometry.h"

#include <algorithm>
#include <cmath>

namespace ZoomTargetGeometry {

QRectF integral(const QRectF& r)
{
    // A null rect is returned unchanged. Traced: (1.2, 3.7, 10, 2) gives x 1 and y 3; the right
    // edge ceil(11.2) = 12 gives width 11, and the bottom ceil(5.7) = 6 gives height 3.
    if (r.isNull())
        return r;
    const double x = std::floor(r.x());
    const double y = std::floor(r.y());
    return QRectF(x, y, std::ceil(r.x() + r.width()) - x, std::ceil(r.y() + r.height()) - y);
}

QSizeF targetSize(QSizeF g, float f)
{
    // Traced: g of 600×200 at f 2.5 gives 240×80.
    return integral(QRectF(0, 0, g.width() / f, g.height() / f)).size();
}

QRectF rederive(const QRectF& t, QSizeF b, int lh, QSizeF g, float f)
{
    const double w = g.width() / f;
    // Only the upper limits apply here; a negative origin is not raised.
    const double x = t.x() < b.width() - w ? t.x() : b.width() - w;
    const double y = t.y() < b.height() - lh ? t.y() : b.height() - lh;
    return integral(QRectF(x, y, w, g.height() / f));
}

QRectF placeAt(QPointF p, QSizeF b, int lh, QSizeF g, float f)
{
    const QSizeF size = targetSize(g, f);
    const double x = p.x() < b.width() - size.width() ? p.x() : b.width() - size.width();
    const double y = p.y() < b.height() - lh ? p.y() : b.height() - lh;
    return QRectF(QPointF(x, y), size);
}

namespace {
double lineStart(const QRectF& t, QSizeF b, float margin)
{
    // Traced: with B.w 768, margin 40 and T.w 300, 728 > 300 gives 40. When the margin leaves no
    // room for T, T sits flush right.
    return b.width() - margin > t.width() ? margin : b.width() - t.width();
}
} // namespace

QRectF panLeft(const QRectF& t, QSizeF b, float margin, int lh)
{
    // Near the left margin and not within 5 points of the top, T wraps to the previous line: y
    // goes up by lh (floored at 0) and x goes flush right.
    if (t.x() < margin + 5 && t.y() > 5) {
        const double y = t.y() - lh > 0 ? t.y() - lh : 0;
        return QRectF(QPointF(b.width() - t.width(), y), t.size());
    }
    const double xmin = lineStart(t, b, margin);
    // Traced: T.x 400 and T.w 300 give 160; anything below the line start is raised to it.
    const double step = t.x() - 0.8 * t.width();
    return QRectF(QPointF(float(step > xmin ? step : xmin), t.y()), t.size());
}

QRectF newLine(const QRectF& t, QSizeF b, float margin, int lh)
{
    // Traced: with B.h 1000, lh 50 and T.y 920, 970 is not below 950, so y becomes 950.
    const double y = t.y() + lh < b.height() - lh ? t.y() + lh : b.height() - lh;
    return QRectF(QPointF(lineStart(t, b, margin), y), t.size());
}

double panRightStep(const QRectF& t, bool didWrite, double writtenRight)
{
    if (!didWrite)
        return t.width();
    const double s = writtenRight - t.x();
    // Traced: writing that reached 520 with T.x at 400 gives a step of 120; writing left of T.x
    // gives 0, so T stays put.
    return s > 0 ? s : 0;
}

QRectF panRight(const QRectF& t, QSizeF b, float margin, int lh, double step, bool* startsNewLine)
{
    // The end of a line means T's right edge is within 5 points of B's right edge and there is
    // room for another line below.
    const bool endOfLine = t.x() + t.width() + 5 > b.width() && b.height() - lh > t.y() + 5;
    if (startsNewLine)
        *startsNewLine = endOfLine;
    if (endOfLine)
        return newLine(t, b, margin, lh);
    const double x = t.x() + 0.8 * step;
    return QRectF(QPointF(float(x < b.width() - t.width() ? x : b.width() - t.width()), t.y()), t.size());
}

float factorForWidth(double gw, double w)
{
    // A zero, negative or NaN width gives the maximum factor.
    if (!(w > 0))
        return kMaxFactor;
    const double f = gw / w;
    if (f > kMaxFactor)
        return kMaxFactor;
    if (f < kMinFactor)
        return kMinFactor;
    return float(f);
}

bool touches(int edge, const QRectF& t, QSizeF b)
{
    switch (edge) {
    case EdgeLeft:
        return t.x() < 3;
    case EdgeRight:
        return t.x() > b.width() - t.width() - 3;
    case EdgeTop:
        return t.y() < 3;
    case EdgeBottom:
        return t.y() > b.height() - t.height() - 3;
    default:
        return false;
    }
}

bool armsAutoscroll(double m, const QRectF& t, int autoscrollWidth, float f)
{
    // Traced: T.x 100, T.w 240, a zone of 150 and f 2.5 give 100 + 240 − 60 + 5 = 285, so only m >
    // 285 arms autoscroll.
    return m > t.x() + t.width() - autoscrollWidth / f + 5;
}

QRectF dragged(const QRectF& t, QPointF d, QSizeF b, int lh)
{
    double x = t.x() + d.x();
    double y = t.y() + d.y();
    // Unlike rederive, this also floors x and y at 0.
    x = x > b.width() - t.width() ? b.width() - t.width() : std::max(x, 0.0);
    y = y > b.height() - lh ? b.height() - lh : std::max(y, 0.0);
    return QRectF(QPointF(x, y), t.size());
}

QRectF centredAt(QPointF p, QSizeF size, QSizeF b, int lh)
{
    const double w = size.width();
    const double h = size.height();
    double x = p.x() - w / 2;
    x = x > b.width() - w ? b.width() - w : (x >= 0 ? x : 0);
    double y = p.y() - h / 2;
    y = y > b.height() - lh ? b.height() - lh : (y >= 0 ? y : 0);
    return QRectF(x, y, w, h);
}

QSizeF resized(const QRectF& t, QPointF d, QSizeF b, int lh)
{
    // The width is capped by the room to the right; the height by the room below plus lh.
    double w = std::min(t.width() + d.x(), b.width() - t.x());
    double h = std::min(t.height() + d.y(), b.height() - t.y() + lh);
    // Traced: T of 300×100 dragged by (60, 30) gives 360×130; since 3 > 2.77, the height becomes
    // 360 / 3 = 120. Dragged by (60, 0), the else branch gives width 100 × 3 = 300, so a purely
    // sideways drag does not change the size.
    if (t.height() > 0 && h != 0 && t.width() / t.height() > w / h)
        h = w * t.height() / t.width();
    else if (t.width() > 0)
        w = h * t.width() / t.height();
    return QSizeF(w, h);
}

float marginForX(double x, QSizeF b)
{
    const double s = std::min(b.width(), b.height());
    // Traced: B of 768×1024 caps the margin at 384; x 5 gives 10 and x 500 gives 384.
    return float(x > s / 2 ? s / 2 : std::max(x, 10.0));
}

} // namespace ZoomTargetGeometry
