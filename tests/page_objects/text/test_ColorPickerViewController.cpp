// The colour picker: its size, the marker on the swatch of the colour in use (or left where it
// rests), and taps reporting the swatch's colour, the marked one too.
#include "core/ui_common/ColorAdditions.h"
#include "page_objects/text/ColorPickerViewController.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_ColorPickerViewController {

namespace {

// Records every reported colour as its hex integer, in the order of the calls, so a test can
// compare the whole sequence of taps with one list.
class Recorder : public ColorPickerViewDelegate {
public:
    void colorPickerColorSelected(const QColor& color) override { chosen << ColorAdditions::hexValue(color); }
    QList<int> chosen;
};

// Walks the picker's scroll view subviews and returns the first Control whose background colour
// has this hex value. Subviews that are not Controls are skipped. Returns nullptr when no swatch
// matches, as for 0x123456.
Control* swatchOf(ColorPickerViewController& picker, int hex)
{
    for (const auto& child : picker.scrollView()->subviews()) {
        auto* swatch = dynamic_cast<Control*>(child.get());
        if (swatch && ColorAdditions::hexValue(swatch->backgroundColor()) == hex)
            return swatch;
    }
    return nullptr;
}

} // namespace

class TestColorPickerViewController : public QObject {
    Q_OBJECT
private slots:
    // Two colours are expected to have a swatch, so the marker sits on it. The third has none, so
    // the marker stays where it rests.
    void marksTheColourInUse_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("marked");
        QTest::newRow("black") << 0x000000 << true;
        QTest::newRow("a blue of the palette") << 0x1E6FD9 << true;
        QTest::newRow("a colour no swatch has") << 0x123456 << false;
    }
    void marksTheColourInUse()
    {
        QFETCH(int, selected);
        QFETCH(bool, marked);
        ColorPickerViewController picker;
        picker.setSelectedColorHex(selected);
        // Asking for the view builds the swatches, so they exist before the checks below.
        picker.view();
        QCOMPARE(picker.contentSizeForViewInPopover(), QSizeF(320, 416));
        QCOMPARE(picker.scrollView()->contentSize(), QSizeF(320, 416));
        QCOMPARE(ColorPickerViewController::swatchColors().size(), 30);
        // The marker is compared by its centre only, so its size may differ from a swatch's.
        const QPointF marker = picker.selectedColorPointer()->center();
        if (marked) {
            QCOMPARE(marker, swatchOf(picker, selected)->center());
        } else {
            QVERIFY(marker.x() < 0); // where it rests, marking nothing
        }
    }

    void tapsReportTheSwatchColour()
    {
        Window window;
        TestDriver driver(&window);
        TestDriver::useManualClock();
        auto picker = std::make_shared<ColorPickerViewController>();
        Recorder recorder;
        picker->setDelegate(&recorder);
        picker->setSelectedColorHex(0xF08A24);
        // The frame is set before the view joins the window so taps land at known window points.
        // The flush below lays it out before the swatches are looked up.
        picker->view()->setFrame(QRectF(100, 100, 320, 416));
        window.addSubview(picker->view());
        driver.flush();
        Control* orange = swatchOf(*picker, 0xF08A24);
        Control* green = swatchOf(*picker, 0x417505);
        QVERIFY(orange && green);
        QVERIFY(driver.tapView(orange)); // the marked one still reports
        QVERIFY(driver.tapView(green));
        QCOMPARE(recorder.chosen, (QList<int> { 0xF08A24, 0x417505 }));
        // Tapping green moves the marker off the orange swatch and onto green's centre.
        QCOMPARE(picker->selectedColorPointer()->center(), green->center());
    }
};

INKWARDEN_TEST_MAIN(TestColorPickerViewController)

} // namespace test_ColorPickerViewController

#include "test_ColorPickerViewController.moc"
