// The off-screen text layer: a page's boxes rebuilt from their records and rendered without a
// window give exactly the pixels of the boxes as they were written on the desk.
#include "core/store/Page.h"
#include "core/store/TextEntry.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "page_objects/text/TextLayerImageCache.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/foundation/Geometry.h"
#include "TextBoxFixture.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QPainter>
#include <QTest>
#include <functional>

namespace test_OffscreenTextLayerView {

namespace {

// The values one box is written with: its outer frame, orientation flags, font name and size,
// colour, alignment and text. writeBoxes turns each one into a live box on the fixture's layer.
struct Written {
    QRectF outer;
    bool landscape;
    bool inverted;
    QString font;
    int size;
    QColor color;
    int alignment;
    QString text;
};

// Boxes written as on the desk: laid out for their orientation, typed into, saved.
QList<std::shared_ptr<FlexibleTextView>> writeBoxes(TextBoxFixture& f)
{
    // Two upright boxes and two turned ones, one of them inverted, with different fonts, colours
    // and alignments, so the off-screen layer has to reproduce every orientation path, not only
    // the plain one.
    const QList<Written> boxes {
        { QRectF(40, 30, 380, 60), false, false, "ArialMT", 24, QColor(20, 30, 40), 0,
            "Meeting notes\nBring the drafts and the blue folder" },
        { QRectF(420, 60, 90, 360), true, false, "TimesNewRomanPSMT", 30, QColor(200, 20, 30), 1,
            "Turned to the left" },
        { QRectF(600, 300, 100, 400), true, true, "CourierNewPSMT", 20, QColor(20, 120, 60), 2,
            "Turned right\nmono" },
        { QRectF(60, 600, 500, 60), false, false, "Helvetica-Bold", 40, QColor(30, 60, 200), 2, "Right aligned" },
    };
    QList<std::shared_ptr<FlexibleTextView>> live;
    for (const Written& w : boxes) {
        auto box = std::make_shared<FlexibleTextView>(w.outer);
        box->setDelegate(f.owner.get());
        box->setIsLandscape(w.landscape);
        box->setIsInverted(w.inverted);
        // The rotation is set before setFrame, so the frame is applied to the box once it is
        // turned and the box takes up w.outer on the page.
        if (w.landscape) {
            box->setTransform(Geometry::makeRotation(FlexibleTextView::rotationFor(true, w.inverted)));
            box->setFrame(w.outer);
        }
        box->setFont(Font::fontWithName(w.font, w.size));
        box->setFontColor(w.color);
        box->setTextAlignment(w.alignment);
        // The box joins the layer, then gets its text with the change reported by hand as typing
        // would report it, and only then does saveToDatabase write the record that the off-screen
        // layer rebuilds from.
        f.layer->addSubview(box);
        box->textView()->setText(w.text);
        box->textViewDidChange(box->textView());
        box->saveToDatabase();
        live << box;
    }
    return live;
}

// Counts the pixels that differ exactly. Both images are first converted to premultiplied ARGB so
// that images of different formats compare by value. Returns -1 when the sizes differ, which fails
// any test that expects 0.
int differingPixels(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (x.size() != y.size())
        return -1;
    int n = 0;
    for (int row = 0; row < x.height(); ++row) {
        // Each scanline is read as QRgb words, which holds because Format_ARGB32_Premultiplied
        // stores one 32-bit value per pixel.
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            n += p[col] != q[col];
    }
    return n;
}

// Counts the pixels with any alpha inside area, with both bounds included, since QRect::right and
// bottom are the last column and row. Callers intersect area with the image first so that pixel()
// stays in range.
int inkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

} // namespace

class TestOffscreenTextLayerView : public QObject {
    Q_OBJECT
private slots:
    void pageWithoutTextHasNoImage()
    {
        TextBoxFixture f;
        // A page with no text entries gives a null image, and renderTextForPage reports false.
        QVERIFY(OffscreenTextLayerView::textLayerImageForPage(f.page(), 2).isNull());
        QImage canvas(10, 10, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        QVERIFY(!OffscreenTextLayerView::renderTextForPage(f.page(), painter));
    }

    // The same pixels as the boxes on the desk, turned boxes included, at scale 2 and 1.
    void matchesTheLiveBoxes_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 2") << 2.0;
        QTest::newRow("scale 1") << 1.0;
    }
    void matchesTheLiveBoxes()
    {
        QFETCH(double, scale);
        TextBoxFixture f;
        // The layer's background is cleared so the desk render holds only the boxes' pixels, like
        // the off-screen image, which is transparent wherever no box draws.
        f.layer->setBackgroundColor(Qt::transparent);
        const auto live = writeBoxes(f);
        // Each live box saved exactly one record, so the page's entry count equals the number of
        // boxes written.
        QCOMPARE(f.textEntryCount(), live.size());
        f.driver.flush();
        const QImage desk = f.driver.renderView(f.layer.get(), scale);
        const QImage layer = OffscreenTextLayerView::textLayerImageForPage(f.page(), scale);
        TestPictures::save(desk, QStringLiteral("text-layer-live-%1x.png").arg(scale));
        TestPictures::save(layer, QStringLiteral("text-layer-offscreen-%1x.png").arg(scale));
        // The page is 736 x 864 points times the scale: at scale 2 that is 1472 x 1728 pixels, and
        // the device pixel ratio carries the scale.
        QCOMPARE(layer.size(), QSize(int(736 * scale), int(864 * scale)));
        QCOMPARE(layer.devicePixelRatio(), scale);
        QCOMPARE(differingPixels(desk, layer), 0);
        // Each box drew its text where it stands, the turned ones along their long side.
        for (const auto& box : live) {
            // Each frame is shrunk by 20 points on every side to stay well inside the box, then
            // scaled to pixels. For example, the first box (40,30,380,60) becomes (60,50,340,20),
            // which is (120,100,680,40) at scale 2.
            const QRect area = (box->frame().adjusted(20, 20, -20, -20).toAlignedRect());
            const QRect pixels(area.topLeft() * scale, area.size() * scale);
            // The area is intersected with the image so that inkPixels never reads outside it, and
            // the box's text is shown if the check fails.
            QVERIFY2(inkPixels(layer, pixels.intersected(layer.rect())) > 50, qPrintable(box->textView()->text()));
        }
        // Nothing outside the boxes: the layer is clear there.
        QCOMPARE(qAlpha(layer.pixel(layer.width() - 2, layer.height() - 2)), 0);
    }

