/*
 * Draws and drives the spinning wheel. startAnimating records the run loop's time and schedules a
 * repeating timer whose only job is to repaint, while currentStep works out the lit spoke from the
 * time elapsed since that start, so a late or missed tick does not put the wheel behind.
 * stopAnimating invalidates the timer and hides the view when hidesWhenStopped is on. The view
 * starts hidden and passes no touches to itself.
 */
#include "platform/ui/ActivityIndicatorView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <QPainter>
#include <cmath>

namespace {
constexpr int kSpokes = 12;
}

ActivityIndicatorView::ActivityIndicatorView(Style style)
    : ActivityIndicatorView(QRectF(QPointF(), sizeForStyle(style)), style)
{
}

ActivityIndicatorView::ActivityIndicatorView(const QRectF& frame, Style style)
    : View(frame)
    , m_style(style)
{
    // A new wheel is not animating and hidesWhenStopped starts on, so it begins hidden and never
    // takes touches.
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView()
{
    // The repeating timer's callback captures this, so it is stopped before the view goes.
    if (m_timer)
        m_timer->invalidate();
}

QSizeF ActivityIndicatorView::sizeForStyle(Style style)
{
    return style == Style::WhiteLarge ? QSizeF(37, 37) : QSizeF(20, 20);
}

QSizeF ActivityIndicatorView::sizeThatFits(const QSizeF&) const
{
    return sizeForStyle(m_style);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(Style style)
{
    m_style = style;
    update();
}

void ActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    m_startTime = RunLoop::main().now();
    // The callback only repaints; the spoke shown comes from the clock in currentStep, not from a
    // tick count.
    m_timer = Timer::scheduled(Guard(this), 1 / kStepsPerSecond, true, [this](Timer&) { update(); });
    if (isHidden())
        setHidden(false);
    update();
}

void ActivityIndicatorView::stopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    if (m_hidesWhenStopped)
        setHidden(true);
    update();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    // Visibility follows the new setting only while stopped; a running wheel stays shown.
    if (!m_animating)
        setHidden(hides);
}

int ActivityIndicatorView::currentStep() const
{
    if (!m_animating)
        return 0;
    const double elapsed = std::max(0.0, RunLoop::main().now() - m_startTime);
    // For example, 1.25 s elapsed gives floor(15) = 15, and 15 % 12 = 3. The 1e-9 keeps an exact
    // multiple such as 1.0 s from flooring to 11 through rounding error.
    return int(std::floor(elapsed * kStepsPerSecond + 1e-9)) % kSpokes;
}

void ActivityIndicatorView::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    const QRectF b = presentation ? boundingRect() : bounds();
    const double side = std::min(b.width(), b.height());
    if (side <= 0)
        return;
    const double outer = side / 2;
    const double inner = outer * (m_style == Style::WhiteLarge ? 0.48 : 0.45);
    const double width = side * (m_style == Style::WhiteLarge ? 0.085 : 0.1);
    const QColor base = m_style == Style::Gray ? QColor(110, 110, 114) : QColor(255, 255, 255);
    const int lead = currentStep();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(b.center());
    for (int i = 0; i < kSpokes; ++i) {
        // The leading spoke is brightest; the ones behind it fade out.
        const int behind = (lead - i + kSpokes) % kSpokes;
        QColor c = base;
        c.setAlphaF(float(1.0 - 0.75 * behind / double(kSpokes - 1)));
        painter.save();
        painter.rotate(i * 360.0 / kSpokes);
        painter.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
        // The outer end stops half a pen width short of the edge, so the round cap stays inside
        // the bounds.
        painter.drawLine(QPointF(0, -inner), QPointF(0, -outer + width / 2));
        painter.restore();
    }
    painter.restore();
}
