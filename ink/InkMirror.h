#pragma once
// A further picture of the page (the zoom view, the external display): after the screen pass of
// every composite the surface asks each mirror to draw the layers into its own buffer.
#include <QRect>

class InkSurface;

class InkMirror {
public:
    virtual ~InkMirror() = default;
    // Set a projection and viewport, bind the buffer, call surface.drawLayers(), present.
    virtual void drawMirror(InkSurface& surface) = 0;
    // While a stroke is in progress the screen keeps its last picture and only mirrors follow.
    virtual bool pausesScreenDuringStroke() const { return false; }
    // A stroke was committed to the page.
    virtual void strokeCommitted() { }
    // Before each composite: what changed on the page since the last one, in its GL pixels. A
    // mirror that redraws only that much collects it.
    virtual void pageDamaged(const QRect& glRect) { }
};
