#pragma once
// What the movable view of the placement overlay tells the overlay.
class ImageTransformerViewDelegate {
public:
    virtual ~ImageTransformerViewDelegate() = default;
    // A move or pinch began: the overlay hides its handles and menu.
    virtual void imageTransformerViewOperationStarted() = 0;
    // It ended: the overlay folds it into the photo and shows its handles again.
    virtual void imageTransformerViewOperationEnded() = 0;
};
