#pragma once
// The highlighter rack: 8 highlighter colours and a width picker (1-10, times 5) with a preview.
// A choice is stored in the settings record at once and reported; a colour choice closes the rack
// half a second later.
#include "desk/ColorRackView.h"
#include "desk/MarkerRackDelegate.h"
#include "platform/foundation/DelegatePointer.h"

class MarkerRackView : public ColorRackView {
    Q_OBJECT
public:
    static const Layout kLayout;

    explicit MarkerRackView(const QRectF& frame);
    ~MarkerRackView() override;

    // Not owned.
    MarkerRackDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(MarkerRackDelegate* delegate) { m_delegate = delegate; }
    ImageView* markerRackImageView() const { return drawerImageView(); }
    Button* markerButton(int index) const { return colorButton(index); }

    void openMarkerRack() { openRack(); }
    void closeMarkerRack() { closeRack(); }
    void markerSelected(Control* sender) { colorSelected(sender); }

protected:
    int storedColorIndex() const override;
    QColor colorAt(int index) const override;
    int initialPickerValue() const override;
    float initialPreviewSize() const override;
    void storeColorIndex(int index) override;
    void reportColor(const QColor& color) override;
    void widthPicked(int value) override;
    void reportClosed() override;
    void configurePreview(BrushSizeIndicatorView* preview) override;

private:
    DelegatePointer<MarkerRackDelegate> m_delegate;
};