    // Drawing into a context of the caller's keeps what it holds under the text.
    void rendersOverTheCallersPicture()
    {
        TextBoxFixture f;
        f.addEntry(QStringLiteral("over the ink"), QRectF(100, 100, 300, 40));
        QImage canvas(736, 864, QImage::Format_ARGB32_Premultiplied);
        // The canvas is filled with opaque cream so the text has to be composited over it instead
        // of replacing it.
        canvas.fill(QColor(250, 240, 200));
        QPainter painter(&canvas);
        // renderTextForPage draws into the caller's painter. Here the canvas is at scale 1, so
        // page points map to pixels one to one.
        QVERIFY(OffscreenTextLayerView::renderTextForPage(f.page(), painter));
        // The painter is ended so that all its drawing is in canvas before any pixel is read.
        painter.end();
        // A pixel far from the only box keeps the cream fill exactly.
        QCOMPARE(canvas.pixelColor(700, 800), QColor(250, 240, 200));
        QVERIFY(inkPixels(canvas, QRect(100, 100, 300, 40)) > 0);
        int dark = 0;
        // Counts the pixels in the box darker than gray 120. The cream fill's qGray is
        // (250*11+240*16+200*5)/32 = 237, so only drawn text can pass.
        for (int y = 100; y < 140; ++y)
            for (int x = 100; x < 400; ++x)
                dark += qGray(canvas.pixel(x, y)) < 120;
        QVERIFY(dark > 20);
    }

