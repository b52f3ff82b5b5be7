#pragma once
// The selection look of a text box, over its whole bounds: the outline 10.5 points inside the
// edges and the resize grip in the bottom-right corner. A view of its own so that unselected
// boxes (every box of a drawn page) paint nothing of it. It paints straight into the painter,
// without a picture of its bounds: a box grown by typing would otherwise clear and draw a
// picture of its whole height for a few lines of outline.
#include "platform/ui/View.h"

class TextBoxOutlineView : public View {
    Q_OBJECT
public:
    explicit TextBoxOutlineView(const QRectF& frame = QRectF());

    static QColor outlineColor() { return QColor(187, 190, 199); }

protected:
    void paintContent(QPainter& painter, bool presentation) override;
};
