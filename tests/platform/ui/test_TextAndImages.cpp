/*
 * Checks how labels, image views, the activity indicator and the progress bar measure and draw.
 * Each slot builds its widget alone or inside a Window that a TestDriver drives. It then compares
 * the widget's own geometry calls, such as drawnFont, textRect and contentModeRect, with pixels
 * sampled through ImageFixtures. init puts the run loop on a manual clock before every slot, so
 * RunLoop::main().advance steps animations by exact amounts. Data-driven slots pair a _data table
 * with a slot that QFETCHes the same columns in the same order.
 */
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/StringDrawing.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QPainter>
#include <QTest>
#include <cmath>

namespace test_TextAndImages {

namespace {

const QString kLong = "The quick brown fox jumps over the lazy dog";

double lineHeight(const Font& font)
{
    // Rounds the line height up to whole points. Taking 1e-9 off first keeps a value that float
    // error lifts just above a whole number at that number, e.g. 20.0000000001 - 1e-9 rounds up to
    // 20, not 21.
    return std::ceil(font.lineHeight() - 1e-9);
}

// Count of pixels that are clearly of `color` in the image.
int countNear(const QImage& image, const QColor& color, int tolerance = 40)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = ImageFixtures::pixel(image, x, y);
            // Only near-opaque pixels (alpha above 200) count, so antialiased edges and the clear
            // background are left out of the total.
            if (c.alpha() > 200 && ImageFixtures::near(c, color, tolerance))
                ++n;
        }
    return n;
}

} // namespace

class TestTextAndImages : public QObject {
    Q_OBJECT
private slots:
    // Runs before every slot. With a manual clock, timers only fire when a test advances the run
    // loop, so the animation checks below rely on the exact advance amounts.
    void init() { TestDriver::useManualClock(); }

