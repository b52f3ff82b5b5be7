#pragma once
// The thumbnail of a page image: a canvas of a quarter of the image's pixels in each direction,
// divided by the screen scale to give points (184 x 216 points for a whole writing area on every
// screen), drawn at the screen's scale on transparency with the page image scaled proportionally
// to fit and centred, and the page's text layer, when given, stretched over the whole canvas.
#include <QImage>

class PageThumbnail {
public:
    static QImage thumbnailForPageImage(const QImage& pageImage, const QImage& textLayer);
};
