#include "desk/PenRackView.h"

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

float storedPenSize()
{
    ApplicationDefaults* defaults = settings();
    return defaults ? defaults->currentPenSize().value_or(0) : 0;
}

} // namespace

const ColorRackView::Layout PenRackView::kLayout { InkPalette::kPenColorCount, 35, 40, 167, "%d-pen.png",
    "shadowfill-pen.png", 4, 250, 500, 21, 45, "drawer-shadow-pens.png", 31, 688 };

PenRackView::PenRackView(const QRectF& frame)
    : ColorRackView(frame, ShelfThemes::sharedShelfThemes().penRackImage(), kLayout)
{
    build();
}

PenRackView::~PenRackView() = default;

int PenRackView::storedColorIndex() const
{
    ApplicationDefaults* defaults = settings();
    return InkPalette::penColorIndex(defaults ? defaults->currentPenColor() : std::nullopt);
}

QColor PenRackView::colorAt(int index) const
{
    return InkPalette::penColor(index);
}

int PenRackView::initialPickerValue() const
{
    return int(storedPenSize()) - 1;
}

float PenRackView::initialPreviewSize() const
{
    return storedPenSize() + 2;
}

void PenRackView::storeColorIndex(int index)
{
    if (ApplicationDefaults* defaults = settings())
        defaults->setCurrentPenColor(index);
}

void PenRackView::reportColor(const QColor& color)
{
    if (PenRackDelegate* d = delegate())
        d->penColorSelected(color);
}

void PenRackView::widthPicked(int value)
{
    brushSizeIndicatorView()->setBrushSize(float(value + 3));
    if (PenRackDelegate* d = delegate())
        d->brushWidthChanged(float(value + 1));
    if (ApplicationDefaults* defaults = settings())
        defaults->setCurrentPenSize(float(value + 1));
}

void PenRackView::reportClosed()
{
    if (PenRackDelegate* d = delegate())
        d->penRackClosed(this);
}
