// The send-page menu's icons, the posting sheet (its panel, buttons and settings gear) and the
// short chime played when a page has been posted.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QFile>
#include <QPainterPath>
#include <QtEndian>
#include <cmath>

namespace {

// Side of every send-page menu icon; the registration also passes it as the canvas size for each
// of the four icons, so changing it resizes both the drawing and the written image.
constexpr double kIcon = 29;
// Shared by the social icon's tile and the post button's gradient and rim, so the two match.
const QColor kSheetBlue = art::rgb(0x3b5a9a);

// Every menu icon calls this first. Besides the tile, it turns on antialiasing for the rest of
// that icon's drawing. The tile is inset 1 point on each side so its 1-point rim stays inside the
// canvas.
void roundedTile(QPainter& p, const QColor& colour)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1, 1, kIcon - 2, kIcon - 2), 6, 6);
    // Top-to-bottom gradient from lighter(125) to darker(110) of the given colour; the rim uses
    // darker(140).
    QLinearGradient fill(0, 0, 0, kIcon);
    fill.setColorAt(0, colour.lighter(125));
    fill.setColorAt(1, colour.darker(110));
    p.fillPath(tile, fill);
    p.setPen(QPen(colour.darker(140), 1));
    p.drawPath(tile);
}

void emailIcon(QPainter& p)
{
    roundedTile(p, art::rgb(0x4a8fd8));
    // With this 17 x 12 letter, centre() is (14.5, 15), so the flap's point below lands at (14.5,
    // 16).
    const QRectF letter(6, 9, 17, 12);
    p.setPen(QPen(Qt::white, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(letter);
    p.drawPolyline(QPolygonF { letter.topLeft(), QPointF(letter.center().x(), letter.center().y() + 1), letter.topRight() });
}

// A speech bubble: a short message.
void tweetIcon(QPainter& p)
{
    roundedTile(p, art::rgb(0x55aee8));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(6, 7, 17, 12), 4, 4);
    // The tail is a separate triangle overlapping the bubble's lower edge. simplified() merges the
    // overlapping subpaths into one outline, so the overlap fills solid instead of leaving a gap
    // under the path's fill rule.
    bubble.moveTo(10, 18);
    bubble.lineTo(8, 23);
    bubble.lineTo(14, 18.5);
    p.fillPath(bubble.simplified(), Qt::white);
}

// Two people: posting to friends.
void socialIcon(QPainter& p)
{
    roundedTile(p, kSheetBlue);
    p.setPen(Qt::NoPen);
    // The back figure is translucent white (alpha 170) and drawn first, so the opaque front figure
    // covers where they overlap. A chord from 0 to 180*16, in Qt's sixteenths of a degree, is the
    // upper half of the ellipse, closed flat, which reads as shoulders.
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(18.5, 10.5), 3.2, 3.2);
    p.drawChord(QRectF(12.5, 14, 12, 12), 0, 180 * 16);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11.5, 11.5), 3.6, 3.6);
    p.drawChord(QRectF(4.5, 15.5, 14, 13), 0, 180 * 16);
}

// The notebook settings' Send Page row: a page with an arrow leaving it.
void sendPageIcon(QPainter& p)
{
    roundedTile(p, art::rgb(0x6f8fb8));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6, 6, 11, 16));
    p.setPen(QPen(art::rgb(0x6f8fb8), 1));
    // The three rule lines on the white page use the tile colour, so they look cut through to the
    // tile.
    for (double y : { 10.0, 13.0, 16.0 })
        p.drawLine(QPointF(8, y), QPointF(15, y));
    QPainterPath arrow;
    // The arrow starts at x 14, inside the page (whose right edge is 17), so it appears to leave
    // the page.
    arrow.moveTo(14, 17);
    arrow.lineTo(20, 17);
    arrow.lineTo(20, 14);
    arrow.lineTo(25, 19);
    arrow.lineTo(20, 24);
    arrow.lineTo(20, 21);
    arrow.lineTo(14, 21);
    arrow.closeSubpath();
    p.setPen(QPen(art::rgb(0x6f8fb8).darker(130), 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

// Canvas size of the posting sheet; the panel and the status line are laid out relative to it.
const QSizeF kSheet(563, 216);

void sheetPanel(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The inset (4 at the sides, 2 at the top, 6 at the bottom) leaves room for the soft shadow,
    // which is offset downward.
    const QRectF panel = QRectF(QPointF(), kSheet).adjusted(4, 2, -4, -6);
    art::softShadow(p, panel, 10, 6, QColor(0, 0, 0, 120));
    QPainterPath outline;
    outline.addRoundedRect(panel, 10, 10);
    p.fillPath(outline, art::rgb(0xf4f5f8));
    // The title bar.
    p.save();
    // Clipping to the rounded outline makes the 43-point title-bar gradient follow the top
    // corners. save/restore drops the clip before the message area is drawn.
    p.setClipPath(outline);
    art::fillGradient(p, QRectF(panel.left(), panel.top(), panel.width(), 43), art::rgb(0xfafbfd), art::rgb(0xdfe3ec), true);
    p.restore();
    // The message area and the status strip below it.
    p.setPen(QPen(art::rgb(0xc9ced9), 1));
    p.setBrush(Qt::white);
    // Half-point coordinates centre the 1-point pen on a pixel row and column, giving crisp edges.
    p.drawRoundedRect(QRectF(9.5, 45.5, 544, 124), 4, 4);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1));
    p.drawLine(QPointF(panel.left() + 8, kSheet.height() - 47.5), QPointF(panel.right() - 8, kSheet.height() - 47.5));
    p.setPen(QPen(art::rgb(0x8d96a8), 1));
    p.setBrush(Qt::NoBrush);
    // The outline is stroked last so it sits on top of the fill and the title-bar gradient.
    p.drawPath(outline);
}

