#pragma once
// The pen rack: 17 pen colours and a width picker (1-21) with a preview. A choice is stored in
// the settings record at once and reported; a colour choice closes the rack half a second later.
#include "desk/ColorRackView.h"
#include "desk/PenRackDelegate.h"
#include "platform/foundation/DelegatePointer.h"

class PenRackView : public ColorRackView {
    Q_OBJECT
public:
    static const Layout kLayout;

    explicit PenRackView(const QRectF& frame);
    ~PenRackView() override;

    // Not owned.
    PenRackDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(PenRackDelegate* delegate) { m_delegate = delegate; }
    ImageView* penRackImageView() const { return drawerImageView(); }
    Button* penButton(int index) const { return colorButton(index); }

    void openPenRack() { openRack(); }
    void closePenRack() { closeRack(); }
    void penSelected(Control* sender) { colorSelected(sender); }

protected:
    int storedColorIndex() const override;
    QColor colorAt(int index) const override;
    int initialPickerValue() const override;
    float initialPreviewSize() const override;
    void storeColorIndex(int index) override;
    void reportColor(const QColor& color) override;
    void widthPicked(int value) override;
    void reportClosed() override;

private:
    DelegatePointer<PenRackDelegate> m_delegate;
};
