#pragma once
// What receives the desk toolbar's button actions (the desk). The toolbar keeps no reference to
// it; its buttons call it only while it lives (each target carries a lifetime token the buttons
// observe).
#include "platform/foundation/Guard.h"

#include <memory>

class DeskToolbarTarget {
public:
    virtual ~DeskToolbarTarget() = default;

    virtual void backToShelfButtonAction() = 0;
    virtual void undoButtonAction() = 0;
    virtual void redoButtonAction() = 0;
    virtual void debuggingButtonAction1() = 0;
    virtual void penButtonAction() = 0;
    virtual void markerButtonAction() = 0;
    virtual void eraserButtonAction() = 0;
    virtual void textButtonAction() = 0;
    virtual void iconsButtonAction() = 0;
    virtual void photoButtonAction() = 0;
    virtual void copyPasteButtonAction() = 0;
    virtual void wristProtectionButtonAction() = 0;
    virtual void zoomButtonAction() = 0;
    virtual void settingsButtonAction() = 0;
    virtual void finderButtonAction() = 0;

    // Alive exactly as long as this target.
    Guard toolbarTargetGuard() const { return Guard(std::weak_ptr<const void>(m_lifetime)); }

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};
