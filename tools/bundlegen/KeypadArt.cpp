// The passcode keypad: glossy blue and grey button faces (stretched sideways, 28-point caps),
// the keys, the four entry slots with the dot that fills them, and the delete key's glyph.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include <QPainterPath>

namespace {

// A rounded button face with a glossy upper half, a darker rim and a light inner edge.
void drawGlossyFace(QPainter& p, const QSizeF& size, const QColor& top, const QColor& bottom, const QColor& rim)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The bottom inset of 1.5, against 0.5 elsewhere, leaves one point below the face for the
    // light line drawn one point lower.
    const QRectF face = QRectF(QPointF(), size).adjusted(0.5, 0.5, -0.5, -1.5);
    QPainterPath path;
    path.addRoundedRect(face, 9, 9);
    QLinearGradient fill(0, face.top(), 0, face.bottom());
    fill.setColorAt(0, top);
    // Stops at 0.5 and 0.51 make a hard step. The upper half fades to a 55% mix, then jumps to an
    // 80% mix, which gives the glossy split.
    fill.setColorAt(0.5, art::mix(top, bottom, 0.55));
    fill.setColorAt(0.51, art::mix(top, bottom, 0.8));
    fill.setColorAt(1, bottom);
    // A faint light line under the face, as if pressed into the panel.
    QPainterPath below;
    below.addRoundedRect(face.translated(0, 1), 9, 9);
    // Filled before the face, so only the strip below the face's bottom edge stays visible.
    p.fillPath(below, QColor(255, 255, 255, 140));
    p.fillPath(path, fill);
    p.setPen(QPen(rim, 1));
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    // An inner highlight inset by one point, its radius reduced by one to follow the outer
    // corners.
    p.drawRoundedRect(face.adjusted(1, 1, -1, -1), 8, 8);
}

// Colours are 0xRRGGBB values turned into QColor by art::rgb; every button face is 57 x 40.
void writeButton(const ArtContext& context, const QString& name, unsigned top, unsigned bottom, unsigned rim)
{
    context.writeImage(name, QSizeF(57, 40), [&](QPainter& p) {
        drawGlossyFace(p, QSizeF(57, 40), art::rgb(top), art::rgb(bottom), art::rgb(rim));
    });
}

const ArtRegistration buttonFaces("stdButton", [](const ArtContext& context) {
    // Each Hi face repeats its plain face with a darker top, bottom and rim.
    writeButton(context, "stdButtonBlue", 0x7fa9f0, 0x2a62d4, 0x1d4394);
    writeButton(context, "stdButtonBlueHi", 0x4f7fd0, 0x1b489e, 0x12306e);
    writeButton(context, "stdButtonGray", 0xb7bcc6, 0x7d8492, 0x5c6270);
    writeButton(context, "stdButtonGrayHi", 0x8f95a2, 0x5c6270, 0x454a55);
});

void writeKey(const ArtContext& context, const QString& name, unsigned top, unsigned bottom)
{
    const QSizeF size(96, 52);
    context.writeImage(name, size, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        // The bottom inset of 2 leaves room for the shadow drawn 1.5 points lower.
        const QRectF face = QRectF(QPointF(), size).adjusted(0.5, 0.5, -0.5, -2);
        QPainterPath shadow;
        shadow.addRoundedRect(face.translated(0, 1.5), 8, 8);
        p.fillPath(shadow, QColor(60, 70, 90, 90));
        QPainterPath path;
        path.addRoundedRect(face, 8, 8);
        // Clipping keeps the gradient's square corners inside the rounded face; save and restore
        // drop the clip before the outline is stroked.
        p.save();
        p.setClipPath(path);
        art::fillGradient(p, face, art::rgb(top), art::rgb(bottom), true);
        p.restore();
        p.setPen(QPen(QColor(120, 128, 142), 1));
        p.drawPath(path);
        p.setPen(QPen(QColor(255, 255, 255, 160), 1));
        // The highlight stops 8 points from each side, clear of the corners of radius 8.
        p.drawLine(QPointF(face.left() + 8, face.top() + 1.5), QPointF(face.right() - 8, face.top() + 1.5));
    });
}

const ArtRegistration keyFaces("keypad-key", [](const ArtContext& context) {
    writeKey(context, "keypad-key", 0xffffff, 0xdfe3ea);
    writeKey(context, "keypad-keyHi", 0xb9c3d4, 0x96a3b8);
});

const ArtRegistration entrySlots("passcode-slot", [](const ArtContext& context) {
    const QSizeF size(58, 58);
    context.writeImage("passcode-slot", size, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        // The slot box runs from 1 to 57 across and from 1 to 56 down; the extra bottom point
        // holds the light lip.
        const QRectF box = QRectF(QPointF(), size).adjusted(1, 1, -1, -2);
        QPainterPath path;
        path.addRoundedRect(box, 7, 7);
        QPainterPath below;
        below.addRoundedRect(box.translated(0, 1), 7, 7);
        p.fillPath(below, QColor(255, 255, 255, 170));
        p.fillPath(path, Qt::white);
        // An inner shadow along the top edge: the slot is sunk into the panel.
        p.save();
        p.setClipPath(path);
        // A 6-point band fading from dark to clear, clipped to the rounded box, so the shadow
        // follows the top corners.
        art::fillGradient(p, QRectF(box.left(), box.top(), box.width(), 6), QColor(0, 0, 0, 46),
            QColor(0, 0, 0, 0), true);
        p.restore();
        p.setPen(QPen(QColor(128, 136, 150), 1));
        p.drawPath(path);
    });
    context.writeImage("passcode-bolus", size, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        // This is the centre of the slot's box, (1 + 57) / 2 and (1 + 56) / 2, so the dot sits in
        // the middle of a slot drawn at the same place.
        const QPointF centre(29, 28.5);
        // The gradient's centre is shifted 3 points up-left and its radius exceeds the disc's 9,
        // so the disc looks lit from the upper left and never reaches the darkest stop.
        QRadialGradient dot(centre - QPointF(3, 3), 11);
        dot.setColorAt(0, QColor(70, 78, 94));
        dot.setColorAt(1, QColor(20, 24, 32));
        p.setPen(Qt::NoPen);
        p.setBrush(dot);
        p.drawEllipse(centre, 9, 9);
    });
});

const ArtRegistration deleteGlyph("keypad-delete", [](const ArtContext& context) {
    context.writeImage("keypad-delete", QSizeF(36, 26), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath tag;
        // A tag outline with its point at the left middle and a rectangular body from x 11 to
        // 34.5.
        tag.moveTo(1.5, 13);
        tag.lineTo(11, 2);
        tag.lineTo(34.5, 2);
        tag.lineTo(34.5, 24);
        tag.lineTo(11, 24);
        tag.closeSubpath();
        p.setPen(QPen(QColor(38, 44, 56), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tag);
        // The two strokes cross at (22, 13), inside the tag's body, which is vertically centred on
        // y 13.
        p.drawLine(QPointF(17, 8), QPointF(27, 18));
        p.drawLine(QPointF(27, 8), QPointF(17, 18));
    });
});

} // namespace
