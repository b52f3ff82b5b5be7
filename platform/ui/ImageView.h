#pragma once
// A view showing an image placed by its content mode (scale-to-fill by default), or a frame
// animation. Takes no touches unless turned on. Drawing follows the bounds live.
#include "platform/ui/ContentMode.h"
#include "platform/ui/FrameAnimation.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QList>
#include <memory>

class ImageView : public View {
    Q_OBJECT
public:
    explicit ImageView(const QRectF& frame = QRectF());
    // Framed at (0, 0) with the image's size in points.
    explicit ImageView(const QImage& image);
    ImageView(const QImage& image, const QImage& highlightedImage);
    ~ImageView() override;

    QImage image() const { return m_image; }
    void setImage(const QImage& image);
    QImage highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(const QImage& image);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);

    // Frame animation: the images in turn, one cycle per animationDuration (0: 1/30 s per image),
    // animationRepeatCount cycles (0: until stopped). The still image shows while stopped.
    QList<QImage> animationImages() const { return m_animation.images(); }
    void setAnimationImages(const QList<QImage>& images);
    double animationDuration() const { return m_animation.duration(); }
    void setAnimationDuration(double seconds);
    int animationRepeatCount() const { return m_animation.repeatCount(); }
    void setAnimationRepeatCount(int count);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animation.isAnimating(); }

    // The image shown now (animation frame, highlighted or plain image); null when none.
    QImage shownImage() const;
    // The image's size in points (the current size when there is none).
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    // The shown image as the raster engine draws fastest. Pictures in the ink engine's byte order
    // would be converted pixel by pixel at every drawing on screen: they are converted once, at
    // the first, unless Qt caches the view's drawing anyway.
    QImage drawable(const QImage& shown);

    QImage m_image;
    QImage m_drawable;
    qint64 m_drawableSource = 0;
    QImage m_highlightedImage;
    bool m_highlighted = false;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    FrameAnimation m_animation;
};
