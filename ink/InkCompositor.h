#pragma once
// Composites the layers (paper, working layer, highlighter stroke, text, eraser indicator) onto
// the screen and into every mirror. The screen pass redraws only what changed since the last one:
// the same full-page quads, scissored.
#include "ink/InkLayers.h"
#include "ink/InkMirror.h"

#include <vector>

class InkCompositor {
public:
    // What a pass shows beyond paper and ink; the tool decides.
    struct Passes {
        bool highlighter = false; // the highlighter stroke in progress, at 30 % of its strength
        bool text = false;
        GLuint eraserIndicator = 0; // the ring under the eraser, none when 0
        StrokePoint indicatorCentre;
        float indicatorHalfSide = 0;
    };

    InkCompositor(const PageGeometry& page, InkLayers& layers);

    // The projection of the page's GL pixels onto the whole viewport.
    void setPageProjection() const;
    // The projection and the fixed state every pass of the current context draws with.
    void setOpenGLState() const;
    // Draws the passes as full-page quads in the current projection, into the bound framebuffer.
    void drawLayers(const Passes& passes) const;
    // The screen pass, limited to what changed (the indicator where it was and where it is).
    void drawScreen(const Passes& passes);

    void addMirror(InkMirror* mirror);
    void removeMirror(InkMirror* mirror);
    bool mirrorPausesScreen() const;
    // Tells every mirror what the next composite changes (before the screen pass takes it).
    void damageMirrors(const Passes& passes) const;
    // Each mirror draws itself; the page's projection is restored after each.
    void drawMirrors(InkSurface& surface) const;
    void strokeCommitted() const;

private:
    QRect indicatorRect(const Passes& passes) const;

    PageGeometry m_page;
    InkLayers& m_layers;
    QRect m_shownIndicator;
    std::vector<InkMirror*> m_mirrors;
};
