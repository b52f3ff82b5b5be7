/*
 * Builds a fixed grid of colour swatches in a scroll view, plus a marker image centred on the
 * chosen swatch. loadView lays out the swatches five to a row. viewDidLoad sets the popover and
 * content size, then moves the marker onto the first swatch whose colour equals
 * m_selectedColorHex. A tap moves the marker and passes that swatch's background colour to the
 * delegate.
 */
#include "page_objects/text/ColorPickerViewController.h"

#include "core/ui_common/ColorAdditions.h"
#include "platform/services/Bundle.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr int kColumns = 5;
constexpr double kInset = 16;
constexpr double kGap = 12;
constexpr double kTopInset = 26; // six rows of swatches, centred in the height

} // namespace

ColorPickerViewController::ColorPickerViewController() = default;

QList<int> ColorPickerViewController::swatchColors()
{
    // Greys, then reds to violets in a dark and a light row each, readable over paper.
    return {
        0x000000, 0x404040, 0x707070, 0xA0A0A0, 0xFFFFFF,
        0x8B0000, 0xD0021B, 0xF5532D, 0xF08A24, 0xF8C61E,
        0x5C3A1E, 0x8B572A, 0xB07D48, 0x7E8C2A, 0x417505,
        0x0B6E4F, 0x1FA37A, 0x2AA7B8, 0x1E6FD9, 0x0A2F6B,
        0x3D2B8C, 0x6A3FC1, 0x9013FE, 0xBD10E0, 0xD63C8A,
        0xE86A9E, 0xF4A3B8, 0xFAD7A0, 0xB8E986, 0x9ED8F0,
    };
}

void ColorPickerViewController::loadView()
{
    auto root = std::make_shared<View>(QRectF(0, 0, kWidth, kHeight));
    root->setBackgroundColor(QColor(246, 246, 246));
    m_scrollView = std::make_shared<ScrollView>(QRectF(0, 0, kWidth, kHeight));
    m_scrollView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->addSubview(m_scrollView);

    const QList<int> colors = swatchColors();
    const QImage gloss = Bundle::imageNamed(QStringLiteral("swatch-gloss.png"));
    for (int i = 0; i < colors.size(); ++i) {
        // Swatch i goes to column i % 5 and row i / 5. For example, i = 7 sits at x 16 + 2 *
        // (kSwatchSize + 12), y 26 + 1 * (kSwatchSize + 12).
        const double x = kInset + (i % kColumns) * (kSwatchSize + kGap);
        const double y = kTopInset + (i / kColumns) * (kSwatchSize + kGap);
        auto swatch = std::make_shared<Control>(QRectF(x, y, kSwatchSize, kSwatchSize));
        swatch->setBackgroundColor(ColorAdditions::colorWithHexValue(colors[i]));
        swatch->layer()->setCornerRadius(8);
        // Masking clips the gloss image to the rounded corners.
        swatch->layer()->setMasksToBounds(true);
        auto shine = std::make_shared<ImageView>(gloss);
        shine->setFrame(QRectF(0, 0, kSwatchSize, kSwatchSize));
        swatch->addSubview(shine);
        // Every swatch calls colorSelected, and the colour travels only as the swatch's background
        // colour.
        swatch->addTarget(this, &ColorPickerViewController::colorSelected, ControlEventTouchUpInside);
        m_scrollView->addSubview(swatch);
    }
    m_selectedColorPointer
        = std::make_shared<ImageView>(Bundle::imageNamed(QStringLiteral("swatch-marker.png")));
    const QSizeF marker = m_selectedColorPointer->frame().size();
    // The marker starts at kMarkerRestingX and stays there until a swatch is marked.
    m_selectedColorPointer->setFrame(QRectF(QPointF(kMarkerRestingX, kInset), marker));
    m_scrollView->addSubview(m_selectedColorPointer);
    setView(root);
}

void ColorPickerViewController::viewDidLoad()
{
    setContentSizeForViewInPopover(QSizeF(kWidth, kHeight));
    m_scrollView->setContentSize(QSizeF(kWidth, kHeight));
    for (const auto& child : m_scrollView->subviews()) {
        // Skips the marker and any subview that is not a Control, so only swatches are compared.
        // The first match wins; with no match, the marker stays at rest.
        if (child == m_selectedColorPointer || !dynamic_cast<Control*>(child.get()))
            continue;
        if (ColorAdditions::hexValue(child->backgroundColor()) == m_selectedColorHex) {
            markSwatch(child.get());
            break;
        }
    }
}

void ColorPickerViewController::markSwatch(View* swatch)
{
    m_selectedColorPointer->setCenter(swatch->center());
    // Keeps the marker drawn above every swatch.
    m_scrollView->bringSubviewToFront(m_selectedColorPointer.get());
}

void ColorPickerViewController::colorSelected(Control* swatch)
{
    markSwatch(swatch);
    // The marker moves first, so it moves even when no delegate is set.
    if (m_delegate)
        m_delegate->colorPickerColorSelected(swatch->backgroundColor());
}
