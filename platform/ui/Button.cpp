/*
 * Implements a button whose look follows its control state. Each setter stores a value in a hash
 * keyed by state and calls refresh. refresh picks the current state's title, colours, image and
 * background, darkens or fades borrowed images, and shows or hides the label, image view and glow.
 * It also asks for layout: layoutSubviews places the image and title side by side in the content
 * rectangle by the control's content alignment, and keeps the glow at the centre. paintContent
 * draws the chosen background, or the rounded-rect chrome when there is none. State changes reach
 * refresh through stateDidChange.
 */
#include "platform/ui/Button.h"

#include "platform/foundation/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// Fixed size of the highlight glow, whatever the button's size.
constexpr double kGlowDiameter = 44;
constexpr double kRoundedRectRadius = 9;
// Room the rounded-rect chrome keeps around its content when sized to fit.
constexpr double kRoundedRectPadX = 12;
constexpr double kRoundedRectPadY = 8;

const QColor kRoundedTitle = QColor::fromRgbF(0.196f, 0.310f, 0.522f);

// The soft white spot of showsTouchWhenHighlighted.
class GlowView : public View {
public:
    GlowView()
        : View(QRectF(0, 0, kGlowDiameter, kGlowDiameter))
    {
        // The glow never takes touches itself.
        setUserInteractionEnabled(false);
    }

protected:
    void paintContent(QPainter& painter, bool presentation) override
    {
        const QRectF b = presentation ? boundingRect() : bounds();
        // Nearly opaque white at the centre fading to fully transparent at the rim; the radius is
        // half the glow's width.
        QRadialGradient gradient(b.center(), b.width() / 2);
        gradient.setColorAt(0, QColor(255, 255, 255, 235));
        gradient.setColorAt(0.35, QColor(255, 255, 255, 150));
        gradient.setColorAt(1, QColor(255, 255, 255, 0));
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(b);
        painter.restore();
    }
};

// The image with its colours multiplied towards black (pressed) or its alpha lowered (disabled).
QImage darkened(const QImage& image)
{
    // SourceAtop paints the translucent black only where the image already has pixels, so
    // transparent areas stay clear and the alpha is unchanged.
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(out.rect(), QColor(0, 0, 0, 110));
    return out;
}

QImage faded(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    // DestinationIn keeps the image's colours and multiplies its alpha by the fill's 100/255, so
    // an opaque pixel ends near 39% opacity.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(out.rect(), QColor(0, 0, 0, 100));
    return out;
}

// Matches the exact key only: a combined state such as highlighted|selected with no entry of its
// own falls back to normal, not to highlighted. With no normal entry either, the
// default-constructed value comes back: an empty string, an invalid colour or a null image.
template <class T> T lookup(const QHash<int, T>& values, int state)
{
    auto it = values.constFind(state);
    if (it != values.constEnd())
        return *it;
    return values.value(ControlStateNormal);
}

} // namespace

Button::Button(const QRectF& frame, ButtonType type)
    : Control(frame)
    , m_type(type)
    , m_imageView(std::make_shared<ImageView>())
    , m_titleLabel(std::make_shared<Label>())
    , m_glow(std::make_shared<GlowView>())
{
    m_titleLabel->setFont(Font::boldSystemFontOfSize(15));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setLineBreakMode(LineBreakMode::MiddleTruncation);
    // Rounded-rect buttons start with title colours for the states their chrome changes in; the
    // white titles sit on the highlighted and selected fill.
    if (type == ButtonType::RoundedRect) {
        m_titleColors.insert(ControlStateNormal, kRoundedTitle);
        m_titleColors.insert(ControlStateHighlighted, Qt::white);
        m_titleColors.insert(ControlStateSelected, Qt::white);
        m_titleColors.insert(ControlStateHighlighted | ControlStateSelected, Qt::white);
        m_titleColors.insert(ControlStateDisabled, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.6f));
    } else {
        m_titleColors.insert(ControlStateNormal, Qt::white);
    }
    // All three stay hidden until refresh decides. The addSubview order puts the glow above the
    // title and the title above the image.
    m_imageView->setHidden(true);
    m_titleLabel->setHidden(true);
    m_glow->setHidden(true);
    addSubview(m_imageView);
    addSubview(m_titleLabel);
    addSubview(m_glow);
    // Shows the initial state's values, such as the rounded-rect normal title colour.
    refresh();
}

Button::~Button() = default;

std::shared_ptr<Button> Button::buttonWithType(ButtonType type)
{
    return std::make_shared<Button>(QRectF(), type);
}

void Button::setTitle(const QString& title, int state)
{
    m_titles.insert(state, title);
    refresh();
}

void Button::setTitleColor(const QColor& color, int state)
{
    m_titleColors.insert(state, color);
    refresh();
}

void Button::setTitleShadowColor(const QColor& color, int state)
{
    m_titleShadowColors.insert(state, color);
    refresh();
}

