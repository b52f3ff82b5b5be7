// The keyboard bar of text boxes: hold-to-repeat on the test clock, the size limits, refresh, the
// popovers (one at a time), Done, and the bar showing at the bottom of a desktop window while a
// box is edited.
#include "core/ui_common/ColorAdditions.h"
#include "page_objects/text/ColorPickerViewController.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/FontPickerViewController.h"
#include "page_objects/text/TextInputAccessoryView.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_TextInputAccessoryView {

namespace {

class BarOwner : public View, public TextInputAccessoryViewDeletage {
public:
    BarOwner() : View(QRectF(0, 20, 768, 1004)) { }
    void textInputAccessoryDoneAction() override { log << "done"; }
    void textInputAccessoryFontLineSizeAction() override { log << "line"; }
    void textInputAccessoryFontChangedAction(const Font& font) override { log << "font " + font.fontName(); }
    void textInputAccessoryFontSizeChangedAction(int size) override { sizes << size; }
    void textInputAccessoryColorChangedAction(const QColor& color) override { log << "colour " + color.name(); }
    void textInputAccessoryTextAlignmentChangedAction(int alignment) override
    {
        log << QStringLiteral("align %1").arg(alignment);
    }
    void previousKeyPressed() override { log << "previous"; }
    void nextKeyPressed() override { log << "next"; }

    QStringList log;
    QList<int> sizes;
};

struct Bar {
    Bar()
        : driver(&window)
    {
        TestDriver::useManualClock();
        window.makeKeyWindow();
        owner = std::make_shared<BarOwner>();
        window.addSubview(owner);
        bar = std::make_shared<TextInputAccessoryView>(QRectF(0, 960, 768, 44));
        bar->setDelegate(owner.get());
        bar->setCurrentFontName(QStringLiteral("ArialMT"));
        bar->setCurrentFontSize(24);
        bar->setCurrentTextColorHex(0x336699);
        bar->refresh();
        owner->addSubview(bar);
        driver.flush();
    }
    QPointF centre(View* view) const { return view->convertPointToView(view->bounds().center(), nullptr); }

    Window window;
    TestDriver driver;
    std::shared_ptr<BarOwner> owner;
    std::shared_ptr<TextInputAccessoryView> bar;
};

} // namespace

