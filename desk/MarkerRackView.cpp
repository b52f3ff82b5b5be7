/*
 * Supplies the highlighter rack with its fixed layout numbers and a Tool of callbacks that read
 * and write the highlighter colour index and size in the application defaults. The constructor
 * hands both, with the shelf theme's rack image, to the shared rack base, which calls the
 * callbacks. The three report overrides pass the base's results on to the delegate, but only when
 * one is set.
 */
#include "desk/MarkerRackView.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/themes/ShelfThemes.h"
#include "desk/InkPalette.h"

namespace {

float storedHighlighterSize()
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    // With no defaults record, or no stored size, the size reads as 0.
    return defaults ? defaults->currentHighlighterSize().value_or(0) : 0;
}

int storedHighlighterColorIndex()
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    // With no defaults record, nullopt goes in, and InkPalette picks the index it gives for no
    // stored colour.
    return InkPalette::highlighterColorIndex(defaults ? defaults->currentHighlighterColor() : std::nullopt);
}

void storeHighlighterColorIndex(int index)
{
    // With no defaults record, the write is dropped.
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults())
        defaults->setCurrentHighlighterColor(index);
}

void storeHighlighterSize(float width)
{
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults())
        defaults->setCurrentHighlighterSize(width);
}

constexpr float kSmallestPreview = 3;
constexpr int kWidthStep = 5;

} // namespace

const ColorRackView::Layout MarkerRackView::kLayout { InkPalette::kHighlighterColorCount, 37, 48, 162,
    "%d-marker.png", "shadowfill-marker.png", 6, 100, 250, 10, 40, "drawer-shadow-marker.png", 31, 396 };

// The picker counts in steps of 5 points; the preview's box is the width itself, at least 3.
const ColorRackView::Tool MarkerRackView::kTool {
    storedHighlighterColorIndex,
    storeHighlighterColorIndex,
    [](int index) { return InkPalette::highlighterColor(index); },
    [] { return int(storedHighlighterSize()) / kWidthStep; },
    [] {
        // A stored 0 (also the result with no defaults) gives a preview box of 3, while a stored
        // 12 gives 12. The picker value for 12 is 12 / 5 = 2, truncated by the int conversion, and
        // it converts back to 10 points.
        const float size = storedHighlighterSize();
        return size < kSmallestPreview ? kSmallestPreview : size;
    },
    [](int value) { return float(value * kWidthStep); },
    [](int value) { return float(value * kWidthStep); },
    storeHighlighterSize,
    1,
};

MarkerRackView::MarkerRackView(const QRectF& frame)
    : RackDelegating(frame, ShelfThemes::sharedShelfThemes().markerRackImage(), kLayout, kTool)
{
}

MarkerRackView::~MarkerRackView() = default;

void MarkerRackView::reportColor(const QColor& color)
{
    if (MarkerRackDelegate* d = delegate())
        d->markerColorSelected(color);
}

void MarkerRackView::reportWidth(float width)
{
    if (MarkerRackDelegate* d = delegate())
        d->markerWidthChanged(width);
}

void MarkerRackView::reportClosed()
{
    if (MarkerRackDelegate* d = delegate())
        d->markerRackClosed(this);
}
