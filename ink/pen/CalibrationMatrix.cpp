#include "ink/pen/CalibrationMatrix.h"

#include <limits>

int calibrationMatrixFromSamples(int n, const QPoint* display, const QPoint* pen, CalibrationMatrix& matrix)
{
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
    if (n <= 0 || Sx == 0 || Sy == 0) {
        matrix.N = 0;
        return -1;
    }

    // Three virtual pen points (the plain mean and the means weighted by x and by y) and the
    // display points that match them.
    const qint64 x0 = Sx / n, y0 = Sy / n;
    const qint64 x1 = Sxx / Sx, y1 = Sxy / Sx;
    const qint64 x2 = Sxy / Sy, y2 = Syy / Sy;
    const qint64 e0 = Sdx / n, f0 = Sdy / n;
    const qint64 e1 = Sdxpx / Sx, f1 = Sdypx / Sx;
    const qint64 e2 = Sdxpy / Sy, f2 = Sdypy / Sy;

    const qint64 t = (y2 - y0) * (x1 - x0);
    const qint64 s = (y1 - y0) * (x2 - x0);
    matrix.N = t - s;
    if (t == s)
        return -1;

    matrix.Xx = (y2 - y0) * (e1 - e0) - (e2 - e0) * (y1 - y0);
    matrix.Xy = (x1 - x0) * (e2 - e0) - (x2 - x0) * (e1 - e0);
    matrix.X0 = y0 * (x2 * e1 - x1 * e2) + y2 * (x1 * e0 - x0 * e1) + y1 * (x0 * e2 - x2 * e0);
    matrix.Yx = (y2 - y0) * (f1 - f0) - (f2 - f0) * (y1 - y0);
    matrix.Yy = (x1 - x0) * (f2 - f0) - (x2 - x0) * (f1 - f0);
    matrix.Y0 = y0 * (x2 * f1 - x1 * f2) + y2 * (x1 * f0 - x0 * f1) + y1 * (x0 * f2 - x2 * f0);
    return 0;
}

bool mapPointThroughCalibrationMatrix(const CalibrationMatrix& matrix, QPoint in, QPoint& out)
{
    if (matrix.N == 0)
        return false;
    const qint64 p = in.x(), q = in.y();
    const qint64 x = (matrix.X0 + matrix.Xx * p + matrix.Xy * q) / matrix.N;
    const qint64 y = (matrix.Y0 + matrix.Yx * p + matrix.Yy * q) / matrix.N;
    constexpr qint64 lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    out = QPoint(int(qBound(lo, x, hi)), int(qBound(lo, y, hi)));
    return true;
}
