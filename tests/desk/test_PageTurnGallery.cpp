// A page turn as the desk shows it, rendered frame by frame to PNGs for looking at by eye
// (INKWARDEN_SCREENSHOT_DIR, else the temporary folder), with the pixels that make it a turn
// (not a cross-fade) checked: the flat page left of the leaf, the paper-coloured back of the leaf,
// the uncovered next page right of the fold, and the shadows on both sides of the fold.
#include "core/themes/PaperThemes.h"
#include "desk/LeavesView.h"
#include "desk/LeavesViewDelegate.h"
#include "desk/PageView.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>

namespace test_PageTurnGallery {

namespace {

const char* kRuled = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a"; // college ruled, white
const char* kLegal = "eb77d8fe-147e-4c8c-81cd-dd5ffabdfa17"; // legal pad, yellow
const QPointF kPageOrigin(16, 50);

// Lines of cursive-looking scribble on the 736 x 864 writing area at scale 2, `lines` of them
// from `firstBaseline`, `spacing` apart.
QImage handwriting(quint32 seed, double firstBaseline, double spacing, int lines, const QColor& ink)
{
    QImage image(1472, 1728, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QRandomGenerator random(seed);
    for (int line = 0; line < lines; ++line) {
        const double base = firstBaseline + line * spacing;
        double x = 70 + random.bounded(20);
        const double end = 660 - random.bounded(line % 3 == 2 ? 300 : 60);
        while (x < end) {
            const int letters = 2 + random.bounded(7);
            QPainterPath word;
            word.moveTo(x, base);
            for (int i = 0; i < letters; ++i) {
                const double h = (random.bounded(4) == 0 ? 22 : 11) + random.bounded(3);
                const double w = 8 + random.bounded(4);
                for (int k = 1; k <= 8; ++k) {
                    const double t = k / 8.0;
                    const double px = x + w * t - 3 * std::sin(2 * M_PI * t);
                    const double py = base - h * 0.5 * (1 - std::cos(2 * M_PI * t));
                    word.lineTo(px, py);
                }
                x += w;
            }
            p.drawPath(word);
            x += 14 + random.bounded(10);
        }
    }
    return image;
}

struct DeskPage {
    QString paper;
    QImage ink;
    QString number;
};

// The desk's part of a turn: the picture of the leaving page goes on the leaf, the page
// beneath shows the page arriving.
class TurnDelegate : public LeavesViewDelegate {
public:
    void leavesViewInitiatedTurnToPageAtIndex(LeavesView* view, uint32_t index) override
    {
        const uint32_t current = view->currentPageIndex();
        const bool forward = index > current;
        const DeskPage& leaf = pages->at(forward ? current : index);
        const DeskPage& beneath = pages->at(forward ? index : current);
        view->topPage()->setContents(snapshot(leaf));
        view->applyTheme(leaf.paper);
        show(*onScreen, beneath);
    }
    void leavesViewDidTurnToPageAtIndex(LeavesView* view, uint32_t index) override
    {
        for (Layer* layer : { view->topPage(), view->topPageReverseImage(), view->bottomPage() })
            layer->setContents(QImage());
        show(*onScreen, pages->at(index));
    }

    static void show(PageView& page, const DeskPage& content)
    {
        page.applyTheme(content.paper);
        page.drawingImageView()->setImage(content.ink);
        page.pageNumberLabel()->setText(content.number);
        page.notebookTitleLabel()->setText("Field notes");
        page.dateLabel()->setText("12/14/26");
    }
    QImage snapshot(const DeskPage& content)
    {
        show(*offScreen, content);
        return offScreen->renderToImage(2);
    }

    const QList<DeskPage>* pages = nullptr;
    PageView* onScreen = nullptr;
    PageView* offScreen = nullptr;
};

struct TurnScene {
    TurnScene()
        : driver(&window)
    {
        window.makeKeyWindow();
        window.setBackgroundColor(QColor(86, 72, 60));
        pages = {
            { kRuled, handwriting(7, 131, 40, 14, QColor(24, 44, 120)), "3 of 5" },
            { kLegal, handwriting(11, 171, 40, 9, QColor(30, 30, 34)), "4 of 5" },
        };
        onScreen = std::make_shared<PageView>(QRectF(kPageOrigin, QSizeF(736, 924)));
        offScreen = std::make_shared<PageView>(QRectF(0, 1024, 736, 924));
        curl = std::make_shared<LeavesView>(QRectF(kPageOrigin, QSizeF(736, 924)));
        window.addSubview(onScreen);
        window.addSubview(offScreen);
        window.addSubview(curl);
        delegate.pages = &pages;
        delegate.onScreen = onScreen.get();
        delegate.offScreen = offScreen.get();
        curl->setDelegate(&delegate);
        curl->setNumberOfPages(2);
        TurnDelegate::show(*onScreen, pages[0]);
        driver.flush();
    }
    // A finger down in the right strip, as a forward turn begins.
    void beginForwardDrag() { touch = driver.began(kPageOrigin + QPointF(700, 400)); }
    // The finger at the fold's place for `edge`, held until the leaf has followed it.
    void dragTo(float edge)
    {
        driver.moved(touch, kPageOrigin + QPointF(edge * 736, 420));
        driver.advance(LeavesView::kDragStepDuration + 0.01);
    }
    // The page area of the scene at scale 2 (or another).
    QImage frame(double scale = 2)
    {
        return driver.renderScene(scale).copy(QRectF(kPageOrigin * scale, QSizeF(736, 924) * scale).toRect());
    }

    Window window;
    TestDriver driver;
    QList<DeskPage> pages;
    std::shared_ptr<PageView> onScreen;
    std::shared_ptr<PageView> offScreen;
    std::shared_ptr<LeavesView> curl;
    TurnDelegate delegate;
    int touch = 0;
};

int brightness(const QColor& c) { return (c.red() + c.green() + c.blue()) / 3; }

// The paper's colour at a page point (scale 2): the median of a small patch, so ruling and ink
// do not decide it.
QColor paperAt(const QImage& image, double x, double y)
{
    QList<int> r, g, b;
    for (int dy = -6; dy <= 6; dy += 3)
        for (int dx = -6; dx <= 6; dx += 3) {
            const QColor c = ImageFixtures::pixel(image, int(x * 2) + dx, int(y * 2) + dy);
            r << c.red();
            g << c.green();
            b << c.blue();
        }
    std::sort(r.begin(), r.end());
    std::sort(g.begin(), g.end());
    std::sort(b.begin(), b.end());
    return QColor(r[r.size() / 2], g[g.size() / 2], b[b.size() / 2]);
}

bool yellowish(const QColor& c) { return c.blue() + 25 < c.red() && c.blue() + 20 < c.green(); }

// How far two frames of one size differ: the mean of every channel's difference, and how many
// pixels differ in some channel by more than `noticeable`.
struct FrameDifference {
    double mean = 0;
    int noticeable = 0;
    int largest = 0;
};

FrameDifference difference(const QImage& a, const QImage& b, int noticeable)
{
    FrameDifference d;
    qint64 sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int dr = std::abs(qRed(pa[x]) - qRed(pb[x]));
            const int dg = std::abs(qGreen(pa[x]) - qGreen(pb[x]));
            const int db = std::abs(qBlue(pa[x]) - qBlue(pb[x]));
            sum += dr + dg + db;
            const int most = std::max({ dr, dg, db });
            d.largest = std::max(d.largest, most);
            d.noticeable += most > noticeable;
        }
    }
    d.mean = double(sum) / (3.0 * a.width() * a.height());
    return d;
}

// Fresh gradients for as long as it lives.
struct FreshGradients {
    FreshGradients() { GradientLayer::setDrawsFromPictures(false); }
    ~FreshGradients() { GradientLayer::setDrawsFromPictures(true); }
};

} // namespace

