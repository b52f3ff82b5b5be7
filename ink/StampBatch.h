#pragma once
// Lays the brush's stamps into the stroke's layer. Stamps of one point size are drawn in one
// call, which draws the same pixels as one call per stamp since GL blends primitives in order;
// the batch never grows past its capacity.
#include "ink/PageGeometry.h"

#include <functional>
#include <vector>

#include <GLES/gl.h>

class GLTextureTarget;
class InkBrush;
class InkLayers;

class StampBatch {
public:
    StampBatch(const PageGeometry& page, InkLayers& layers, const InkBrush& brush);

    // One stamp centred on `p` (GL pixels) of `pointSize` pixels.
    void add(StrokePoint p, float pointSize);
    // Draws the stamps collected so far.
    void flush();
    // Forgets the stamps collected so far.
    void discard() { m_stamps.clear(); }
    // Tests: sees every stamp (centre in GL pixels, point size) as it is laid down.
    void setObserver(std::function<void(StrokePoint, float)> observer) { m_observer = std::move(observer); }

private:
    void draw(GLTextureTarget& target);
    QRect touchedRect() const;

    PageGeometry m_page;
    InkLayers& m_layers;
    const InkBrush& m_brush;
    std::vector<GLfloat> m_stamps;
    float m_pointSize = 0;
    float m_minX = 0, m_minY = 0, m_maxX = 0, m_maxY = 0;
    std::function<void(StrokePoint, float)> m_observer;
};
