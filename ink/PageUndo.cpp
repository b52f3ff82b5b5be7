/*
 * Records canvas patches for undo steps and swaps them back. Patches are read without transform or
 * text, so they stay in GL row order and hold only the canvas, the form writeCanvas takes back. A
 * swap stores the current canvas in the step before writing the old patch, so the same step then
 * serves the opposite direction.
 */
#include "ink/PageUndo.h"

#include "ink/InkLayers.h"
#include "ink/PageImages.h"
#include "ink/WritingPositions.h"

PageUndo::PageUndo(InkLayers& layers, PageImages& images, WritingPositions& positions)
    : m_layers(layers)
    , m_images(images)
    , m_positions(positions)
{
}

std::shared_ptr<UndoCache> PageUndo::makeStep(const QRect& rect)
{
    auto step = std::make_shared<UndoCache>();
    step->setUndoImage(m_images.read(rect.topLeft(), rect.width(), rect.height(), false, false));
    step->setUndoRectOrigin(rect.topLeft());
    m_positions.storeIn(*step);
    return step;
}

std::shared_ptr<UndoCache> PageUndo::addStep(const QRect& rect)
{
    auto step = makeStep(rect);
    m_undoManager.updateUndoCache(step);
    return step;
}

bool PageUndo::swapPatch(UndoCache& step, QRect* writtenRect, QImage* written)
{
    // A pending read-back of the patch finishes before the patch is used.
    step.waitForTransfers();
    const QImage patch = step.undoImage();
    if (patch.isNull())
        return false;
    const QPointF origin = step.undoRectOrigin();
    // The origin is truncated to whole pixels, and the size comes from the patch itself, so the
    // rectangle matches the bytes written.
    const QRect rect(int(float(origin.x())), int(float(origin.y())), patch.width(), patch.height());
    step.setUndoImage(m_images.read(rect.topLeft(), rect.width(), rect.height(), false, false));
    m_layers.makeCurrent();
    m_layers.writeCanvas(rect, patch);
    if (writtenRect)
        *writtenRect = rect;
    if (written)
        *written = patch;
    return true;
}
