#pragma once
// The selection look of a text box, over its whole bounds: the outline 10.5 points inside the
// edges and the resize grip in the bottom-right corner. A view of its own so that unselected
// boxes (every box of a drawn page) paint nothing of it.
#include "platform/ui/View.h"

class TextBoxOutlineView : public View {
    Q_OBJECT
public:
    explicit TextBoxOutlineView(const QRectF& frame = QRectF());

    static QColor outlineColor() { return QColor(187, 190, 199); }

    void drawRect(QPainter& painter, const QRectF& rect) override;
};
