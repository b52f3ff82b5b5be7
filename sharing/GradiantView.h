#pragma once
// The dimmed backdrop behind the posting sheet: a radial gradient from its centre, black at alpha
// 0.4, 0.6 and 0.8 at 0, 0.4 and 1.0 of a 350-point radius, the last colour on to the edges.
#include "platform/ui/View.h"

class GradiantView : public View {
    Q_OBJECT
public:
    static constexpr double kRadius = 350;

    explicit GradiantView(const QRectF& frame = QRectF());
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void layoutSubviews() override;
};
