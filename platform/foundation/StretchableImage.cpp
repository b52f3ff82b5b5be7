#include "platform/foundation/StretchableImage.h"

#include "platform/foundation/Image.h"
#include "platform/foundation/ImageCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Caps of one axis limited to the image's side, shrunk in proportion when together too long.
std::pair<double, double> fitCaps(double first, double second, double side)
{
    first = std::max(0.0, first);
    second = std::max(0.0, second);
    if (first + second > side && first + second > 0) {
        const double f = side / (first + second);
        first *= f;
        second *= f;
    }
    return { first, second };
}

} // namespace

StretchableImage::StretchableImage(const QImage& image, const QMarginsF& capInsets)
    : m_image(image)
{
    if (m_image.isNull())
        return;
    if (Image::orientation(m_image) != ImageOrientation::Up) {
        ImageCanvas canvas(Image::pointSize(m_image), false, m_image.devicePixelRatio());
        Image::drawImage(canvas.painter(), m_image, QRectF(QPointF(), canvas.size()));
        m_image = canvas.image();
    }
    const double scale = m_image.devicePixelRatio();
    const QSizeF size = Image::pointSize(m_image);
    const auto [left, right] = fitCaps(capInsets.left(), capInsets.right(), size.width());
    const auto [top, bottom] = fitCaps(capInsets.top(), capInsets.bottom(), size.height());
    m_insets = QMarginsF(left, top, right, bottom);

    const int xs[4] = { 0, int(std::lround(left * scale)), m_image.width() - int(std::lround(right * scale)),
        m_image.width() };
    const int ys[4] = { 0, int(std::lround(top * scale)), m_image.height() - int(std::lround(bottom * scale)),
        m_image.height() };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRect source(QPoint(xs[col], ys[row]), QPoint(xs[col + 1] - 1, ys[row + 1] - 1));
            // Each slice is its own image, so smooth stretching never samples a neighbour.
            if (source.width() > 0 && source.height() > 0)
                m_slices[row * 3 + col] = m_image.copy(source);
        }
    }
}

StretchableImage StretchableImage::withLeftCapWidth(const QImage& image, int leftCapWidth, int topCapHeight)
{
    const QSizeF size = Image::pointSize(image);
    const double left = std::max(0, leftCapWidth);
    const double top = std::max(0, topCapHeight);
    const double right = left > 0 ? std::max(0.0, size.width() - left - 1) : 0;
    const double bottom = top > 0 ? std::max(0.0, size.height() - top - 1) : 0;
    return StretchableImage(image, QMarginsF(left, top, right, bottom));
}

void StretchableImage::draw(QPainter& painter, const QRectF& rect) const
{
    if (m_image.isNull() || rect.isEmpty())
        return;
    const auto [left, right] = fitCaps(m_insets.left(), m_insets.right(), rect.width());
    const auto [top, bottom] = fitCaps(m_insets.top(), m_insets.bottom(), rect.height());
    const double xs[4] = { rect.left(), rect.left() + left, rect.right() - right, rect.right() };
    const double ys[4] = { rect.top(), rect.top() + top, rect.bottom() - bottom, rect.bottom() };

    painter.save();
    // Neighbouring slices must meet without soft, half-covered seams.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QImage& slice = m_slices[row * 3 + col];
            const QRectF target(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1]));
            if (!slice.isNull() && target.width() > 0 && target.height() > 0)
                painter.drawImage(target, slice, QRectF(0, 0, slice.width(), slice.height()));
        }
    }
    painter.restore();
}