class TestPageTurnGallery : public QObject {
    Q_OBJECT
private slots:
    void init() { TestDriver::useManualClock(); }

    void framesOfAForwardTurn()
    {
        TurnScene s;
        s.beginForwardDrag();
        QImage strip(5 * 736 + 4 * 12, 924, QImage::Format_ARGB32_Premultiplied);
        strip.fill(QColor(86, 72, 60));
        QPainter stripPainter(&strip);
        const QList<float> edges { 1.0f, 0.75f, 0.5f, 0.25f, 0.0f };
        // The share of the frame showing the yellow next page grows as the leaf's edge moves left.
        const auto nextPageShare = [](const QImage& image) {
            int yellow = 0;
            int all = 0;
            for (int y = 0; y < image.height(); y += 8) {
                for (int x = 0; x < image.width(); x += 8) {
                    yellow += yellowish(image.pixelColor(x, y));
                    ++all;
                }
            }
            return double(yellow) / all;
        };
        QList<double> shares;
        for (int i = 0; i < edges.size(); ++i) {
            if (i > 0)
                s.dragTo(edges[i]);
            const QImage image = s.frame();
            shares << nextPageShare(image);
            TestPictures::save(
                image, QString("page-turn-%1.png").arg(int(edges[i] * 100), 3, 10, QChar('0')));
            stripPainter.drawImage(QRectF(i * 748, 0, 736, 924), image);
        }
        stripPainter.end();
        TestPictures::save(strip, "page-turn-strip.png");
        QVERIFY2(shares.first() < 0.01, qPrintable(QString::number(shares.first())));
        for (int i = 1; i < shares.size(); ++i)
            QVERIFY2(shares[i] > shares[i - 1] + 0.05, qPrintable(QString::number(shares[i])));
        QVERIFY2(shares.last() > 0.8, qPrintable(QString::number(shares.last())));
    }

    void halfwayShowsLeafBackAndNextPage()
    {
        TurnScene s;
        s.beginForwardDrag();
        s.dragTo(0.5f);
        const QImage image = s.frame();
        // Left of the leaf's free edge nothing of the white page is left uncovered at e = 0.5:
        // the back of the leaf (white paper's back) spans 0..368, the yellow next page 368..736.
        const QColor back = paperAt(image, 150, 500);
        QVERIFY2(brightness(back) > 200 && !yellowish(back), qPrintable(back.name()));
        const QColor next = paperAt(image, 600, 500);
        QVERIFY2(yellowish(next), qPrintable(next.name()));
        // The back darkens toward the fold and the next page is shaded just right of it.
        QVERIFY(brightness(paperAt(image, 362, 300)) + 30 < brightness(back));
        QVERIFY(brightness(paperAt(image, 374, 300)) + 20 < brightness(next));
    }

