#pragma once
// One picture as a PDF image stream: its colour samples (FlateDecode) and, when it has
// transparency, its soft mask. Made on worker threads (PdfImageEncoder), written by the document.
#include <QByteArray>
#include <QRect>
#include <optional>

struct PdfImageData {
    int width = 0;
    int height = 0;
    int components = 3; // 1 grey, 3 RGB
    QByteArray colour; // FlateDecode bytes
    QByteArray decodeParms; // the colour stream's /DecodeParms, for PNG data kept as it was
    QByteArray alpha; // FlateDecode bytes of the soft mask; empty when opaque
    // When set, the samples are only this part of the width x height picture (the rest is fully
    // transparent); an empty one: nothing of it shows.
    std::optional<QRect> crop;

    bool isValid() const { return width > 0 && height > 0 && (!colour.isEmpty() || (crop && crop->isEmpty())); }
};
