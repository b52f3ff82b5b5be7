// The papers: for every built-in paper its full page (736 x 924, rounded corners), its export
// background (square, opaque) and its 194 x 241 thumbnail; the page-stack and corner images of the
// five paper colours; and the plain pieces the photo-paper generator draws with.
#include "PaperArt.h"
#include "ArtKit.h"
#include "ArtRegistry.h"
#include "ThemeDefinitions.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

using namespace themes;

namespace paperart {

namespace {

const QSizeF kPage(736, 924);
const double kWritingHeight = 864;
const double kCornerRadius = 8; // the same as paper-corner-clipping-mask

// The writing area in layout coordinates: portrait pages as they are; landscape pages are laid out
// turned a quarter (924 x 736, spine at the top, footer at the left).
QRectF writingArea(bool landscape)
{
    return landscape ? QRectF(60, 0, kWritingHeight, 736) : QRectF(0, 0, 736, kWritingHeight);
}

QTransform layoutToPage(bool landscape)
{
    // Landscape (X, Y) lies at page (Y, 924 - X): the page turned a quarter clockwise shows it upright.
    return landscape ? QTransform(0, -1, 1, 0, 0, kPage.height()) : QTransform();
}

struct Ink {
    QColor line, strong, margin;
};

Ink inkFor(PaperColour colour)
{
    switch (colour) {
    case Beige:
        return { art::rgb(0xc9b99c), art::rgb(0x9c8866), art::rgb(0xd98a7e) };
    case Yellow:
        return { art::rgb(0x8fb0d4), art::rgb(0x5d84b3), art::rgb(0xe06a6a) };
    case Blue:
        return { art::rgb(0x9db6da), art::rgb(0x5f7fb0), art::rgb(0xe28a96) };
    case Green:
        return { art::rgb(0x9cc5a0), art::rgb(0x5e9468), art::rgb(0xd98a7e) };
    case White:
    default:
        return { art::rgb(0xa9c4e0), art::rgb(0x6f8fb8), art::rgb(0xe58f8f) };
    }
}

// `unit`: the thinnest line in layout points (thumbnails draw a quarter size and need more).
struct Ruler {
    QPainter& p;
    double unit;

