/*
 * Paints glossy, rounded button backgrounds into an image and sets that image on a button for one
 * control state. setBackgroundToGlossyRectOfColor may stroke a grey border, then clips to a
 * rounded path and calls drawGlossyRect. drawGlossyRect turns the colour into GlossParameters and
 * samples evaluateGlossyShading into a vertical linear gradient. The top half blends the colour
 * with an exponentially fading white. The bottom half runs from the plain colour toward a caustic
 * colour that causticColor makes by pulling the hue toward yellow or magenta.
 */
#include "shelf/ButtonGlossy.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/foundation/ImageCanvas.h"
#include "platform/ui/Label.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr float kYellowHue = 1.0f / 6.0f;
constexpr float kMagentaHue = 5.0f / 6.0f;
// Samples of the shading along the rectangle's height (a smooth curve; more adds nothing visible).
constexpr int kShadingSamples = 96;

} // namespace

void ButtonGlossy::setBackgroundToGlossyRectOfColor(Button& button, const QColor& color, bool border, int state)
{
    const double w = button.frame().width();
    const double h = button.frame().height();
    // Buttons under 4 points in either direction keep their current background for that state.
    if (w < 4 || h < 4)
        return;
    ImageCanvas canvas(QSizeF(w, h));
    if (!canvas.isValid())
        return;
    QPainter& painter = canvas.painter();
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF inner(0, 0, w, h);
    unsigned inset = 0;
    if (border) {
        // The 1-point stroke follows a rect inset by half a point so it covers whole pixels. The
        // fill starts one point in, with a radius smaller by that inset so the curves stay
        // concentric.
        painter.setPen(QPen(QColor(kGreyStroke, kGreyStroke, kGreyStroke), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(setPathToRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 0));
        inner = QRectF(1, 1, w - 2, h - 2);
        inset = 1;
    }
    painter.setClipPath(setPathToRoundedRect(inner, inset));
    drawGlossyRect(inner, color, painter);
    button.setBackgroundImage(canvas.image(), state);
}

std::shared_ptr<Button> ButtonGlossy::destructiveButton(const QRectF& frame, const QString& title)
{
    auto button = std::make_shared<Button>(frame, ButtonType::RoundedRect);
    // The normal state is dark red and the highlighted state mid grey, both with the border.
    setBackgroundToGlossyRectOfColor(*button, QColor::fromRgbF(0.65, 0.05, 0.05, 1), true, ControlStateNormal);
    setBackgroundToGlossyRectOfColor(*button, QColor::fromRgbF(0.5, 0.5, 0.5, 1), true, ControlStateHighlighted);
    button->setTitle(title, ControlStateNormal);
    button->setTitleColor(Qt::white, ControlStateNormal);
    button->titleLabel()->setFont(Font::boldSystemFontOfSize(15));
    button->setTitleShadowColor(QColor::fromRgbF(0.25, 0.25, 0.25, 1), ControlStateNormal);
    button->setTitleShadowOffset(QSizeF(0, -1));
    return button;
}

double ButtonGlossy::cornerRadiusForRect(const QRectF& rect, unsigned inset)
{
    const double m = std::min(rect.width(), rect.height());
    if (m <= 0)
        return 0;
    // The radius is 10 less the inset, floored at 0 and capped at half the shorter side. Example:
    // a 30 by 20 rect at inset 1 gets 9, a 12 by 12 rect gets 6, and an inset of 12 gives 0.
    const double radius = inset < 10 ? 10.0 - inset : 0.0;
    return std::min(radius, m / 2);
}

QPainterPath ButtonGlossy::setPathToRoundedRect(const QRectF& rect, unsigned inset)
{
    QPainterPath path;
    // An empty or negative-size rect yields an empty path.
    if (std::min(rect.width(), rect.height()) <= 0)
        return path;
    const double r = cornerRadiusForRect(rect, inset);
    path.addRoundedRect(rect, r, r);
    return path;
}

void ButtonGlossy::convertRGBToHSV(float r, float g, float b, float* h, float* s, float* v)
{
    const double rd = r, gd = g, bd = b;
    const double max = std::max({ rd, gd, bd });
    const double min = std::min({ rd, gd, bd });
    const double d = max - min;
    *v = float(max);
    *s = float(max == 0 ? 0 : d / max);
    // The hue is worked out in degrees and returned as a fraction of a turn in [0, 1), and greys
    // keep hue 0. Example: (1, 0.5, 0) has max 1 and spread 1 and picks red. That gives 30 + 360 =
    // 390, which wraps to 30, so h is 1/12.
    double degrees = 0;
    if (d != 0) {
        int channel = 0; // red unless green is strictly greater; blue if greater than both
        if (gd > rd)
            channel = 1;
        if (bd > rd && bd > gd)
            channel = 2;
        if (channel == 0) {
            degrees = (gd - bd) * 60 / d + 360;
            if (degrees >= 360)
                degrees -= 360;
        } else if (channel == 1) {
            degrees = (bd - rd) * 60 / d + 120;
        } else {
            degrees = (rd - gd) * 60 / d + 240;
        }
    }
    *h = float(degrees / 360);
}

float ButtonGlossy::wrapHue(float hue)
{
    if (!std::isfinite(hue))
        return 0;
    // Example: -0.1 becomes 0.9 and 1.25 becomes 0.25, while NaN and infinities become 0.
    hue -= std::floor(hue);
    return hue >= 1 ? 0 : hue; // a tiny negative hue can round up to 1
}

QColor ButtonGlossy::causticColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    float h = 0, s = 0, v = 0;
    convertRGBToHSV(float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), &h, &s, &v);
    float targetHue = kYellowHue;
    const float targetValue = 1;
    // A grey has no hue of its own, so it is given yellow and a saturation of 0.2 before the pull.
    if (s < 0.001f) {
        h = targetHue;
        s = 0.2f;
    }
    // Hues just under a full turn are taken below 0 so they pull toward yellow across red, while
    // hues in (0.7, 0.95] pull toward magenta instead.
    if (h > 0.95f)
        h -= 1;
    else if (h > 0.7f)
        targetHue = kMagentaHue;
    // The pull q is 0.35 when the hue equals the target and drops with distance. Example: pure red
    // has h 0 and target 1/6, so cos(-0.733) is about 0.743. That makes q about 0.305 and the hue
    // about 0.051, and the value stays 1.
    const float q = 0.175f * float(std::cos((h - targetHue) * 1.4 * M_PI) + 1);
    float hue = h * (1 - q) + targetHue * q;
    // Hues near red were moved below 0 above: keep the result on the colour circle.
    hue = wrapHue(hue);
    const float value = std::clamp(v * (1 - q) + targetValue * q, 0.0f, 1.0f);
    return QColor::fromHsvF(hue, std::clamp(s, 0.0f, 1.0f), value, rgb.alphaF());
}

