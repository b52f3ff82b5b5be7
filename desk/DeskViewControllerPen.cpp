// The smart pen on the desk is DeskPenInput's; what the desk answers about it.
#include "desk/DeskViewController.h"

#include "desk/DeskPenInput.h"

bool DeskViewController::penStrokeOpen() const
{
    return m_penInput->penStrokeOpen();
}
