/*
 * Collects stamp centres as interleaved x,y floats with their bounding box and draws them as point
 * sprites. flush draws into the layer chosen for the brush and reports the touched rectangle. It
 * then empties the batch whether or not it drew.
 */
#include "ink/StampBatch.h"

#include "ink/InkBrush.h"
#include "ink/InkLayers.h"

#include <algorithm>

namespace {
constexpr size_t kStampBatchCapacity = 4096; // stamps per draw call at most
} // namespace

StampBatch::StampBatch(const PageGeometry& page, InkLayers& layers, const InkBrush& brush)
    : m_page(page)
    , m_layers(layers)
    , m_brush(brush)
{
    // Two floats per stamp.
    m_stamps.reserve(kStampBatchCapacity * 2);
}

void StampBatch::add(StrokePoint p, float pointSize)
{
    if (m_observer)
        m_observer(p, pointSize);
    // One point size per batch, because bindForStamping sets it for the whole draw call.
    if (!m_stamps.empty() && (m_pointSize != pointSize || m_stamps.size() >= kStampBatchCapacity * 2))
        flush();
    if (m_stamps.empty()) {
        m_pointSize = pointSize;
        m_minX = m_maxX = p.x;
        m_minY = m_maxY = p.y;
    } else {
        m_minX = std::min(m_minX, p.x);
        m_maxX = std::max(m_maxX, p.x);
        m_minY = std::min(m_minY, p.y);
        m_maxY = std::max(m_maxY, p.y);
    }
    m_stamps.push_back(p.x);
    m_stamps.push_back(p.y);
}

void StampBatch::flush()
{
    if (m_stamps.empty())
        return;
    GLTextureTarget* target = m_layers.strokeTarget(m_brush.highlights());
    if (target && m_brush.canStamp() && m_pointSize > 0 && m_layers.makeCurrent()) {
        draw(*target);
        m_layers.stampsLaid(target, touchedRect());
    }
    m_stamps.clear();
}

void StampBatch::draw(GLTextureTarget& target)
{
    target.bind();
    glViewport(0, 0, m_page.width(), m_page.height());
    m_brush.bindForStamping(m_pointSize);
    glVertexPointer(2, GL_FLOAT, 0, m_stamps.data());
    glEnable(GL_POINT_SPRITE_OES);
    glDrawArrays(GL_POINTS, 0, GLsizei(m_stamps.size() / 2));
    glDisable(GL_POINT_SPRITE_OES);
}

QRect StampBatch::touchedRect() const
{
    // Half the size plus one pixel around the extreme centres: size 10 with centres from x 5 to 20
    // covers -1 to 26 before clipping to the page.
    const float half = m_pointSize / 2 + 1;
    return PageGeometry::enclosing(m_minX - half, m_minY - half, m_maxX + half, m_maxY + half)
        & m_page.fullRect();
}
