// Text boxes, their keyboard bar and pickers as they show, rendered at scale 2 to PNGs for looking
// at by eye (INKWARDEN_SCREENSHOT_DIR, else the temporary folder), with a few pixels checked.
#include "page_objects/text/ColorPickerViewController.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/FontOptionsViewController.h"
#include "page_objects/text/FontPickerViewController.h"
#include "page_objects/text/TextBoxOutlineView.h"
#include "page_objects/text/TextInputAccessoryView.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/TestAccess.h"

#include <QTest>

namespace test_TextGallery {

namespace {

// A page-like background: cream paper with blue rules.
std::shared_ptr<View> paper(const QRectF& frame)
{
    // A 16 x 32 tile that is cream with its bottom row blue, so repeating it as the background
    // gives one rule every 32 tile pixels.
    QImage tile(16, 32, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor(252, 249, 240));
    for (int x = 0; x < 16; ++x)
        tile.setPixelColor(x, 31, QColor(170, 195, 230));
    auto view = std::make_shared<View>(frame);
    view->setBackgroundPattern(tile);
    return view;
}

// The bar's delegate: it ignores every action so that the gallery shows the controls without
// anything reacting to them.
class Owner : public View, public TextInputAccessoryViewDeletage {
public:
    explicit Owner(const QRectF& frame) : View(frame) { }
    void textInputAccessoryDoneAction() override { }
    void textInputAccessoryFontLineSizeAction() override { }
    void textInputAccessoryFontChangedAction(const Font&) override { }
    void textInputAccessoryFontSizeChangedAction(int) override { }
    void textInputAccessoryColorChangedAction(const QColor&) override { }
    void textInputAccessoryTextAlignmentChangedAction(int) override { }
    void previousKeyPressed() override { }
    void nextKeyPressed() override { }
};

// Builds the scene: a manual clock, the on-screen keyboard off, a dark owner view 20 points below
// the window's top, the paper page at (16,40), and one keyboard bar shared by every box.
struct Screen {
    Screen()
        : driver(&window)
    {
        TestDriver::useManualClock();
        // With the on-screen keyboard off, the bar shows alone at the bottom of the window, as on
        // a desktop, which the dark bar pixel check relies on.
        Keyboard::setOnScreenKeyboardEnabled(false);
        window.makeKeyWindow();
        owner = std::make_shared<Owner>(QRectF(0, 20, 768, 1004));
        owner->setBackgroundColor(QColor(90, 84, 78));
        window.addSubview(owner);
        page = paper(QRectF(16, 40, 736, 864));
        owner->addSubview(page);
        bar = std::make_shared<TextInputAccessoryView>(QRectF(0, 0, 0, 44));
        bar->setDelegate(owner.get());
    }
    // Restores the keyboard setting changed in the constructor so later tests start from the
    // default.
    ~Screen() { TestAccess::resetOnScreenKeyboardSetting(); }

    // Turned boxes get their rotation before setFrame so the frame is applied to the turned box.
    // The text is set and reported by hand, as typing would report it.
    std::shared_ptr<FlexibleTextView> box(const QRectF& frame, const QString& text, bool landscape = false)
    {
        auto b = std::make_shared<FlexibleTextView>(frame);
        if (landscape) {
            b->setIsLandscape(true);
            b->setTransform(Geometry::makeRotation(-M_PI / 2));
            b->setFrame(frame);
        }
        b->setFont(Font::fontWithName(QStringLiteral("ArialMT"), 26));
        b->setFontColor(QColor(25, 45, 90));
        b->textView()->setInputAccessoryView(bar);
        page->addSubview(b);
        b->textView()->setText(text);
        b->textViewDidChange(b->textView());
        return b;
    }

