// Start-up artwork: the launch pictures behind the data-upgrade screen (a dark leather ground
// with the notebook emblem and the name, the lower part left quiet for the messages), and the
// multitasking-gestures warning: its framed panel, the gesture pictures, the close button and
// the check box.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// The text colour of the name and the colour of the rule under it.
const QColor kInk(236, 226, 204);
const QColor kAccent(196, 150, 84);

void drawLeather(QPainter& p, QSizeF size)
{
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(58, 40, 30));
    ground.setColorAt(1, QColor(22, 16, 14));
    p.fillRect(QRectF(QPointF(), size), ground);
    // A fine grain, darker towards the edges.
    art::paintPixels(p, QRectF(QPointF(), size), [&](double x, double y) {
        const double grain = art::fbm(x / 3.0, y / 3.0, 3, 17) - 0.5;
        const double dx = x / size.width() - 0.5, dy = y / size.height() - 0.45;
        const double vignette = std::min(1.0, (dx * dx + dy * dy) * 1.6);
        const int alpha = int(std::clamp(18 + grain * 40 + vignette * 120, 0.0, 255.0));
        return qRgba(0, 0, 0, alpha);
    });
    // A warm glow with a radius of 55% of the width, centred at 36% of the height, close to the
    // emblem's height in both launch pictures.
    QRadialGradient glow(QPointF(size.width() / 2, size.height() * 0.36), size.width() * 0.55);
    glow.setColorAt(0, QColor(255, 220, 170, 34));
    glow.setColorAt(1, QColor(255, 220, 170, 0));
    p.fillRect(QRectF(QPointF(), size), glow);
}

// A closed notebook with an elastic band and a nib resting on it, centred on `c`.
void drawEmblem(QPainter& p, QPointF c, double scale)
{
    p.save();
    p.translate(c);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    // After the translate and scale, all coordinates are relative to the emblem's centre: the book
    // is 120 × 156, and its shadow is offset 4 right and 8 down.
    const QRectF book(-60, -78, 120, 156);
    art::softShadow(p, book.translated(4, 8), 10, 10, QColor(0, 0, 0, 120));
    QLinearGradient cover(book.topLeft(), book.topRight());
    cover.setColorAt(0, QColor(120, 44, 34));
    cover.setColorAt(1, QColor(150, 62, 44));
    QPainterPath body;
    body.addRoundedRect(book, 8, 8);
    p.fillPath(body, cover);
    // The page edges on the right and the spine's shade on the left.
    p.fillRect(QRectF(book.right() - 7, book.top() + 5, 4, book.height() - 10), QColor(244, 236, 220));
    p.fillRect(QRectF(book.left(), book.top() + 2, 12, book.height() - 4), QColor(0, 0, 0, 60));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawPath(body);
    // The band.
    p.fillRect(QRectF(book.right() - 30, book.top(), 7, book.height()), QColor(34, 24, 22));
    // A label on the cover.
    const QRectF label(-38, -40, 60, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 230, 206));
    p.drawRoundedRect(label, 3, 3);
    p.setPen(QPen(QColor(150, 130, 100), 1.2));
    p.drawLine(QPointF(label.left() + 8, label.top() + 11), QPointF(label.right() - 8, label.top() + 11));
    p.drawLine(QPointF(label.left() + 8, label.top() + 19), QPointF(label.right() - 16, label.top() + 19));
    // The nib, laid across the lower corner.
    p.translate(26, 52);
    p.rotate(-38);
    QPainterPath nib;
    // The nib runs from y −58 to its point at 30, with a slit down the middle and a round hole
    // near its top.
    nib.moveTo(0, -58);
    nib.cubicTo(14, -40, 14, -10, 8, 10);
    nib.lineTo(0, 30);
    nib.lineTo(-8, 10);
    nib.cubicTo(-14, -10, -14, -40, 0, -58);
    QLinearGradient metal(-12, 0, 12, 0);
    metal.setColorAt(0, QColor(170, 120, 60));
    metal.setColorAt(0.5, QColor(236, 196, 120));
    metal.setColorAt(1, QColor(150, 100, 48));
    p.setPen(QPen(QColor(60, 40, 20), 1));
    p.setBrush(metal);
    p.drawPath(nib);
    p.setPen(QPen(QColor(60, 40, 20), 1.4));
    p.drawLine(QPointF(0, -14), QPointF(0, 26));
    p.setBrush(QColor(60, 40, 20));
    p.drawEllipse(QPointF(0, -16), 3, 3);
    p.restore();
}

