#pragma once
// The tweet composer's card, drawn in code: a light rounded panel with a soft shadow, a title bar,
// the white message area and a strip at its foot, in the style of the application's posting
// sheets. Its buttons take their faces from buttonFace().
#include "platform/foundation/StretchableImage.h"
#include "platform/ui/View.h"

#include <QColor>

class TweetSheetView : public View {
    Q_OBJECT
public:
    static constexpr double kWidth = 563, kHeight = 216;
    static constexpr double kTitleBarHeight = 43;
    static constexpr double kFootHeight = 47;

    explicit TweetSheetView(const QRectF& frame = QRectF(0, 0, kWidth, kHeight));
    ~TweetSheetView() override;

    // The white area the message and the picture lie in.
    static QRectF messageArea();
    // A rounded, shaded button face with 8-point caps, at the screen's scale.
    static StretchableImage buttonFace(const QSizeF& size, const QColor& top, const QColor& bottom, const QColor& rim);

    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QRectF panel() const;
};
