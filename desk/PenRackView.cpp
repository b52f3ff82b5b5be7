/*
 * Configures the shared colour rack for pens. A layout table is paired with a tool table of
 * callbacks that read and write the pen colour index and pen size in the application defaults. The
 * rack's colour, width and closed events are forwarded to the PenRackDelegate when one is set.
 */
#include "desk/PenRackView.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/themes/ShelfThemes.h"
#include "desk/InkPalette.h"

namespace {

// Returns 0 when there is no defaults store or no saved size.
float storedPenSize()
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    return defaults ? defaults->currentPenSize().value_or(0) : 0;
}

int storedPenColorIndex()
{
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    return InkPalette::penColorIndex(defaults ? defaults->currentPenColor() : std::nullopt);
}

void storePenColorIndex(int index)
{
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults())
        defaults->setCurrentPenColor(index);
}

void storePenSize(float width)
{
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults())
        defaults->setCurrentPenSize(width);
}

} // namespace

// The tool table below converts in both directions. A stored size of 5 shows as 4 in the picker
// with a preview box of 7; picking 4 gives a width of 5. A stored size of 5.7 is truncated to 5
// before the conversion.
const ColorRackView::Layout PenRackView::kLayout { InkPalette::kPenColorCount, 35, 40, 167, "%d-pen.png",
    "shadowfill-pen.png", 4, 250, 500, 21, 45, "drawer-shadow-pens.png", 31, 688 };

// The picker shows the width less 1; the preview circle's box is the width plus 2.
const ColorRackView::Tool PenRackView::kTool {
    storedPenColorIndex,
    storePenColorIndex,
    [](int index) { return InkPalette::penColor(index); },
    [] { return int(storedPenSize()) - 1; },
    [] { return storedPenSize() + 2; },
    [](int value) { return float(value + 1); },
    [](int value) { return float(value + 3); },
    storePenSize,
    0,
};

// The drawer picture comes from the shared shelf theme at construction.
PenRackView::PenRackView(const QRectF& frame)
    : RackDelegating(frame, ShelfThemes::sharedShelfThemes().penRackImage(), kLayout, kTool)
{
}

PenRackView::~PenRackView() = default;

void PenRackView::reportColor(const QColor& color)
{
    // Each report does nothing when no delegate is set.
    if (PenRackDelegate* d = delegate())
        d->penColorSelected(color);
}

void PenRackView::reportWidth(float width)
{
    if (PenRackDelegate* d = delegate())
        d->brushWidthChanged(width);
}

void PenRackView::reportClosed()
{
    if (PenRackDelegate* d = delegate())
        d->penRackClosed(this);
}
