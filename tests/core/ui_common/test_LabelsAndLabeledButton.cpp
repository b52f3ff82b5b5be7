/*
 * Tests three common interface pieces: the width and caption label of a labelled button, the
 * automatic font shrinking of an adjustable label, and an action label that fires when a touch
 * begins. Helpers in the anonymous namespace produce inputs with exact measured widths or line
 * heights, so that each table row pins one boundary. A small view counts target hits, and another
 * records which touch phases reach the view behind the label. Each test first switches the driver
 * to a manual clock.
 */
#include "core/ui_common/ActionLabel.h"
#include "core/ui_common/AdjustableLabel.h"
#include "core/ui_common/LabeledButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StringDrawing.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QTest>
#include <cmath>

namespace test_LabelsAndLabeledButton {

namespace {

// A text of "x", "r" and "i" whose width in the bold 13-point system font measures exactly `width`.
QString textOfWidth(int width)
{
    // The search tries up to 39 "x", 7 "r" and 7 "i" in that nested order and returns the first
    // mix that measures exactly `width`, which lets the table rows hit widths such as 31 and 32
    // precisely.
    const Font font = Font::boldSystemFontOfSize(13);
    for (int xs = 0; xs < 40; ++xs)
        for (int rs = 0; rs < 8; ++rs)
            for (int is = 0; is < 8; ++is) {
                const QString text = QString(xs, 'x') + QString(rs, 'r') + QString(is, 'i');
                if (StringDrawing::sizeWithFont(text, font).width() == width)
                    return text;
            }
    // An empty result means no mix matched; widthForCaption checks for this before comparing.
    return {};
}

// Height of one line of "Hi" at the given regular system font size; adjustableLabelFontSize uses
// it to size a label that holds exactly one line at a chosen point size.
double oneLine(double size)
{
    return StringDrawing::sizeWithFont("Hi", Font::systemFontOfSize(size)).height();
}

// A target for ActionLabel::setTarget that counts how many times its action ran.
class Counter : public View {
public:
    void hit() { ++hits; }
    int hits = 0;
};

// Records the touch phases it receives, to show whether a touch passed through the label to the
// view behind.
class TouchLog : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet&, Event*) override { phases << "began"; }
    void touchesEnded(const TouchSet&, Event*) override { phases << "ended"; }
    QStringList phases;
};

} // namespace

class TestLabelsAndLabeledButton : public QObject {
    Q_OBJECT
private slots:
    void init() { TestDriver::useManualClock(); }

    // The rows fit a width equal to the caption's measured width plus 20, with 51 as the floor: 31
    // gives 51 (31+20), 32 gives 52 and 200 gives 220. A null, empty or short caption gets the
    // minimum.
    void widthForCaption_data()
    {
        QTest::addColumn<QString>("caption"); // "<null>": none
        QTest::addColumn<int>("measured"); // -1: not a measured row
        QTest::addColumn<float>("expected");
        QTest::newRow("no caption") << "<null>" << -1 << 51.0f;
        QTest::newRow("empty") << "" << -1 << 51.0f;
        QTest::newRow("very short") << "OK" << -1 << 51.0f;
        QTest::newRow("31 wide: still the minimum") << textOfWidth(31) << 31 << 51.0f;
        QTest::newRow("32 wide") << textOfWidth(32) << 32 << 52.0f;
        QTest::newRow("60 wide") << textOfWidth(60) << 60 << 80.0f;
        QTest::newRow("200 wide") << textOfWidth(200) << 200 << 220.0f;
    }
    void widthForCaption()
    {
        QFETCH(QString, caption);
        QFETCH(int, measured);
        QFETCH(float, expected);
        // A measured row whose text came back empty would test nothing, so it fails here instead
        // of comparing.
        if (measured >= 0)
            QVERIFY2(!caption.isEmpty(), "no text of that width");
        QCOMPARE(LabeledButton::widthForCaption(caption == "<null>" ? QString() : caption), expected);
    }

