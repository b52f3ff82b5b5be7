#include "platform/ui/SegmentedControl.h"

#include "platform/ui/ContentMode.h"
#include "platform/ui/Font.h"
#include "platform/foundation/Image.h"
#include "platform/ui/StringDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double kPadding = 12; // on each side of a segment's content, when sized to fit

bool isBarLike(SegmentedControl::Style style)
{
    return style == SegmentedControl::Style::Bar || style == SegmentedControl::Style::Bezeled;
}

Font titleFont(SegmentedControl::Style style)
{
    return Font::boldSystemFontOfSize(isBarLike(style) ? 12 : 13);
}

} // namespace

SegmentedControl::SegmentedControl(const QList<QVariant>& items)
    : SegmentedControl(QRectF(), items)
{
    if (!items.isEmpty()) {
        const QSizeF size = sizeThatFits(QSizeF());
        setFrame(QRectF(QPointF(), size));
    }
}

SegmentedControl::SegmentedControl(const QRectF& frame, const QList<QVariant>& items)
    : Control(frame)
{
    for (const QVariant& item : items) {
        Segment s;
        if (item.canConvert<QImage>() && item.userType() == QMetaType::QImage)
            s.image = item.value<QImage>();
        else if (item.userType() == QMetaType::QString)
            s.title = item.toString();
        m_segments << s;
    }
}

SegmentedControl::~SegmentedControl() = default;

void SegmentedControl::setSegmentedControlStyle(Style style)
{
    m_style = style;
    update();
}

void SegmentedControl::setMomentary(bool momentary)
{
    m_momentary = momentary;
}

void SegmentedControl::insertSegment(Segment segment, int index)
{
    index = std::clamp(index, 0, numberOfSegments());
    m_segments.insert(index, segment);
    if (m_selected >= index)
        ++m_selected;
    update();
}

void SegmentedControl::insertSegmentWithTitle(const QString& title, int index, bool)
{
    Segment s;
    s.title = title;
    insertSegment(s, index);
}

void SegmentedControl::insertSegmentWithImage(const QImage& image, int index, bool)
{
    Segment s;
    s.image = image;
    insertSegment(s, index);
}

void SegmentedControl::removeSegmentAtIndex(int index, bool)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_segments.removeAt(index);
    if (m_selected == index)
        m_selected = kNoSegment;
    else if (m_selected > index)
        --m_selected;
    update();
}

void SegmentedControl::removeAllSegments()
{
    m_segments.clear();
    m_selected = kNoSegment;
    update();
}

void SegmentedControl::setTitle(const QString& title, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    m_segments[segment].title = title;
    m_segments[segment].image = QImage();
    update();
}

QString SegmentedControl::titleForSegmentAtIndex(int segment) const
{
    return segment >= 0 && segment < numberOfSegments() ? m_segments[segment].title : QString();
}

void SegmentedControl::setImage(const QImage& image, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    m_segments[segment].image = image;
    m_segments[segment].title.clear();
    update();
}

QImage SegmentedControl::imageForSegmentAtIndex(int segment) const
{
    return segment >= 0 && segment < numberOfSegments() ? m_segments[segment].image : QImage();
}

void SegmentedControl::setWidth(double width, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    m_segments[segment].width = std::isfinite(width) ? std::max(0.0, width) : 0;
    update();
}

double SegmentedControl::widthForSegmentAtIndex(int segment) const
{
    return segment >= 0 && segment < numberOfSegments() ? m_segments[segment].width : 0;
}

