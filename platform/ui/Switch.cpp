/*
 * Draws and runs a fixed-size on/off switch. A knob subview that ignores touches sits at one of
 * two centre x positions, and the switch paints a rounded track whose blue part is clipped to end
 * at the knob's current x. Touch tracking records where the finger and knob started and treats
 * movement under the slop as a tap. Larger movement drags the knob, clamped between the two ends.
 * On release a drag lands on the nearer half and a tap inside toggles. Any knob move, animated or
 * not, repaints the switch through Knob::presentationDidChange. Value changed is sent only when a
 * release changes m_on.
 */
#include "platform/ui/Switch.h"

#include "platform/foundation/Geometry.h"
#include "platform/ui/ViewAnimation.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double kInset = 2;
// Knob diameter: 27 - 2 * 2 = 23 points, leaving a 2-point gap above and below it.
constexpr double kKnob = Switch::kHeight - 2 * kInset;
// Movement before a touch counts as dragging the knob rather than a tap.
constexpr double kDragSlop = 4;
constexpr double kSlideDuration = 0.2;

// The knob; the switch paints its track from where the knob is shown, so every animation step
// of the knob repaints the switch too.
class Knob : public View {
public:
    Knob()
        : View(QRectF(0, 0, kKnob, kKnob))
    {
        // Touches fall through to the switch, which does all the tracking itself.
        setUserInteractionEnabled(false);
    }
    void presentationDidChange() override
    {
        View::presentationDidChange();
        // While the knob slides, the switch must repaint, because the blue side of its track is
        // clipped to the knob's shown x.
        if (View* s = superview())
            s->update();
    }

protected:
    void paintContent(QPainter& painter, bool presentation) override
    {
        // Presentation painting uses the in-flight geometry, so the knob looks right
        // mid-animation.
        const QRectF b = presentation ? boundingRect() : bounds();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 40));
        // A faint shadow is drawn one point lower, then the face is drawn over it.
        painter.drawEllipse(b.adjusted(0, 1, 0, 1));
        QLinearGradient fill(b.topLeft(), b.bottomLeft());
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, QColor::fromRgbF(0.93f, 0.93f, 0.94f));
        painter.setBrush(fill);
        painter.setPen(QPen(QColor::fromRgbF(0.70f, 0.71f, 0.73f), 0.75));
        // Inset by half a point so the 0.75-point outline stays inside the knob's rect.
        painter.drawEllipse(b.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.restore();
    }
};

} // namespace

Switch::Switch(const QRectF& frame)
    : Control(QRectF(frame.topLeft(), QSizeF(kWidth, kHeight)))
    , m_knob(std::make_shared<Knob>())
{
    addSubview(m_knob);
    // Starts on the off side without animation, since m_on begins false.
    placeKnob(false);
}

Switch::~Switch() = default;

double Switch::knobX(bool on) const
{
    const QRectF b = bounds();
    // With bounds 0..79, off gives 0 + 2 + 11.5 = 13.5 and on gives 79 - 2 - 11.5 = 65.5.
    return on ? b.right() - kInset - kKnob / 2 : b.left() + kInset + kKnob / 2;
}

void Switch::placeKnob(bool animated)
{
    const QPointF target(knobX(m_on), bounds().center().y());
    if (animated)
        ViewAnimation::animate(kSlideDuration, [&] { m_knob->setCenter(target); });
    else
        m_knob->setCenter(target);
    // Repaints the track at once for the unanimated case; animated moves also repaint through the
    // knob's presentation changes.
    update();
}

void Switch::setOn(bool on, bool animated)
{
    // Sends no value-changed action; only a touch release does.
    m_on = on;
    placeKnob(animated);
}

void Switch::setFrame(const QRectF& frame)
{
    View::setFrame(QRectF(frame.topLeft(), QSizeF(kWidth, kHeight)));
}

QSizeF Switch::sizeThatFits(const QSizeF&) const
{
    return { kWidth, kHeight };
}

