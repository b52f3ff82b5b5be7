/*
 * Gives the ink tests a prepared environment, a delegate that records surface callbacks, stroke
 * feeders and pixel checks on rendered images. A test builds an InkEnvironment before makeSurface
 * so that the scale, manual clock and data root are already set. stroke and line then drive
 * processVertex. The image helpers read results through a premultiplied RGBA copy, where byte 3 of
 * every pixel is alpha.
 */
#pragma once
// Shared by the ink tests: a clean environment (scale, manual clock, temporary data root), a
// delegate that records what the surface reports, and pixel helpers.
#include "ink/InkSurface.h"
#include "ink/VertexType.h"
#include "ink/WritingSurfaceViewDelegate.h"
#include "platform/services/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

struct InkEnvironment {
    explicit InkEnvironment(int scale = 2)
    {
        Screen::setMainScale(scale);
        RunLoop::main().useManualClock(1000);
        // Members are built before the constructor body runs, so the temporary directory already
        // exists here even though it is declared below.
        Paths::setDataRoot(dataRoot.path());
    }
    // The destructor body runs before dataRoot is destroyed, so the data root is reset while the
    // directory still exists.
    ~InkEnvironment() { Paths::setDataRoot({}); }
    QTemporaryDir dataRoot;
};

struct RecordingDelegate : WritingSurfaceViewDelegate {
    struct Point {
        QPointF glPoint;
        int type;
    };
    void pointRegistered(QPointF p, VertexType type) override { points.push_back({ p, type }); }
    void undoBufferStateChanged(int32_t u, int32_t r) override { counts.push_back({ u, r }); }
    void writingPositionChanged() override { ++positionChanges; }
    void externalScreenDetected() override { ++externalScreens; }

    std::vector<Point> points;
    std::vector<std::pair<int, int>> counts;
    int positionChanges = 0;
    int externalScreens = 0;
};

inline std::unique_ptr<InkSurface> makeSurface()
{
    QString error;
    auto surface = InkSurface::create(&error);
    // qFatal ends the test run with the error text, so callers never receive a null surface.
    if (!surface)
        qFatal("no ink surface: %s", qPrintable(error));
    return surface;
}

// A stroke through view points: first, interims, last.
inline void stroke(InkSurface& s, const std::vector<QPointF>& points)
{
    for (size_t i = 0; i < points.size(); ++i) {
        // One point gives only a first vertex and no last one, two points give first then last,
        // and an empty list sends nothing.
        const VertexType type = i == 0 ? kFirstVertex : i + 1 == points.size() ? kLastVertex : kInterimVertex;
        s.processVertex(points[i], type);
    }
}

// A straight stroke from a to b in view points, one point every `step` points.
inline void line(InkSurface& s, QPointF a, QPointF b, double step = 2)
{
    const QPointF d = b - a;
    // Example: a at (0,0), b at (10,0) and step 2 give n of 5 and six points at x 0, 2, 4, 6, 8
    // and 10; a zero-length line still gives n of 1, which is two points both at a.
    const int n = std::max(1, int(std::hypot(d.x(), d.y()) / step));
    std::vector<QPointF> pts;
    for (int i = 0; i <= n; ++i)
        pts.push_back(a + d * (double(i) / n));
    stroke(s, pts);
}

inline int alphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// Bounding box of the pixels whose alpha is above `threshold`.
inline QRect inkBounds(const QImage& image, int threshold = 0)
{
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            if (row[x * 4 + 3] > threshold) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // A QRect built from two points includes both corners, so a single ink pixel at (3,4) gives a
    // 1 by 1 rectangle; no ink gives a null QRect.
    return maxX < 0 ? QRect() : QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

inline int inkPixelCount(const QImage& image)
{
    int count = 0;
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* row = rgba.constScanLine(y);
        for (int x = 0; x < rgba.width(); ++x)
            count += row[x * 4 + 3] != 0;
    }
    return count;
}

// Byte-for-byte equality of two images in premultiplied RGBA.
inline bool sameBytes(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    for (int row = 0; row < x.height(); ++row) {
        // Only width times 4 bytes of each row are compared, so padding at the end of scan lines
        // cannot cause a mismatch.
        if (std::memcmp(x.constScanLine(row), y.constScanLine(row), size_t(x.width()) * 4) != 0)
            return false;
    }
    return true;
}

// A deterministic image of varied premultiplied pixels, partly transparent.
inline QImage noiseImage(int w, int h, quint32 seed = 7)
{
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    quint32 state = seed;
    for (int y = 0; y < h; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            // A linear congruential step that wraps at 2^32, so the same seed always yields the
            // same image.
            state = state * 1664525u + 1013904223u;
            // Alpha is zero whenever the low two bits of the top byte are zero, which is about one
            // pixel in four; the colour channels below are scaled by alpha/255, so none exceeds
            // alpha and each pixel stays a valid premultiplied value.
            const uchar a = (state >> 24) & 3 ? uchar(state >> 24) : 0;
            row[x * 4 + 0] = uchar(((state >> 8) & 0xff) * a / 255);
            row[x * 4 + 1] = uchar(((state >> 16) & 0xff) * a / 255);
            row[x * 4 + 2] = uchar((state & 0xff) * a / 255);
            row[x * 4 + 3] = a;
        }
    }
    return image;
}