void SegmentedControl::setEnabledForSegment(bool enabled, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    m_segments[segment].enabled = enabled;
    update();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(int segment) const
{
    return segment >= 0 && segment < numberOfSegments() && m_segments[segment].enabled;
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    if (index != kNoSegment && (index < 0 || index >= numberOfSegments()))
        return;
    m_selected = index;
    update();
}

QList<QRectF> SegmentedControl::segmentRects(const QRectF& b) const
{
    QList<QRectF> rects;
    const int n = numberOfSegments();
    if (n == 0)
        return rects;
    double fixed = 0;
    int flexible = 0;
    for (const Segment& s : m_segments) {
        if (s.width > 0)
            fixed += s.width;
        else
            ++flexible;
    }
    const double share = flexible ? std::max(0.0, (b.width() - fixed) / flexible) : 0;
    double x = b.left();
    for (const Segment& s : m_segments) {
        const double w = s.width > 0 ? s.width : share;
        rects << QRectF(x, b.top(), w, b.height());
        x += w;
    }
    return rects;
}

QRectF SegmentedControl::rectForSegmentAtIndex(int segment) const
{
    const QList<QRectF> rects = segmentRects(bounds());
    return segment >= 0 && segment < rects.size() ? rects[segment] : QRectF();
}

int SegmentedControl::segmentAtPoint(const QPointF& point) const
{
    const QList<QRectF> rects = segmentRects(bounds());
    for (int i = 0; i < rects.size(); ++i)
        if (point.x() >= rects[i].left() && point.x() < rects[i].right())
            return i;
    if (!rects.isEmpty() && point.x() >= rects.last().right())
        return int(rects.size()) - 1;
    return rects.isEmpty() ? kNoSegment : 0;
}

double SegmentedControl::naturalWidth(const Segment& s) const
{
    if (s.width > 0)
        return s.width;
    double content = 0;
    if (!s.image.isNull())
        content = Image::pointSize(s.image).width();
    else if (!s.title.isEmpty())
        content = StringDrawing::sizeWithFont(s.title, titleFont(m_style)).width();
    return content + 2 * kPadding;
}

QSizeF SegmentedControl::sizeThatFits(const QSizeF&) const
{
    double widest = 0;
    for (const Segment& s : m_segments)
        if (s.width <= 0)
            widest = std::max(widest, naturalWidth(s));
    double width = 0;
    for (const Segment& s : m_segments)
        width += s.width > 0 ? s.width : widest;
    return { width, isBarLike(m_style) ? 30.0 : 44.0 };
}

bool SegmentedControl::beginTrackingWithTouch(Touch* touch, Event*)
{
    const int index = segmentAtPoint(touch->locationInView(this));
    if (index == kNoSegment || !m_segments[index].enabled)
        return false;
    if (m_momentary) {
        m_selected = index;
        m_momentaryShown = true;
        update();
        sendActionsForControlEvents(ControlEventValueChanged);
        return false;
    }
    if (index == m_selected)
        return false;
    m_selected = index;
    update();
    sendActionsForControlEvents(ControlEventValueChanged);
    return false;
}

void SegmentedControl::endMomentary()
{
    if (!m_momentaryShown)
        return;
    m_momentaryShown = false;
    m_selected = kNoSegment;
    update();
}

void SegmentedControl::endTrackingWithTouch(Touch*, Event*)
{
    endMomentary();
}

void SegmentedControl::cancelTrackingWithEvent(Event*)
{
    endMomentary();
}

void SegmentedControl::stateDidChange()
{
    update();
}

void SegmentedControl::paintContent(QPainter& painter, bool presentation)
{
    Control::paintContent(painter, presentation);
    const QRectF b = presentation ? boundingRect() : bounds();
    if (b.width() < 2 || b.height() < 2)
        return;
    const bool bar = isBarLike(m_style);
    const double radius = bar ? 5 : 8;
    const QRectF outline = b.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(outline, radius, radius);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(painter.opacity() * 0.5);
    painter.setClipPath(path);

    const QList<QRectF> rects = segmentRects(b);
    for (int i = 0; i < rects.size(); ++i) {
        const QRectF& r = rects[i];
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        const bool selected = i == m_selected;
        if (bar) {
            fill.setColorAt(
                0, selected ? QColor::fromRgbF(0.20f, 0.33f, 0.55f) : QColor::fromRgbF(0.55f, 0.58f, 0.63f));
            fill.setColorAt(0.5,
                selected ? QColor::fromRgbF(0.13f, 0.24f, 0.44f) : QColor::fromRgbF(0.40f, 0.43f, 0.49f));
            fill.setColorAt(
                1, selected ? QColor::fromRgbF(0.10f, 0.19f, 0.37f) : QColor::fromRgbF(0.33f, 0.36f, 0.42f));
        } else {
            fill.setColorAt(0, selected ? QColor::fromRgbF(0.36f, 0.58f, 0.97f) : Qt::white);
            fill.setColorAt(
                1, selected ? QColor::fromRgbF(0.12f, 0.38f, 0.86f) : QColor::fromRgbF(0.92f, 0.93f, 0.94f));
        }
        painter.fillRect(r, fill);
    }
    // Dividers between segments.
    const QColor line = bar ? QColor::fromRgbF(0.12f, 0.13f, 0.16f) : QColor::fromRgbF(0.58f, 0.60f, 0.64f);
    painter.setPen(QPen(line, 1));
    for (int i = 1; i < rects.size(); ++i) {
        const double x = std::round(rects[i].left()) + 0.5;
        painter.drawLine(QPointF(x, b.top()), QPointF(x, b.bottom()));
    }
    painter.setClipping(false);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);

    const Font font = titleFont(m_style);
    for (int i = 0; i < rects.size(); ++i) {
        const Segment& s = m_segments[i];
        const QRectF r = rects[i].adjusted(4, 2, -4, -2);
        painter.save();
        if (!s.enabled)
            painter.setOpacity(painter.opacity() * 0.4);
        if (!s.image.isNull()) {
            const QSizeF size = Image::pointSize(s.image);
            const ContentMode mode = size.width() <= r.width() && size.height() <= r.height()
                ? ContentMode::Center
                : ContentMode::ScaleAspectFit;
            Image::drawImage(painter, s.image, contentModeRect(mode, size, r));
        } else if (!s.title.isEmpty()) {
            const bool selected = i == m_selected;
            const double lineHeight = std::ceil(font.lineHeight());
            const QRectF textRect(r.left(), r.center().y() - lineHeight / 2, r.width(), lineHeight);
            if (bar || selected) {
                painter.setPen(QColor(0, 0, 0, 110));
                StringDrawing::drawInRect(painter, s.title, textRect.translated(0, -1), font,
                    LineBreakMode::TailTruncation, Qt::AlignHCenter);
            }
            painter.setPen(bar || selected ? QColor(Qt::white) : QColor::fromRgbF(0.30f, 0.31f, 0.34f));
            StringDrawing::drawInRect(
                painter, s.title, textRect, font, LineBreakMode::TailTruncation, Qt::AlignHCenter);
        }
        painter.restore();
    }
    painter.restore();
}
