#pragma once
// What the text layer asks of the desk, and what it reports to it. Main thread only.
#include <QRectF>
#include <QString>

class TextEntry;

class TextPlacementDelegate {
public:
    virtual ~TextPlacementDelegate() = default;

    // A vertical drag on the layer: the previous y less the current y, in layer points.
    virtual void textPlacementViewRequestsScroll(double delta) = 0;
    // A box's caret line, in layer points, should be kept in view.
    virtual void textPlacementViewRequestsRectToVisibile(const QRectF& rect) = 0;
    // A new record attached to the current page (stored first when it is not yet), uncommitted;
    // null when no page could be stored.
    virtual TextEntry* textPlacementCreateNewTextEntry() = 0;
    // A record was written or deleted, a drag ended or a box was placed.
    virtual void textPlacementTextEntryChanged() = 0;
    // The layer shows another page's boxes.
    virtual void textPlacementTextEntriesReplaced() = 0;
    // The point size whose line fits the shown page's paper lines for the font.
    virtual double textPlacementGetOptimalFontSizeForCurrentPage(const QString& fontName) = 0;
    // That size was applied to the active box.
    virtual void textPlacementFontSizeSetToOptimal(double size) = 0;
};
