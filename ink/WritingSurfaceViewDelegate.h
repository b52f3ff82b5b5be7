#pragma once
// What the writing surface reports to its owner, the desk.
#include "ink/VertexType.h"

#include <QPointF>
#include <cstdint>

class WritingSurfaceViewDelegate {
public:
    virtual ~WritingSurfaceViewDelegate() = default;
    // After every stroke point is handled (drawn; for kLastVertex also completed). GL pixels.
    virtual void pointRegistered(QPointF glPoint, VertexType vertexType) = 0;
    // After every change of the undo history, and with 0, 0 when a page image is put in.
    virtual void undoBufferStateChanged(int32_t undoCount, int32_t redoCount) = 0;
    // After a pen or highlighter stroke is committed, after eraseAll, undo and redo.
    virtual void writingPositionChanged() = 0;
    // When mirroring to an external display has started.
    virtual void externalScreenDetected() = 0;
};
