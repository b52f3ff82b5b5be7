#pragma once
// The pen and highlighter racks' common part: a row of colour buttons (the chosen one lowered and
// not touchable, the others raised), a width picker, a preview of the stroke and the drawer's top
// shadow; the choices stored in the settings record. A rack is described by its Layout (where
// things go) and its Tool (which settings it reads and writes); subclasses report the choices to
// their own delegate (RackDelegating).
#include "desk/PenSizePickerDelegate.h"
#include "desk/RackView.h"
#include "platform/foundation/DelegatePointer.h"

#include <QColor>
#include <QString>
#include <vector>

class BrushSizeIndicatorView;
class Control;
class PenSizePicker;

class ColorRackView : public RackView, public PenSizePickerDelegate {
    Q_OBJECT
public:
    struct Layout {
        int buttonCount;
        double firstButtonX, buttonWidth, buttonHeight;
        const char* buttonImage; // "%d-pen.png"
        const char* edgeShadowImage;
        double edgeShadowWidth;
        double pickerLeftOfCentre, pickerWidth;
        int pickerMaximum;
        double previewX;
        const char* topShadowImage;
        double topShadowX, topShadowWidth;
    };
    // The stored settings of the rack's tool.
    struct Tool {
        int (*storedColorIndex)(); // within the row
        void (*storeColorIndex)(int index);
        QColor (*colorAt)(int index);
        int (*initialPickerValue)(); // from the stored width
        float (*initialPreviewSize)(); // from the stored width
        float (*widthForValue)(int value); // picker value to width
        float (*previewSizeForValue)(int value);
        void (*storeWidth)(float width);
        int indicatorType;
    };
    static constexpr double kRaisedY = -30;
    static constexpr double kPickerY = 152, kPickerHeight = 20;
    static constexpr double kPreviewY = 145, kPreviewWidth = 74, kPreviewHeight = 66;
    static constexpr double kTopShadowHeight = 39;

    ~ColorRackView() override;

    // The frame of colour button `index` in the drawer, lowered when chosen.
    static QRectF buttonFrame(const Layout& layout, int index, bool chosen);

    bool alwaysInPortrait() const { return m_alwaysInPortrait; }
    void setAlwaysInPortrait(bool always) { m_alwaysInPortrait = always; }
    BrushSizeIndicatorView* brushSizeIndicatorView() const { return m_preview.get(); }
    PenSizePicker* sizePicker() const { return m_picker.get(); }
    // The button of colour index `index` (tag index + 1); null outside the row.
    Button* colorButton(int index) const;
    ImageView* topShadowView() const { return m_topShadow.get(); }

    void pensizePickerValueChanged(PenSizePicker* picker, int value) override;

protected:
    ColorRackView(const QRectF& frame, const QImage& drawerImage, const Layout& layout, const Tool& tool);
    // The button action: moves the buttons, redraws the preview, stores, reports, closes.
    void colorSelected(Control* sender);

    virtual void reportColor(const QColor& color) = 0;
    virtual void reportWidth(float width) = 0;

    bool closesOnTouch(const Touch* touch) const override;
    double closedOvershoot() const override { return 20; }

private:
    void build();
    void addButtons();

    const Layout& m_layout;
    const Tool& m_tool;
    bool m_alwaysInPortrait = false;
    std::shared_ptr<PenSizePicker> m_picker;
    std::shared_ptr<BrushSizeIndicatorView> m_preview;
    std::vector<std::shared_ptr<Button>> m_buttons;
    std::shared_ptr<ImageView> m_topShadow;
};

// A colour rack that reports to a delegate of its own kind (not owned).
template <class Delegate> class RackDelegating : public ColorRackView {
public:
    Delegate* delegate() const { return m_delegate.get(); }
    void setDelegate(Delegate* delegate) { m_delegate = delegate; }

protected:
    using ColorRackView::ColorRackView;

private:
    DelegatePointer<Delegate> m_delegate;
};
