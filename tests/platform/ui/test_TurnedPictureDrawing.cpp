#include "platform/ui/Transform3D.h"
#include "platform/ui/TurnedPictureDrawing.h"
#include "platform/ui/ViewTransition.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QPainter>
#include <QTest>
#include <cmath>

namespace test_TurnedPictureDrawing {

namespace {

constexpr double kScale = 2;
const QRectF kCard(0, 0, 300, 400); // points
const QPointF kCardAt(20, 30);
const QSizeF kScreen(340, 460);

// A card with what shows a sampling fault: noise, one-pixel lines, a gradient, a half
// transparent band and a clear corner.
QImage cardPicture()
{
    const QSize pixels = (kCard.size() * kScale).toSize();
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    QLinearGradient gradient(0, 0, pixels.width(), pixels.height());
    gradient.setColorAt(0, QColor(250, 240, 200));
    gradient.setColorAt(1, QColor(40, 90, 160));
    p.fillRect(QRect(QPoint(0, 0), pixels), gradient);
    p.drawImage(QPoint(40, 60), ImageFixtures::noise(240, 240, 29));
    p.setPen(QPen(Qt::black, 1));
    for (int x = 300; x < pixels.width(); x += 7)
        p.drawLine(x, 0, x, pixels.height() / 2);
    for (int y = 320; y < pixels.height(); y += 9)
        p.drawLine(0, y, pixels.width(), y);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRect(0, 600, pixels.width(), 80), QColor(200, 20, 20, 128));
    p.fillRect(QRect(pixels.width() - 90, pixels.height() - 90, 90, 90), Qt::transparent);
    p.end();
    picture.setDevicePixelRatio(kScale);
    return picture;
}

// The card turned about its vertical axis as the view transition turns it, in screen points.
QTransform turnedCard(double degrees, ViewAnimationTransition from)
{
    double turn = degrees * M_PI / 180;
    if (turn > M_PI / 2)
        turn -= M_PI;
    if (from == ViewAnimationTransition::FlipFromRight)
        turn = -turn;
    Transform3D perspective;
    perspective.m34 = -1.0 / ViewTransition::kEyeDistance;
    const Transform3D card = Transform3D::Concat(Transform3D::MakeRotation(turn, 0, 1, 0), perspective);
    return Transform3D::layerTransform(kCard, QPointF(0.5, 0.5), kCard.center() + kCardAt, card);
}

struct Screen {
    QImage image;
    bool fast = false;
};

// The card drawn on a grey screen at the screen's scale, a quarter turned when `quarter` (a
// landscape monitor), by the turned drawing or (reference) by the rasteriser's own perspective.
Screen draw(const QTransform& card, bool quarter, double opacity, bool clipped, bool reference)
{
    const QSizeF points = quarter ? kScreen.transposed() : kScreen;
    Screen screen { QImage((points * kScale).toSize(), QImage::Format_ARGB32_Premultiplied) };
    screen.image.setDevicePixelRatio(kScale);
    screen.image.fill(QColor(90, 90, 90));
    QPainter p(&screen.image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (clipped)
        p.setClipRect(QRectF(60, 40, 200, 300));
    if (quarter) {
        p.translate(points.width(), 0);
        p.rotate(90);
    }
    p.setTransform(card, true);
    p.setOpacity(opacity);
    static const QImage picture = cardPicture();
    TurnedPictureDrawing drawing;
    screen.fast = !reference && drawing.draw(p, picture, kCard);
    if (!screen.fast)
        p.drawImage(kCard, picture);
    return screen;
}

// Pixels well inside the card (2 points in from its edges), where only sampling can differ.
QImage insideMask(const QTransform& card, bool quarter)
{
    const QSizeF points = quarter ? kScreen.transposed() : kScreen;
    QImage mask((points * kScale).toSize(), QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter p(&mask);
    p.scale(kScale, kScale);
    if (quarter) {
        p.translate(points.width(), 0);
        p.rotate(90);
    }
    p.setTransform(card, true);
    p.fillRect(kCard.adjusted(2, 2, -2, -2), Qt::white);
    return mask;
}

struct Difference {
    int inside = 0; // largest channel difference well inside the card
    double mean = 0; // mean largest channel difference over the screen
    int edge = 0; // pixels (on the card's edges) differing by more than a quarter
};

Difference compare(const QImage& a, const QImage& b, const QImage& inside)
{
    Difference d;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        const uchar* in = inside.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            const int diff = std::max({ std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                std::abs(qBlue(pa[x]) - qBlue(pb[x])), std::abs(qAlpha(pa[x]) - qAlpha(pb[x])) });
            sum += diff;
            if (in[x])
                d.inside = std::max(d.inside, diff);
            else if (diff > 64)
                ++d.edge;
        }
    }
    d.mean = sum / (double(a.width()) * a.height());
    return d;
}

} // namespace

