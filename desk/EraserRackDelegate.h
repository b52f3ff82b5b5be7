#pragma once
// Told of the eraser rack's choice. The closed message names the rack, so a desk that has already
// replaced it can tell a late "closed" from the current rack's.
class EraserRackView;

class EraserRackDelegate {
public:
    virtual ~EraserRackDelegate() = default;
    virtual void eraserSizeSelected(float size) = 0;
    virtual void eraserRackClosed(EraserRackView* rack) = 0;
};
