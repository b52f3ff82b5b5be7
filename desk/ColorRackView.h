#pragma once
// The pen and highlighter racks' common part: a row of colour buttons (the chosen one lowered and
// not touchable, the others raised), a width picker, a preview of the stroke and the drawer's top
// shadow. Subclasses give the layout and store and report the choices.
#include "desk/PenSizePickerDelegate.h"
#include "desk/RackView.h"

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
    ColorRackView(const QRectF& frame, const QImage& drawerImage, const Layout& layout);
    // Builds the drawer's content; subclasses call it once their stored values are readable.
    void build();
    // The button action: moves the buttons, redraws the preview, stores, reports, closes.
    void colorSelected(Control* sender);

    // The colour index stored now, within the row.
    virtual int storedColorIndex() const = 0;
    virtual QColor colorAt(int index) const = 0;
    virtual int initialPickerValue() const = 0;
    virtual float initialPreviewSize() const = 0;
    virtual void storeColorIndex(int index) = 0;
    virtual void reportColor(const QColor& color) = 0;
    // A picker change: sets the preview's size, reports and stores the width.
    virtual void widthPicked(int value) = 0;
    virtual void configurePreview(BrushSizeIndicatorView*) { }

    bool closesOnTouch(const Touch* touch) const override;
    double closedOvershoot() const override { return 20; }

private:
    void addButtons();

    const Layout& m_layout;
    bool m_alwaysInPortrait = false;
    std::shared_ptr<PenSizePicker> m_picker;
    std::shared_ptr<BrushSizeIndicatorView> m_preview;
    std::vector<std::shared_ptr<Button>> m_buttons;
    std::shared_ptr<ImageView> m_topShadow;
};
