/*
 * Draws the page's layers onto the screen drawable and lets registered mirrors draw them too:
 * paper, working ink, the highlighter marker, text and the eraser indicator. drawScreen redraws
 * only the union of the layers' reported damage and the indicator rectangles shown last time and
 * now. It then records the new indicator and tells the layers the screen is drawn. damageMirrors
 * builds the same union, so it must run before drawScreen replaces m_shownIndicator. drawMirrors
 * runs each mirror's drawing and puts the page projection back after it.
 */
#include "ink/InkCompositor.h"

#include <algorithm>

InkCompositor::InkCompositor(const PageGeometry& page, InkLayers& layers)
    : m_page(page)
    , m_layers(layers)
{
}

void InkCompositor::setPageProjection() const
{
    const float s = m_page.scale();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The orthographic box is the view size times the page scale, while the viewport is the page's
    // pixel size.
    glOrthof(0, PageGeometry::kViewWidth * s, 0, PageGeometry::kViewHeight * s, -1, 1);
    glViewport(0, 0, m_page.width(), m_page.height());
    glMatrixMode(GL_MODELVIEW);
}

void InkCompositor::setOpenGLState() const
{
    setPageProjection();
    glLoadIdentity();

    glDisable(GL_DITHER);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Point sprites are switched on only while stamps are drawn: Mesa's fixed-function path
    // also replaces the texture coordinates of triangles while they are on.
    glTexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, GL_TRUE);
}

void InkCompositor::drawLayers(const Passes& passes) const
{
    // Replace mode with white draws each texture exactly as stored.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1, 1, 1, 1);
    if (const GLTexture* paper = m_layers.paper()) {
        // The paper is drawn unblended as the opaque base, overwriting the cleared pixels.
        glDisable(GL_BLEND);
        m_layers.drawFullPage(paper->id());
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (m_layers.working().isValid())
        m_layers.drawFullPage(m_layers.working().texture());
    if (passes.highlighter && m_layers.marker().isValid()) {
        // Modulating by 0.3 in every channel keeps the premultiplied marker consistent. For
        // example, a texel (1, 1, 0, 1) becomes (0.3, 0.3, 0, 0.3), a faint tint under the over
        // blend.
        glColor4f(0.3f, 0.3f, 0.3f, 0.3f);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        m_layers.drawFullPage(m_layers.marker().texture());
        glColor4f(1, 1, 1, 1);
        // Restored so the text and the indicator are drawn unmodulated.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    if (passes.text && m_layers.text().isValid())
        m_layers.drawFullPage(m_layers.text().texture());
    if (passes.eraserIndicator) {
        const StrokePoint c = passes.indicatorCentre;
        const float half = passes.indicatorHalfSide;
        // Drawn last so the indicator lies on top of every layer.
        InkLayers::drawQuad(passes.eraserIndicator, c.x - half, c.y - half, c.x + half, c.y + half);
    }
}

QRect InkCompositor::indicatorRect(const Passes& passes) const
{
    if (!passes.eraserIndicator)
        return {};
    const StrokePoint c = passes.indicatorCentre;
    const float half = passes.indicatorHalfSide;
    // The one-pixel margin covers edge pixels the square only partly covers.
    return PageGeometry::enclosing(c.x - half, c.y - half, c.x + half, c.y + half).adjusted(-1, -1, 1, 1);
}

void InkCompositor::drawScreen(const Passes& passes)
{
    GLDrawable& screen = m_layers.screen();
    if (!screen.isValid())
        return;
    const QRect indicator = indicatorRect(passes);
    // The previously shown indicator is included so it is erased where it no longer is; the union
    // is clipped to the page.
    const QRect damage = (m_layers.screenDamage() | m_shownIndicator | indicator) & m_page.fullRect();
    if (!damage.isEmpty()) {
        screen.bind();
        glViewport(0, 0, m_page.width(), m_page.height());
        glEnable(GL_SCISSOR_TEST);
        glScissor(damage.x(), damage.y(), damage.width(), damage.height());
        glClearColor(0, 0, 0, 0);
        // Only the scissored area is cleared to transparent before the layers are drawn over it.
        glClear(GL_COLOR_BUFFER_BIT);
        drawLayers(passes);
        glDisable(GL_SCISSOR_TEST);
        screen.present(damage);
    }
    // Recorded even when nothing was drawn, so the next composite knows what the screen shows.
    m_shownIndicator = indicator;
    m_layers.screenDrawn();
}

void InkCompositor::addMirror(InkMirror* mirror)
{
    // Null and duplicate mirrors are ignored, so each mirror draws once per composite.
    if (mirror && std::find(m_mirrors.begin(), m_mirrors.end(), mirror) == m_mirrors.end())
        m_mirrors.push_back(mirror);
}

void InkCompositor::removeMirror(InkMirror* mirror)
{
    m_mirrors.erase(std::remove(m_mirrors.begin(), m_mirrors.end(), mirror), m_mirrors.end());
}

bool InkCompositor::mirrorPausesScreen() const
{
    return std::any_of(m_mirrors.begin(), m_mirrors.end(),
        [](const InkMirror* mirror) { return mirror->pausesScreenDuringStroke(); });
}

void InkCompositor::damageMirrors(const Passes& passes) const
{
    if (m_mirrors.empty())
        return;
    const QRect damage = (m_layers.screenDamage() | m_shownIndicator | indicatorRect(passes)) & m_page.fullRect();
    if (damage.isEmpty())
        return;
    for (InkMirror* mirror : m_mirrors)
        mirror->pageDamaged(damage);
}

void InkCompositor::drawMirrors(InkSurface& surface) const
{
    for (InkMirror* mirror : m_mirrors) {
        glMatrixMode(GL_MODELVIEW);
        // Only the modelview is pushed. setPageProjection rebuilds the projection the mirror
        // replaced and ends in modelview mode, so the pop restores the modelview matrix.
        glPushMatrix();
        mirror->drawMirror(surface);
        setPageProjection();
        glPopMatrix();
    }
}

void InkCompositor::strokeCommitted() const
{
    for (InkMirror* mirror : m_mirrors)
        mirror->strokeCommitted();
}