void drawName(QPainter& p, QPointF centre, double size)
{
    QFont font(QStringLiteral("Liberation Serif"));
    // The pixel size is the size argument (46 from drawLaunch), and letters are spaced by 6% of
    // it, about 2.8 pixels.
    font.setPixelSize(int(size));
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, size * 0.06);
    p.setFont(font);
    // An 800-wide box, twice the size high and centred on the point, is used for centred
    // alignment; the dark copy 2 points lower is drawn first as a shadow.
    const QRectF box(centre.x() - 400, centre.y() - size, 800, size * 2);
    p.setPen(QColor(0, 0, 0, 140));
    p.drawText(box.translated(0, 2), Qt::AlignCenter, QStringLiteral("Inkwarden"));
    p.setPen(kInk);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("Inkwarden"));
    // A thin rule under the name.
    p.setPen(QPen(kAccent, 1.5));
    // A 140-wide rule, 0.75 × size below the centre, which is 34.5 points for the 46-pixel name.
    p.drawLine(QPointF(centre.x() - 70, centre.y() + size * 0.75), QPointF(centre.x() + 70, centre.y() + size * 0.75));
}

void drawLaunch(QPainter& p, QSizeF size, double emblemY, double nameY)
{
    // In the upright launch picture the emblem's book spans y 322..478 and the name box y
    // 514..606, with the rule at 594.5.
    drawLeather(p, size);
    drawEmblem(p, QPointF(size.width() / 2, emblemY), 1.0);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawName(p, QPointF(size.width() / 2, nameY), 46);
}

// A tablet seen from the front with finger dots and the arrows of one gesture.
void drawTablet(QPainter& p, const QRectF& frame)
{
    // A 10-point bezel around a bluish screen. Antialiasing stays on for the fingers and arrows
    // drawn afterwards.
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(frame, 10, 10);
    p.fillPath(body, QColor(38, 38, 42));
    p.setPen(QPen(QColor(150, 150, 156), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    const QRectF screen = frame.adjusted(10, 10, -10, -10);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0, QColor(92, 118, 150));
    glass.setColorAt(1, QColor(52, 70, 96));
    p.fillRect(screen, glass);
}

void drawFinger(QPainter& p, QPointF c)
{
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.5));
    // The brush stays set after return; drawArrow draws only lines, so it is unaffected.
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(c, 7, 7);
}

void drawArrow(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(QColor(250, 204, 90), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    // u is the unit direction and n is its normal, so each head stroke runs from the end 7 points
    // back and 5 points to one side.
    const QPointF u = d / length, n(-u.y(), u.x());
    p.drawLine(to, to - u * 7 + n * 5);
    p.drawLine(to, to - u * 7 - n * 5);
}

void drawGestures(QPainter& p, QSizeF size)
{
    // Three 137-point tablets are spread across the width. For 463, gap = (463 − 411) / 2 = 26,
    // which puts the frames at x 0.75, 163.75 and 326.75, each shrunk by 1.5 so the outline stays
    // in the picture.
    const double w = 137, h = 137, gap = (size.width() - 3 * w) / 2;
    for (int i = 0; i < 3; ++i) {
        const QRectF frame(i * (w + gap) + 0.75, 4, w - 1.5, h - 1.5);
        drawTablet(p, frame);
        const QPointF c = frame.center();
        if (i == 0) { // four fingers swipe up
            for (int f = 0; f < 4; ++f)
                drawFinger(p, QPointF(c.x() - 33 + f * 22, c.y() + 26 - (f == 0 || f == 3 ? 0 : 6)));
            drawArrow(p, QPointF(c.x(), c.y() + 8), QPointF(c.x(), c.y() - 36));
        } else if (i == 1) { // four fingers swipe sideways
            for (int f = 0; f < 4; ++f)
                drawFinger(p, QPointF(c.x() - 33 + f * 22, c.y() + 10 - (f == 0 || f == 3 ? 0 : 6)));
            drawArrow(p, QPointF(c.x() - 8, c.y() - 26), QPointF(c.x() - 46, c.y() - 26));
            drawArrow(p, QPointF(c.x() + 8, c.y() - 26), QPointF(c.x() + 46, c.y() - 26));
        } else { // five fingers pinch
            for (int f = 0; f < 5; ++f) {
                // Five fingers sit on a circle of radius 40, the first at the top (−90°) and the
                // rest every 72°. Each arrow runs from 25% to 62% of the way towards the centre.
                const double a = -M_PI / 2 + f * 2 * M_PI / 5;
                const QPointF at(c.x() + 40 * std::cos(a), c.y() + 40 * std::sin(a));
                drawFinger(p, at);
                drawArrow(p, at + (c - at) * 0.25, at + (c - at) * 0.62);
            }
        }
    }
}

void drawPanel(QPainter& p, QSizeF size)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The box is inset one point so the 1.5-point rim fits in the picture; a fill alpha of 242
    // leaves it slightly translucent.
    const QRectF box = QRectF(QPointF(), size).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(box, 14, 14);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, QColor(46, 46, 50, 242));
    fill.setColorAt(1, QColor(18, 18, 20, 242));
    p.fillPath(path, fill);
    // A lighter band behind the title, a separator under the text.
    p.save();
    p.setClipPath(path);
    QLinearGradient gloss(0, 0, 0, 72);
    gloss.setColorAt(0, QColor(255, 255, 255, 40));
    gloss.setColorAt(1, QColor(255, 255, 255, 6));
    // The lighter band covers the top 72 points and is clipped to the rounded shape so it keeps
    // the corners. The separator at 72.5 puts its 1-point line on one pixel row, 40 points in from
    // each side.
    p.fillRect(QRectF(0, 0, size.width(), 72), gloss);
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 34), 1));
    p.drawLine(QPointF(40, 72.5), QPointF(size.width() - 40, 72.5));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void drawCloseButton(QPainter& p, QSizeF size)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2, size.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // A shadow disc 1.5 larger and 1.5 lower sits under the 14-radius button, whose 2.5-point
    // white pen forms its rim.
    p.drawEllipse(c + QPointF(0, 1.5), 15.5, 15.5);
    p.setPen(QPen(Qt::white, 2.5));
    QRadialGradient fill(c - QPointF(4, 5), 18);
    fill.setColorAt(0, QColor(80, 80, 86));
    fill.setColorAt(1, QColor(14, 14, 16));
    p.setBrush(fill);
    p.drawEllipse(c, 14, 14);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-5.5, -5.5), c + QPointF(5.5, 5.5));
    p.drawLine(c + QPointF(5.5, -5.5), c + QPointF(-5.5, 5.5));
}