void button(QPainter& p, QSizeF size, const QColor& top, const QColor& bottom, const QColor& rim)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Inset by 0.5 and shrunk by 1 so the 1-point rim lies fully inside the canvas. Both buttons
    // pass the same 64 x 29 size used for their images.
    shape.addRoundedRect(QRectF(QPointF(0.5, 0.5), size - QSizeF(1, 1)), 5, 5);
    QLinearGradient fill(0, 0, 0, size.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillPath(shape, fill);
    p.setPen(QPen(rim, 1));
    p.drawPath(shape);
}

void gear(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre of the 20 x 20 canvas so the teeth can be rotated about it.
    p.translate(10, 10);
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        // Each tooth spans y from -9 to -4. Its base lies inside the body of radius 6.2, so
        // united() fuses the teeth to the body, and the tips stay within the 10-point half-width.
        tooth.addRoundedRect(QRectF(-1.8, -9, 3.6, 5), 1, 1);
        teeth.addPath(QTransform().rotate(i * 45).map(tooth));
    }
    QPainterPath body;
    body.addEllipse(QPointF(), 6.2, 6.2);
    QPainterPath hole;
    hole.addEllipse(QPointF(), 2.4, 2.4);
    p.fillPath(teeth.united(body).subtracted(hole), art::rgb(0x727885));
}

// A soft rising two-note chime, 16-bit mono PCM.
QByteArray chimeWav()
{
    constexpr int rate = 22050;
    constexpr double seconds = 0.35;
    // int(22050 * 0.35) truncates 7717.5 to 7717 frames; at 2 bytes each, that is 15434 bytes of
    // samples.
    const int frames = int(rate * seconds);
    QByteArray samples(frames * 2, '\0');
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // The first note, at 880 Hz, lasts until 0.12 s; the second is at 1318.5 Hz. start
        // restarts the envelope for the second note.
        const double pitch = t < 0.12 ? 880.0 : 1318.5;
        const double start = t < 0.12 ? 0.0 : 0.12;
        // The linear attack reaches 1 after 2.5 ms ((t - start) * 400) and keeps each onset from
        // clicking. The decay is exp(-14 s): by 0.12 s the first note is near 0.19, and at the end
        // the second is near 0.04.
        const double envelope = std::exp(-(t - start) * 14) * std::min(1.0, (t - start) * 400);
        // The 0.45 peak keeps samples within about ±14745 after scaling by 32767, well inside
        // qint16.
        const double value = 0.45 * envelope * std::sin(2 * M_PI * pitch * t);
        qToLittleEndian<qint16>(qint16(std::lround(value * 32767)), samples.data() + 2 * i);
    }
    QByteArray wav;
    // WAV header fields are little-endian, hence the qToLittleEndian helpers.
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav += "RIFF";
    // RIFF size = 36 + data: 4 for "WAVE", 8 + 16 for the fmt chunk and 8 for the data chunk
    // header.
    u32(quint32(36 + samples.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    // Byte rate is rate × 1 channel × 2 bytes = 44100; block align follows, at 2 bytes, then 16
    // bits per sample.
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(quint32(samples.size()));
    // The 44-byte header, then the samples.
    return wav + samples;
}

const ArtRegistration registration("send-page", [](const ArtContext& context) {
    context.writeImage("icon-sendpage", QSizeF(kIcon, kIcon), sendPageIcon);
    context.writeImage("icon-email", QSizeF(kIcon, kIcon), emailIcon);
    context.writeImage("icon-twitter", QSizeF(kIcon, kIcon), tweetIcon);
    context.writeImage("icon-fb", QSizeF(kIcon, kIcon), socialIcon);
    context.writeImage("facebook-ui", kSheet, sheetPanel);
    context.writeImage("fb-cancel-button", QSizeF(64, 29), [](QPainter& p) {
        button(p, QSizeF(64, 29), art::rgb(0xfbfbfc), art::rgb(0xdcdfe5), art::rgb(0xa3a9b5));
    });
    context.writeImage("fb-post-button", QSizeF(64, 29), [](QPainter& p) {
        button(p, QSizeF(64, 29), kSheetBlue.lighter(135), kSheetBlue, kSheetBlue.darker(140));
    });
    context.writeImage("fb-settings", QSizeF(20, 20), gear);
    // The chime is written straight into the output directory. A failed open or a negative write
    // result is reported through context.fail with the file name.
    QFile sound(context.outDir().filePath("zoom.wav"));
    if (!sound.open(QIODevice::WriteOnly) || sound.write(chimeWav()) < 0)
        context.fail("zoom.wav");
});

} // namespace