ButtonGlossy::GlossParameters ButtonGlossy::glossParameters(const QColor& color)
{
    GlossParameters p;
    const QColor rgb = color.toRgb();
    p.color[0] = float(rgb.redF());
    p.color[1] = float(rgb.greenF());
    p.color[2] = float(rgb.blueF());
    p.color[3] = float(rgb.alphaF());
    const QColor caustic = causticColor(color).toRgb();
    p.caustic[0] = float(caustic.redF());
    p.caustic[1] = float(caustic.greenF());
    p.caustic[2] = float(caustic.blueF());
    p.caustic[3] = float(caustic.alphaF());
    p.expCoefficient = 4.0f;
    // With a coefficient of 4, exp(-4) is about 0.0183 and the scale about 1.0187. scale *
    // (exp(-4x) - offset) therefore runs from exactly 1 at x 0 to exactly 0 at x 1.
    p.expOffset = std::exp(-p.expCoefficient);
    p.expScale = 1.0f / (1.0f - p.expOffset);
    // Both white amounts follow the colour's luma raised to 0.2, so darker colours get less gloss:
    // white yields 0.8 and 0.2, and black yields none.
    const float brightness = std::pow(0.299f * p.color[0] + 0.587f * p.color[1] + 0.114f * p.color[2], 0.2f);
    p.initialWhite = 0.8f * brightness;
    p.finalWhite = 0.2f * brightness;
    return p;
}

void ButtonGlossy::evaluateGlossyShading(const GlossParameters& params, float t, float out[4])
{
    // In the top half, white runs from initialWhite at t 0 to finalWhite at t 0.5, changing
    // fastest near the top, and every channel, alpha included, is blended toward 1.
    if (t < 0.5f) {
        const float progress = 2 * t;
        const float white = params.initialWhite
            + (params.finalWhite - params.initialWhite)
                * (1 - params.expScale * (std::exp(-params.expCoefficient * progress) - params.expOffset));
        for (int i = 0; i < 4; ++i)
            out[i] = params.color[i] * (1 - white) + white;
    } else {
        // In the bottom half, the plain colour at t 0.5 reaches the caustic colour at t 1,
        // changing fastest near the bottom. The jump from the finalWhite blend to the plain colour
        // at 0.5 is the gloss edge.
        const float progress = 2 * (t - 0.5f);
        const float mix = params.expScale * (std::exp(-params.expCoefficient * (1 - progress)) - params.expOffset);
        for (int i = 0; i < 4; ++i)
            out[i] = params.color[i] * (1 - mix) + params.caustic[i] * mix;
    }
}

void ButtonGlossy::drawGlossyRect(const QRectF& rect, const QColor& color, QPainter& painter)
{
    if (!color.isValid() || rect.isEmpty())
        return;
    const GlossParameters params = glossParameters(color);
    QLinearGradient gradient(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
    gradient.setSpread(QGradient::PadSpread);
    auto stop = [&](float t) {
        float out[4];
        evaluateGlossyShading(params, t, out);
        auto channel = [](float c) { return std::clamp(double(c), 0.0, 1.0); };
        gradient.setColorAt(t, QColor::fromRgbF(channel(out[0]), channel(out[1]), channel(out[2]), channel(out[3])));
    };
    // With 96 samples, i = 48 lands exactly on 0.5, which takes the bottom-half branch. The extra
    // stop just before it holds the top half's last shade, so the gradient does not blend the two
    // halves across a whole sample step.
    for (int i = 0; i <= kShadingSamples; ++i)
        stop(float(i) / kShadingSamples);
    // The gloss ends in a sharp edge at the middle.
    stop(0.5f - 1e-4f);
    painter.fillRect(rect, gradient);
}