void drawCheckbox(QPainter& p, QSizeF size, bool ticked)
{
    p.setRenderHint(QPainter::Antialiasing);
    // A 17-point box centred in the picture; in the 24 × 25 picture its top-left corner is (3.5,
    // 4).
    const QRectF box(QPointF(size.width() / 2 - 8.5, size.height() / 2 - 8.5), QSizeF(17, 17));
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(70, 70, 74));
    fill.setColorAt(1, QColor(30, 30, 34));
    p.setPen(QPen(QColor(190, 190, 196), 1.5));
    p.setBrush(fill);
    p.drawRoundedRect(box, 3.5, 3.5);
    // The unticked picture is just the empty box.
    if (!ticked)
        return;
    QPainterPath tick;
    tick.moveTo(box.left() + 3.5, box.center().y() + 0.5);
    tick.lineTo(box.left() + 7.5, box.bottom() - 3.5);
    // The tick's long stroke ends 2 points beyond the box's top-right corner, over its frame. A
    // wider dark stroke drawn under the green one outlines it.
    tick.lineTo(box.right() + 2, box.top() - 2);
    p.setPen(QPen(QColor(0, 0, 0, 120), 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    p.setPen(QPen(QColor(120, 220, 110), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

const ArtRegistration registration("startup", [](const ArtContext& context) {
    // Each picture is given the same size here and in its draw call. The launch pictures also set
    // the emblem and name heights: 400 and 560 upright, 250 and 404 sideways.
    context.writeImage("Default-Portrait", QSizeF(768, 1024),
        [](QPainter& p) { drawLaunch(p, QSizeF(768, 1024), 400, 560); });
    context.writeImage("Default-Landscape", QSizeF(1024, 768),
        [](QPainter& p) { drawLaunch(p, QSizeF(1024, 768), 250, 404); });
    context.writeImage("bg-multitasking", QSizeF(548, 384), [](QPainter& p) { drawPanel(p, QSizeF(548, 384)); });
    context.writeImage("multi-shot", QSizeF(463, 145), [](QPainter& p) { drawGestures(p, QSizeF(463, 145)); });
    context.writeImage("icon-check-del", QSizeF(44, 44), [](QPainter& p) { drawCloseButton(p, QSizeF(44, 44)); });
    context.writeImage("multi-checkoff", QSizeF(24, 25), [](QPainter& p) { drawCheckbox(p, QSizeF(24, 25), false); });
    context.writeImage("multi-checkon", QSizeF(24, 25), [](QPainter& p) { drawCheckbox(p, QSizeF(24, 25), true); });
});

} // namespace