void Switch::layoutSubviews()
{
    // Puts back the fixed size if something changed it through View. With an identity transform
    // the frame has the bounds' size, so the frame is reset keeping its origin. Under a transform
    // the frame is the transformed box, so only the bounds are resized.
    if (bounds().width() != kWidth || bounds().height() != kHeight) {
        if (Geometry::isIdentity(transform()))
            View::setFrame(QRectF(frame().topLeft(), QSizeF(kWidth, kHeight)));
        else
            setBounds(QRectF(bounds().topLeft(), QSizeF(kWidth, kHeight)));
    }
    // During a drag the knob stays under the finger instead of snapping to its side.
    if (!m_dragging)
        m_knob->setCenter(QPointF(knobX(m_on), bounds().center().y()));
}

bool Switch::beginTrackingWithTouch(Touch* touch, Event*)
{
    m_dragging = false;
    // The start points let continueTrackingWithTouch move the knob by the finger's offset rather
    // than jump it to the finger.
    m_touchStartX = touch->locationInView(this).x();
    m_knobStartX = m_knob->center().x();
    return true;
}

bool Switch::continueTrackingWithTouch(Touch* touch, Event*)
{
    const double dx = touch->locationInView(this).x() - m_touchStartX;
    // Example: dx of 3 is still a possible tap. Once |dx| reaches 4, m_dragging stays true even if
    // the finger comes back.
    if (!m_dragging && std::abs(dx) < kDragSlop)
        return true;
    m_dragging = true;
    // Keeps the knob's centre between 13.5 and 65.5, so it never leaves the track.
    const double x = std::clamp(m_knobStartX + dx, knobX(false), knobX(true));
    m_knob->setCenter(QPointF(x, bounds().center().y()));
    update();
    return true;
}

void Switch::endTrackingWithTouch(Touch*, Event*)
{
    const bool was = m_on;
    bool on = m_on;
    // A drag lands by comparing the knob centre with the switch's middle (39.5). A tap toggles
    // only if the touch ended inside; otherwise the value stays and the knob slides back.
    if (m_dragging)
        on = m_knob->center().x() > bounds().center().x();
    else if (isTouchInside())
        on = !m_on;
    m_dragging = false;
    // Called even when the value is unchanged, so a knob dragged part way slides back to its end.
    setOn(on, true);
    if (on != was)
        sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::cancelTrackingWithEvent(Event*)
{
    m_dragging = false;
    // Cancelling keeps the value and animates the knob back to that value's side.
    placeKnob(true);
}

void Switch::stateDidChange()
{
    // State changes such as enabled alter the painting, which dims to half opacity when disabled.
    update();
}

void Switch::paintContent(QPainter& painter, bool presentation)
{
    Control::paintContent(painter, presentation);
    const QRectF b = presentation ? boundingRect() : bounds();
    // In presentation mode the knob's animated centre is used, so the blue edge follows the moving
    // knob.
    const double knob = presentation ? m_knob->presentationCenter().x() : m_knob->center().x();
    const QRectF track = b.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    QPainterPath path;
    path.addRoundedRect(track, radius, radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(painter.opacity() * 0.5);
    // Off side: a light well.
    QLinearGradient off(track.topLeft(), track.bottomLeft());
    off.setColorAt(0, QColor::fromRgbF(0.88f, 0.88f, 0.89f));
    off.setColorAt(1, QColor::fromRgbF(0.97f, 0.97f, 0.98f));
    painter.setPen(Qt::NoPen);
    painter.setBrush(off);
    painter.drawPath(path);
    // On side: blue up to the knob.
    painter.save();
    // Clip from the left edge to the knob centre. At 13.5 the blue is a sliver mostly under the
    // knob; at 65.5 it covers nearly the whole track.
    painter.setClipRect(QRectF(b.left(), b.top(), knob - b.left(), b.height()));
    QLinearGradient on(track.topLeft(), track.bottomLeft());
    on.setColorAt(0, QColor::fromRgbF(0.07f, 0.40f, 0.86f));
    on.setColorAt(1, QColor::fromRgbF(0.25f, 0.58f, 0.98f));
    painter.setBrush(on);
    painter.drawPath(path);
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor::fromRgbF(0.55f, 0.56f, 0.60f), 1));
    // The outline is drawn last, over both fills.
    painter.drawPath(path);
    painter.restore();
}
