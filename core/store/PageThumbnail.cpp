#include "core/store/PageThumbnail.h"

#include "core/ui_common/ImageAdditions.h"
#include "platform/ui/Screen.h"

QImage PageThumbnail::thumbnailForPageImage(const QImage& pageImage, const QImage& textLayer)
{
    if (pageImage.isNull())
        return {};
    // From pixels, so that the canvas is the same whatever scale the page image reports.
    const double divisor = Screen::mainScale() * 4.0;
    const QSizeF canvas(pageImage.width() / divisor, pageImage.height() / divisor);
    const QImage thumbnail = ImageAdditions::imageByScalingProportionallyToSize(pageImage, canvas);
    return textLayer.isNull() ? thumbnail : ImageAdditions::overlayImage(thumbnail, textLayer);
}