void Button::setImage(const QImage& image, int state)
{
    // A null image removes the state's entry, so the state falls back to the normal image rather
    // than showing nothing.
    if (image.isNull())
        m_images.remove(state);
    else
        m_images.insert(state, image);
    refresh();
}

void Button::setBackgroundImage(const QImage& image, int state)
{
    // With zero cap insets the whole image is stretched over the bounds.
    setBackgroundImage(StretchableImage(image, QMarginsF()), state);
}

void Button::setBackgroundImage(const StretchableImage& image, int state)
{
    if (image.isNull())
        m_backgrounds.remove(state);
    else
        m_backgrounds.insert(state, image);
    refresh();
}

QString Button::titleForState(int state) const
{
    return lookup(m_titles, state);
}

QColor Button::titleColorForState(int state) const
{
    return lookup(m_titleColors, state);
}

QColor Button::titleShadowColorForState(int state) const
{
    return lookup(m_titleShadowColors, state);
}

QImage Button::imageForState(int state) const
{
    return lookup(m_images, state);
}

StretchableImage Button::backgroundImageForState(int state) const
{
    return lookup(m_backgrounds, state);
}

QSizeF Button::titleShadowOffset() const
{
    return m_titleLabel->shadowOffset();
}

void Button::setTitleShadowOffset(const QSizeF& offset)
{
    m_titleLabel->setShadowOffset(offset);
}

void Button::setShowsTouchWhenHighlighted(bool shows)
{
    m_showsTouch = shows;
    refresh();
}

void Button::setAdjustsImageWhenHighlighted(bool adjusts)
{
    m_adjustsWhenHighlighted = adjusts;
    refresh();
}

void Button::setAdjustsImageWhenDisabled(bool adjusts)
{
    m_adjustsWhenDisabled = adjusts;
    refresh();
}

void Button::setContentEdgeInsets(const QMarginsF& insets)
{
    m_contentInsets = insets;
    setNeedsLayout();
}

QRectF Button::contentRectForBounds(const QRectF& b) const
{
    QRectF r = b.marginsRemoved(m_contentInsets);
    // Insets larger than the bounds clamp to an empty size: a width of 10 with 8 + 8 insets gives
    // 0, not −6.
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    return r;
}

void Button::stateDidChange()
{
    refresh();
}

QImage Button::adjusted(const QImage& image, bool ownImage) const
{
    // An image the state has of its own is shown as it is. Otherwise fading for disabled wins over
    // darkening for highlighted when both apply.
    if (image.isNull() || ownImage)
        return image;
    if (!isEnabled() && m_adjustsWhenDisabled)
        return faded(image);
    if (isHighlighted() && m_adjustsWhenHighlighted)
        return darkened(image);
    return image;
}

void Button::refresh()
{
    const int s = state();
    const QString title = titleForState(s);
    // The label always gets the text but hides when it is empty, so layout and sizing treat the
    // button as image-only.
    m_titleLabel->setText(title);
    m_titleLabel->setTextColor(titleColorForState(s));
    m_titleLabel->setShadowColor(titleShadowColorForState(s));
    m_titleLabel->setHidden(title.isEmpty());

    // An image counts as the state's own only when the current state is not normal and has an
    // entry. The normal image borrowed by another state is adjusted.
    const QImage image = adjusted(imageForState(s), m_images.contains(s) && s != ControlStateNormal);
    m_imageView->setImage(image);
    m_imageView->setHidden(image.isNull());

    const StretchableImage background = backgroundImageForState(s);
    // Backgrounds follow the same rule as the image and keep their cap insets after adjustment.
    if (!background.isNull() && !(m_backgrounds.contains(s) && s != ControlStateNormal))
        m_shownBackground = StretchableImage(adjusted(background.image(), false), background.capInsets());
    else
        m_shownBackground = background;

    // The glow shows only while the button is highlighted with showsTouchWhenHighlighted on.
    m_glow->setHidden(!(m_showsTouch && isHighlighted()));
    // The image and title sizes may have changed, so the subviews need placing again.
    setNeedsLayout();
    update();
}

QSizeF Button::sizeThatFits(const QSizeF&) const
{
    // Measures the unadjusted image and the current title. A 20×20 image and a 50×18 title on a
    // rounded rect with no insets give (70 + 24, 20 + 16) = (94, 36).
    const QImage image = imageForState(state());
    const QSizeF imageSize = image.isNull() ? QSizeF() : Image::pointSize(image);
    const QSizeF titleSize = currentTitle().isEmpty() ? QSizeF() : m_titleLabel->sizeThatFits(QSizeF());
    QSizeF size(imageSize.width() + titleSize.width(), std::max(imageSize.height(), titleSize.height()));
    size += QSizeF(
        m_contentInsets.left() + m_contentInsets.right(), m_contentInsets.top() + m_contentInsets.bottom());
    if (m_type == ButtonType::RoundedRect)
        size += QSizeF(2 * kRoundedRectPadX, 2 * kRoundedRectPadY);
    return size;
}

