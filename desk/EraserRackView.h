#pragma once
// The eraser rack: three eraser sizes (30, 45, 60). The chosen eraser hangs lowered with a small
// indicator under it; a choice is stored at once, reported, and closes the rack half a second
// later. Any touch on the rack outside the erasers closes it.
#include "desk/EraserRackDelegate.h"
#include "desk/RackView.h"
#include "platform/foundation/DelegatePointer.h"

class Control;

class EraserRackView : public RackView {
    Q_OBJECT
public:
    static constexpr int kSizes[] = { 30, 45, 60 };
    static constexpr double kRaisedY = -40;
    static constexpr double kIndicatorCentreY = 162;
    static constexpr double kIndicatorWidth = 12, kIndicatorHeight = 13;

    explicit EraserRackView(const QRectF& frame);
    ~EraserRackView() override;

    // The frame of the eraser of `size` (30, 45 or 60) in the drawer, lowered when chosen.
    static QRectF eraserFrame(int size, bool chosen);

    // Not owned.
    EraserRackDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(EraserRackDelegate* delegate) { m_delegate = delegate; }
    ImageView* eraserRackImageView() const { return drawerImageView(); }
    ImageView* selectionIndicator() const { return m_selectionIndicator.get(); }
    // The button of eraser `size`; null for another size.
    Button* eraserButton(int size) const;

    void openEraserRack() { openRack(); }
    void closeEraserRack() { closeRack(); }
    void eraserSelected(Control* sender);
    // Lays the erasers out from the stored size; with none of the three stored, none is chosen
    // and the indicator stays where it is.
    void positionErasers();

protected:
    double closedOvershoot() const override { return 0; }
    bool closesOnTouch(const Touch* touch) const override;
    void reportClosed() override;

private:
    DelegatePointer<EraserRackDelegate> m_delegate;
    std::shared_ptr<ImageView> m_selectionIndicator;
    std::shared_ptr<Button> m_buttons[3];
};
