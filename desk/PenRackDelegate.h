#pragma once
// Told of the pen rack's choices. The closed message names the rack, so a desk that has already
// replaced it can tell a late "closed" from the current rack's.
#include <QColor>

class PenRackView;

class PenRackDelegate {
public:
    virtual ~PenRackDelegate() = default;
    virtual void penColorSelected(const QColor& color) = 0;
    virtual void brushWidthChanged(float width) = 0;
    virtual void penRackClosed(PenRackView* rack) = 0;
};
