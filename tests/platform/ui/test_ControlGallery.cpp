// Every control in its main states in one window, rendered to a PNG for looking at by eye
// (INKWARDEN_SCREENSHOT_DIR, else the temporary folder), with a few pixels checked.
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

namespace test_ControlGallery {

namespace {

// A small picture drawn at scale 2: a rounded square with a white star.
QImage icon(const QColor& color, double side = 22)
{
    // The pixel size is twice the point size, and with a device pixel ratio of 2 the image
    // measures side x side points, 22 x 22 by default.
    QImage image(int(side * 2), int(side * 2), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The one-point inset keeps the antialiased edge inside the image; the corners have a 5-point
    // radius.
    p.drawRoundedRect(QRectF(1, 1, side - 2, side - 2), 5, 5);
    QPainterPath star;
    const QPointF c(side / 2, side / 2);
    // Ten vertices alternate between an outer radius of 0.38·side and an inner radius of
    // 0.18·side, 36 degrees apart, starting straight up at -π/2. For side 22 the tips sit 8.36
    // points from the centre and the notches 3.96.
    for (int i = 0; i < 10; ++i) {
        const double r = (i % 2 ? 0.18 : 0.38) * side;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        // The first vertex starts the path and each later one extends it.
        i ? star.lineTo(pt) : star.moveTo(pt);
    }
    star.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(star);
    return image;
}

// A 60 x 31 pill for stretchable backgrounds, with 14-point caps.
QImage pill(const QColor& top, const QColor& bottom)
{
    // 120 x 62 pixels at ratio 2 gives the 60 x 31 point pill, and the gradient runs down its
    // 31-point height.
    QImage image(120, 62, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 31);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setBrush(g);
    p.setPen(QPen(bottom.darker(160), 1));
    // The half-point inset keeps the one-point outline inside the image; the 14-point corner
    // radius matches the 14-point stretch margins used by the custom buttons.
    p.drawRoundedRect(QRectF(0.5, 0.5, 59, 30), 14, 14);
    return image;
}

// Bold 13-point heading that labels each section of the gallery.
std::shared_ptr<Label> caption(
    const QString& text, const QRectF& frame, const QColor& color = QColor(70, 72, 78))
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::boldSystemFontOfSize(13));
    label->setTextColor(color);
    label->setText(text);
    return label;
}

// Plain coloured backdrop for controls drawn light on dark.
std::shared_ptr<View> panel(const QRectF& frame, const QColor& color)
{
    auto v = std::make_shared<View>(frame);
    v->setBackgroundColor(color);
    return v;
}

} // namespace

class TestControlGallery : public QObject {
    Q_OBJECT
private slots:
    // The manual clock makes the spinners' frames repeatable; the only time that passes is the
    // explicit advance before rendering.
    void init() { TestDriver::useManualClock(); }