class TestTextInputAccessoryView : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TestAccess::resetOnScreenKeyboardSetting(); }

    // Holding "plus": +1 at once, nothing more in the first second, then +5 every 0.1 s until the
    // release; one timer, so a second press within the first second does not double the steps.
    void holdToRepeat()
    {
        Bar b;
        const int touch = b.driver.began(b.centre(b.bar->largerButton()));
        QCOMPARE(b.owner->sizes, QList<int> { 25 });
        b.driver.advance(0.95);
        QCOMPARE(b.owner->sizes, QList<int> { 25 });
        b.driver.advance(0.1); // 1.05 s
        QCOMPARE(b.owner->sizes, (QList<int> { 25, 30 }));
        b.driver.advance(0.3); // 1.35 s: three more
        QCOMPARE(b.owner->sizes, (QList<int> { 25, 30, 35, 40, 45 }));
        b.driver.ended(touch);
        QVERIFY(!b.bar->isRepeating());
        QVERIFY(!b.bar->buttonDepressed());
        b.driver.advance(2);
        QCOMPARE(b.owner->sizes.size(), 5);
        QCOMPARE(b.bar->fontSizeLabel()->text(), QStringLiteral("45"));

        // Press, release and press again within the first second: the first press's repeat is
        // gone, the second's comes 1.0 s after it.
        b.owner->sizes.clear();
        b.driver.tap(b.centre(b.bar->largerButton()));
        b.driver.advance(0.5);
        const int again = b.driver.began(b.centre(b.bar->largerButton()));
        b.driver.advance(0.6); // 1.1 s after the first press, 0.6 s after the second
        QCOMPARE(b.owner->sizes, (QList<int> { 46, 47 }));
        b.driver.advance(0.45); // 1.05 s after the second
        QCOMPARE(b.owner->sizes, (QList<int> { 46, 47, 52 }));
        b.driver.ended(again);
    }

    // Size steps stay within 10 to 500 and still report the size.
    void sizeLimits_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("larger");
        QTest::addColumn<int>("expected");
        QTest::newRow("minus at 10") << 10 << false << 10;
        QTest::newRow("plus at 500") << 500 << true << 500;
        QTest::newRow("minus from 11") << 11 << false << 10;
    }
    void sizeLimits()
    {
        QFETCH(int, start);
        QFETCH(bool, larger);
        QFETCH(int, expected);
        Bar b;
        b.bar->setCurrentFontSize(start);
        b.driver.tap(b.centre(larger ? b.bar->largerButton() : b.bar->smallerButton()));
        QCOMPARE(b.owner->sizes, QList<int> { expected });
        QCOMPARE(b.bar->currentFontSize(), expected);
        QCOMPARE(b.bar->fontSizeLabel()->text(), QString::number(expected));
    }

    // Caret keys repeat the same way; dragging off the key ends the repeats like a release.
    void caretKeyRepeatsAndDragOffStops()
    {
        Bar b;
        const QPointF key = b.centre(b.bar->leftButton());
        const int touch = b.driver.began(key);
        QCOMPARE(b.owner->log, QStringList { "previous" });
        b.driver.advance(1.25);
        QCOMPARE(b.owner->log.size(), 4); // at 0, 1.0, 1.1 and 1.2 s
        b.driver.moved(touch, key + QPointF(0, -300)); // far off the key
        QVERIFY(!b.bar->buttonDepressed());
        b.driver.advance(1);
        QCOMPARE(b.owner->log.size(), 4);
        b.driver.ended(touch, key + QPointF(0, -300));
        b.driver.tap(b.centre(b.bar->rightButton()));
        QCOMPARE(b.owner->log.last(), QStringLiteral("next"));
    }

    void refreshShowsTheCurrentValues()
    {
        Bar b;
        b.bar->setCurrentFontName(QStringLiteral("TimesNewRomanPS-BoldMT"));
        b.bar->setCurrentFontSize(31);
        b.bar->setCurrentTextColorHex(0xFF8000);
        b.bar->setCurrentTextAlignment(2);
        b.bar->refresh();
        QCOMPARE(b.bar->fontNameLabel()->text(), QStringLiteral("Times New Roman"));
        QCOMPARE(b.bar->fontSizeLabel()->text(), QStringLiteral("31"));
        QCOMPARE(b.bar->colorView()->backgroundColor(), QColor(255, 128, 0));
        QCOMPARE(b.bar->textAlignmentSegmentedControl()->selectedSegmentIndex(), 2);
    }

    // One popover at a time; a second tap on the open one's button does nothing; a choice is
    // reported, shown and closes the popover; Done closes everything first.
    void popovers()
    {
        Bar b;
        b.driver.tap(b.centre(b.bar->fontButton()));
        b.driver.advance(1);
        QVERIFY(b.bar->fontsPopover() && b.bar->fontsPopover()->isPopoverVisible());
        PopoverController* fonts = b.bar->fontsPopover();
        QCOMPARE(fonts->popoverArrowDirection(), PopoverArrowDirectionDown);
        b.driver.tap(b.centre(b.bar->fontButton()));
        QCOMPARE(b.bar->fontsPopover(), fonts);

        b.driver.tap(b.centre(b.bar->colorButton()));
        b.driver.advance(1);
        QVERIFY(!b.bar->fontsPopover());
        QVERIFY(b.bar->colorsPopover() && b.bar->colorsPopover()->isPopoverVisible());
        auto* navigation = static_cast<NavigationController*>(b.bar->colorsPopover()->contentViewController());
        auto* picker = dynamic_cast<ColorPickerViewController*>(navigation->topViewController());
        QVERIFY(picker);
        QCOMPARE(picker->selectedColorHex(), 0x336699);
        Control* red = nullptr;
        for (const auto& child : picker->scrollView()->subviews()) {
            auto* swatch = dynamic_cast<Control*>(child.get());
            if (swatch && ColorAdditions::hexValue(swatch->backgroundColor()) == 0xD0021B)
                red = swatch;
        }
        QVERIFY(red);
        QVERIFY(b.driver.tapView(red));
        b.driver.advance(1);
        QCOMPARE(b.owner->log, QStringList { "colour #d0021b" });
        QCOMPARE(b.bar->currentTextColorHex(), 0xD0021B);
        QVERIFY(!b.bar->colorsPopover());

        b.driver.tap(b.centre(b.bar->fontButton()));
        b.driver.advance(1);
        auto* fontNavigation = static_cast<NavigationController*>(b.bar->fontsPopover()->contentViewController());
        auto* fontPicker = dynamic_cast<FontPickerViewController*>(fontNavigation->topViewController());
        QVERIFY(fontPicker);
        QCOMPARE(fontPicker->currentFont(), QStringLiteral("ArialMT"));
        b.bar->fontPickerViewControllerDidSelectFont(fontPicker, Font::fontWithName("CourierNewPS-BoldMT", 10));
        QCOMPARE(b.bar->fontNameLabel()->text(), QStringLiteral("Courier New"));
        QCOMPARE(b.bar->currentFontName(), QStringLiteral("CourierNewPS-BoldMT"));
        QVERIFY(!b.bar->fontsPopover());

        b.driver.tap(b.centre(b.bar->fontButton()));
        b.driver.advance(1);
        b.bar->doneItem()->performAction(); // the bar lies above popovers on the keyboard
        QVERIFY(!b.bar->fontsPopover());
        QCOMPARE(b.owner->log.last(), QStringLiteral("done"));
    }

    // A closed picker, still fading out, has no way back to the bar (which may be gone by then).
    void closedPickersCannotCallBack()
    {
        Bar b;
        b.driver.tap(b.centre(b.bar->fontButton()));
        b.driver.advance(1);
        auto* navigation = static_cast<NavigationController*>(b.bar->fontsPopover()->contentViewController());
        const std::shared_ptr<ViewController> kept = navigation->viewControllers().front();
        auto* picker = dynamic_cast<FontPickerViewController*>(kept.get());
        QVERIFY(picker && picker->delegate());
        b.bar->closeAllPopovers();
        QVERIFY(!picker->delegate());
        picker->tableViewDidSelectRowAtIndexPath(picker->tableView(), IndexPath::indexPathForRow(0, 0));
        QVERIFY(b.owner->log.isEmpty());
    }

    // A tap outside a popover closes all of them.
    void outsideTapClosesThePopovers()
    {
        Bar b;
        b.driver.tap(b.centre(b.bar->fontButton()));
        b.driver.advance(1);
        QVERIFY(b.driver.tapOutsideOverlays(QPointF(700, 100)));
        b.driver.advance(1);
        QVERIFY(!b.bar->fontsPopover());
        QVERIFY(!b.bar->colorsPopover());
    }

    // On a desktop (no on-screen keyboard) the bar alone shows at the bottom of the window while
    // a box is edited, showing the box's font, size, colour and alignment; it goes when editing
    // ends.
    void showsAtTheBottomWhileABoxIsEdited()
    {
        Keyboard::setOnScreenKeyboardEnabled(false);
        Window window;
        TestDriver driver(&window);
        TestDriver::useManualClock();
        window.makeKeyWindow();
        auto bar = std::make_shared<TextInputAccessoryView>(QRectF(0, 0, 0, 44));
        auto box = std::make_shared<FlexibleTextView>(QRectF(100, 200, 300, 150));
        box->setFont(Font::fontWithName(QStringLiteral("Helvetica-Bold"), 28));
        box->setFontColor(QColor(0, 128, 255));
        box->setTextAlignment(1);
        box->textView()->setInputAccessoryView(bar);
        window.addSubview(box);
        box->setEditMode(true);
        driver.advance(1);
        Keyboard* keyboard = Keyboard::forWindow(&window);
        QVERIFY(keyboard->isShown());
        QVERIFY(bar->window());
        const QRectF shown = bar->convertRectToView(bar->bounds(), nullptr);
        QCOMPARE(shown, QRectF(0, 1024 - 44, 768, 44));
        QCOMPARE(bar->fontNameLabel()->text(), QStringLiteral("Helvetica"));
        QCOMPARE(bar->currentFontSize(), 28);
        QCOMPARE(bar->currentTextColorHex(), 0x0080FF);
        QCOMPARE(bar->currentTextAlignment(), 1);
        box->setEditMode(false);
        driver.advance(1);
        QVERIFY(!keyboard->isShown());
    }
};

INKWARDEN_TEST_MAIN(TestTextInputAccessoryView)

} // namespace test_TextInputAccessoryView

#include "test_TextInputAccessoryView.moc"
