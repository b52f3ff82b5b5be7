#include "core/ui_common/ImageAdditions.h"

#include "platform/services/Bundle.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/ImageCanvas.h"
#include "platform/foundation/Screen.h"
#include "platform/foundation/StretchableImage.h"

#include <QPainter>
#include <QtDebug>
#include <cmath>
#include <numbers>

QImage ImageAdditions::imageFromFile(const QString& fileName)
{
    return Bundle::imageFromFile(fileName);
}

QImage ImageAdditions::imageByScalingProportionallyToSize(const QImage& image, QSizeF targetSize)
{
    if (image.isNull())
        return {};
    const QSizeF size = Image::pointSize(image);
    const double tw = targetSize.width();
    const double th = targetSize.height();
    QRectF drawn(0, 0, tw, th);
    if (size != targetSize) {
        const double rx = tw / size.width();
        const double ry = th / size.height();
        const double f = std::min(rx, ry);
        drawn.setSize(QSizeF(size.width() * f, size.height() * f));
        if (rx < ry)
            drawn.moveTop((th - size.height() * f) / 2);
        else if (rx > ry)
            drawn.moveLeft((tw - size.width() * f) / 2);
    }
    ImageCanvas canvas(targetSize);
    if (!canvas.isValid()) {
        qWarning("could not scale image");
        return {};
    }
    Image::drawImage(canvas.painter(), image, drawn);
    return canvas.image();
}

QImage ImageAdditions::imageAtRect(const QImage& image, const QRectF& rect)
{
    if (image.isNull())
        return {};
    const double k = image.devicePixelRatio();
    const QRectF pixels(rect.x() * k, rect.y() * k, rect.width() * k, rect.height() * k);
    const QRect cut = pixels.normalized().toAlignedRect().intersected(image.rect());
    if (cut.isEmpty())
        return {};
    QImage part = image.copy(cut); // keeps the scale and the text that holds the flag
    part.setDevicePixelRatio(k);
    return part;
}

QImage ImageAdditions::scaleUpTo2x(const QImage& image)
{
    if (image.isNull())
        return {};
    const QSizeF size = Image::pointSize(image);
    ImageCanvas canvas(size);
    Image::drawImage(canvas.painter(), image, QRectF(QPointF(), size));
    return canvas.image();
}

QImage ImageAdditions::overlayImage(const QImage& image, const QImage& overlay)
{
    if (image.isNull())
        return {};
    if (overlay.isNull())
        return image;
    const QSizeF size = Image::pointSize(image);
    ImageCanvas canvas(size);
    Image::drawImage(canvas.painter(), image, QRectF(QPointF(), size));
    Image::drawImage(canvas.painter(), overlay, QRectF(QPointF(), size));
    return canvas.image();
}

QImage ImageAdditions::imageRotatedByDegrees(const QImage& image, float degrees)
{
    if (image.isNull())
        return {};
    const QSizeF size = Image::pointSize(image);
    const double a = double(degrees) * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(a));
    const double s = std::abs(std::sin(a));
    const QSizeF box(size.width() * c + size.height() * s, size.width() * s + size.height() * c);
    ImageCanvas canvas(box);
    QPainter& p = canvas.painter();
    p.translate(box.width() / 2, box.height() / 2);
    p.rotate(double(degrees)); // y points down: positive turns clockwise on screen
    Image::drawImage(p, image, QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
    return canvas.image();
}

QImage ImageAdditions::imageRotatedByRadians(const QImage& image, float radians)
{
    return imageRotatedByDegrees(image, float(double(radians) * 180.0 / std::numbers::pi));
}

QImage ImageAdditions::stretchImageToSize(const QImage& image, QSizeF size, const QMarginsF& edgeInsets)
{
    if (image.isNull())
        return {};
    ImageCanvas canvas(size);
    StretchableImage(image, edgeInsets).draw(canvas.painter(), QRectF(QPointF(), size));
    return canvas.image();
}

QImage ImageAdditions::imageByAddingPageRoundedCorners(const QImage& image)
{
    if (image.isNull())
        return {};
    const QSizeF size = Image::pointSize(image);
    const QRectF whole(QPointF(), size);
    ImageCanvas canvas(size);
    QPainter& p = canvas.painter();
    Image::drawImage(p, image, whole);
    const QImage mask = Bundle::imageNamed(kPageCornerMask);
    if (mask.isNull()) {
        qWarning("bundle image %s is missing; page corners left square", kPageCornerMask);
        return canvas.image();
    }
    // Keeping what was drawn in proportion to the mask's alpha is clipping by its coverage.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    Image::drawImage(p, mask, whole);
    return canvas.image();
}

QImage ImageAdditions::scaleAndRotateImage(const QImage& image)
{
    if (image.isNull())
        return {};
    const ImageOrientation flag = Image::orientation(image);
    if (!Image::isValidOrientation(flag)) {
        qCritical("Invalid image orientation");
        return {};
    }
    const double pw = image.width();
    const double ph = image.height();
    QSizeF target(pw, ph);
    if (pw > kMaxPhotoSide || ph > kMaxPhotoSide) {
        const double r = pw / ph;
        target = r > 1 ? QSizeF(kMaxPhotoSide, kMaxPhotoSide / r) : QSizeF(kMaxPhotoSide * r, kMaxPhotoSide);
    }
    if (Image::isQuarterTurn(flag))
        target.transpose();
    ImageCanvas canvas(target);
    Image::drawImage(canvas.painter(), image, QRectF(QPointF(), target));
    return canvas.image();
}

QImage ImageAdditions::resizedImage(const QImage& image, QSizeF newSize, const QTransform& transform,
    const QRectF& clippingRect, bool /*includeBorder*/)
{
    if (image.isNull())
        return {};
    const double s = Screen::mainScale();
    const QSizeF size = Image::pointSize(image) / s;
    const QSizeF canvasSize(std::ceil(clippingRect.width() - 1e-9), std::ceil(clippingRect.height() - 1e-9));
    ImageCanvas canvas(canvasSize);
    if (!canvas.isValid())
        return {};
    QPainter& p = canvas.painter();
    p.translate(newSize.width() / 2 - clippingRect.x(), newSize.height() / 2 - clippingRect.y());
    p.setTransform(transform, true);
    Image::drawImage(p, image, QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
    return canvas.image();
}
