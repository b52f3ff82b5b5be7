#include "core/store/PageThumbnail.h"

#include <QPainter>
#include <QtMath>

QImage PageThumbnail::thumbnailForPageImage(const QImage& pageImage, const QImage& textLayer, int screenScale)
{
    if (pageImage.isNull())
        return {};
    const int scale = screenScale < 1 ? 1 : screenScale;
    const QSizeF canvas(pageImage.width() / (scale * 4.0), pageImage.height() / (scale * 4.0));
    QImage thumbnail(qMax(1, qCeil(canvas.width() * scale)), qMax(1, qCeil(canvas.height() * scale)),
        QImage::Format_ARGB32_Premultiplied);
    thumbnail.setDevicePixelRatio(scale);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawProportionally(painter, pageImage, canvas);
    if (!textLayer.isNull())
        painter.drawImage(QRectF(QPointF(0, 0), canvas), textLayer);
    painter.end();
    return thumbnail;
}

void PageThumbnail::drawProportionally(QPainter& painter, const QImage& image, const QSizeF& canvas)
{
    // TODO(image utilities): call the shared imageByScalingProportionallyToSize once it is on
    // main; until then the same aspect-fit rule is drawn here, in this one place.
    const QSizeF size = image.size();
    const double rx = canvas.width() / size.width();
    const double ry = canvas.height() / size.height();
    const double f = qMin(rx, ry);
    const QSizeF drawn(size.width() * f, size.height() * f);
    QPointF origin(0, 0);
    if (rx < ry)
        origin.setY((canvas.height() - drawn.height()) / 2);
    else if (rx > ry)
        origin.setX((canvas.width() - drawn.width()) / 2);
    painter.drawImage(QRectF(origin, drawn), image);
}
