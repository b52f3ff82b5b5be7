#pragma once
// One picture as a PDF image stream: its colour samples (FlateDecode) and, when it has
// transparency, its soft mask. Made on worker threads (PdfImageEncoder), written by the document.
#include <QByteArray>
#include <QRect>
#include <optional>
#include <vector>

struct PdfImageData {
    // A band of the picture that holds writing: its place in the picture and its own samples.
    struct Part {
        QRect rect;
        QByteArray colour; // FlateDecode RGB bytes
        QByteArray alpha; // FlateDecode bytes of the soft mask; empty when opaque
    };

    int width = 0;
    int height = 0;
    int components = 3; // 1 grey, 3 RGB
    QByteArray colour; // FlateDecode bytes
    QByteArray decodeParms; // the colour stream's /DecodeParms, for PNG data kept as it was
    QByteArray alpha; // FlateDecode bytes of the soft mask; empty when opaque
    // When set, only these parts of the width x height picture show, each with samples of its own
    // (`colour` and `alpha` above are unused); the rest is fully transparent. None: nothing shows.
    std::optional<std::vector<Part>> parts;

    bool isValid() const { return width > 0 && height > 0 && (!colour.isEmpty() || parts); }
};
