#pragma once
// The pen rack: 17 pen colours and a width picker (1-21) with a preview. A choice is stored in
// the settings record at once and reported; a colour choice closes the rack half a second later.
#include "desk/ColorRackView.h"
#include "desk/PenRackDelegate.h"

class PenRackView : public RackDelegating<PenRackDelegate> {
    Q_OBJECT
public:
    static const Layout kLayout;
    static const Tool kTool;

    explicit PenRackView(const QRectF& frame);
    ~PenRackView() override;

    ImageView* penRackImageView() const { return drawerImageView(); }
    Button* penButton(int index) const { return colorButton(index); }

    void openPenRack() { openRack(); }
    void closePenRack() { closeRack(); }
    void penSelected(Control* sender) { colorSelected(sender); }

protected:
    void reportColor(const QColor& color) override;
    void reportWidth(float width) override;
    void reportClosed() override;
};