    void captionLabel()
    {
        auto button = std::make_shared<LabeledButton>(QRectF(10, 20, 80, 31));
        Label* caption = button->captionLabel();
        QCOMPARE(caption->superview(), button.get());
        // The caption is 28 high inside the 31-high button and spans its full width, with the
        // origin at the button's own top left.
        QCOMPARE(caption->frame(), QRectF(0, 0, 80, 28));
        QCOMPARE(caption->font(), Font::boldSystemFontOfSize(13));
        QCOMPARE(caption->textColor(), QColor(Qt::white));
        QCOMPARE(caption->shadowColor(), QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3));
        QCOMPARE(caption->textAlignment(), TextAlignment::Center);
        QCOMPARE(caption->backgroundColor().alpha(), 0);
        QCOMPARE(button->buttonType(), ButtonType::Custom);

        // Over the button's content, also once the button has an image and a title.
        button->setBackgroundImage(ImageFixtures::solid(4, 4, Qt::red), ControlStateNormal);
        button->setImage(ImageFixtures::solid(4, 4, Qt::red), ControlStateNormal);
        button->setTitle("under", ControlStateNormal);
        button->setTitleColor(Qt::black, ControlStateNormal);
        button->layoutIfNeeded();
        // The caption stays the topmost subview even after an image, a background and a title are
        // added and laid out, so it is drawn over them.
        QCOMPARE(button->subviews().back().get(), static_cast<View*>(caption));
        caption->setText("Options");
        // At scale 2 the bright pixels (lightness above 230) can only come from the white caption,
        // because the image and background are red and the title is black.
        const QImage image = button->renderToImage(2);
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                white += ImageFixtures::pixel(image, x, y).lightness() > 230;
        QVERIFY(white > 30);

