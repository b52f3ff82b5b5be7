#include "desk/MarkerRackView.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/themes/ShelfThemes.h"
#include "desk/BrushSizeIndicatorView.h"
#include "desk/InkPalette.h"

namespace {

ApplicationDefaults* settings()
{
    return DataServices::sharedDataServices().appDefaultsManageObject();
}

float storedHighlighterSize()
{
    ApplicationDefaults* defaults = settings();
    return defaults ? defaults->currentHighlighterSize().value_or(0) : 0;
}

constexpr float kSmallestPreview = 3;
constexpr int kWidthStep = 5;

} // namespace

const ColorRackView::Layout MarkerRackView::kLayout { InkPalette::kHighlighterColorCount, 37, 48, 162,
    "%d-marker.png", "shadowfill-marker.png", 6, 100, 250, 10, 40, "drawer-shadow-marker.png", 31, 396 };

MarkerRackView::MarkerRackView(const QRectF& frame)
    : ColorRackView(frame, ShelfThemes::sharedShelfThemes().markerRackImage(), kLayout)
{
    build();
}

MarkerRackView::~MarkerRackView() = default;

int MarkerRackView::storedColorIndex() const
{
    ApplicationDefaults* defaults = settings();
    return InkPalette::highlighterColorIndex(defaults ? defaults->currentHighlighterColor() : std::nullopt);
}

QColor MarkerRackView::colorAt(int index) const
{
    return InkPalette::highlighterColor(index);
}

int MarkerRackView::initialPickerValue() const
{
    return int(storedHighlighterSize()) / kWidthStep;
}

float MarkerRackView::initialPreviewSize() const
{
    const float size = storedHighlighterSize();
    return size < kSmallestPreview ? kSmallestPreview : size;
}

void MarkerRackView::configurePreview(BrushSizeIndicatorView* preview)
{
    preview->setIndicatorType(1);
}

void MarkerRackView::storeColorIndex(int index)
{
    if (ApplicationDefaults* defaults = settings())
        defaults->setCurrentHighlighterColor(index);
}

void MarkerRackView::reportColor(const QColor& color)
{
    if (MarkerRackDelegate* d = delegate())
        d->markerColorSelected(color);
}

void MarkerRackView::widthPicked(int value)
{
    const float width = float(value * kWidthStep);
    brushSizeIndicatorView()->setBrushSize(width);
    if (MarkerRackDelegate* d = delegate())
        d->markerWidthChanged(width);
    if (ApplicationDefaults* defaults = settings())
        defaults->setCurrentHighlighterSize(width);
}

void MarkerRackView::reportClosed()
{
    if (MarkerRackDelegate* d = delegate())
        d->markerRackClosed(this);
}