    // The layer is drawn once while its records stay as they are; any change of what a box is
    // drawn from, or of the scale, gives the layer as a fresh drawing shows it, never a kept one.
    void aChangedRecordIsDrawnAnew_data()
    {
        using Change = std::function<void(TextEntry*, double&)>;
        // Each row changes the first record, or changes only the scale. The scale is passed by
        // reference so that the scale row can redraw the unchanged page at 1 instead of 2.
        QTest::addColumn<Change>("change");
        QTest::newRow("text") << Change([](TextEntry* e, double&) { e->setText(QStringLiteral("other words")); });
        QTest::newRow("font") << Change([](TextEntry* e, double&) { e->setFont(QStringLiteral("CourierNewPSMT")); });
        QTest::newRow("size") << Change([](TextEntry* e, double&) { e->setPointSize(30); });
        QTest::newRow("colour") << Change([](TextEntry* e, double&) { e->setTextColor(0xc02020); });
        QTest::newRow("alignment") << Change([](TextEntry* e, double&) { e->setTextAlignment(2); });
        QTest::newRow("moved") << Change([](TextEntry* e, double&) { e->setX(180.f); });
        QTest::newRow("narrower") << Change([](TextEntry* e, double&) { e->setWidth(80.f); });
        QTest::newRow("turned") << Change([](TextEntry* e, double&) { e->setIsLandscape(true); });
        QTest::newRow("scale") << Change([](TextEntry*, double& scale) { scale = 1; });
    }
    void aChangedRecordIsDrawnAnew()
    {
        QFETCH(std::function<void(TextEntry*, double&)>, change);
        TextBoxFixture f;
        TextEntry* entry = f.addEntry(QStringLiteral("kept words"), QRectF(100, 100, 300, 60));
        f.addEntry(QStringLiteral("a second box"), QRectF(100, 400, 300, 60));
        double scale = 2;
        // A second draw at the same scale has to match the first pixel for pixel, whether it is
        // drawn again or comes from the cache.
        const QImage before = OffscreenTextLayerView::textLayerImageForPage(f.page(), scale);
        QCOMPARE(differingPixels(OffscreenTextLayerView::textLayerImageForPage(f.page(), scale), before), 0);
        change(entry, scale);
        const QImage after = OffscreenTextLayerView::textLayerImageForPage(f.page(), scale);
        // Clearing the shared cache forces fresh to be drawn from the records. fresh is the
        // reference that after has to match, which shows after was not an outdated kept image.
        TextLayerImageCache::shared().clear();
        const QImage fresh = OffscreenTextLayerView::textLayerImageForPage(f.page(), scale);
        // Every change has to alter the pixels. For the scale row the sizes differ (1472 x 1728
        // before, 736 x 864 after), so differingPixels gives -1, which also passes.
        QVERIFY(differingPixels(after, before) != 0);
        QCOMPARE(differingPixels(after, fresh), 0);
        QCOMPARE(after.devicePixelRatio(), scale);
    }

    // A record added or deleted changes the layer too.
    void anAddedOrDeletedRecordIsDrawnAnew()
    {
        TextBoxFixture f;
        TextEntry* first = f.addEntry(QStringLiteral("first"), QRectF(100, 100, 300, 60));
        const QImage one = OffscreenTextLayerView::textLayerImageForPage(f.page(), 2);
        f.addEntry(QStringLiteral("second"), QRectF(100, 400, 300, 60));
        const QImage two = OffscreenTextLayerView::textLayerImageForPage(f.page(), 2);
        QVERIFY(differingPixels(one, two) > 0);
        // Deleting the first record through the context has to drop it from the layer. onlySecond
        // differs from two because the first box is gone, and from one because the second box is
        // present.
        f.context()->deleteObject(first);
        const QImage onlySecond = OffscreenTextLayerView::textLayerImageForPage(f.page(), 2);
        QVERIFY(differingPixels(onlySecond, two) > 0);
        QVERIFY(differingPixels(onlySecond, one) > 0);
    }

    // showTextForPage adds without removing: twice draws every box twice; boxes stay read-only.
    void showingTwiceAddsTwice()
    {
        TextBoxFixture f;
        f.addEntry(QStringLiteral("one"), QRectF(100, 100, 200, 40));
        f.addEntry(QStringLiteral("two"), QRectF(100, 300, 40, 200), true, false);
        auto view = std::make_shared<OffscreenTextLayerView>(QRectF(0, 0, 736, 864));
        view->showTextForPage(f.page());
        view->showTextForPage(f.page());
        // Two records shown twice give four subviews, because each call appends its boxes without
        // removing earlier ones.
        QCOMPARE(view->subviews().size(), size_t(4));
        for (const auto& child : view->subviews()) {
            // Every rebuilt box is inert: no user interaction, not selected, no delegate and no
            // link back to a managed record.
            auto* box = dynamic_cast<FlexibleTextView*>(child.get());
            QVERIFY(box);
            QVERIFY(!box->isUserInteractionEnabled());
            QVERIFY(!box->isSelected());
            QVERIFY(!box->delegate());
            QVERIFY(!box->textEntryManagedObject());
        }
        // The landscape record's box is turned and framed with its sides exchanged.
        auto* turned = dynamic_cast<FlexibleTextView*>(view->subviews()[1].get());
        if (!turned->isLandscape())
            turned = dynamic_cast<FlexibleTextView*>(view->subviews()[0].get());
        // The landscape record (100,300,40,200) yields a page frame of 240 x 80 while the box's
        // own bounds are 80 x 240, its sides exchanged by the turn.
        QCOMPARE(turned->frame(), QRectF(80, 280, 240, 80));
        QCOMPARE(turned->bounds().size(), QSizeF(80, 240));
    }
};

INKWARDEN_TEST_MAIN(TestOffscreenTextLayerView)

} // namespace test_OffscreenTextLayerView

#include "test_OffscreenTextLayerView.moc"
