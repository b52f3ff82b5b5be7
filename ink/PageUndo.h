#pragma once
// The page's side of the undo history: a step records the canvas patch a change is about to
// overwrite and the writing positions of that moment; undo and redo swap the patch with the canvas
// and the positions with the surface's, so one step serves both ways.
#include "ink/UndoManager.h"

#include <QImage>
#include <QRect>
#include <memory>

class InkLayers;
class PageImages;
class WritingPositions;

class PageUndo {
public:
    PageUndo(InkLayers& layers, PageImages& images, WritingPositions& positions);

    UndoManager& undoManager() { return m_undoManager; }
    // Makes the step of a change to `rect` (GL pixels) and adds it to the history.
    std::shared_ptr<UndoCache> addStep(const QRect& rect);
    // Swaps the step's patch with the canvas; false when it holds none (nothing changed). What
    // the canvas got goes to `written` (its rectangle, the bytes as written).
    bool swapPatch(UndoCache& step, QRect* writtenRect = nullptr, QImage* written = nullptr);

private:
    std::shared_ptr<UndoCache> makeStep(const QRect& rect);

    InkLayers& m_layers;
    PageImages& m_images;
    WritingPositions& m_positions;
    UndoManager m_undoManager;
};
