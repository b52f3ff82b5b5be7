// The desk's racks live in DeskRacks; what the desk answers about them.
#include "desk/DeskViewController.h"

#include "desk/DeskRacks.h"

// Truncates toward zero, so 3.7 gives 3; zero, a negative width and NaN (its comparison with 0 is
// false) all give 0.
uint32_t DeskViewController::wholePoints(double width)
{
    return width > 0 ? uint32_t(width) : 0;
}

// This and the rack questions below are each passed straight to m_racks and answered there.
bool DeskViewController::penRackOpen() const
{
    return m_racks->penRackOpen();
}

bool DeskViewController::markerRackOpen() const
{
    return m_racks->markerRackOpen();
}

bool DeskViewController::eraserPickerOpen() const
{
    return m_racks->eraserPickerOpen();
}

PenRackView* DeskViewController::penRackView() const
{
    return m_racks->penRackView();
}

MarkerRackView* DeskViewController::markerRackView() const
{
    return m_racks->markerRackView();
}

EraserRackView* DeskViewController::eraserRackView() const
{
    return m_racks->eraserRackView();
}
