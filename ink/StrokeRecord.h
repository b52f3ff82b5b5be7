#pragma once
// One completed stroke as the ink engine took it: the brush and writing positions it started
// with and its points (view points, top-left origin, with their vertex types). The engine is
// deterministic, so replaying the record over the page it was written on draws the same pixels
// (InkSurface::replayStroke). Records travel as bytes (the change journal).
#include "ink/InkBrush.h"
#include "ink/VertexType.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <optional>

class StrokeRecord {
public:
    struct Positions {
        float writingPosition = 800;
        float writingPositionLanscape = 64;
        float writingPositionLanscapeInverted = 64;
        bool wristProtectionOn = false;
        bool isLandscape = false;
        bool isInverted = false;
    };

    InkBrush::State brush;
    Positions positions;
    QList<QPointF> points;
    QList<VertexType> types;

    void add(QPointF point, VertexType type)
    {
        points.append(point);
        types.append(type);
    }

    // What a stroke of this engine can be, with room to spare: a record beyond it (a damaged or
    // foreign journal) is refused rather than drawn.
    static constexpr uint32_t kWidestBrush = 1024; // pixels, width and stamp size
    static constexpr double kLongestPath = 100000; // points of path, a few minutes of scribbling

    // The length of the path through the points, in view points.
    double pathLength() const;
    // False, with the reason, when the record is not a stroke this engine draws on a page: a tool,
    // width, colour or blend out of range, a point further than a page off the page, a path
    // longer than kLongestPath.
    bool fitsPage(QString* why = nullptr) const;

    QByteArray encoded() const;
    // Nothing when the bytes are not a whole record of this format.
    static std::optional<StrokeRecord> decoded(const QByteArray& bytes);
};