    void labelShrinksOnlyOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("adjusts");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QString>(
            "expected"); // "17": unchanged; "fit": the largest whole size that fits; "min"
        // The label's default size is 17, so "17" means the label kept its font unchanged.
        QTest::newRow("fits already") << "Hello" << 200.0 << true << 1 << 8.0 << "17";
        QTest::newRow("shrinks to the largest size that fits") << kLong << 200.0 << true << 1 << 6.0 << "fit";
        // Minimum 14 is above the size kLong needs to fit 200 points, so shrinking stops at 14 and
        // the text still overflows; the slot checks this with widthAt(minimum) > width.
        QTest::newRow("stops at the minimum") << kLong << 200.0 << true << 1 << 14.0 << "min";
        QTest::newRow("not asked to shrink") << kLong << 200.0 << false << 1 << 6.0 << "17";
        // Shrinking happens only with numberOfLines 1. Both 2 and 0 (any number of lines) keep the
        // 17-point font.
        QTest::newRow("two lines never shrink") << kLong << 200.0 << true << 2 << 6.0 << "17";
        QTest::newRow("any lines never shrink") << kLong << 200.0 << true << 0 << 6.0 << "17";
    }
    void labelShrinksOnlyOneLine()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(bool, adjusts);
        QFETCH(int, lines);
        QFETCH(double, minimum);
        QFETCH(QString, expected);
        Label label(QRectF(0, 0, width, 60));
        label.setText(text);
        label.setNumberOfLines(lines);
        label.setMinimumFontSize(minimum);
        label.setAdjustsFontSizeToFitWidth(adjusts);
        // drawnFont is the font used for drawing after any shrink, while font() keeps the size
        // that was set. Only the size may differ: the name must match.
        const Font font = label.drawnFont();
        QCOMPARE(font.fontName(), label.font().fontName());
        // Width of the text laid out on one unwrapped line in the label's font at the given point
        // size.
        const auto widthAt = [&](double size) {
            return StringDrawing::sizeWithFont(text, label.font().fontWithSize(size)).width();
        };
        if (expected == "17") {
            QCOMPARE(font.pointSize(), 17.0);
        } else if (expected == "min") {
            QCOMPARE(font.pointSize(), minimum);
            QVERIFY(widthAt(minimum) > width);
        } else {
            // The "fit" case demands the largest whole size that fits: the text fits at size s but
            // not at s + 1. If kLong measured 195 at 12 and 212 at 13, the label must draw at 12.
            QVERIFY(font.pointSize() < 17 && font.pointSize() >= minimum);
            QCOMPARE(font.pointSize(), std::floor(font.pointSize()));
            QVERIFY(widthAt(font.pointSize()) <= width);
            QVERIFY(widthAt(font.pointSize() + 1) > width);
        }
    }

    void shrunkLineKeepsItsPlace_data()
    {
        QTest::addColumn<int>("adjustment");
        QTest::newRow("baselines") << int(Label::BaselineAdjustment::AlignBaselines);
        QTest::newRow("centres") << int(Label::BaselineAdjustment::AlignCenters);
        QTest::newRow("none") << int(Label::BaselineAdjustment::None);
    }
    void shrunkLineKeepsItsPlace()
    {
        QFETCH(int, adjustment);
        Label label(QRectF(0, 0, 150, 80));
        label.setFont(Font::fontWithName("Helvetica", 30));
        label.setAdjustsFontSizeToFitWidth(true);
        label.setMinimumFontSize(8);
        label.setBaselineAdjustment(Label::BaselineAdjustment(adjustment));
        label.setText("Original line");
        const Font big = label.font();
        // Top of the single 30-point line before any shrink, centred in the 80-high frame. A
        // rounded line height of 35 would give (80 - 35) / 2 = 22.5.
        const double originalTop = (80 - lineHeight(big)) / 2;
        // kLong forces a shrink below 20 points, and the expected textRect then depends on the
        // baseline mode under test.
        label.setText(kLong);
        const Font small = label.drawnFont();
        QVERIFY(small.pointSize() < 20);
        const QRectF rect = label.textRect();
        switch (Label::BaselineAdjustment(adjustment)) {
        case Label::BaselineAdjustment::AlignBaselines:
            // AlignBaselines: the smaller font's baseline (top plus ascender) lands where the
            // 30-point line's baseline was.
            QVERIFY(qAbs(rect.top() + small.ascender() - (originalTop + big.ascender())) < 1e-9);
            break;
        case Label::BaselineAdjustment::AlignCenters:
            // AlignCenters: the shrunk line is centred on the frame's middle, y = 40.
            QVERIFY(qAbs(rect.center().y() - 40) < 1e-9);
            break;
        case Label::BaselineAdjustment::None:
            // None: the shrunk line keeps the original line's top rather than its baseline or
            // centre.
            QCOMPARE(rect.top(), originalTop);
            break;
        }
    }

    void labelLines_data()
    {
        // With kLong wrapping to four lines, a fixed limit draws min(lines, 4). With 0, the label
        // draws as many lines as fit its height but never fewer than one, so a 5-point-high label
        // still draws a line.
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("height"); // of the label
        QTest::addColumn<int>("expectedLines"); // drawn
        QTest::newRow("one") << 1 << 200.0 << 1;
        QTest::newRow("at most two") << 2 << 200.0 << 2;
        QTest::newRow("any, room for all") << 0 << 200.0 << 4;
        QTest::newRow("any, room for three") << 0 << 70.0 << 3;
        QTest::newRow("any, lower than a line") << 0 << 5.0 << 1;
    }
    void labelLines()
    {
        QFETCH(int, lines);
        QFETCH(double, height);
        QFETCH(int, expectedLines);
        // Four lines at width 120 in Helvetica 17 (checked below).
        Label label(QRectF(0, 0, 120, height));
        label.setText(kLong);
        label.setNumberOfLines(lines);
        const double lh = label.font().lineHeight();
        // Wrapping at width 120 with height 0, meaning no height limit, gives four lines rounded
        // up to whole points; every row's expectation depends on that count.
        QCOMPARE(StringDrawing::sizeWithFont(kLong, label.font(), QSizeF(120, 0), LineBreakMode::WordWrap)
                     .height(),
            std::ceil(4 * lh - 1e-9));
        const QRectF rect = label.textRect();
        // textRect holds exactly the drawn lines, e.g. three lines of fractional height h give a
        // height of ceil(3h).
        QCOMPARE(rect.height(), std::ceil(expectedLines * lh - 1e-9));
        QCOMPARE(rect.center().y(), height / 2); // the block is centred
        // sizeThatFits: one line is the whole width; more lines wrap to the width asked.
        const QSizeF fits = label.sizeThatFits(QSizeF(120, 0));
        if (lines == 1)
            QCOMPARE(fits, StringDrawing::sizeWithFont(kLong, label.font()));
        else
            QCOMPARE(fits.height(), std::ceil((lines ? lines : 4) * lh - 1e-9));
    }

    void labelColoursShadowAndHighlight()
    {
        Label label(QRectF(0, 0, 120, 40));
        label.setFont(Font::boldSystemFontOfSize(24));
        label.setText("Mmm");
        label.setTextColor(QColor(0, 0, 255));
        // Rendered at scale 1 onto a clear image, so any pixel the label leaves untouched has
        // alpha 0.
        const QImage plain = label.renderToImage(1);
        QVERIFY(countNear(plain, QColor(0, 0, 255)) > 20);
        QCOMPARE(ImageFixtures::pixel(plain, 0, 0).alpha(), 0); // clear background

        // Highlighted without a highlighted colour: nothing changes.
        label.setHighlighted(true);
        // With no highlighted colour set, the highlighted label must be pixel-identical to the
        // plain one.
        QCOMPARE(label.renderToImage(1), plain);
        label.setHighlightedTextColor(QColor(255, 0, 0));
        const QImage highlighted = label.renderToImage(1);
        QVERIFY(countNear(highlighted, QColor(255, 0, 0)) > 20);
        // Not one blue pixel remains, so the highlighted colour replaces the text colour entirely.
        QCOMPARE(countNear(highlighted, QColor(0, 0, 255)), 0);

        label.setHighlighted(false);
        label.setShadowColor(QColor(0, 255, 0));
        label.setShadowOffset(QSizeF(3, 3));
        const QImage shadowed = label.renderToImage(1);
        QVERIFY(countNear(shadowed, QColor(0, 255, 0)) > 10);

        // Labels take no touches unless turned on.
        Window window;
        // behind fills the 768 x 1024 window. The label at (100, 100, 100, 40) lies over it, and
        // the point (150, 120) is inside both.
        auto behind = std::make_shared<View>(QRectF(0, 0, 768, 1024));
        auto over = std::make_shared<Label>(QRectF(100, 100, 100, 40));
        window.addSubview(behind);
        window.addSubview(over);
        TestDriver driver(&window);
        // A label with user interaction off is skipped by hit testing, so the view behind receives
        // the point.
        QCOMPARE(driver.hitTest(QPointF(150, 120)), behind.get());
        over->setUserInteractionEnabled(true);
        QCOMPARE(driver.hitTest(QPointF(150, 120)), over.get());
    }

    void labelRedrawsWhatChangedSinceItLastDrew_data()
    {
        // A label drawn once, then changed: it must look like a label made with the new value.
        QTest::addColumn<QString>("change");
        QTest::newRow("text") << "text";
        QTest::newRow("font") << "font";
        QTest::newRow("narrower") << "width";
        QTest::newRow("lower") << "height";
        QTest::newRow("alignment") << "alignment";
        QTest::newRow("lines") << "lines";
        QTest::newRow("line breaks") << "breaks";
        QTest::newRow("shrinking") << "shrink";
        QTest::newRow("baseline") << "baseline";
    }
    void labelRedrawsWhatChangedSinceItLastDrew()
    {
        QFETCH(QString, change);
        // Builds the two-line, 17-point label and optionally applies one change at creation.
        // make(change) is the reference: a label that had the new value from the start.
        const auto make = [](const QString& applied) {
            auto label = std::make_shared<Label>(QRectF(10, 10, 220, 60));
            label->setText("Shelf of notebooks by the window, second row from the top, left side");
            label->setFont(Font::systemFontOfSize(17));
            label->setNumberOfLines(2);
            label->setBaselineAdjustment(Label::BaselineAdjustment::None);
            label->setMinimumFontSize(8);
            if (applied == "text")
                label->setText("Another title that wraps differently here");
            else if (applied == "font")
                label->setFont(Font::boldSystemFontOfSize(21));
            else if (applied == "width")
                label->setFrame(QRectF(10, 10, 120, 60));
            else if (applied == "height")
                label->setFrame(QRectF(10, 10, 220, 22));
            else if (applied == "alignment")
                label->setTextAlignment(TextAlignment::Right);
            else if (applied == "lines")
                label->setNumberOfLines(1);
            else if (applied == "breaks")
                label->setLineBreakMode(LineBreakMode::HeadTruncation);
            else if (applied == "shrink") {
                label->setNumberOfLines(1);
                label->setAdjustsFontSizeToFitWidth(true);
            } else if (applied == "baseline") {
                label->setNumberOfLines(1);
                label->setAdjustsFontSizeToFitWidth(true);
                label->setBaselineAdjustment(Label::BaselineAdjustment::AlignBaselines);
            }
            return label;
        };
        // The shrinking rows start from a shrunk one-line label, so the baseline is what changes.
        const QString before = change == "baseline" ? QStringLiteral("shrink") : QString();
        Window window;
        window.setBackgroundColor(Qt::white);
        // The live label starts in the before state and is first checked against a fresh one, so
        // any later mismatch comes only from the change made after drawing.
        auto changed = make(before);
        window.addSubview(changed);
        TestDriver driver(&window);
        const QImage first = driver.renderScene(1);
        QCOMPARE(changed->renderToImage(1), make(before)->renderToImage(1));
        if (change == "text")
            changed->setText("Another title that wraps differently here");
        else if (change == "font")
            changed->setFont(Font::boldSystemFontOfSize(21));
        else if (change == "width")
            changed->setFrame(QRectF(10, 10, 120, 60));
        else if (change == "height")
            changed->setFrame(QRectF(10, 10, 220, 22));
        else if (change == "alignment")
            changed->setTextAlignment(TextAlignment::Right);
        else if (change == "lines")
            changed->setNumberOfLines(1);
        else if (change == "breaks")
            changed->setLineBreakMode(LineBreakMode::HeadTruncation);
        else if (change == "shrink") {
            changed->setNumberOfLines(1);
            changed->setAdjustsFontSizeToFitWidth(true);
        } else if (change == "baseline")
            changed->setBaselineAdjustment(Label::BaselineAdjustment::AlignBaselines);
        driver.flush();
        const QImage after = driver.renderScene(1);
        // The scene must differ from the first render. A label that kept its earlier drawing would
        // fail here.
        QVERIFY(after != first);
        const QImage expected = make(change)->renderToImage(1);
        // The changed label must render exactly like one built with the change from the start.
        QCOMPARE(changed->renderToImage(1), expected);
        // The scene shows the same picture as a fresh label in its place.
        changed->removeFromSuperview();
        // The fresh label takes the same frame, so the whole scene must match pixel for pixel.
        window.addSubview(make(change));
        QCOMPARE(after, driver.renderScene(1));
    }

    void contentModes_data()
    {
        // For a 40 x 20 picture in a 100 x 100 view, aspect fit scales by min(100/40, 100/20) =
        // 2.5 to 100 x 50, centred at y = 25. Aspect fill scales by the max, 5, to 200 x 100,
        // centred at x = -50. Centre leaves (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRectF>("expected");
        // A 40 x 20 picture in (0, 0, 100, 100).
        QTest::newRow("scale to fill") << int(ContentMode::ScaleToFill) << QRectF(0, 0, 100, 100);
        QTest::newRow("aspect fit") << int(ContentMode::ScaleAspectFit) << QRectF(0, 25, 100, 50);
        QTest::newRow("aspect fill") << int(ContentMode::ScaleAspectFill) << QRectF(-50, 0, 200, 100);
        QTest::newRow("centre") << int(ContentMode::Center) << QRectF(30, 40, 40, 20);
        QTest::newRow("top") << int(ContentMode::Top) << QRectF(30, 0, 40, 20);
        QTest::newRow("bottom") << int(ContentMode::Bottom) << QRectF(30, 80, 40, 20);
        QTest::newRow("left") << int(ContentMode::Left) << QRectF(0, 40, 40, 20);
        QTest::newRow("right") << int(ContentMode::Right) << QRectF(60, 40, 40, 20);
        QTest::newRow("top left") << int(ContentMode::TopLeft) << QRectF(0, 0, 40, 20);
        QTest::newRow("bottom right") << int(ContentMode::BottomRight) << QRectF(60, 80, 40, 20);
    }
    void contentModes()
    {
        QFETCH(int, mode);
        QFETCH(QRectF, expected);
        // contentModeRect takes the mode, the content size and the bounds to place it in.
        QCOMPARE(contentModeRect(ContentMode(mode), QSizeF(40, 20), QRectF(0, 0, 100, 100)), expected);
        // Drawn there: inside red, outside clear (where the rect lies within the view).
        ImageView view(QRectF(0, 0, 100, 100));
        // An 80 x 40 image at scale 2 has a point size of 40 x 20, the size given to
        // contentModeRect above.
        view.setImage(ImageFixtures::solid(80, 40, Qt::red, 2));
        view.setContentMode(ContentMode(mode));
        const QImage shown = view.renderToImage(1);
        // Samples the centre of the part of the rect inside the view, since aspect fill spills
        // past the view's edges.
        const QPointF inside = expected.intersected(QRectF(0, 0, 100, 100)).center();
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(shown, int(inside.x()), int(inside.y())), Qt::red));
        // Checked only when a row above the rect is inside the view: the pixel just above its top
        // must stay clear.
        if (expected.top() > 1)
            QCOMPARE(ImageFixtures::pixel(shown, int(inside.x()), int(expected.top()) - 1).alpha(), 0);
    }

    void largeImagesShrinkWithTheirPixelsAndSizes()
    {
        // A picture many times the view's size is drawn through a shrunk copy. A new picture shows
        // at once; while the view changes size each size shows the whole picture; at rest the view
        // looks as a fresh one does.
        const auto halves = [](const QColor& left, const QColor& right) {
            // 800 x 400 pixels, eight times the view's width: the left half is one colour and the
            // right half another.
            QImage image(800, 400, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&image);
            p.fillRect(0, 0, 400, 400, left);
            p.fillRect(400, 0, 400, 400, right);
            return image;
        };
        ImageView view(QRectF(0, 0, 100, 50));
        view.setImage(halves(Qt::red, Qt::blue));
        QImage drawn = view.renderToImage(1);
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(drawn, 10, 25), Qt::red, 8));
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(drawn, 90, 25), Qt::blue, 8));
        // The new picture must show on the very next render, with green replacing red on the left.
        view.setImage(halves(Qt::green, Qt::blue));
        drawn = view.renderToImage(1);
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(drawn, 10, 25), Qt::green, 8));
        // Sizes shrink and then grow from 40 back to 48. At each size, the left edge must be green
        // and the right edge blue, so the whole picture is drawn.
        for (int width : { 96, 80, 64, 40, 48 }) {
            view.setFrame(QRectF(0, 0, width, width / 2));
            drawn = view.renderToImage(1);
            // Sampled on the middle row: the height is width / 2, so the centre is at width / 4.
            const int y = width / 4;
            QVERIFY2(ImageFixtures::near(ImageFixtures::pixel(drawn, 1, y), Qt::green, 8), qPrintable(QString::number(width)));
            QVERIFY2(ImageFixtures::near(ImageFixtures::pixel(drawn, width - 2, y), Qt::blue, 8), qPrintable(QString::number(width)));
        }
        view.renderToImage(1);
        ImageView fresh(QRectF(0, 0, 48, 24));
        fresh.setImage(halves(Qt::green, Qt::blue));
        // Once at rest, the resized view must match a fresh view made at the final 48 x 24 size.
        QCOMPARE(view.renderToImage(1), fresh.renderToImage(1));
    }

    // Pictures in the ink engine's byte order are drawn on screen from a copy in the raster
    // engine's order: the window must show each picture itself, never an earlier one's copy.
    void inkOrderedPicturesShowAsThemselves()
    {
        const auto ink = [](const QColor& color, QImage::Format format) {
            // Drawn in RGBA8888 and then converted to the requested format, so both variants carry
            // the same picture in different byte orders.
            QImage image(400, 200, QImage::Format_RGBA8888_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(color, 6));
            p.drawEllipse(20, 20, 360, 160);
            p.end();
            return image.convertToFormat(format);
        };
        constexpr auto kInk = QImage::Format_RGBA8888_Premultiplied;
        constexpr auto kRaster = QImage::Format_ARGB32_Premultiplied;
        Window window;
        window.setBackgroundColor(Qt::white);
        auto view = std::make_shared<ImageView>(QRectF(10, 30, 200, 100));
        window.addSubview(view);
        const auto shownWith = [&](const QImage& image, const QImage& highlighted) {
            view->setImage(image);
            view->setHighlightedImage(highlighted);
            // Highlighted only when a highlighted image is given; a null QImage means none.
            view->setHighlighted(!highlighted.isNull());
            return window.renderScene(2);
        };
        // The second colour is translucent (alpha 160), so premultiplied values are compared as
        // well as opaque ones.
        for (const QColor& color : { QColor(Qt::red), QColor(20, 40, 200, 160) }) {
            const QImage shown = shownWith(ink(color, kInk), QImage());
            // Each pass sets a new picture and then its other-ordered twin, and both scenes must
            // match. A copy kept from an earlier picture would show the wrong ring.
            QCOMPARE(shown, shownWith(ink(color, kRaster), QImage()));
            // At render scale 2, pixel (40, 160) is window point (20, 80), which must fall on the
            // ring's left edge.
            QVERIFY(shown.pixelColor(40, 160) != QColor(Qt::white)); // the ring's left edge
        }
        const QImage highlighted = shownWith(ink(Qt::red, kInk), ink(Qt::green, kInk));
        QCOMPARE(highlighted, shownWith(ink(Qt::red, kRaster), ink(Qt::green, kRaster)));
        // Highlighting must change the scene, so the highlighted ink image is actually the one
        // drawn.
        QVERIFY(highlighted != shownWith(ink(Qt::red, kInk), QImage()));
    }

    void imageViewSizesToItsImageAndAnimates()
    {
        const QImage red = ImageFixtures::solid(80, 40, Qt::red, 2);
        // An image view built from an image takes the image's point size as its frame: 80 x 40
        // pixels at scale 2 give 40 x 20.
        ImageView view(red);
        QCOMPARE(view.frame(), QRectF(0, 0, 40, 20));
        QVERIFY(!view.isUserInteractionEnabled());
        view.setHighlightedImage(ImageFixtures::solid(80, 40, Qt::blue, 2));
        view.setHighlighted(true);
        QCOMPARE(ImageFixtures::pixel(view.shownImage(), 1, 1), QColor(Qt::blue));
        view.setHighlighted(false);

        view.setAnimationImages(
            { ImageFixtures::solid(4, 4, Qt::green), ImageFixtures::solid(4, 4, Qt::yellow) });
        // Two frames over 0.2 s, so each lasts 0.1 s, and advancing 0.1 shows the second frame,
        // yellow.
        view.setAnimationDuration(0.2);
        view.setAnimationRepeatCount(1);
        view.startAnimating();
        QCOMPARE(ImageFixtures::pixel(view.shownImage(), 1, 1), QColor(Qt::green));
        RunLoop::main().advance(0.1);
        // Rendered at the view's 40 x 20 size, so (20, 10) is its middle.
        QCOMPARE(ImageFixtures::pixel(view.renderToImage(1), 20, 10), QColor(Qt::yellow));
        RunLoop::main().advance(0.2); // one cycle only: back to the still image
        QVERIFY(!view.isAnimating());
        // After the single cycle the still red image returns, not the blue highlighted one,
        // because highlighting was turned off.
        QCOMPARE(ImageFixtures::pixel(view.shownImage(), 1, 1), QColor(Qt::red));
    }

    void activityIndicatorTurnsWithTheClock()
    {
        ActivityIndicatorView spinner(ActivityIndicatorView::Style::WhiteLarge);
        // The style sets the frame size: WhiteLarge is 37 x 37 and Gray is 20 x 20.
        QCOMPARE(spinner.frame(), QRectF(0, 0, 37, 37));
        QVERIFY(spinner.isHidden()); // stopped and hiding
        spinner.startAnimating();
        QVERIFY(!spinner.isHidden());
        QCOMPARE(spinner.currentStep(), 0);
        const QImage first = spinner.renderToImage(2);
        // After 0.25 s the indicator is at step 3. After 1 s in total it is back at step 0 and
        // draws exactly as it did at the start.
        RunLoop::main().advance(0.25);
        QCOMPARE(spinner.currentStep(), 3);
        QVERIFY(spinner.renderToImage(2) != first);
        RunLoop::main().advance(0.75);
        QCOMPARE(spinner.currentStep(), 0);
        QCOMPARE(spinner.renderToImage(2), first);
        spinner.stopAnimating();
        QVERIFY(spinner.isHidden());
        // With hidesWhenStopped turned off, a stopped indicator becomes visible at once.
        spinner.setHidesWhenStopped(false);
        QVERIFY(!spinner.isHidden());
        QCOMPARE(ActivityIndicatorView(ActivityIndicatorView::Style::Gray).frame().size(), QSizeF(20, 20));
    }

    void progressViewFillsToItsProgress()
    {
        ProgressView bar(QRectF(0, 0, 100, 20));
        // Progress is clamped, so 1.5 reads back as 1.0.
        bar.setProgress(1.5f);
        QCOMPARE(bar.progress(), 1.0f);
        bar.setProgress(0.5f);
        QCOMPARE(bar.frame().height(), 20.0); // the height given
        const QImage image = bar.renderToImage(1);
        // At 0.5 the left half is filled: x = 25 lies in the bar and x = 75 in the track.
        const QColor filled = ImageFixtures::pixel(image, 25, 10);
        const QColor empty = ImageFixtures::pixel(image, 75, 10);
        QVERIFY(filled.blue() > filled.red() + 80); // blue bar
        QVERIFY(qAbs(empty.red() - empty.blue()) < 30); // grey track
    }
};

INKWARDEN_TEST_MAIN(TestTextAndImages)

} // namespace test_TextAndImages

#include "test_TextAndImages.moc"