class TestTurnedPictureDrawing : public QObject {
    Q_OBJECT
private slots:
    void drawsWhatThePerspectiveDrawingDraws_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<bool>("fromRight");
        QTest::addColumn<bool>("quarter");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<bool>("fast");
        QTest::addColumn<int>("inside");
        QTest::addColumn<double>("mean");
        QTest::addColumn<int>("edge");
        const bool left = false, right = true;
        // Tolerances: the largest channel difference (0-255) well inside the card, the mean over
        // the screen, and the pixels of the card's edges off by more than a quarter. Measured:
        // at most 4, 0.39 and 1; a sample half a pixel off differs by a hundred inside.
        QTest::newRow("flat") << 0.0 << left << false << 1.0 << false << false << 0 << 0.0 << 0;
        QTest::newRow("left 0.5") << 0.5 << left << false << 1.0 << false << true << 6 << 0.5 << 4;
        QTest::newRow("left 20") << 20.0 << left << false << 1.0 << false << true << 6 << 0.5 << 4;
        QTest::newRow("left 60") << 60.0 << left << false << 1.0 << false << true << 6 << 0.5 << 4;
        QTest::newRow("left 89") << 89.0 << left << false << 1.0 << false << true << 6 << 0.5 << 4;
        QTest::newRow("edge-on") << 90.0 << left << false << 1.0 << false << true << 0 << 0.0 << 0;
        QTest::newRow("left 91") << 91.0 << left << false << 1.0 << false << true << 6 << 0.5 << 4;
        QTest::newRow("left 135") << 135.0 << left << false << 1.0 << false << true << 6 << 0.5 << 4;
        QTest::newRow("left 179.5") << 179.5 << left << false << 1.0 << false << true << 6 << 0.5 << 4;
        QTest::newRow("right 30") << 30.0 << right << false << 1.0 << false << true << 6 << 0.5 << 4;
        QTest::newRow("right 80, clipped") << 80.0 << right << false << 1.0 << true << true << 6 << 0.5 << 4;
        QTest::newRow("right 150") << 150.0 << right << false << 1.0 << false << true << 6 << 0.5 << 4;
        QTest::newRow("turned back flat") << 180.0 << right << false << 1.0 << false << false << 0 << 0.0 << 0;
        QTest::newRow("half opaque") << 40.0 << left << false << 0.5 << false << true << 6 << 0.5 << 4;
        QTest::newRow("landscape left 25") << 25.0 << left << true << 1.0 << false << true << 6 << 0.5 << 4;
        QTest::newRow("landscape right 120") << 120.0 << right << true << 1.0 << false << true << 6 << 0.5 << 4;
    }

    void drawsWhatThePerspectiveDrawingDraws()
    {
        QFETCH(double, degrees);
        QFETCH(bool, fromRight);
        QFETCH(bool, quarter);
        QFETCH(double, opacity);
        QFETCH(bool, clipped);
        QFETCH(bool, fast);
        QFETCH(int, inside);
        QFETCH(double, mean);
        QFETCH(int, edge);
        const QTransform card = turnedCard(
            degrees, fromRight ? ViewAnimationTransition::FlipFromRight : ViewAnimationTransition::FlipFromLeft);
        const Screen turned = draw(card, quarter, opacity, clipped, false);
        const Screen reference = draw(card, quarter, opacity, clipped, true);
        QCOMPARE(turned.fast, fast);
        const Difference d = compare(turned.image, reference.image, insideMask(card, quarter));
        QVERIFY2(d.inside <= inside, qPrintable(QString::number(d.inside)));
        QVERIFY2(d.mean <= mean, qPrintable(QString::number(d.mean)));
        QVERIFY2(d.edge <= edge, qPrintable(QString::number(d.edge)));
    }
};

INKWARDEN_TEST_MAIN(TestTurnedPictureDrawing)

} // namespace test_TurnedPictureDrawing

#include "test_TurnedPictureDrawing.moc"
