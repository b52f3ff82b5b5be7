// The sticker panel rendered at scale 2 for looking at by eye (TestPictures, sub-folder
// gallery/): collapsed, open on each of the five category pages, and open in landscape; a few
// pixels are checked.
#include "page_objects/stickers/StickerCatalogue.h"
#include "page_objects/stickers/StickerSelectionView.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/ThemeStoreFixture.h"

#include <QPainter>
#include <QTest>

namespace test_StickerGallery {

namespace {

// The window's top 520 points (the panel hangs from the top), over a page-like backdrop.
QImage topOfWindow(TestDriver& driver, double width)
{
    const QImage scene = driver.renderScene(2);
    return scene.copy(0, 0, int(width * 2), 520 * 2);
}

// Share of pixels in `rect` (points) that are not the backdrop.
double coverage(const QImage& image, const QRectF& rect)
{
    int drawn = 0, all = 0;
    const QRect pixels(int(rect.x() * 2), int(rect.y() * 2), int(rect.width() * 2), int(rect.height() * 2));
    for (int y = pixels.top(); y <= pixels.bottom(); y += 2) {
        for (int x = pixels.left(); x <= pixels.right(); x += 2) {
            ++all;
            const QColor c = image.pixelColor(x, y);
            drawn += (std::abs(c.red() - c.blue()) > 30 || std::abs(c.green() - c.blue()) > 30) ? 1 : 0;
        }
    }
    return all ? double(drawn) / all : 0;
}

} // namespace

class TestStickerGallery : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Screen::setMainScale(2);
        TestAccess::setInstantAnimations(true);
    }
    void cleanup() { TestAccess::setInstantAnimations(false); }

    void portraitPanel()
    {
        ThemeStoreFixture store;
        Window window;
        window.setBackgroundColor(QColor(236, 232, 220));
        TestDriver driver(&window);
        auto panel = std::make_shared<StickerSelectionView>(QRectF(0, 20, 768, 1004));
        window.addSubview(panel);
        panel->animateStickersView(0);
        driver.advance(1);
        const QImage collapsed = topOfWindow(driver, 768);
        QVERIFY(!TestPictures::save(collapsed, "gallery/stickers-collapsed.png").isEmpty());
        // The recent row shows coloured stickers; the page under the panel stays visible.
        QVERIFY(coverage(collapsed, QRectF(56 + 24, 20 - 395 + 406 + 495 - 495, 546, 70)) > 0.2);

        panel->animateStickersView(1);
        driver.advance(1);
        for (int page = 0; page < StickerCatalogue::kCategoryCount; ++page) {
            panel->stickersScrollView()->setContentOffset(QPointF(600 * page, 0));
            driver.advance(0.1);
            const QImage open = topOfWindow(driver, 768);
            QVERIFY(!TestPictures::save(open, QStringLiteral("gallery/stickers-open-%1.png").arg(page)).isEmpty());
            QCOMPARE(panel->pageControl()->currentPage(), page);
            // The first row of stickers is drawn under its buttons.
            QVERIFY2(coverage(open, QRectF(56 + 28, 10 + 25 + 35, 600, 35)) > 0.1, qPrintable(QString::number(page)));
        }
    }

    void landscapePanel()
    {
        ThemeStoreFixture store;
        Window window;
        window.setBackgroundColor(QColor(236, 232, 220));
        TestDriver driver(&window);
        window.setInterfaceOrientation(4);
        // As the turned desk hangs it: a quarter turn back, over the desk's landscape frame.
        auto panel = std::make_shared<StickerSelectionView>(QRectF(0, 20, 1024, 748));
        QTransform turn;
        turn.rotate(-90);
        panel->setTransform(turn);
        panel->setFrame(QRectF(0, 20, 1024, 748));
        window.addSubview(panel);
        panel->animateStickersView(1);
        panel->stickersScrollView()->setContentOffset(QPointF(360 * 2, 0));
        driver.advance(1);
        const QImage open = driver.renderScene(2);
        QVERIFY(!TestPictures::save(open, "gallery/stickers-open-landscape.png").isEmpty());
        QCOMPARE(panel->pageControl()->currentPage(), 2);
    }
};

INKWARDEN_TEST_MAIN(TestStickerGallery)

} // namespace test_StickerGallery

#include "test_StickerGallery.moc"