    void gallery()
    {
        Window window;
        window.setBackgroundColor(QColor(228, 230, 234));
        // All controls hang off root, which covers 768 x 1004 points starting 20 points down the
        // window.
        auto root = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        window.addSubview(root);
        // The driver flushes and renders this window.
        TestDriver driver(&window);

        // Buttons: rounded rect in its four states, then custom ones.
        root->addSubview(caption("Buttons", QRectF(20, 10, 300, 20)));
        const QStringList states { "Normal", "Pressed", "Selected", "Disabled" };
        QList<std::shared_ptr<Button>> rounded;
        // One button per state, 130 points apart: index 1 is highlighted, 2 is selected and 3 is
        // disabled.
        for (int i = 0; i < 4; ++i) {
            auto b = std::make_shared<Button>(QRectF(20 + i * 130, 36, 118, 37), ButtonType::RoundedRect);
            b->setTitle(states[i], ControlStateNormal);
            b->setHighlighted(i == 1);
            b->setSelected(i == 2);
            b->setEnabled(i != 3);
            root->addSubview(b);
            rounded << b;
        }
        // The 14-point left and right margins keep the rounded caps unscaled while the middle
        // stretches to the 118-point width.
        const StretchableImage blue(pill(QColor(90, 150, 240), QColor(30, 90, 200)), QMarginsF(14, 0, 14, 0));
        const StretchableImage darkPill(
            pill(QColor(90, 90, 96), QColor(30, 30, 34)), QMarginsF(14, 0, 14, 0));
        QList<std::shared_ptr<Button>> custom;
        for (int i = 0; i < 4; ++i) {
            // No button type is given, so these buttons show only their background images; the
            // selected one switches to the dark pill.
            auto b = std::make_shared<Button>(QRectF(20 + i * 130, 84, 118, 31));
            b->setBackgroundImage(blue, ControlStateNormal);
            b->setBackgroundImage(darkPill, ControlStateSelected);
            b->setTitle(states[i], ControlStateNormal);
            b->setTitleShadowColor(QColor(0, 0, 0, 120), ControlStateNormal);
            b->setHighlighted(i == 1);
            b->setSelected(i == 2);
            b->setEnabled(i != 3);
            root->addSubview(b);
            custom << b;
        }
        auto withImage = std::make_shared<Button>(QRectF(540, 36, 130, 37), ButtonType::RoundedRect);
        withImage->setImage(icon(QColor(240, 160, 40)), ControlStateNormal);
        // The leading space separates the title from the image.
        withImage->setTitle(" Star", ControlStateNormal);
        root->addSubview(withImage);
        auto glowing = std::make_shared<Button>(QRectF(690, 34, 40, 40));
        glowing->setImage(icon(QColor(60, 70, 90), 30), ControlStateNormal);
        glowing->setShowsTouchWhenHighlighted(true);
        // Held highlighted so the touch glow is in the rendered picture; the pixel check near the
        // end tests for it.
        glowing->setHighlighted(true);
        root->addSubview(glowing);
        // The same icon appears in normal, highlighted and disabled buttons, so the automatic
        // darkening and fading can be compared side by side.
        auto imageOnly = std::make_shared<Button>(QRectF(560, 82, 36, 36));
        imageOnly->setImage(icon(QColor(200, 60, 60), 30), ControlStateNormal);
        root->addSubview(imageOnly);
        auto imagePressed = std::make_shared<Button>(QRectF(610, 82, 36, 36));
        imagePressed->setImage(icon(QColor(200, 60, 60), 30), ControlStateNormal);
        imagePressed->setHighlighted(true);
        root->addSubview(imagePressed);
        auto imageDisabled = std::make_shared<Button>(QRectF(660, 82, 36, 36));
        imageDisabled->setImage(icon(QColor(200, 60, 60), 30), ControlStateNormal);
        imageDisabled->setEnabled(false);
        root->addSubview(imageDisabled);

        // Labels.
        root->addSubview(caption("Labels", QRectF(20, 130, 300, 20)));
        auto plain = std::make_shared<Label>(QRectF(20, 156, 220, 24));
        plain->setText("A plain label, 17 points");
        root->addSubview(plain);
        auto shadowed = std::make_shared<Label>(QRectF(20, 186, 220, 30));
        shadowed->setFont(Font::boldSystemFontOfSize(20));
        shadowed->setTextColor(QColor(70, 72, 80));
        shadowed->setShadowColor(Qt::white);
        shadowed->setShadowOffset(QSizeF(0, 1));
        shadowed->setText("Bold with a shadow");
        root->addSubview(shadowed);
        auto shrunk = std::make_shared<Label>(QRectF(260, 156, 220, 24));
        shrunk->setBackgroundColor(Qt::white);
        // The font may shrink down to 9 points to fit the 220-point width.
        shrunk->setAdjustsFontSizeToFitWidth(true);
        shrunk->setMinimumFontSize(9);
        shrunk->setText("This longer line shrinks its font to fit its width");
        root->addSubview(shrunk);
        auto truncated = std::make_shared<Label>(QRectF(260, 186, 220, 24));
        truncated->setBackgroundColor(Qt::white);
        // No shrinking is set, so this text is cut off at the label's width.
        truncated->setText("This line is cut off at its tail end");
        root->addSubview(truncated);
        auto lines = std::make_shared<Label>(QRectF(500, 152, 240, 70));
        // Zero places no limit on the number of lines.
        lines->setNumberOfLines(0);
        lines->setFont(Font::systemFontOfSize(14));
        lines->setTextAlignment(TextAlignment::Center);
        lines->setText("Centred text on as many lines as it needs, wrapped between words.");
        root->addSubview(lines);
        auto highlighted = std::make_shared<Label>(QRectF(20, 220, 220, 24));
        highlighted->setHighlightedTextColor(QColor(30, 100, 230));
        // The highlighted colour is used only because the label is highlighted.
        highlighted->setHighlighted(true);
        highlighted->setText("Highlighted label");
        root->addSubview(highlighted);

        // Switches, segmented controls, slider.
        root->addSubview(caption("Switches, segments, slider", QRectF(20, 260, 300, 20)));
        // Zero-sized frames: a switch takes its own fixed size, which test_Controls shows is 79 x
        // 27, so only the origins matter here.
        auto off = std::make_shared<Switch>(QRectF(20, 290, 0, 0));
        auto on = std::make_shared<Switch>(QRectF(115, 290, 0, 0));
        on->setOn(true);
        auto disabled = std::make_shared<Switch>(QRectF(210, 290, 0, 0));
        disabled->setOn(true);
        disabled->setEnabled(false);
        for (const auto& s : { off, on, disabled })
            root->addSubview(s);
        auto segPlain = std::make_shared<SegmentedControl>(
            QRectF(310, 284, 250, 40), QList<QVariant> { "Left", "Middle", "Right" });
        segPlain->setSelectedSegmentIndex(1);
        root->addSubview(segPlain);
        // Full-width dark strip behind the bar-style controls.
        auto segBarPanel = panel(QRectF(0, 336, 768, 50), QColor(26, 27, 30));
        root->addSubview(segBarPanel);
        // The fully transparent first icon leaves a segment that shows only the white star.
        auto segBar = std::make_shared<SegmentedControl>(QRectF(20, 10, 150, 30),
            QList<QVariant> {
                icon(QColor(0, 0, 0, 0), 18), icon(QColor(90, 180, 90), 18), icon(QColor(200, 90, 60), 18) });
        segBar->setSegmentedControlStyle(SegmentedControl::Style::Bar);
        segBar->setSelectedSegmentIndex(0);
        segBarPanel->addSubview(segBar);
        auto segBarText = std::make_shared<SegmentedControl>(
            QRectF(190, 10, 220, 30), QList<QVariant> { "Pen", "Marker", "Eraser" });
        segBarText->setSegmentedControlStyle(SegmentedControl::Style::Bar);
        segBarText->setSelectedSegmentIndex(2);
        segBarPanel->addSubview(segBarText);
        auto slider = std::make_shared<Slider>(QRectF(580, 292, 170, 23));
        slider->setValue(0.35f);
        root->addSubview(slider);
        // At y 349 this slider sits over the dark strip, which spans y 336 to 386 in root.
        auto sliderOff = std::make_shared<Slider>(QRectF(440, 349, 170, 23));
        sliderOff->setValue(0.7f);
        root->addSubview(sliderOff);
        sliderOff->setEnabled(false);

        // Page controls, indicators, progress on a dark panel.
        root->addSubview(caption("Pages, activity, progress", QRectF(20, 400, 300, 20)));
        // Dark panel, so the white spinners and page dots are visible.
        auto dark = panel(QRectF(20, 426, 728, 100), QColor(40, 42, 48));
        root->addSubview(dark);
        auto pages = std::make_shared<PageControl>(QRectF(10, 10, 200, 36));
        pages->setNumberOfPages(6);
        pages->setCurrentPage(2);
        dark->addSubview(pages);
        auto large = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::WhiteLarge);
        large->setFrame(QRectF(240, 10, 37, 37));
        large->startAnimating();
        dark->addSubview(large);
        auto small = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::White);
        small->setFrame(QRectF(300, 18, 20, 20));
        small->startAnimating();
        dark->addSubview(small);
        auto barProgress = std::make_shared<ProgressView>(QRectF(350, 22, 170, 11), ProgressView::Style::Bar);
        barProgress->setProgress(0.6f);
        dark->addSubview(barProgress);
        // A translucent black box holding its own spinner and progress bar, drawn over the dark
        // panel.
        auto box = std::make_shared<View>(QRectF(550, 5, 160, 90));
        box->setBackgroundColor(QColor(0, 0, 0, 150));
        dark->addSubview(box);
        auto boxSpinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::WhiteLarge);
        boxSpinner->setFrame(QRectF(61, 8, 37, 37));
        boxSpinner->startAnimating();
        box->addSubview(boxSpinner);
        auto boxBar = std::make_shared<ProgressView>(QRectF(20, 58, 120, 10));
        boxBar->setProgress(0.4f);
        box->addSubview(boxBar);
        // The grey spinner is placed on the light background.
        auto grey = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
        grey->setFrame(QRectF(20, 545, 20, 20));
        grey->startAnimating();
        root->addSubview(grey);
        auto progress = std::make_shared<ProgressView>(QRectF(60, 550, 200, 10));
        progress->setProgress(0.75f);
        root->addSubview(progress);

        // Image views in three content modes over a frame.
        root->addSubview(caption("Image views: fill, fit, centre", QRectF(300, 540, 300, 20)));
        // A 40-point icon in 100 x 60 frames: fill stretches it to 100 x 60, fit scales it to 60 x
        // 60, and centre leaves it at 40 x 40.
        const QImage picture = icon(QColor(60, 140, 200), 40);
        const QList<ContentMode> modes { ContentMode::ScaleToFill, ContentMode::ScaleAspectFit,
            ContentMode::Center };
        for (int i = 0; i < modes.size(); ++i) {
            auto frame = std::make_shared<ImageView>(QRectF(300 + i * 120, 566, 100, 60));
            frame->setBackgroundColor(Qt::white);
            frame->setImage(picture);
            frame->setContentMode(modes[i]);
            root->addSubview(frame);
        }

        // Toolbars.
        root->addSubview(caption("Toolbars", QRectF(20, 650, 300, 20)));
        auto black = std::make_shared<Toolbar>(QRectF(0, 676, 768, 44));
        black->setBarStyle(BarStyle::Black);
        auto toolSeg
            = std::make_shared<SegmentedControl>(QRectF(0, 0, 120, 30), QList<QVariant> { "L", "C", "R" });
        toolSeg->setSegmentedControlStyle(SegmentedControl::Style::Bar);
        toolSeg->setSelectedSegmentIndex(0);
        auto toolLabel = std::make_shared<Label>(QRectF(0, 0, 60, 40));
        toolLabel->setFont(Font::boldSystemFontOfSize(12));
        toolLabel->setTextColor(Qt::white);
        toolLabel->setTextAlignment(TextAlignment::Center);
        toolLabel->setText("Helvetica");
        // Item order on the black bar: custom label, 30-point fixed space, segmented control,
        // flexible space, plain item, bordered item, flexible space, Done.
        auto bordered = BarButtonItem::withTitle("Bordered", BarButtonItem::Style::Bordered);
        // The transparent icon leaves just the white star on the plain item.
        auto plainItem = BarButtonItem::withImage(icon(QColor(0, 0, 0, 0), 24), BarButtonItem::Style::Plain);
        black->setItems({ BarButtonItem::withCustomView(toolLabel), BarButtonItem::fixedSpace(30),
            BarButtonItem::withCustomView(toolSeg), BarButtonItem::flexibleSpace(), plainItem, bordered,
            BarButtonItem::flexibleSpace(), BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Done) });
        root->addSubview(black);
        auto standard = std::make_shared<Toolbar>(QRectF(0, 730, 768, 44));
        auto cancel = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Cancel);
        auto save = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Save);
        auto pressedItem = BarButtonItem::withTitle("Pressed", BarButtonItem::Style::Bordered);
        standard->setItems(
            { cancel, BarButtonItem::flexibleSpace(), pressedItem, BarButtonItem::flexibleSpace(), save });
        root->addSubview(standard);
        auto translucent = std::make_shared<Toolbar>(QRectF(0, 784, 768, 44));
        translucent->setBarStyle(BarStyle::BlackTranslucent);
        auto disabledItem = BarButtonItem::withTitle("Disabled", BarButtonItem::Style::Bordered);
        disabledItem->setEnabled(false);
        translucent->setItems({ BarButtonItem::withTitle("Plain", BarButtonItem::Style::Plain),
            BarButtonItem::flexibleSpace(), disabledItem });
        root->addSubview(translucent);

        // The flush lays out the toolbars, so viewForItem has a view to return for the pressed
        // item.
        driver.flush();
        // The cast assumes each toolbar item's view is a Control; it is held highlighted for the
        // picture.
        static_cast<Control*>(standard->viewForItem(pressedItem.get()))->setHighlighted(true);
        // Moves the manual clock a quarter second, so the spinners render part way through their
        // turn.
        RunLoop::main().advance(0.25); // the spinners turn a few steps
        // Rendered at scale 2, so each point is two pixels.
        const QImage scene = driver.renderScene(2);

        // save returns the written path, so an empty result means the PNG was not written.
        QVERIFY(!TestPictures::save(scene, "control-gallery.png").isEmpty());

        // Window point -> pixel of the scale-2 picture.
        auto at = [&](const View* v, QPointF p) {
            // A null target view converts to window coordinates, and doubling gives the pixel in
            // the scale-2 picture.
            const QPointF w = v->convertPointToView(p, nullptr) * 2;
            return ImageFixtures::pixel(scene, int(w.x()), int(w.y()));
        };
        // Counts as blue when blue is above 180 and at least 80 more than red.
        auto isBlue = [](const QColor& c) { return c.blue() > 180 && c.blue() > c.red() + 80; };
        QVERIFY(ImageFixtures::near(at(rounded[0].get(), QPointF(8, 18)), Qt::white, 12)); // white chrome
        QVERIFY(isBlue(at(rounded[1].get(), QPointF(8, 18)))); // pressed: blue
        QVERIFY(isBlue(at(custom[0].get(), QPointF(30, 15)))); // stretched background
        // The selected custom button shows the dark pill, so its blue stays low.
        QVERIFY(at(custom[2].get(), QPointF(8, 15)).blue() < 120); // selected background
        QVERIFY(isBlue(at(on.get(), QPointF(12, 13)))); // on: blue track
        // Near the right end of the off switch the track is not blue.
        QVERIFY(!isBlue(at(off.get(), QPointF(60, 13))));
        QVERIFY(ImageFixtures::near(at(glowing.get(), QPointF(20, 20)), Qt::white, 30)); // glow
        QVERIFY(isBlue(at(segPlain.get(), QPointF(125, 6)))); // selected segment
        // The current page's dot is nearly pure white, within 8 per channel.
        QVERIFY(ImageFixtures::near(at(pages.get(), QPointF(92, 18)), Qt::white, 8)); // current page's dot
        QVERIFY(at(pages.get(), QPointF(76, 18)).red() < 140); // another page's, dimmer
        QVERIFY(isBlue(at(progress.get(), QPointF(40, 5)))); // progress fill
        // Middle of the black bar, near its bottom edge.
        const QColor blackBar = at(black.get(), QPointF(384, 40));
        QVERIFY(blackBar.red() < 30 && blackBar.green() < 30);
        // The Save item is drawn in the blue style checked here.
        QVERIFY(isBlue(at(standard->viewForItem(save.get()), QPointF(10, 15)))); // done style
    }
};

INKWARDEN_TEST_MAIN(TestControlGallery)

} // namespace test_ControlGallery

#include "test_ControlGallery.moc"
