#pragma once
// Who keeps a page's changes safe hears of each as the ink engine makes it (main thread).
class CanvasChangeRecord;
class StrokeRecord;

class InkChangeObserver {
public:
    virtual ~InkChangeObserver() = default;
    // A stroke was committed to the canvas (not one that wrist protection dropped).
    virtual void inkStrokeCommitted(const StrokeRecord& stroke) = 0;
    // The canvas changed otherwise: undo, redo, the page or a region cleared, an image placed.
    // The record shares the written pixels; nothing is copied for it.
    virtual void inkCanvasChanged(const CanvasChangeRecord& change) = 0;
};
