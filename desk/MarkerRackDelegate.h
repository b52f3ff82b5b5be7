#pragma once
// Told of the highlighter rack's choices. The closed message names the rack, so a desk that has
// already replaced it can tell a late "closed" from the current rack's.
#include <QColor>

class MarkerRackView;

class MarkerRackDelegate {
public:
    virtual ~MarkerRackDelegate() = default;
    virtual void markerColorSelected(const QColor& color) = 0;
    virtual void markerWidthChanged(float width) = 0;
    virtual void markerRackClosed(MarkerRackView* rack) = 0;
};
