#pragma once
// The text colours as swatches in a scroll view, the colour in use marked. A tapped swatch moves
// the marker and is reported to the delegate; the client closes the picker.
//
// The view is built in code (our stand-in for the interface file): a 320 x 416 view whose scroll
// view holds one control per colour (its background colour is the swatch colour) and the marker.
#include "platform/foundation/DelegatePointer.h"
#include "page_objects/text/ColorPickerViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <memory>

class Control;
class ImageView;
class ScrollView;

class ColorPickerViewController : public ViewController {
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 416;
    static constexpr double kSwatchSize = 48;
    // Where the marker lies until a swatch is marked (out of sight, marking nothing).
    static constexpr double kMarkerRestingX = -100;

    ColorPickerViewController();

    // The swatch colours in order, as 0xRRGGBB.
    static QList<int> swatchColors();

    ColorPickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ColorPickerViewDelegate* delegate) { m_delegate = delegate; }
    int selectedColorHex() const { return m_selectedColorHex; }
    void setSelectedColorHex(int hex) { m_selectedColorHex = hex; }

    ScrollView* scrollView() const { return m_scrollView.get(); }
    ImageView* selectedColorPointer() const { return m_selectedColorPointer.get(); }

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) const override { return true; }

    void colorSelected(Control* swatch);

private:
    void markSwatch(View* swatch);

    DelegatePointer<ColorPickerViewDelegate> m_delegate;
    int m_selectedColorHex = 0;
    std::shared_ptr<ScrollView> m_scrollView;
    std::shared_ptr<ImageView> m_selectedColorPointer;
};
