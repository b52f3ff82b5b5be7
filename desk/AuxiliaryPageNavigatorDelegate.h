#pragma once
// What the page navigator reports: turn back, turn forward, open quick look (sender: the
// navigator's quick-look button, tag 222).
class Control;

class AuxiliaryPageNavigatorDelegate {
public:
    virtual ~AuxiliaryPageNavigatorDelegate() = default;
    virtual void auxiliaryNavigatorTurnPrevious() = 0;
    virtual void auxiliaryNavigatorTurnNext() = 0;
    virtual void quickLookButtonAction(Control* sender) = 0;
};
