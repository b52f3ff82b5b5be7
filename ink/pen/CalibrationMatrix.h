#pragma once
// The affine pen calibration: (p, q) maps to ((X0 + Xx p + Xy q) / N, (Y0 + Yx p + Yy q) / N)
// with integer division truncating toward zero. N = 0 means no usable matrix. The coefficients
// are 64-bit: with screen-sized coordinates the constant terms pass 2^31.
#include <QPoint>
#include <QtGlobal>

struct CalibrationMatrix {
    qint64 Xx = 0;
    qint64 Xy = 0;
    qint64 X0 = 0;
    qint64 Yx = 0;
    qint64 Yy = 0;
    qint64 Y0 = 0;
    qint64 N = 0;

    bool isUsable() const { return N != 0; }
};

// No screen or pen gives a point this far out; the samples come from the settings file, which
// anyone can edit, so larger ones are refused rather than trusted.
constexpr int kCalibrationCoordinateLimit = 1 << 16;
constexpr int kCalibrationSampleLimit = 1024;

// Fits the matrix to n display/pen point pairs. 0 on success; -1 when the pairs give no matrix
// (no pairs or more than kCalibrationSampleLimit, a coordinate beyond
// +-kCalibrationCoordinateLimit, pen x or y summing to 0, the three averaged pen points collinear,
// or a coefficient that does not fit 64 bits); N is then 0 and the other coefficients are left as
// they were.
int calibrationMatrixFromSamples(int n, const QPoint* display, const QPoint* pen, CalibrationMatrix& matrix);

// false (out untouched) when the matrix is unusable. Results beyond 32 bits are clamped.
bool mapPointThroughCalibrationMatrix(const CalibrationMatrix& matrix, QPoint in, QPoint& out);