    // window is declared before driver, so it is constructed first and driver gets a built window;
    // owner, page and bar are made in the constructor body.
    Window window;
    TestDriver driver;
    std::shared_ptr<Owner> owner;
    std::shared_ptr<View> page;
    std::shared_ptr<TextInputAccessoryView> bar;
};

} // namespace

class TestTextGallery : public QObject {
    Q_OBJECT
private slots:
    // A selected box being edited, a plain one and a turned one, with the bar at the bottom.
    void boxesAndTheBar()
    {
        Screen s;
        auto plain = s.box(QRectF(60, 60, 400, 100), QStringLiteral("Groceries: apples, bread,\nand coffee"));
        auto turned = s.box(QRectF(560, 120, 100, 360), QStringLiteral("Along the long side"), true);
        auto edited = s.box(QRectF(80, 360, 420, 160), QStringLiteral("Call Maria about the\nbook club on Thursday"));
        edited->setEditMode(true);
        // Advancing one second on the manual clock lets the timed steps of entering edit mode run
        // before the scene is rendered.
        s.driver.advance(1);
        const QImage scene = s.driver.renderScene(2);
        TestPictures::save(scene, QStringLiteral("text-boxes-and-bar.png"));
        // The outline of the edited box and the black bar at the bottom.
        const QRectF outline = edited->convertRectToView(QRectF(10, 10, 1, 1), nullptr);
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(scene, int(outline.x() * 2 + 1), int(outline.y() * 2 + 1) + 20),
            TextBoxOutlineView::outlineColor(), 40));
        // x 1200 of 1536 pixels and y 2 * (1024 - 22) = 2004 fall inside the 44-point bar at the
        // bottom of the 1024-point window, which has to be dark.
        const QColor barPixel = ImageFixtures::pixel(scene, 1200, 2 * (1024 - 22));
        QVERIFY(barPixel.value() < 80);
        // Only the box in edit mode shows its close button.
        QVERIFY(!edited->closeButton()->isHidden());
        QVERIFY(plain->closeButton()->isHidden());
        QVERIFY(turned->closeButton()->isHidden());
        const QImage toolbar = s.driver.renderView(s.bar.get(), 2);
        TestPictures::save(toolbar, QStringLiteral("text-keyboard-bar.png"));
    }

    // The font list in its popover, then a family's styles, then the colour swatches.
    void pickers()
    {
        Screen s;
        auto edited = s.box(QRectF(80, 500, 420, 120), QStringLiteral("Pick a font"));
        edited->setEditMode(true);
        s.driver.advance(1);
        // The current font is set before the picker opens, so the list opens with it current.
        s.bar->setCurrentFontName(QStringLiteral("TimesNewRomanPSMT"));
        s.bar->fontButtonAction();
        s.driver.advance(1);
        TestPictures::save(s.driver.renderScene(2), QStringLiteral("text-font-picker.png"));
        auto* navigation = static_cast<NavigationController*>(s.bar->fontsPopover()->contentViewController());
        auto* families = dynamic_cast<FontPickerViewController*>(navigation->topViewController());
        QVERIFY(families);
        // The picker lists fonts by family name, so the row is found as "Times New Roman", not by
        // the font's own name.
        const int times = int(families->families().indexOf(QStringLiteral("Times New Roman")));
        QVERIFY(times >= 0);
        // Tapping the row's accessory pushes that family's styles, which is checked below as a
        // FontOptionsViewController on top.
        families->tableViewAccessoryButtonTappedForRowWithIndexPath(
            families->tableView(), IndexPath::indexPathForRow(times, 0));
        s.driver.advance(1);
        QVERIFY(dynamic_cast<FontOptionsViewController*>(navigation->topViewController()));
        TestPictures::save(s.driver.renderScene(2), QStringLiteral("text-font-styles.png"));

        // The colour is set before the colour picker opens, so the picker opens with it selected.
        s.bar->setCurrentTextColorHex(0x1E6FD9);
        s.bar->colorButtonAction();
        s.driver.advance(1);
        TestPictures::save(s.driver.renderScene(2), QStringLiteral("text-color-picker.png"));
        auto* colours = static_cast<NavigationController*>(s.bar->colorsPopover()->contentViewController());
        auto* picker = dynamic_cast<ColorPickerViewController*>(colours->topViewController());
        QVERIFY(picker);
        QVERIFY(picker->selectedColorPointer()->frame().x() > 0); // on the blue swatch
    }
};

INKWARDEN_TEST_MAIN(TestTextGallery)

} // namespace test_TextGallery

#include "test_TextGallery.moc"
