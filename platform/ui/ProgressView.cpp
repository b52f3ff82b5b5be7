/*
 * Paints a pill-shaped track in colours chosen by the style. When progress is above zero, it also
 * paints a blue rounded bar over the left part of the track, as wide as the progress. The setters
 * only store the value and ask for a repaint; paintContent works out all the geometry from the
 * current bounds.
 */
#include "platform/ui/ProgressView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

ProgressView::ProgressView(const QRectF& frame, Style style)
    : View(frame)
    , m_style(style)
{
}

ProgressView::~ProgressView() = default;

void ProgressView::setProgressViewStyle(Style style)
{
    m_style = style;
    update();
}

void ProgressView::setProgress(float progress)
{
    // NaN and infinities become 0, because std::clamp would pass a NaN through unchanged.
    m_progress = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    update();
}

void ProgressView::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    const QRectF b = presentation ? boundingRect() : bounds();
    if (b.width() < 1 || b.height() < 1)
        return;
    // Half a point in on each side so the 1-point stroke falls on whole pixels. A radius of half
    // the shorter side makes the ends round.
    const QRectF track = b.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(track.height(), track.width()) / 2;
    QPainterPath path;
    path.addRoundedRect(track, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient groove(track.topLeft(), track.bottomLeft());
    if (m_style == Style::Bar) {
        groove.setColorAt(0, QColor::fromRgbF(0.20f, 0.21f, 0.24f));
        groove.setColorAt(1, QColor::fromRgbF(0.34f, 0.36f, 0.40f));
    } else {
        groove.setColorAt(0, QColor::fromRgbF(0.84f, 0.85f, 0.87f));
        groove.setColorAt(1, QColor::fromRgbF(0.98f, 0.98f, 0.99f));
    }
    painter.setPen(QPen(
        m_style == Style::Bar ? QColor::fromRgbF(0.08f, 0.08f, 0.10f) : QColor::fromRgbF(0.58f, 0.60f, 0.64f),
        1));
    painter.setBrush(groove);
    painter.drawPath(path);
    if (m_progress > 0) {
        // The bar keeps its rounded ends even when short.
        const double w = std::max(track.height(), track.width() * m_progress);
        const QRectF bar(track.left(), track.top(), std::min(w, track.width()), track.height());
        QPainterPath barPath;
        barPath.addRoundedRect(bar, radius, radius);
        QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
        fill.setColorAt(0, QColor::fromRgbF(0.45f, 0.68f, 1.0f));
        fill.setColorAt(0.5, QColor::fromRgbF(0.18f, 0.47f, 0.94f));
        fill.setColorAt(1, QColor::fromRgbF(0.10f, 0.38f, 0.86f));
        painter.setBrush(fill);
        painter.setPen(QPen(QColor::fromRgbF(0.06f, 0.25f, 0.62f), 1));
        painter.drawPath(barPath);
    }
    painter.restore();
}
