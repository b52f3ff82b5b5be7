#include "ink/pen/CalibrationMatrix.h"

#include <limits>

namespace {

// Within the input limits every sum fits 64 bits, but the virtual points divide by sums that can
// be as small as 1, so the products of step three need 128 bits; results are exact.
__extension__ typedef __int128 Wide;

bool inRange(int v)
{
    return v >= -kCalibrationCoordinateLimit && v <= kCalibrationCoordinateLimit;
}

bool inRange(QPoint p)
{
    return inRange(p.x()) && inRange(p.y());
}

bool fits64(Wide v)
{
    return v >= Wide(std::numeric_limits<qint64>::min()) && v <= Wide(std::numeric_limits<qint64>::max());
}

bool samplesInRange(int n, const QPoint* display, const QPoint* pen)
{
    if (n <= 0 || n > kCalibrationSampleLimit)
        return false;
    for (int i = 0; i < n; ++i) {
        if (!inRange(display[i]) || !inRange(pen[i]))
            return false;
    }
    return true;
}

} // namespace

int calibrationMatrixFromSamples(int n, const QPoint* display, const QPoint* pen, CalibrationMatrix& matrix)
{
    if (!samplesInRange(n, display, pen)) {
        matrix.N = 0;
        return -1;
    }
    qint64 Sx = 0, Sy = 0, Sxx = 0, Syy = 0, Sxy = 0;
    qint64 Sdx = 0, Sdy = 0, Sdxpx = 0, Sdxpy = 0, Sdypx = 0, Sdypy = 0;
    for (int i = 0; i < n; ++i) {
        const qint64 px = pen[i].x(), py = pen[i].y(), dx = display[i].x(), dy = display[i].y();
        Sx += px;
        Sy += py;
        Sxx += px * px;
        Syy += py * py;
        Sxy += px * py;
        Sdx += dx;
        Sdy += dy;
        Sdxpx += dx * px;
        Sdxpy += dx * py;
        Sdypx += dy * px;
        Sdypy += dy * py;
    }
    if (Sx == 0 || Sy == 0) {
        matrix.N = 0;
        return -1;
    }

    // Three virtual pen points (the plain mean and the means weighted by x and by y) and the
    // display points that match them.
    const Wide x0 = Sx / n, y0 = Sy / n;
    const Wide x1 = Sxx / Sx, y1 = Sxy / Sx;
    const Wide x2 = Sxy / Sy, y2 = Syy / Sy;
    const Wide e0 = Sdx / n, f0 = Sdy / n;
    const Wide e1 = Sdxpx / Sx, f1 = Sdypx / Sx;
    const Wide e2 = Sdxpy / Sy, f2 = Sdypy / Sy;

    const Wide t = (y2 - y0) * (x1 - x0);
    const Wide s = (y1 - y0) * (x2 - x0);
    const Wide N = t - s;
    const Wide Xx = (y2 - y0) * (e1 - e0) - (e2 - e0) * (y1 - y0);
    const Wide Xy = (x1 - x0) * (e2 - e0) - (x2 - x0) * (e1 - e0);
    const Wide X0 = y0 * (x2 * e1 - x1 * e2) + y2 * (x1 * e0 - x0 * e1) + y1 * (x0 * e2 - x2 * e0);
    const Wide Yx = (y2 - y0) * (f1 - f0) - (f2 - f0) * (y1 - y0);
    const Wide Yy = (x1 - x0) * (f2 - f0) - (x2 - x0) * (f1 - f0);
    const Wide Y0 = y0 * (x2 * f1 - x1 * f2) + y2 * (x1 * f0 - x0 * f1) + y1 * (x0 * f2 - x2 * f0);
    if (t == s || !fits64(N) || !fits64(Xx) || !fits64(Xy) || !fits64(X0) || !fits64(Yx) || !fits64(Yy)
        || !fits64(Y0)) {
        matrix.N = 0;
        return -1;
    }
    matrix.N = qint64(N);
    matrix.Xx = qint64(Xx);
    matrix.Xy = qint64(Xy);
    matrix.X0 = qint64(X0);
    matrix.Yx = qint64(Yx);
    matrix.Yy = qint64(Yy);
    matrix.Y0 = qint64(Y0);
    return 0;
}

bool mapPointThroughCalibrationMatrix(const CalibrationMatrix& matrix, QPoint in, QPoint& out)
{
    if (matrix.N == 0)
        return false;
    const Wide p = in.x(), q = in.y();
    const Wide x = (matrix.X0 + matrix.Xx * p + matrix.Xy * q) / matrix.N;
    const Wide y = (matrix.Y0 + matrix.Yx * p + matrix.Yy * q) / matrix.N;
    constexpr Wide lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    out = QPoint(int(x < lo ? lo : x > hi ? hi : x), int(y < lo ? lo : y > hi ? hi : y));
    return true;
}
