/*
 * Builds the buttons of action sheets and alerts: each gets a bold, middle-truncated title and two
 * drawn backgrounds, one in its kind's colours for the normal state and a shared blue one for
 * highlighted. face paints a small rounded gradient image at the screen's scale and marks its
 * caps, so a button of any size stretches only the middle.
 */
#include "platform/ui/OverlayButtons.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/foundation/Screen.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kImageWidth = 24;
constexpr double kImageHeight = 44;
// Left and right caps that keep their width, corners included, when the face stretches.
constexpr double kCap = 11;

struct Look {
    QColor top, bottom, border;
};

// A rounded, shaded button face that stretches in its middle.
StretchableImage face(const Look& look, double radius)
{
    // The image is sized in pixels and given the scale as its pixel ratio, so it still measures
    // 24x44 points.
    const int scale = Screen::mainScale();
    QImage image(int(kImageWidth * scale), int(kImageHeight * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset keeps the 1-point border inside the image; the extra bottom inset
    // leaves room for the shadow one point lower.
    const QRectF r(0.5, 0.5, kImageWidth - 1, kImageHeight - 1.5);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    // Drawn first and one point down, so only its lower edge shows under the face.
    painter.fillPath(path.translated(0, 1), QColor(0, 0, 0, 60));
    painter.fillPath(path, fill);
    painter.setPen(QPen(look.border, 1));
    painter.drawPath(path);
    painter.end();
    // Example: caps of 11 leave 2 points of 24 to stretch across, and 21 above and below leave 2
    // points of 44 to stretch down.
    return StretchableImage(image, QMarginsF(kCap, kImageHeight / 2 - 1, kCap, kImageHeight / 2 - 1));
}

} // namespace

namespace OverlayButtons {

std::shared_ptr<Button> make(const QString& title, Kind kind)
{
    auto button = std::make_shared<Button>(QRectF(), ButtonType::Custom);
    button->setTitle(title, ControlStateNormal);
    // Sheet kinds get a larger font and rounder corners than alert kinds.
    const bool sheet = kind == Kind::Sheet || kind == Kind::SheetDestructive || kind == Kind::SheetCancel;
    button->titleLabel()->setFont(Font::boldSystemFontOfSize(sheet ? 19 : AlertView::kButtonFontSize));
    button->titleLabel()->setLineBreakMode(LineBreakMode::MiddleTruncation);
    const Look pressed { QColor(80, 140, 245), QColor(20, 85, 215), QColor(20, 60, 150) };
    Look normal;
    QColor text = Qt::white;
    // By default a dark shadow above the text; only the light Sheet face swaps in a light shadow
    // below.
    QColor shadow(0, 0, 0, 128);
    QSizeF shadowOffset(0, -1);
    double radius = sheet ? 8 : 6;
    switch (kind) {
    case Kind::Sheet:
        normal = { QColor(255, 255, 255), QColor(222, 224, 228), QColor(120, 124, 132) };
        text = QColor(38, 40, 44);
        shadow = QColor(255, 255, 255, 200);
        shadowOffset = QSizeF(0, 1);
        break;
    case Kind::SheetDestructive:
        normal = { QColor(235, 80, 78), QColor(185, 20, 20), QColor(110, 10, 10) };
        break;
    case Kind::SheetCancel:
        normal = { QColor(96, 98, 104), QColor(44, 46, 52), QColor(20, 20, 24) };
        break;
    case Kind::Alert:
        normal = { QColor(255, 255, 255, 110), QColor(255, 255, 255, 40), QColor(255, 255, 255, 150) };
        break;
    case Kind::AlertCancel:
        normal = { QColor(255, 255, 255, 70), QColor(255, 255, 255, 15), QColor(255, 255, 255, 130) };
        break;
    }
    button->setBackgroundImage(face(normal, radius), ControlStateNormal);
    button->setBackgroundImage(face(pressed, radius), ControlStateHighlighted);
    button->setTitleColor(text, ControlStateNormal);
    // Every kind shows white text with a dark shadow when highlighted, to sit on the blue face.
    button->setTitleColor(Qt::white, ControlStateHighlighted);
    button->setTitleShadowColor(shadow, ControlStateNormal);
    button->setTitleShadowColor(QColor(0, 0, 0, 128), ControlStateHighlighted);
    button->setTitleShadowOffset(shadowOffset);
    return button;
}

} // namespace OverlayButtons