void Button::layoutSubviews()
{
    const QRectF content = contentRectForBounds(bounds());
    const QImage image = m_imageView->image();
    QSizeF imageSize = image.isNull() ? QSizeF() : Image::pointSize(image);
    // The image is clipped to the content rectangle, and the title gets only the width left beside
    // it, never less than 0.
    imageSize = imageSize.boundedTo(content.size());
    QSizeF titleSize = m_titleLabel->isHidden() ? QSizeF() : m_titleLabel->sizeThatFits(QSizeF());
    titleSize.setWidth(std::max(0.0, std::min(titleSize.width(), content.width() - imageSize.width())));

    const auto horizontal = contentHorizontalAlignment();
    const auto vertical = contentVerticalAlignment();
    // With Fill, the image stretches across the content when there is no title; otherwise the
    // title takes all the width the image leaves.
    if (horizontal == ControlContentHorizontalAlignment::Fill) {
        if (titleSize.width() == 0)
            imageSize.setWidth(content.width());
        else
            titleSize.setWidth(std::max(0.0, content.width() - imageSize.width()));
    }
    if (vertical == ControlContentVerticalAlignment::Fill) {
        imageSize.setHeight(content.height());
        titleSize.setHeight(content.height());
    }
    const double total = imageSize.width() + titleSize.width();
    // Centred by default: a content rectangle from 0 to 100 with 70 points of content gives x =
    // 15. Left and Fill start at the content's left edge.
    double x = content.left() + (content.width() - total) / 2;
    if (horizontal == ControlContentHorizontalAlignment::Left
        || horizontal == ControlContentHorizontalAlignment::Fill)
        x = content.left();
    else if (horizontal == ControlContentHorizontalAlignment::Right)
        x = content.right() - total;
    // Rounded to a whole point before both frames are placed from it.
    x = std::round(x);
    auto top = [&](double h) {
        switch (vertical) {
        case ControlContentVerticalAlignment::Top:
        case ControlContentVerticalAlignment::Fill:
            return content.top();
        case ControlContentVerticalAlignment::Bottom:
            return content.bottom() - h;
        default:
            // Centre, like any other vertical alignment not listed, rounds the top edge the same
            // way.
            return std::round(content.top() + (content.height() - h) / 2);
        }
    };
    m_imageView->setFrame(QRectF(x, top(imageSize.height()), imageSize.width(), imageSize.height()));
    m_titleLabel->setFrame(
        QRectF(x + imageSize.width(), top(titleSize.height()), titleSize.width(), titleSize.height()));
    const QPointF mid = bounds().center();
    // The glow is centred on the bounds, not on the content rectangle.
    m_glow->setFrame(
        QRectF(mid.x() - kGlowDiameter / 2, mid.y() - kGlowDiameter / 2, kGlowDiameter, kGlowDiameter));
}

void Button::paintContent(QPainter& painter, bool presentation)
{
    Control::paintContent(painter, presentation);
    const QRectF b = presentation ? boundingRect() : bounds();
    // A background image takes precedence over the rounded-rect chrome. m_shownBackground has
    // already been darkened or faded by refresh.
    if (!m_shownBackground.isNull()) {
        m_shownBackground.draw(painter, b);
    } else if (m_type == ButtonType::RoundedRect) {
        drawRoundedRectChrome(painter, b);
    }
}

void Button::drawRoundedRectChrome(QPainter& painter, const QRectF& b) const
{
    // Too small to hold the 1-point stroke inside its half-point inset.
    if (b.width() < 2 || b.height() < 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset puts the 1-point border on pixel centres.
    const QRectF r = b.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, kRoundedRectRadius, kRoundedRectRadius);
    if (!isEnabled())
        painter.setOpacity(painter.opacity() * 0.6);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    QColor border;
    // A pressed or selected button gets a blue gradient and a darker border; otherwise a
    // white-to-pale gradient with a grey border.
    if (isHighlighted() || isSelected()) {
        fill.setColorAt(0, QColor::fromRgbF(0.36f, 0.58f, 0.97f));
        fill.setColorAt(1, QColor::fromRgbF(0.10f, 0.36f, 0.86f));
        border = QColor::fromRgbF(0.08f, 0.26f, 0.62f);
    } else {
        fill.setColorAt(0, Qt::white);
        fill.setColorAt(1, QColor::fromRgbF(0.95f, 0.96f, 0.97f));
        border = QColor::fromRgbF(0.60f, 0.63f, 0.68f);
    }
    painter.setBrush(fill);
    painter.setPen(QPen(border, 1));
    painter.drawPath(path);
    painter.restore();
}