    void quarterWayShowsTheFlatPageBehindTheLeaf()
    {
        TurnScene s;
        s.beginForwardDrag();
        s.dragTo(0.75f);
        const QImage image = s.frame();
        // 0..368 is the flat rest of the white page (under its darkening film), 368..552 the
        // leaf's back, 552..736 the yellow page.
        const QColor flat = paperAt(image, 150, 500);
        QVERIFY2(!yellowish(flat) && brightness(flat) > 150, qPrintable(flat.name()));
        QVERIFY(yellowish(paperAt(image, 680, 500)));
        const QColor back = paperAt(image, 460, 500);
        QVERIFY2(!yellowish(back) && brightness(back) > 200, qPrintable(back.name()));
        // The leaf's free edge casts its shadow on the flat page.
        QVERIFY(brightness(paperAt(image, 362, 500)) + 20 < brightness(flat));
    }

    void backwardTurnPullsThePreviousPageBack()
    {
        TurnScene s;
        s.curl->setCurrentPageIndex(1);
        TurnDelegate::show(*s.onScreen, s.pages[1]);
        s.touch = s.driver.began(kPageOrigin + QPointF(30, 400));
        QCOMPARE(s.curl->currentPageIndex(), 0u);
        s.dragTo(0.75f);
        const QImage image = s.frame();
        TestPictures::save(image, "page-turn-back-075.png");
        // The white page comes back over the yellow one: its flat part at the left, its back
        // folded over, the yellow page still uncovered at the right.
        const QColor flat = paperAt(image, 150, 500);
        QVERIFY2(!yellowish(flat) && brightness(flat) > 150, qPrintable(flat.name()));
        QVERIFY(!yellowish(paperAt(image, 460, 500)));
        QVERIFY(yellowish(paperAt(image, 680, 500)));
        s.driver.ended(s.touch, kPageOrigin + QPointF(552, 420));
        s.driver.advance(1);
        const QImage done = s.frame();
        QVERIFY(!yellowish(paperAt(done, 150, 500)));
        QVERIFY(!yellowish(paperAt(done, 680, 500)));
    }

    // The shadows drawn from pictures look as freshly filled gradients do, at any place of the
    // fold and in both directions: the pictures lie on whole pixels, so only the columns at the
    // shadows' ends may differ, and little.
    void shadowPicturesLookLikeFreshGradients_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<float>("edge");
        QTest::addColumn<double>("scale");
        for (float edge : { 0.93f, 0.7519f, 0.5f, 0.3137f, 0.08f })
            QTest::newRow(qPrintable(QString("forward %1").arg(edge))) << true << edge << 2.0;
        for (float edge : { 0.12f, 0.4471f, 0.8611f })
            QTest::newRow(qPrintable(QString("backward %1").arg(edge))) << false << edge << 2.0;
        // A window fitted to a screen: shadows a fraction of a pixel wide.
        QTest::newRow("forward 0.6 at 0.8983") << true << 0.6f << 0.8983;
        QTest::newRow("backward 0.37 at 1.37") << false << 0.37f << 1.37;
    }
    void shadowPicturesLookLikeFreshGradients()
    {
        QFETCH(bool, forward);
        QFETCH(float, edge);
        QFETCH(double, scale);
        TurnScene s;
        if (forward) {
            s.beginForwardDrag();
        } else {
            s.curl->setCurrentPageIndex(1);
            TurnDelegate::show(*s.onScreen, s.pages[1]);
            s.touch = s.driver.began(kPageOrigin + QPointF(30, 400));
        }
        s.dragTo(edge);
        const QImage fromPictures = s.frame(scale);
        QImage fresh;
        {
            FreshGradients freshGradients;
            fresh = s.frame(scale);
        }
        QCOMPARE(s.frame(scale), fromPictures);
        const FrameDifference d = difference(fromPictures, fresh, 6);
        QVERIFY2(d.mean < 0.4, qPrintable(QString::number(d.mean)));
        // Two columns of the page's height at most.
        QVERIFY2(d.noticeable <= 2 * fresh.height(), qPrintable(QString::number(d.noticeable)));
    }

    void completedTurnShowsTheNextPageAlone()
    {
        TurnScene s;
        s.driver.tap(kPageOrigin + QPointF(700, 400));
        s.driver.advance(1);
        QCOMPARE(s.curl->currentPageIndex(), 1u);
        const QImage image = s.frame();
        QVERIFY(yellowish(paperAt(image, 150, 500)));
        QVERIFY(yellowish(paperAt(image, 600, 500)));
    }
};

INKWARDEN_TEST_MAIN(TestPageTurnGallery)

} // namespace test_PageTurnGallery

#include "test_PageTurnGallery.moc"
