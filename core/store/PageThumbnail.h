#pragma once
// The thumbnail of a page image: a canvas a quarter of the image's pixel size in each direction,
// divided by the screen scale to give points (184 x 216 points for a whole writing area), drawn
// at that scale on transparency, the page image scaled proportionally to fit and centred, and
// the page's text layer, when given, stretched over the whole canvas.
#include <QImage>

class PageThumbnail {
public:
    static QImage thumbnailForPageImage(const QImage& pageImage, const QImage& textLayer, int screenScale);

private:
    static void drawProportionally(class QPainter& painter, const QImage& image, const QSizeF& canvas);
};
