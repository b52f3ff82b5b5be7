#pragma once
// The highlighter rack: 8 highlighter colours and a width picker (1-10, times 5) with a preview.
// A choice is stored in the settings record at once and reported; a colour choice closes the rack
// half a second later.
#include "desk/ColorRackView.h"
#include "desk/MarkerRackDelegate.h"

class MarkerRackView : public RackDelegating<MarkerRackDelegate> {
    Q_OBJECT
public:
    static const Layout kLayout;
    static const Tool kTool;

    explicit MarkerRackView(const QRectF& frame);
    ~MarkerRackView() override;

    ImageView* markerRackImageView() const { return drawerImageView(); }
    Button* markerButton(int index) const { return colorButton(index); }

    void openMarkerRack() { openRack(); }
    void closeMarkerRack() { closeRack(); }
    void markerSelected(Control* sender) { colorSelected(sender); }

protected:
    void reportColor(const QColor& color) override;
    void reportWidth(float width) override;
    void reportClosed() override;
};
