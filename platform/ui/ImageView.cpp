/*
 * Draws one of three images into the bounds, placed by the content mode: the animation's current
 * frame, else the highlighted image while highlighted, else the plain one. Each setter that
 * changes what is shown asks for a redraw, and the frame animation redraws through the callback
 * handed to it in the constructor. For on-screen drawing, images in RGBA8888 byte order are
 * converted once to ARGB32 premultiplied and kept in m_drawable, matched to their source by
 * cacheKey, so later paints reuse the copy.
 */
#include "platform/ui/ImageView.h"

#include "platform/foundation/Image.h"

#include <QPainter>

ImageView::ImageView(const QRectF& frame)
    : View(frame)
    , m_animation([this] { update(); })
{
    // Touches are off from the start; callers turn them on.
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const QImage& image)
    : ImageView(QRectF(QPointF(), image.isNull() ? QSizeF() : Image::pointSize(image)))
{
    m_image = image;
}

ImageView::ImageView(const QImage& image, const QImage& highlightedImage)
    : ImageView(image)
{
    m_highlightedImage = highlightedImage;
}

ImageView::~ImageView() = default;

void ImageView::setImage(const QImage& image)
{
    m_image = image;
    // The converted copy is dropped when the image goes, so its memory is not held; a non-null
    // image is checked against m_drawableSource at the next paint instead.
    if (image.isNull())
        m_drawable = QImage();
    update();
}

void ImageView::setHighlightedImage(const QImage& image)
{
    m_highlightedImage = image;
    update();
}

void ImageView::setHighlighted(bool highlighted)
{
    // An unchanged state skips the redraw.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::setAnimationImages(const QList<QImage>& images)
{
    m_animation.setImages(images);
    // An empty list also stops the animation, so shownImage falls back to the still images.
    if (images.isEmpty())
        m_animation.stop();
    update();
}

void ImageView::setAnimationDuration(double seconds)
{
    m_animation.setDuration(seconds);
}

void ImageView::setAnimationRepeatCount(int count)
{
    m_animation.setRepeatCount(count);
}

void ImageView::startAnimating()
{
    m_animation.start();
    update();
}

void ImageView::stopAnimating()
{
    m_animation.stop();
    update();
}

QImage ImageView::shownImage() const
{
    if (m_animation.isAnimating()) {
        const QImage frame = m_animation.currentImage();
        // A running animation with no frame to give falls through to the still images.
        if (!frame.isNull())
            return frame;
    }
    if (m_highlighted && !m_highlightedImage.isNull())
        return m_highlightedImage;
    return m_image;
}

QSizeF ImageView::sizeThatFits(const QSizeF& size) const
{
    // The proposed size is not consulted.
    return m_image.isNull() ? bounds().size() : Image::pointSize(m_image);
}

void ImageView::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    const QImage image = shownImage();
    if (image.isNull())
        return;
    // On screen the item's bounding rect is used, elsewhere the bounds; nothing is drawn into an
    // empty rect.
    const QRectF b = presentation ? boundingRect() : bounds();
    if (b.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A one-off picture (renderInContext) draws the image as it is.
    Image::drawImage(painter, presentation ? drawable(image) : image, contentModeRect(m_contentMode, Image::pointSize(image), b));
    painter.restore();
}

QImage ImageView::drawable(const QImage& shown)
{
    const QImage::Format format = shown.format();
    const bool byteOrdered
        = format == QImage::Format_RGBA8888_Premultiplied || format == QImage::Format_RGBA8888;
    // Other formats go through unchanged, and while Qt caches the view's drawing the conversion
    // would only run at cache fills, so the copy is dropped in both cases.
    if (!byteOrdered || cacheMode() != QGraphicsItem::NoCache) {
        m_drawable = QImage();
        return shown;
    }
    // The same cacheKey means the same pixels, so the earlier conversion is still right.
    if (!m_drawable.isNull() && m_drawableSource == shown.cacheKey())
        return m_drawable;
    // Into the last copy's memory when it fits: fresh pages of a page-sized picture cost more
    // to touch than the conversion itself. (Pictures with text, such as an orientation, are
    // copied with it.)
    const bool reuse = m_drawable.size() == shown.size() && m_drawable.isDetached()
        && m_drawable.textKeys().isEmpty() && shown.textKeys().isEmpty();
    if (!reuse) {
        m_drawable = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } else {
        // The ratio is set to 1 so the pixel rect below covers the whole image one to one, then
        // restored to the source's so point sizes stay right.
        m_drawable.setDevicePixelRatio(1);
        QPainter painter(&m_drawable);
        // Source mode replaces the old pixels instead of blending over them; without it,
        // transparent parts of the new picture would keep the last copy's content.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QRect all(QPoint(), shown.size());
        painter.drawImage(all, shown, all);
        painter.end();
        m_drawable.setDevicePixelRatio(shown.devicePixelRatio());
    }
    m_drawableSource = shown.cacheKey();
    return m_drawable;
}
