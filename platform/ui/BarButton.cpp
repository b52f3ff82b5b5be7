/*
 * Shows a bar item as a button. The constructor styles the title, subscribes to the item's
 * changed() signal and sizes itself. sync copies the item's title, image, enabled flag and
 * style-dependent highlight behaviour into the Button state. Plain items use Button's painting
 * unchanged. Bordered and done items get a kBezelHeight-tall rounded bezel painted here, coloured
 * by bezelColors from the item style and the bar style.
 */
#include "platform/ui/BarButton.h"

#include "platform/foundation/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/StringDrawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

constexpr double kTitlePad = 10; // each side of a title
constexpr double kImagePad = 8; // each side of an image on a bezel
constexpr double kPlainImagePad = 4;
constexpr double kMinBorderedWidth = 44;
constexpr double kBezelCornerRadius = 5;

} // namespace

BarButton::BarButton(std::shared_ptr<BarButtonItem> item, BarStyle barStyle)
    : Button(QRectF(), ButtonType::Custom)
    , m_item(std::move(item))
    , m_barStyle(barStyle)
{
    titleLabel()->setFont(Font::boldSystemFontOfSize(12));
    setTitleColor(Qt::white, ControlStateNormal);
    setTitleColor(QColor(255, 255, 255, 110), ControlStateDisabled);
    setTitleShadowColor(QColor(0, 0, 0, 128), ControlStateNormal);
    setTitleShadowOffset(QSizeF(0, -1));
    if (m_item) {
        // Every later change to the item runs sync again, so the button keeps up with edits to the
        // title, image, style and enabled flag.
        connect(m_item.get(), &BarButtonItem::changed, this, &BarButton::sync);
        addTarget(
            Guard(this), [this](Control*) { m_item->performAction(); }, ControlEventTouchUpInside);
        // Registers this button as the item's view; the item keeps it in a QPointer.
        m_item->setView(this);
    }
    // sync must run before sizing: sizeThatFits measures the title with the label's font, which is
    // already set above, so the measured width matches what is drawn.
    sync();
    setFrame(QRectF(QPointF(), sizeThatFits(QSizeF())));
}

BarButton::~BarButton() = default;

void BarButton::setBarStyle(BarStyle style)
{
    m_barStyle = style;
    update();
}

bool BarButton::bordered() const
{
    return m_item && m_item->style() != BarButtonItem::Style::Plain;
}

void BarButton::sync()
{
    if (!m_item)
        return;
    setTitle(m_item->title(), ControlStateNormal);
    setImage(m_item->image(), ControlStateNormal);
    setEnabled(m_item->isEnabled());
    setShowsTouchWhenHighlighted(!bordered());
    // A bezel shows the press itself; a bare image darkens instead of glowing only.
    setAdjustsImageWhenHighlighted(bordered());
    update();
}

QSizeF BarButton::sizeThatFits(const QSizeF&) const
{
    if (!m_item)
        return { kMinBorderedWidth, kBezelHeight };
    // Example: a bordered 40-point title gives 40 + 20 = 60, above the 44 minimum. A plain 20×36
    // image gives 20 + 8 = 28 wide and max(30, 36) = 36 tall. On a bezel an image never raises the
    // height above 30.
    double width = 0;
    double height = kBezelHeight;
    if (!m_item->image().isNull()) {
        const QSizeF image = Image::pointSize(m_item->image());
        width = image.width() + 2 * (bordered() ? kImagePad : kPlainImagePad);
        height = std::max(height, bordered() ? 0.0 : image.height());
    } else {
        width = StringDrawing::sizeWithFont(m_item->title(), titleLabel()->font()).width() + 2 * kTitlePad;
    }
    if (bordered())
        width = std::max(width, kMinBorderedWidth);
    // A positive item width overrides everything above, including the bordered minimum.
    if (m_item->width() > 0)
        width = m_item->width();
    return { width, height };
}

QPainterPath BarButton::bezelPath(const QRectF& bezel) const
{
    QPainterPath path;
    path.addRoundedRect(bezel, kBezelCornerRadius, kBezelCornerRadius);
    return path;
}

BarButton::BezelColors BarButton::bezelColors() const
{
    // Done-style items get the same colours on any bar. Otherwise the Default bar has its own set,
    // and Black and BlackTranslucent share the last set.
    if (m_item->style() == BarButtonItem::Style::Done)
        return { QColor::fromRgbF(0.42f, 0.62f, 0.98f), QColor::fromRgbF(0.20f, 0.45f, 0.92f),
            QColor::fromRgbF(0.12f, 0.36f, 0.85f), QColor::fromRgbF(0.04f, 0.16f, 0.42f) };
    if (m_barStyle == BarStyle::Default)
        return { QColor::fromRgbF(0.62f, 0.69f, 0.78f), QColor::fromRgbF(0.45f, 0.54f, 0.65f),
            QColor::fromRgbF(0.38f, 0.47f, 0.59f), QColor::fromRgbF(0.22f, 0.28f, 0.36f) };
    return { QColor::fromRgbF(0.36f, 0.36f, 0.38f), QColor::fromRgbF(0.18f, 0.18f, 0.19f),
        QColor::fromRgbF(0.10f, 0.10f, 0.11f), QColor::fromRgbF(0.02f, 0.02f, 0.02f) };
}

void BarButton::paintContent(QPainter& painter, bool presentation)
{
    if (!bordered()) {
        Button::paintContent(painter, presentation);
        return;
    }
    // Calls View directly and skips Button, so Button's background images and rounded-rect chrome
    // are not drawn under the bezel.
    View::paintContent(painter, presentation);
    const QRectF b = presentation ? boundingRect() : bounds();
    // Half-point insets put the 1-point strokes on pixel centres. The bezel is always kBezelHeight
    // tall and centred vertically: bounds of 60×44 give x 0.5, y 22 − 15 + 0.5 = 7.5, and a 59×29
    // rectangle.
    const QRectF bezel(
        b.left() + 0.5, b.center().y() - kBezelHeight / 2 + 0.5, b.width() - 1, kBezelHeight - 1);
    const QPainterPath path = bezelPath(bezel);
    const BezelColors colors = bezelColors();
    // A pressed bezel darkens.
    const float press = isHighlighted() ? 0.72f : 1.0f;
    auto pressed = [press](const QColor& c) {
        // fromRgbF makes the result opaque. Each channel is scaled, so a red of 0.62 pressed
        // becomes about 0.45.
        return QColor::fromRgbF(c.redF() * press, c.greenF() * press, c.blueF() * press);
    };
    QLinearGradient fill(bezel.topLeft(), bezel.bottomLeft());
    fill.setColorAt(0, pressed(colors.top));
    fill.setColorAt(0.5, pressed(colors.middle));
    fill.setColorAt(1, pressed(colors.bottom));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(painter.opacity() * 0.5);
    // A faint light edge below the bezel, as if pressed into the bar.
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn first and 1 point lower, so the bezel painted next covers all of it except a thin
    // strip along the bottom.
    painter.drawPath(path.translated(0, 1));
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}
