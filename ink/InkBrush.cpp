/*
 * Holds the state of the drawing tool and turns it into GL state for stamping. Mode changes pick
 * the texture and blend. Pen and highlighter share the pen texture and an over blend; the eraser
 * has its own texture and a blend that removes ink. While inking, setBrushWidth also reloads the
 * pen texture in one of three sizes. applyStampState and bindForStamping put colour, blend,
 * texture and point size on the GL. state and restore copy all of this, so a stroke can be
 * replayed with the brush it was drawn with.
 */
#include "ink/InkBrush.h"

#include "core/ui_common/ImageAdditions.h"

InkBrush::InkBrush(float scale)
    : m_scale(scale)
{
}

bool InkBrush::loadBrush(GLTexture& texture, const QString& name)
{
    const QImage image = ImageAdditions::imageFromFile(name);
    if (image.isNull()) {
        qWarning("ink: brush image %s cannot be loaded", qPrintable(name));
        // Destroying the texture on failure makes canStamp report false instead of stamping a
        // previous image.
        texture.destroy();
        return false;
    }
    return texture.createFromImage(image);
}

bool InkBrush::isPenBrushName(const QString& name)
{
    return name == QLatin1String("particle-small.png") || name == QLatin1String("particle.png")
        || name == QLatin1String("particle-big.png");
}

void InkBrush::createBrushTextures()
{
    if (loadBrush(m_penTexture, "particle.png"))
        m_penBrushName = "particle.png";
    loadBrush(m_eraserTexture, "particle_eraser.png");
    loadBrush(m_eraserIndicatorTexture, "eraser_area.png");
    // The pen texture stamps until a mode is set, even if its image failed to load.
    m_brushTexture = &m_penTexture;
}

void InkBrush::usePen(bool velocitySensitive)
{
    m_brushTexture = &m_penTexture;
    // Premultiplied over: the stamp is added and what lies under it is scaled by one minus its
    // alpha.
    m_blendSrc = GL_ONE;
    m_blendDst = GL_ONE_MINUS_SRC_ALPHA;
    m_velocitySensitive = velocitySensitive;
    m_brushOpacity = 1.0f;
}

void InkBrush::useEraser()
{
    // Scales what lies under each stamp by one minus the stamp's alpha: it removes ink.
    m_brushTexture = &m_eraserTexture;
    m_blendSrc = GL_ZERO;
    m_blendDst = GL_ONE_MINUS_SRC_ALPHA;
    m_velocitySensitive = false;
    m_brushOpacity = 1.0f;
}

void InkBrush::setWritingMode(WritingMode mode)
{
    switch (mode) {
    case WritingMode::Pen:
    case WritingMode::Highlighter:
        // The highlighter shares the pen's texture and blend but is never velocity sensitive.
        usePen(mode == WritingMode::Pen);
        break;
    case WritingMode::Eraser:
        useEraser();
        break;
    // Text changes only the mode; texture, blend, width and colour stay as they were.
    case WritingMode::Text:
        break;
    default:
        qWarning("Unexpected error in setWritingMode");
        break;
    }
    m_writingMode = mode;
}

void InkBrush::setBrushWidth(uint32_t width)
{
    // At scale 1 the width grows by two before scaling, and the image choice below sees the grown
    // width. At scale 1, 5 gives 7 pixels and particle-small.png, and 10 gives 12 and
    // particle-big.png. At scale 2, 10 gives 20 pixels and particle.png.
    if (m_scale == 1.0f)
        width += 2;
    m_brushWidth = uint32_t(float(width) * m_scale);
    // For the eraser and text, only the width and the point size change.
    if (inks()) {
        const QString name = width <= 7 ? "particle-small.png"
            : width <= 11               ? "particle.png"
                                        : "particle-big.png";
        if (loadBrush(m_penTexture, name))
            m_penBrushName = name;
        else
            m_penBrushName.clear();
        m_brushTexture = &m_penTexture;
    }
    m_pointSize = float(m_brushWidth);
}

void InkBrush::setColor(const QColor& color)
{
    // Converted so any colour spec yields RGB channels; the colour's alpha is ignored and the
    // opacity stays the brush's.
    const QColor rgb = color.toRgb();
    m_r = float(rgb.redF());
    m_g = float(rgb.greenF());
    m_b = float(rgb.blueF());
}

void InkBrush::applyStampState() const
{
    glEnable(GL_BLEND);
    glBlendFunc(m_blendSrc, m_blendDst);
    // Modulate multiplies the texture by the current colour, so each stamp takes the brush's
    // colour and opacity.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(m_r, m_g, m_b, m_brushOpacity);
}

void InkBrush::bindForStamping(float pointSize) const
{
    applyStampState();
    glBindTexture(GL_TEXTURE_2D, m_brushTexture->id());
    glPointSize(pointSize);
}

InkBrush::State InkBrush::state() const
{
    State state;
    state.writingMode = m_writingMode;
    state.brushWidth = m_brushWidth;
    state.pointSize = m_pointSize;
    state.penBrushName = m_penBrushName;
    // Only which texture stamps is recorded; the eraser image itself is never named.
    state.eraserTexture = m_brushTexture == &m_eraserTexture;
    state.blendSrc = m_blendSrc;
    state.blendDst = m_blendDst;
    state.velocitySensitive = m_velocitySensitive;
    state.r = m_r;
    state.g = m_g;
    state.b = m_b;
    state.opacity = m_brushOpacity;
    return state;
}

void InkBrush::restore(const State& state)
{
    // The pen image is reloaded only for a different, non-empty name. A failed load keeps the old
    // image and name while the rest of the state is still taken.
    if (state.penBrushName != m_penBrushName && !state.penBrushName.isEmpty()) {
        if (loadBrush(m_penTexture, state.penBrushName))
            m_penBrushName = state.penBrushName;
    }
    m_writingMode = state.writingMode;
    m_brushWidth = state.brushWidth;
    m_pointSize = state.pointSize;
    m_brushTexture = state.eraserTexture ? &m_eraserTexture : &m_penTexture;
    m_blendSrc = state.blendSrc;
    m_blendDst = state.blendDst;
    m_velocitySensitive = state.velocitySensitive;
    m_r = state.r;
    m_g = state.g;
    m_b = state.b;
    m_brushOpacity = state.opacity;
}
