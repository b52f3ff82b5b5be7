#pragma once
// Image operations shared by the theme catalogues, page saving, the desk and the page objects.
// Each takes the image it works on first and returns a new image; the argument is never changed.
// A null image in gives a null image out (except imageFromFile, which reads one).
//
// Sizes are in points as the image reports them (Image::pointSize: pixels / scale, turned by its
// orientation flag). Every drawn result is a new transparent canvas at the main screen's scale
// (ImageCanvas), drawn with high-quality interpolation, upright (orientation Up).
#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

class ImageAdditions {
public:
    static constexpr const char* kPageCornerMask = "paper-corner-clipping-mask.png";

    // A bundle image by file name (with extension), read afresh, not through the image cache;
    // "name@2x.ext" at scale 2 when present. Null when the file is missing.
    static QImage imageFromFile(const QString& fileName);

    // A canvas of `targetSize` with the image fitted inside, proportions kept, centred along the
    // free axis. Logs "could not scale image" and gives null when no canvas can be made.
    static QImage imageByScalingProportionallyToSize(const QImage& image, QSizeF targetSize);

    // The stored pixels inside `rect` (points x the image's scale, widened to whole pixels and
    // cut to the image), keeping the image's scale and orientation flag. The rectangle is taken
    // in the stored pixel grid, before the flag. Null when nothing is left.
    static QImage imageAtRect(const QImage& image, const QRectF& rect);

    // The image redrawn at its own size in points on a canvas at the screen's density.
    static QImage scaleUpTo2x(const QImage& image);

    // The image with `overlay` stretched over it; the image itself when there is no overlay.
    static QImage overlayImage(const QImage& image, const QImage& overlay);

    // The image turned about its centre on a canvas the size of its turned bounding box;
    // positive angles turn clockwise on screen.
    static QImage imageRotatedByDegrees(const QImage& image, float degrees);
    static QImage imageRotatedByRadians(const QImage& image, float radians);

    // A canvas of `size` with the image stretched over it: the corners given by `edgeInsets`
    // (points; QMarginsF(left, top, right, bottom)) keep their size, the rest stretches.
    static QImage stretchImageToSize(const QImage& image, QSizeF size, const QMarginsF& edgeInsets);

    // The image with its corners shaped by the bundle mask kPageCornerMask stretched over it
    // (the mask's alpha is the coverage).
    static QImage imageByAddingPageRoundedCorners(const QImage& image);

    // An upright copy of a photo with its longer side at most 2000: the stored pixels drawn with
    // the orientation flag applied into a canvas of the limited pixel size taken as points.
    // An orientation flag outside the eight known ones is reported ("Invalid image orientation")
    // and gives null.
    static QImage scaleAndRotateImage(const QImage& image);

    // The part inside `clippingRect` of a virtual canvas of `newSize` on whose centre the image
    // is drawn at (size / screen scale), transformed by `transform` about that centre. The canvas
    // is the clipping rectangle's size rounded up to whole points. `includeBorder` has no effect.
    static QImage resizedImage(const QImage& image, QSizeF newSize, const QTransform& transform,
        const QRectF& clippingRect, bool includeBorder);

    static constexpr double kMaxPhotoSide = 2000;
};
