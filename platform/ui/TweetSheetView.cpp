#include "platform/ui/TweetSheetView.h"

#include "platform/foundation/ImageCanvas.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {
const QColor kPanelFill(0xf4, 0xf5, 0xf8), kTitleTop(0xfa, 0xfb, 0xfd), kTitleBottom(0xdf, 0xe3, 0xec),
    kAreaRim(0xc9, 0xce, 0xd9), kPanelRim(0x8d, 0x96, 0xa8);
constexpr double kPanelRadius = 10;
} // namespace

TweetSheetView::TweetSheetView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
}

TweetSheetView::~TweetSheetView() = default;

QRectF TweetSheetView::messageArea()
{
    return QRectF(9.5, 45.5, 544, 124);
}

QRectF TweetSheetView::panel() const
{
    return bounds().adjusted(4, 2, -4, -6);
}

StretchableImage TweetSheetView::buttonFace(const QSizeF& size, const QColor& top, const QColor& bottom, const QColor& rim)
{
    ImageCanvas canvas(size);
    if (!canvas.isValid())
        return {};
    QPainter& p = canvas.painter();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 5, 5);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillPath(shape, fill);
    p.setPen(QPen(rim, 1));
    p.drawPath(shape);
    return StretchableImage(canvas.image(), QMarginsF(8, 0, 8, 0));
}

void TweetSheetView::drawRect(QPainter& p, const QRectF&)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = panel();
    // A soft shadow: rings of falling strength below and around the panel.
    p.setPen(Qt::NoPen);
    for (int i = 6; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(card.adjusted(-i * 0.6, -i * 0.3, i * 0.6, i), kPanelRadius + i, kPanelRadius + i);
    }
    QPainterPath outline;
    outline.addRoundedRect(card, kPanelRadius, kPanelRadius);
    p.fillPath(outline, kPanelFill);
    p.save();
    p.setClipPath(outline);
    QLinearGradient title(0, card.top(), 0, card.top() + kTitleBarHeight);
    title.setColorAt(0, kTitleTop);
    title.setColorAt(1, kTitleBottom);
    p.fillRect(QRectF(card.left(), card.top(), card.width(), kTitleBarHeight), title);
    p.restore();
    p.setPen(QPen(kAreaRim, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(messageArea(), 4, 4);
    const double foot = bounds().height() - kFootHeight - 0.5;
    p.setPen(QPen(QColor(255, 255, 255, 220), 1));
    p.drawLine(QPointF(card.left() + 8, foot), QPointF(card.right() - 8, foot));
    p.setPen(QPen(kPanelRim, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}