        // It widens with the button.
        button->setFrame(QRectF(10, 20, 120, 31));
        QCOMPARE(caption->frame(), QRectF(0, 0, 120, 28));
        // Taps on the caption reach the button.
        Window window;
        window.addSubview(button);
        TestDriver driver(&window);
        int taps = 0;
        button->addTarget(
            Guard(), [&] { ++taps; }, ControlEventTouchUpInside);
        // The window point (60, 30) lands at (50, 10) inside the button at (10, 20), which is
        // within the caption's frame (0, 0, 120, 28). The tap therefore hits the caption first and
        // must still reach the button's touch-up-inside action.
        driver.tap(QPointF(60, 30));
        QCOMPARE(taps, 1);
    }

    // The rows show how the tried sizes run. They start from the whole part of the default and
    // step down by 2: 20.5 tries 20, 18, 16 and 15 tries 15, 13, 11. With no fit the last size not
    // below the minimum is kept, so minimum 9 ends at 10. A minimum above the default's whole part
    // keeps the default itself (20.25 or 30 against 20.5 keep 20.5).
    void adjustableLabelFontSize_data()
    {
        QTest::addColumn<float>("defaultSize");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("heightOfOneLineAt"); // the label is as high as one line at this size
        QTest::addColumn<double>("height"); // when the column before is 0
        QTest::addColumn<double>("expected");
        QTest::newRow("fits at the default") << 20.0f << 8.0 << "Hi" << 0.0 << 100.0 << 20.0;
        QTest::newRow("a fractional default starts at its whole part")
            << 20.5f << 8.0 << "Hi" << 0.0 << 100.0 << 20.0;
        QTest::newRow("steps of two from 20.5") << 20.5f << 8.0 << "Hi" << 16.0 << 0.0 << 16.0;
        QTest::newRow("odd steps from 15") << 15.0f << 8.0 << "Hi" << 11.0 << 0.0 << 11.0;
        QTest::newRow("none fits: smallest tried not below the minimum")
            << 20.0f << 9.0 << "Hi" << 0.0 << 3.0 << 10.0;
        QTest::newRow("minimum above the default keeps the default")
            << 20.5f << 30.0 << "Hi" << 0.0 << 3.0 << 20.5;
        QTest::newRow("minimum at the default's whole part") << 20.5f << 20.0 << "Hi" << 0.0 << 3.0 << 20.0;
        QTest::newRow("minimum just above it keeps the default")
            << 20.5f << 20.25 << "Hi" << 0.0 << 3.0 << 20.5;
    }
    void adjustableLabelFontSize()
    {
        QFETCH(float, defaultSize);
        QFETCH(double, minimum);
        QFETCH(QString, text);
        QFETCH(double, heightOfOneLineAt);
        QFETCH(double, height);
        QFETCH(double, expected);
        if (heightOfOneLineAt > 0) {
            // The label is exactly one line tall at the target size, and the next larger step (two
            // points up) must be taller. Without that the expected size would not be the first one
            // that fits.
            height = oneLine(heightOfOneLineAt);
            QVERIFY(oneLine(heightOfOneLineAt + 2) > height);
        }
        AdjustableLabel label(QRectF(0, 0, 200, height));
        label.setNumberOfLines(0);
        label.setMinimumFontSize(minimum);
        label.setDefaultFontSize(defaultSize);
        QCOMPARE(label.defaultFontSize(), defaultSize);
        label.setText(text);
        QCOMPARE(label.text(), text);
        QCOMPARE(label.font().pointSize(), expected);
        QCOMPARE(label.font().fontName(), QString("Helvetica"));
    }

    void adjustableLabelMeasuresWrappedText()
    {
        // Two words that fit side by side at 12 points but not at 14: at 14 they wrap onto two
        // lines, which the one-line height does not hold.
        const Font bold12 = Font::boldSystemFontOfSize(12);
        const QString text = "Summer notes";
        const double width = StringDrawing::sizeWithFont(text, bold12).width() + 1;
        // Guards the premise: at 14 points the text no longer fits on one line in this width, so
        // it wraps and overflows the one-line height.
        QVERIFY(StringDrawing::sizeWithFont(text, bold12.fontWithSize(14)).width() > width);
        AdjustableLabel label(QRectF(0, 0, width, StringDrawing::sizeWithFont(text, bold12).height()));
        label.setFont(Font::boldSystemFontOfSize(30));
        label.setMinimumFontSize(8);
        label.setDefaultFontSize(20);
        label.setText(text);
        // The result keeps the bold face set earlier, resized to 12, which shows that the label
        // measures wrapped height and changes only the size.
        QCOMPARE(label.font(), bold12); // the label's own face, resized
    }

    void actionLabelActsOnTouchDown()
    {
        Window window;
        auto behind = std::make_shared<TouchLog>(QRectF(0, 0, 768, 1024));
        window.addSubview(behind);
        auto label = std::make_shared<ActionLabel>(QRectF(100, 100, 200, 30));
        label->setText("Choose a notebook");
        behind->addSubview(label);
        auto target = std::make_shared<Counter>();
        label->setTarget(target.get(), &Counter::hit);
        TestDriver driver(&window);

        // Off by default: the touch goes to the view behind.
        driver.tap(QPointF(150, 110));
        QCOMPARE(target->hits, 0);
        QCOMPARE(behind->phases, (QStringList { "began", "ended" }));
        behind->phases.clear();

        label->setUserInteractionEnabled(true);
        const int id = driver.began(QPointF(150, 110));
        // The action runs on touch-down, and the release adds no second hit.
        QCOMPARE(target->hits, 1); // at once, before the release
        driver.ended(id, QPointF(150, 110));
        QCOMPARE(target->hits, 1);
        QVERIFY(behind->phases.isEmpty()); // kept to itself

        // No action, no target, or a target that is gone: nothing.
        label->setTarget(target.get(), nullptr);
        driver.tap(QPointF(150, 110));
        label->setTarget(static_cast<QObject*>(nullptr), [&] { target->hit(); });
        driver.tap(QPointF(150, 110));
        QCOMPARE(target->hits, 1);
        int other = 0;
        {
            auto shortLived = std::make_shared<Counter>();
            label->setTarget(shortLived, [&] { ++other; });
            // Taps once while shortLived still exists, so `other` reaches 1; the tap after the
            // block must not raise it.
            driver.tap(QPointF(150, 110));
        }
        driver.tap(QPointF(150, 110));
        QCOMPARE(other, 1);
    }
};

INKWARDEN_TEST_MAIN(TestLabelsAndLabeledButton)

} // namespace test_LabelsAndLabeledButton

#include "test_LabelsAndLabeledButton.moc"
