#pragma once
// A page's text over the ink, in the layer points of its records (736 x 864, origin top left):
// as a plain view the size of the writing area filled with read-only text boxes rebuilt from the
// records (for callers that hold views), or drawn straight from the records into a picture or a
// caller's painter without building any box (TextEntryDrawing), with the same pixels.
#include "platform/ui/View.h"

#include <QImage>
#include <memory>

class Page;
class QPainter;

class OffscreenTextLayerView : public View {
    Q_OBJECT
public:
    static constexpr double kWidth = 736;
    static constexpr double kHeight = 864;

    explicit OffscreenTextLayerView(const QRectF& frame = QRectF());

    // Adds one box per record of the page (in the set's order, later ones on top), taking no
    // touches, with no owner and no record. Boxes already here stay.
    void showTextForPage(Page* page);

    // A layer of the writing area's size with the page's boxes; none without text records.
    static std::shared_ptr<OffscreenTextLayerView> layerForPage(Page* page);
    // The page's text layer: a transparent image of the writing area at the scale (the screen's
    // when 0), or a null image when the page has no text records. Drawn once while the records
    // stay as they are (TextLayerImageCache). No boxes are built for it.
    static QImage textLayerImageForPage(Page* page, double scale = 0);
    // Draws the page's text over what the painter holds (its origin at the writing area's top
    // left, in points). False, drawing nothing, without text records.
    static bool renderTextForPage(Page* page, QPainter& painter);
};
