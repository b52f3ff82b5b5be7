#pragma once
// One completed stroke as the ink engine took it: the brush and writing positions it started
// with and its points (view points, top-left origin, with their vertex types). The engine is
// deterministic, so replaying the record over the page it was written on draws the same pixels
// (InkSurface::replayStroke). Records travel as bytes (the stroke journal).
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

    QByteArray encoded() const;
    // Nothing when the bytes are not a whole record of this format.
    static std::optional<StrokeRecord> decoded(const QByteArray& bytes);
};
