#pragma once
// How far the writing has reached in each orientation (portrait, landscape, inverted landscape;
// points along the GL axes), and the wrist protection they steer: with it on, a stroke lying wholly
// well beyond that reach, on the side of the writing hand, is taken for the wrist and dropped.
// Undo steps keep the positions of their moment.
#include "ink/StrokeBounds.h"

class UndoCache;

class WritingPositions {
public:
    explicit WritingPositions(float scale);

    float writingPosition() const { return m_writingPosition; }
    void setWritingPosition(float v) { m_writingPosition = v; }
    float writingPositionLanscape() const { return m_writingPositionLanscape; }
    void setWritingPositionLanscape(float v) { m_writingPositionLanscape = v; }
    float writingPositionLanscapeInverted() const { return m_writingPositionLanscapeInverted; }
    void setWritingPositionLanscapeInverted(float v) { m_writingPositionLanscapeInverted = v; }
    bool wristProtectionOn() const { return m_wristProtectionOn; }
    void setWristProtectionOn(bool v) { m_wristProtectionOn = v; }
    bool isLandscape() const { return m_isLandscape; }
    void setIsLandscape(bool v) { m_isLandscape = v; }
    bool isInverted() const { return m_isInverted; }
    void setIsInverted(bool v) { m_isInverted = v; }

    // A completed stroke (grown by the brush) that wrist protection drops.
    bool dropsForWristProtection(const StrokeBounds& box) const;
    // The position of the orientation moves on past a kept stroke.
    void advancePast(const StrokeBounds& box);
    // A blank page: 800, 64 and 64.
    void reset();
    void storeIn(UndoCache& step) const;
    // Puts back the step's positions, leaving the present ones in the step.
    void swapWith(UndoCache& step);

private:
    float m_scale;
    float m_writingPosition = 800;
    float m_writingPositionLanscape = 64;
    float m_writingPositionLanscapeInverted = 64;
    bool m_wristProtectionOn = false;
    bool m_isLandscape = false;
    bool m_isInverted = false;
};
