// The sticker panel: every sticker as "kb-emoji-U+<code>" (32 x 32) drawn from the colour emoji
// font, the two category sheets (five pages side by side, each sticker in its 40 x 35 cell), and
// the dark panel that hangs from the top of the desk. The three stickers Unicode has no emoji for
// are drawn here in the font's flat, outlined style.
#include "ArtKit.h"
#include "ArtRegistry.h"

#include "page_objects/stickers/StickerCodes.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

constexpr int kMaster = 128; // pixels of the picture every sticker image is scaled from
constexpr double kStickerSide = 32;
const QSizeF kCell(40, 35);
const QSizeF kPanel(656, 495);

// The emoji drawn by the font, its visible part centred on a square master picture.
QImage emojiFromFont(const char* utf8)
{
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(kMaster);
    // Keycaps are a digit, a selector and the keycap mark shaped together: every character of
    // the sequence must come from the emoji font, none from a fallback.
    font.setStyleStrategy(QFont::NoFontMerging);
    const int canvas = kMaster * 2;
    QImage big(canvas, canvas, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter p(&big);
        p.setFont(font);
        p.drawText(QRectF(0, 0, canvas, canvas), Qt::AlignCenter, QString::fromUtf8(utf8));
    }
    QRect box;
    for (int y = 0; y < canvas; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(big.constScanLine(y));
        for (int x = 0; x < canvas; ++x) {
            if (qAlpha(row[x]) > 8)
                box |= QRect(x, y, 1, 1);
        }
    }
    if (box.isEmpty())
        return {};
    const int side = std::max({ box.width(), box.height(), kMaster * 9 / 10 });
    QImage master(side, side, QImage::Format_ARGB32_Premultiplied);
    master.fill(Qt::transparent);
    {
        QPainter p(&master);
        p.drawImage(QPointF((side - box.width()) / 2.0, (side - box.height()) / 2.0), big, box);
    }
    return master.scaled(kMaster, kMaster, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The flat style of the font's pictures: solid fills with a soft darker rim.
void outlinedPath(QPainter& p, const QPainterPath& path, const QColor& fill)
{
    p.setPen(QPen(art::shade(fill, 0.7), 3));
    p.setBrush(fill);
    p.drawPath(path);
}

// A tile with a handset and "FREE" on it: the toll-free sign.
void drawFreeDial(QPainter& p)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(10, 10, 108, 108), 18, 18);
    outlinedPath(p, tile, art::rgb(0xf57c00));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(30);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(10, 70, 108, 40), Qt::AlignCenter, QStringLiteral("FREE"));
    QPainterPath handset;
    handset.moveTo(30, 44);
    handset.cubicTo(30, 26, 98, 26, 98, 44);
    handset.lineTo(86, 56);
    handset.lineTo(76, 46);
    handset.cubicTo(70, 42, 58, 42, 52, 46);
    handset.lineTo(42, 56);
    handset.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(handset);
}

// A round shopping tower with its name band, between the castles of the travel page.
void drawTower(QPainter& p)
{
    const QRectF body(36, 14, 56, 104);
    QLinearGradient shade(body.topLeft(), body.topRight());
    shade.setColorAt(0, art::rgb(0x9ea7b3));
    shade.setColorAt(0.35, art::rgb(0xe8edf2));
    shade.setColorAt(1, art::rgb(0x7d8794));
    QPainterPath tower;
    tower.addRoundedRect(body, 10, 10);
    p.setPen(QPen(art::rgb(0x5f6873), 3));
    p.setBrush(shade);
    p.drawPath(tower);
    p.setPen(QPen(art::rgb(0x4a90d9), 2));
    for (double y = 50; y < 112; y += 12)
        p.drawLine(QPointF(body.left() + 6, y), QPointF(body.right() - 6, y));
    p.setPen(Qt::NoPen);
    p.setBrush(art::rgb(0xe53935));
    p.drawRect(QRectF(body.left() + 2, 24, body.width() - 4, 16));
    p.setBrush(art::rgb(0x6d4c41));
    p.drawRect(QRectF(56, 100, 16, 18));
    p.setBrush(art::rgb(0x7cb342));
    p.drawRoundedRect(QRectF(8, 110, 112, 10), 5, 5);
}

// A tile with rising signal bars: the mobile network sign that closes the signs page.
void drawSignalTile(QPainter& p)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(10, 10, 108, 108), 18, 18);
    outlinedPath(p, tile, art::rgb(0x1e88e5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 4; ++i) {
        const double h = 16 + i * 16;
        p.drawRoundedRect(QRectF(28 + i * 19, 98 - h, 13, h), 3, 3);
    }
}

