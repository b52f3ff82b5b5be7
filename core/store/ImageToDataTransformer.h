#pragma once
// Stores an image attribute as PNG data and reads it back as an image.
#include "platform/objectstore/ValueTransformer.h"

class ImageToDataTransformer : public ValueTransformer {
public:
    static constexpr const char* kName = "ImageToDataTransformer";
    std::optional<QByteArray> transformedValue(const QVariant& value) const override;
    QVariant reverseTransformedValue(const QByteArray& data) const override;
};
