#pragma once
// The tool that lays ink: the writing mode, the brush textures (pen, eraser, eraser indicator) and
// which of them stamps, the width, the colour and the blend. Stamping and compositing both leave
// the GL in this brush's state, so the next stamps need no set-up of their own.
#include "ink/WritingMode.h"
#include "platform/gl/GLTexture.h"

#include <QColor>
#include <QString>
#include <cstdint>

class InkBrush {
public:
    // Everything a stamp depends on. The brush gets here by a path of mode, width and colour
    // changes; a stroke replayed later starts from the state itself.
    struct State {
        WritingMode writingMode = WritingMode::Pen;
        uint32_t brushWidth = 0;
        float pointSize = 0;
        QString penBrushName;
        bool eraserTexture = false;
        GLenum blendSrc = GL_ONE;
        GLenum blendDst = GL_ONE_MINUS_SRC_ALPHA;
        bool velocitySensitive = true;
        float r = 0, g = 0, b = 0, opacity = 1;
    };

    explicit InkBrush(float scale);

    // Whether the pen brush may be the bundle image of that name (a state read from a file).
    static bool isPenBrushName(const QString& name);

    // Loads the three brush images; one that cannot be loaded leaves its texture unmade.
    void createBrushTextures();

    // Text keeps the brush.
    void setWritingMode(WritingMode mode);
    WritingMode writingMode() const { return m_writingMode; }
    bool inks() const { return m_writingMode == WritingMode::Pen || m_writingMode == WritingMode::Highlighter; }
    bool highlights() const { return m_writingMode == WritingMode::Highlighter; }
    // Width in points as the racks report it; sets the point size too.
    void setBrushWidth(uint32_t width);
    uint32_t brushWidth() const { return m_brushWidth; }
    QString penBrushImageName() const { return m_penBrushName; }
    void setColor(const QColor& color);
    QColor color() const { return QColor::fromRgbF(m_r, m_g, m_b, m_brushOpacity); }
    bool velocitySensitive() const { return m_velocitySensitive; }
    // The stamp size in pixels; a velocity-sensitive stroke changes it as it goes.
    float pointSize() const { return m_pointSize; }
    void setPointSize(float size) { m_pointSize = size; }

    State state() const;
    // Takes `state` as it stands (the pen texture is loaded again when it names another image).
    void restore(const State& state);
    bool canStamp() const { return m_brushTexture && m_brushTexture->isValid(); }
    const GLTexture& eraserIndicatorTexture() const { return m_eraserIndicatorTexture; }

    // Blend, texture environment and colour of this tool's stamps.
    void applyStampState() const;
    // The same, with the brush texture bound and the point size set.
    void bindForStamping(float pointSize) const;

private:
    bool loadBrush(GLTexture& texture, const QString& name);
    void usePen(bool velocitySensitive);
    void useEraser();

    float m_scale;
    GLTexture m_penTexture;
    GLTexture m_eraserTexture;
    GLTexture m_eraserIndicatorTexture;
    GLTexture* m_brushTexture = nullptr;
    QString m_penBrushName;
    GLenum m_blendSrc = GL_ONE;
    GLenum m_blendDst = GL_ONE_MINUS_SRC_ALPHA;

    WritingMode m_writingMode = WritingMode::Pen;
    uint32_t m_brushWidth = 0;
    float m_pointSize = 0;
    float m_r = 0, m_g = 0, m_b = 0;
    float m_brushOpacity = 1;
    bool m_velocitySensitive = true;
};
