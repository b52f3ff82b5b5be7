#include "core/store/PageThumbnail.h"

#include "platform/foundation/Image.h"
#include "platform/foundation/ImageCanvas.h"
#include "platform/foundation/Screen.h"

#include <QtDebug>

QImage PageThumbnail::thumbnailForPageImage(const QImage& pageImage, const QImage& textLayer)
{
    if (pageImage.isNull())
        return {};
    // From pixels, so that the canvas is the same whatever scale the page image reports. The
    // canvas keeps the page's proportions, so the page fills it; the text layer goes on top.
    const double divisor = Screen::mainScale() * 4.0;
    const QRectF canvasRect(0, 0, pageImage.width() / divisor, pageImage.height() / divisor);
    ImageCanvas canvas(canvasRect.size());
    if (!canvas.isValid()) {
        qWarning("could not scale image");
        return {};
    }
    Image::drawImage(canvas.painter(), pageImage, canvasRect);
    if (!textLayer.isNull())
        Image::drawImage(canvas.painter(), textLayer, canvasRect);
    return canvas.image();
}
