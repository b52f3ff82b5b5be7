#include "core/store/ImageToDataTransformer.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

std::optional<QByteArray> ImageToDataTransformer::transformedValue(const QVariant& value) const
{
    const QImage image = value.value<QImage>();
    if (image.isNull())
        return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(image))
        return std::nullopt;
    return data;
}

QVariant ImageToDataTransformer::reverseTransformedValue(const QByteArray& data) const
{
    const QImage image = QImage::fromData(data, "PNG");
    return image.isNull() ? QVariant() : QVariant(image);
}