    void line(QPointF a, QPointF b, const QColor& c, double width) const
    {
        p.setPen(QPen(c, std::max(width, unit), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(a, b);
    }
    void hline(double y, double x0, double x1, const QColor& c, double width = 1) const
    {
        line({ x0, y }, { x1, y }, c, width);
    }
    void vline(double x, double y0, double y1, const QColor& c, double width = 1) const
    {
        line({ x, y0 }, { x, y1 }, c, width);
    }
    void box(const QRectF& r, const QColor& c, double width, double radius) const
    {
        p.setPen(QPen(c, std::max(width, unit)));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, radius, radius);
    }
    void dot(QPointF at, const QColor& c, double radius) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        const double r = std::max(radius, unit * 0.9);
        p.drawEllipse(at, r, r);
    }
};

void ruledLines(
    const Ruler& r, const QRectF& area, double top, double pitch, const QColor& c, double bottomGap = 6)
{
    for (double y = top; y <= area.bottom() - bottomGap; y += pitch)
        r.hline(y, area.left(), area.right(), c);
}

void drawRuled(const Ruler& r, const PaperDef& d, const Ink& ink, const QRectF& a)
{
    const double header = d.landscape ? 72 : 88;
    ruledLines(r, a, a.top() + header, d.pitch, ink.line);
    const double margin = a.left() + (d.landscape ? 96 : 80);
    r.vline(margin, a.top(), a.bottom(), ink.margin, 1.2);
}

void drawLegal(const Ruler& r, const PaperDef& d, const Ink& ink, const QRectF& a)
{
    const double header = d.landscape ? 80 : 104;
    ruledLines(r, a, a.top() + header, d.pitch, ink.line);
    r.hline(a.top() + header, a.left(), a.right(), ink.strong, 1.2);
    const double margin = a.left() + (d.landscape ? 100 : 92);
    r.vline(margin, a.top(), a.bottom(), ink.margin, 1.1);
    r.vline(margin + 5, a.top(), a.bottom(), ink.margin, 1.1);
}

void drawGrid(const Ruler& r, const PaperDef& d, const Ink& ink, const QRectF& a)
{
    const QColor c = art::withAlpha(ink.line, 200);
    for (double x = a.left() + d.pitch; x < a.right() - 1; x += d.pitch)
        r.vline(x, a.top(), a.bottom(), c, 0.8);
    for (double y = a.top() + d.pitch; y < a.bottom() - 1; y += d.pitch)
        r.hline(y, a.left(), a.right(), c, 0.8);
}

void drawEngineering(const Ruler& r, const PaperDef& d, const Ink& ink, const QRectF& a)
{
    const double minor = d.pitch / 4;
    if (r.unit < minor / 2) { // fine lines only where they can be told apart
        const QColor faint = art::withAlpha(ink.line, 110);
        for (double x = a.left() + minor; x < a.right() - 1; x += minor)
            r.vline(x, a.top(), a.bottom(), faint, 0.5);
        for (double y = a.top() + minor; y < a.bottom() - 1; y += minor)
            r.hline(y, a.left(), a.right(), faint, 0.5);
    }
    for (double x = a.left() + d.pitch; x < a.right() - 1; x += d.pitch)
        r.vline(x, a.top(), a.bottom(), ink.line, 1.0);
    for (double y = a.top() + d.pitch; y < a.bottom() - 1; y += d.pitch)
        r.hline(y, a.left(), a.right(), ink.line, 1.0);
}

void drawDots(const Ruler& r, const PaperDef& d, const Ink& ink, const QRectF& a)
{
    for (double y = a.top() + d.pitch; y < a.bottom() - 1; y += d.pitch)
        for (double x = a.left() + d.pitch; x < a.right() - 1; x += d.pitch)
            r.dot({ x, y }, ink.strong, 1.5);
}

void drawMusic(const Ruler& r, const PaperDef& d, const Ink& ink, const QRectF& a)
{
    const double staff = d.pitch * 4, period = staff + 56;
    const int count = int((a.height() - 144 - staff) / period) + 1;
    const double block = (count - 1) * period + staff;
    double top = a.top() + std::round((a.height() - block) / 2);
    const double x0 = a.left() + 40, x1 = a.right() - 40;
    const QColor c = art::mix(ink.strong, QColor(70, 70, 80), 0.45);
    for (int s = 0; s < count; ++s, top += period) {
        for (int i = 0; i < 5; ++i)
            r.hline(top + i * d.pitch, x0, x1, c, 1.0);
        r.vline(x0, top, top + staff, c, 1.4);
        r.vline(x1, top, top + staff, c, 1.4);
    }
}

void drawCornell(const Ruler& r, const PaperDef& d, const Ink& ink, const QRectF& a)
{
    const double header = a.top() + (d.landscape ? 80 : 96);
    const double summary = a.bottom() - (d.landscape ? 150 : 176);
    const double cue = a.left() + (d.landscape ? 220 : 200);
    for (double y = header + d.pitch; y <= summary - 8; y += d.pitch)
        r.hline(y, a.left(), a.right(), ink.line);
    for (double y = summary + d.pitch; y <= a.bottom() - 6; y += d.pitch)
        r.hline(y, a.left(), a.right(), art::withAlpha(ink.line, 170));
    r.hline(header, a.left(), a.right(), ink.strong, 1.6);
    r.hline(summary, a.left(), a.right(), ink.strong, 1.6);
    r.vline(cue, header, summary, ink.strong, 1.6);
}

void drawStoryboard(const Ruler& r, const PaperDef& d, const Ink& ink, const QRectF& a)
{
    const double margin = 36, gap = 28, rowGap = 44;
    const double w = (a.width() - 2 * margin - 2 * gap) / 3, h = std::round(w * 9 / 16);
    const double rowHeight = h + 12 + 3 * d.pitch;
    double top = a.top() + std::round((a.height() - 2 * rowHeight - rowGap) / 2);
    for (int row = 0; row < 2; ++row, top += rowHeight + rowGap) {
        for (int col = 0; col < 3; ++col) {
            const double x = a.left() + margin + col * (w + gap);
            r.p.setPen(Qt::NoPen);
            r.p.setBrush(art::withAlpha(ink.line, 28));
            r.p.drawRoundedRect(QRectF(x, top, w, h), 6, 6);
            r.box(QRectF(x, top, w, h), ink.strong, 1.4, 6);
            for (int i = 1; i <= 3; ++i)
                r.hline(top + h + 12 + i * d.pitch - 6, x, x + w, ink.line);
        }
    }
}

void drawPlanner(const Ruler& r, const PaperDef& d, const Ink& ink, const QRectF& a)
{
    const double margin = 24, gap = 16;
    const double w = (a.width() - 2 * margin - 3 * gap) / 4, h = (a.height() - 2 * margin - gap) / 2;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) {
            const QRectF box(a.left() + margin + col * (w + gap), a.top() + margin + row * (h + gap), w, h);
            QPainterPath band;
            band.addRoundedRect(box, 6, 6);
            r.p.save();
            r.p.setClipPath(band);
            r.p.fillRect(QRectF(box.left(), box.top(), box.width(), 40), art::withAlpha(ink.strong, 40));
            r.p.restore();
            const bool notes = row == 1 && col == 3;
            if (notes) {
                for (double y = box.top() + 40 + d.pitch / 2; y < box.bottom() - 4; y += d.pitch / 2)
                    for (double x = box.left() + d.pitch / 2; x < box.right() - 4; x += d.pitch / 2)
                        r.dot({ x, y }, ink.line, 1.1);
            } else {
                for (double y = box.top() + 40 + d.pitch; y < box.bottom() - 4; y += d.pitch)
                    r.hline(y, box.left() + 8, box.right() - 8, ink.line);
            }
            r.hline(box.top() + 40, box.left(), box.right(), ink.strong, 1.0);
            r.box(box, ink.strong, 1.3, 6);
        }
    }
}

