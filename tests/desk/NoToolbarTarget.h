/*
 * Lets a DeskToolbarView be built with a target when no desk is present, as DeskToolbarStage needs
 * one; all fifteen toolbar actions are overridden with empty bodies, so pressing any button
 * changes no state.
 */
#pragma once
#include "desk/DeskToolbarTarget.h"

// Takes the toolbar's actions and does nothing.
class NoToolbarTarget : public DeskToolbarTarget {
public:
    void backToShelfButtonAction() override { }
    void undoButtonAction() override { }
    void redoButtonAction() override { }
    void debuggingButtonAction1() override { }
    void penButtonAction() override { }
    void markerButtonAction() override { }
    void eraserButtonAction() override { }
    void textButtonAction() override { }
    void iconsButtonAction() override { }
    void photoButtonAction() override { }
    void copyPasteButtonAction() override { }
    void wristProtectionButtonAction() override { }
    void zoomButtonAction() override { }
    void settingsButtonAction() override { }
    void finderButtonAction() override { }
};