QImage drawnSticker(std::uint32_t code)
{
    QImage master(kMaster, kMaster, QImage::Format_ARGB32_Premultiplied);
    master.fill(Qt::transparent);
    QPainter p(&master);
    p.setRenderHint(QPainter::Antialiasing);
    if (code == 0xE211)
        drawFreeDial(p);
    else if (code == 0xE50A)
        drawTower(p);
    else
        drawSignalTile(p);
    return master;
}

// The dark panel: rounded at the bottom, a fine light rim, the recent row below a groove.
void paintPanel(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel(8, -20, kPanel.width() - 16, kPanel.height() + 20 - 8);
    art::softShadow(p, panel, 16, 6, QColor(0, 0, 0, 150));
    QPainterPath shape;
    shape.addRoundedRect(panel, 16, 16);
    QLinearGradient fill(0, 0, 0, kPanel.height());
    fill.setColorAt(0, art::rgb(0x2b2d31, 242));
    fill.setColorAt(0.78, art::rgb(0x202225, 246));
    fill.setColorAt(0.8, art::rgb(0x16171a, 250));
    fill.setColorAt(1, art::rgb(0x1b1c1f, 250));
    p.fillPath(shape, fill);
    // The category pages sit in a recessed well.
    const QRectF well(24, 22, 608, 356);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(well, 10, 10);
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(well.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // The groove above the recent row.
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.drawLine(QPointF(22, 399.5), QPointF(kPanel.width() - 22, 399.5));
    p.setPen(QPen(QColor(255, 255, 255, 30), 1));
    p.drawLine(QPointF(22, 400.5), QPointF(kPanel.width() - 22, 400.5));
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// Five pages side by side, `perRow` stickers to a row, each in its cell below the title line.
void paintSheet(QPainter& p, const QHash<std::uint32_t, QImage>& masters, double pageWidth, int perRow)
{
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int j = 0; j < sticker_codes::kCategoryCount; ++j) {
        const auto& stickers = sticker_codes::kCategories[j].stickers;
        for (int i = 0; i < int(stickers.size()); ++i) {
            const QRectF cell(pageWidth * j + kCell.width() * (i % perRow), 35 + kCell.height() * (i / perRow),
                kCell.width(), kCell.height());
            const QRectF picture(cell.center() - QPointF(kStickerSide / 2, kStickerSide / 2),
                QSizeF(kStickerSide, kStickerSide));
            p.drawImage(picture, masters.value(stickers[i].code));
        }
    }
}

QString imageName(std::uint32_t code)
{
    return QStringLiteral("kb-emoji-U+") + QString::number(code, 16).toUpper();
}

const ArtRegistration registration("stickers", [](const ArtContext& context) {
    QHash<std::uint32_t, QImage> masters;
    for (const sticker_codes::Category& category : sticker_codes::kCategories) {
        for (const sticker_codes::Sticker& sticker : category.stickers) {
            QImage master = sticker.unicode ? emojiFromFont(sticker.unicode) : drawnSticker(sticker.code);
            if (master.isNull()) {
                context.fail(QStringLiteral("sticker U+%1 (no picture in the emoji font)").arg(sticker.code, 0, 16));
                master = drawnSticker(sticker.code);
            }
            masters.insert(sticker.code, master);
        }
    }

    std::vector<std::function<void()>> jobs;
    for (auto it = masters.cbegin(); it != masters.cend(); ++it) {
        const QImage master = it.value();
        const QString name = imageName(it.key());
        jobs.push_back([&context, master, name] {
            context.writeImage(name, QSizeF(kStickerSide, kStickerSide), [&](QPainter& p) {
                p.drawImage(QRectF(0, 0, kStickerSide, kStickerSide), master);
            });
        });
    }
    jobs.push_back([&] {
        context.writeImage("stickers-sheet-port", QSizeF(3000, 350),
            [&](QPainter& p) { paintSheet(p, masters, 600, 15); });
    });
    jobs.push_back([&] {
        context.writeImage("stickers-sheet-land", QSizeF(1800, 600),
            [&](QPainter& p) { paintSheet(p, masters, 360, 9); });
    });
    jobs.push_back([&] { context.writeImage("icon-panel", kPanel, paintPanel); });
    art::runInParallel(jobs);
});

} // namespace