void drawRuling(QPainter& p, const PaperDef& d, double unit)
{
    const Ruler r { p, unit };
    const Ink ink = inkFor(d.colour);
    const QRectF a = writingArea(d.landscape);
    switch (d.kind) {
    case PaperKind::Plain:
        break;
    case PaperKind::Ruled:
        drawRuled(r, d, ink, a);
        break;
    case PaperKind::Legal:
        drawLegal(r, d, ink, a);
        break;
    case PaperKind::Grid:
        drawGrid(r, d, ink, a);
        break;
    case PaperKind::Dots:
        drawDots(r, d, ink, a);
        break;
    case PaperKind::Engineering:
        drawEngineering(r, d, ink, a);
        break;
    case PaperKind::Music:
        drawMusic(r, d, ink, a);
        break;
    case PaperKind::Cornell:
        drawCornell(r, d, ink, a);
        break;
    case PaperKind::Storyboard:
        drawStoryboard(r, d, ink, a);
        break;
    case PaperKind::Planner:
        drawPlanner(r, d, ink, a);
        break;
    }
}

// The gentle darkening where the page bends into the binding (left edge), and a hint at the others.
void drawPageShading(QPainter& p)
{
    QLinearGradient spine(0, 0, 26, 0);
    spine.setColorAt(0, QColor(60, 50, 40, 34));
    spine.setColorAt(0.35, QColor(60, 50, 40, 12));
    spine.setColorAt(1, QColor(60, 50, 40, 0));
    p.fillRect(QRectF(0, 0, 26, kPage.height()), spine);
    QLinearGradient right(kPage.width(), 0, kPage.width() - 6, 0);
    right.setColorAt(0, QColor(60, 50, 40, 16));
    right.setColorAt(1, QColor(60, 50, 40, 0));
    p.fillRect(QRectF(kPage.width() - 6, 0, 6, kPage.height()), right);
}

} // namespace

QColor faceColour(PaperColour colour)
{
    switch (colour) {
    case Beige:
        return art::rgb(0xf8f1e2);
    case Yellow:
        return art::rgb(0xfcf4c4);
    case Blue:
        return art::rgb(0xf1f5fb);
    case Green:
        return art::rgb(0xe6f1e1);
    case White:
    default:
        return art::rgb(0xfcfcf9);
    }
}

void drawPage(QPainter& p, const PaperDef& d, PageUse use, double unit)
{
    p.save();
    const QRectF page(QPointF(), kPage);
    if (use == PageUse::Screen) {
        QPainterPath clip;
        clip.addRoundedRect(page, kCornerRadius, kCornerRadius);
        p.setClipPath(clip);
    }
    p.fillRect(page, faceColour(d.colour));
    if (use == PageUse::Screen)
        drawPageShading(p);
    p.save();
    p.setTransform(layoutToPage(d.landscape), true);
    drawRuling(p, d, unit);
    p.restore();
    if (d.kind != PaperKind::Plain) {
        const QColor footer = art::withAlpha(inkFor(d.colour).line, 120);
        p.setPen(QPen(footer, std::max(0.75, unit)));
        p.drawLine(QPointF(24, kWritingHeight + 0.5), QPointF(kPage.width() - 24, kWritingHeight + 0.5));
    }
    p.restore();
}

void drawThumbnailFrame(QPainter& p, const std::function<void(QPainter&)>& page)
{
    const QRectF area(5, 2, 184, 231);
    art::softShadow(p, area.translated(0, 1.5), 2, 3.5, QColor(0, 0, 0, 90));
    p.save();
    p.translate(area.topLeft());
    p.scale(area.width() / kPage.width(), area.height() / kPage.height());
    page(p);
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 38), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(area.adjusted(0.25, 0.25, -0.25, -0.25), 2, 2);
}

