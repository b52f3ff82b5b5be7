#pragma once
// The desk's pen, highlighter and eraser racks: opening one under the toolbar, placing it for the
// interface orientation, applying its choices to the writing surface and the toolbar, committing
// them when its drawer is up, and letting it go then. Part of the desk, which owns it; it reads
// the desk's views, orientation and zoom state through the desk. A QObject so that a rack still
// closing after it has gone finds no delegate. Main thread only.
#include "desk/EraserRackDelegate.h"
#include "desk/MarkerRackDelegate.h"
#include "desk/PenRackDelegate.h"

#include <QObject>
#include <cstdint>
#include <memory>

class DataServices;
class DeskViewController;
class RackView;

class DeskRacks : public QObject, public PenRackDelegate, public MarkerRackDelegate, public EraserRackDelegate {
public:
    DeskRacks(DeskViewController& desk, DataServices& services);
    // Racks still closing report to nobody; what they stored is committed.
    ~DeskRacks() override;
    DeskRacks(const DeskRacks&) = delete;
    DeskRacks& operator=(const DeskRacks&) = delete;

    // The rack of tool mode `mode` (pen, highlighter, eraser): open from the first open until its
    // drawer is up again.
    bool isOpen(int32_t mode) const;
    void open(int32_t mode);
    // Starts closing the mode's rack when it is open.
    void close(int32_t mode);

    bool penRackOpen() const { return m_penRackOpen; }
    bool markerRackOpen() const { return m_markerRackOpen; }
    bool eraserPickerOpen() const { return m_eraserPickerOpen; }
    PenRackView* penRackView() const { return m_penRackView.get(); }
    MarkerRackView* markerRackView() const { return m_markerRackView.get(); }
    EraserRackView* eraserRackView() const { return m_eraserRackView.get(); }

    // Places every rack there is for the desk's interface orientation.
    void applyOrientation();
    void setAlpha(double alpha);

    void penColorSelected(const QColor& color) override;
    void brushWidthChanged(float width) override;
    void penRackClosed(PenRackView* rack) override;
    void markerColorSelected(const QColor& color) override;
    void markerWidthChanged(float width) override;
    void markerRackClosed(MarkerRackView* rack) override;
    void eraserSizeSelected(float size) override;
    void eraserRackClosed(EraserRackView* rack) override;

private:
    void insertRack(const std::shared_ptr<RackView>& rack);
    void applyOrientationForRack(RackView* rack);
    void setBrushWidth(double width);
    void commitRackChoices();

    DeskViewController& m_desk;
    DataServices& m_services;
    bool m_penRackOpen = false;
    bool m_markerRackOpen = false;
    bool m_eraserPickerOpen = false;
    std::shared_ptr<PenRackView> m_penRackView;
    std::shared_ptr<MarkerRackView> m_markerRackView;
    std::shared_ptr<EraserRackView> m_eraserRackView;
};