namespace {

void drawBunch(QPainter& p, PaperColour colour)
{
    const QSizeF size(21, 924);
    const QColor face = faceColour(colour);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(-8, 0, size.width() + 8, size.height()), 7, 7);
    p.save();
    p.setClipPath(clip);
    p.fillRect(QRectF(QPointF(), size), art::shade(face, 0.95));
    // Page edges: thin lines, darker towards the outside where the stack falls away.
    for (double x = 9.25; x < size.width(); x += 1.5) {
        const double t = (x - 9) / (size.width() - 9);
        p.setPen(QPen(art::shade(face, 0.86 - 0.14 * t), 0.5));
        p.drawLine(QPointF(x, 0), QPointF(x, size.height()));
    }
    QLinearGradient fall(9, 0, size.width(), 0);
    fall.setColorAt(0, QColor(40, 30, 20, 40));
    fall.setColorAt(0.15, QColor(40, 30, 20, 0));
    fall.setColorAt(0.8, QColor(40, 30, 20, 20));
    fall.setColorAt(1, QColor(40, 30, 20, 70));
    p.fillRect(QRectF(QPointF(), size), fall);
    QLinearGradient ends(0, 0, 0, size.height());
    ends.setColorAt(0, QColor(255, 255, 255, 60));
    ends.setColorAt(0.01, QColor(255, 255, 255, 0));
    ends.setColorAt(0.99, QColor(0, 0, 0, 0));
    ends.setColorAt(1, QColor(0, 0, 0, 50));
    p.fillRect(QRectF(QPointF(), size), ends);
    p.restore();
}

void drawCorner(QPainter& p, PaperColour colour)
{
    // What shows under the page's rounded top-right corner: the next page of the stack.
    p.fillRect(QRectF(0, 0, 10, 10), art::shade(faceColour(colour), 0.93));
    p.setPen(QPen(art::shade(faceColour(colour), 0.84), 0.5));
    p.drawLine(QPointF(9.5, 0), QPointF(9.5, 10));
}

const char* colourName(PaperColour c)
{
    switch (c) {
    case White:
        return "white";
    case Beige:
        return "beige";
    case Yellow:
        return "yellow";
    case Blue:
        return "blue";
    case Green:
        return "green";
    }
    return "white";
}

const ArtRegistration papers("papers", [](const ArtContext& context) {
    std::vector<std::function<void()>> jobs;
    for (const PaperDef& d : kPapers) {
        jobs.emplace_back([&context, &d] {
            const QString base = d.image;
            context.writeImage(base, kPage, [&](QPainter& p) { drawPage(p, d, PageUse::Screen, 0); });
            context.writeImage(
                base + "-export", kPage, [&](QPainter& p) { drawPage(p, d, PageUse::Export, 0); });
            context.writeImage(base + "-thumb", QSizeF(194, 241), [&](QPainter& p) {
                drawThumbnailFrame(p, [&](QPainter& q) { drawPage(q, d, PageUse::Screen, 2.6); });
            });
        });
    }
    for (PaperColour c : { White, Beige, Yellow, Blue, Green }) {
        jobs.emplace_back([&context, c] {
            const QString name = colourName(c);
            context.writeImage(name + "-bunch", QSizeF(21, 924), [&](QPainter& p) { drawBunch(p, c); });
            context.writeImage("corner-" + name, QSizeF(10, 10), [&](QPainter& p) { drawCorner(p, c); });
        });
    }
    art::runInParallel(jobs);
});

// The plain pieces of papers made from photos.
const ArtRegistration photoPaperPieces("photo-paper-pieces", [](const ArtContext& context) {
    const QColor white = faceColour(White);
    context.writeImage("white-thumb", QSizeF(194, 241), [&](QPainter& p) {
        drawThumbnailFrame(p, [&](QPainter& q) {
            QPainterPath clip;
            clip.addRoundedRect(QRectF(QPointF(), kPage), kCornerRadius, kCornerRadius);
            q.setClipPath(clip);
            q.fillRect(QRectF(QPointF(), kPage), white);
            drawPageShading(q);
        });
    });
    context.writeJpegImage(
        "white-paper-for-custom", kPage, [&](QPainter& p) { p.fillRect(QRectF(QPointF(), kPage), white); });
    context.writeImage("paper-shadow", kPage, [&](QPainter& p) {
        drawPageShading(p);
        QLinearGradient top(0, 0, 0, 5);
        top.setColorAt(0, QColor(255, 255, 255, 70));
        top.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(0, 0, kPage.width(), 5), top);
    });
    context.writeImage("ex-plain", kPage, [&](QPainter& p) { p.fillRect(QRectF(QPointF(), kPage), white); });
});

} // namespace

} // namespace paperart
