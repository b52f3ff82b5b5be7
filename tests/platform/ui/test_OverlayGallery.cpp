// Popovers, navigation bars, action sheets and alerts as they show, rendered to PNGs for looking
// at by eye (INKWARDEN_SCREENSHOT_DIR, else the temporary folder), with a few pixels checked.
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/PopoverPresentation.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QDir>
#include <QTest>

namespace test_OverlayGallery {

namespace {

// A list of rows for popover content.
std::shared_ptr<ViewController> listController(
    const QString& title, const QStringList& rows, const QSizeF& size)
{
    // Each row is a 44-point label inset 12 points on both sides, with a 1-point divider on its
    // last line; row 2's label is at y 88 and its divider at y 131.
    auto vc = std::make_shared<ViewController>();
    vc->setTitle(title);
    // The popover takes its content size from this value.
    vc->setContentSizeForViewInPopover(size);
    const auto root = vc->view();
    root->setBackgroundColor(Qt::white);
    for (int i = 0; i < rows.size(); ++i) {
        auto label = std::make_shared<Label>(QRectF(12, 44 * i, size.width() - 24, 44));
        label->setText(rows[i]);
        label->setFont(Font::boldSystemFontOfSize(17));
        root->addSubview(label);
        auto line = std::make_shared<View>(QRectF(0, 44 * i + 43, size.width(), 1));
        line->setBackgroundColor(QColor(224, 224, 224));
        root->addSubview(line);
    }
    return vc;
}

// A shared scene: a key window, a root view starting 20 points down, and a toolbar holding Fonts
// and Share pushed apart by a flexible space; popovers in the tests anchor to these items. Member
// order matters: window is declared before driver, so it exists when driver(&window) is built.
struct Screen {
    Screen()
        : driver(&window)
    {
        window.makeKeyWindow();
        root = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        root->setBackgroundColor(QColor(200, 190, 170));
        window.addSubview(root);
        toolbar = std::make_shared<Toolbar>(QRectF(0, 0, 768, 44));
        fonts = BarButtonItem::withTitle("Fonts", BarButtonItem::Style::Bordered);
        share = BarButtonItem::withTitle("Share", BarButtonItem::Style::Bordered);
        toolbar->setItems({ fonts, BarButtonItem::flexibleSpace(), share });
        root->addSubview(toolbar);
        // Flushed before any test code touches the scene.
        driver.flush();
    }
    QColor at(const QImage& image, const QPointF& windowPoint) const
    {
        // Scenes are rendered at scale 2, so window point (100, 30) reads pixel (200, 60);
        // fractions are truncated.
        return ImageFixtures::pixel(image, int(windowPoint.x() * 2), int(windowPoint.y() * 2));
    }
    Window window;
    TestDriver driver;
    std::shared_ptr<View> root;
    std::shared_ptr<Toolbar> toolbar;
    std::shared_ptr<BarButtonItem> fonts;
    std::shared_ptr<BarButtonItem> share;
};

bool isDark(const QColor& c)
{
    // Blue may go up to 110, so a dark frame with a blue tint still counts as dark.
    return c.red() < 90 && c.green() < 90 && c.blue() < 110;
}

} // namespace

class TestOverlayGallery : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
    }

    // A popover holding a two-level stack, presented up from the Fonts item, plus an action sheet
    // anchored to a small view near the bottom. Both are shown without animation, rendered at
    // scale 2 and saved, then checked at a few points.
    void popoverWithANavigationBarAndASheet()
    {
        Screen s;
        auto families
            = listController("Fonts", { "Arial", "Courier", "Helvetica", "Times" }, QSizeF(300, 400));
        families->navigationItem()->setBackBarButtonItem(
            BarButtonItem::withTitle(localized("Back"), BarButtonItem::Style::Bordered));
        auto nav = std::make_shared<NavigationController>(families);
        auto styles = listController("Styles", { "Regular", "Bold", "Italic" }, QSizeF(300, 400));
        styles->navigationItem()->setRightBarButtonItem(
            BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Done));
        nav->pushViewController(styles, false);
        PopoverController popover(nav);
        popover.presentPopoverFromBarButtonItem(s.fonts.get(), PopoverArrowDirectionUp, false);

        auto sheet = std::make_shared<ActionSheet>(localized("DeleteNotebookConfirmation"), nullptr,
            localized("Cancel"), localized("YesDeleteNotebook"), QStringList { localized("MoveToMainShelf") });
        auto anchor = std::make_shared<View>(QRectF(560, 900, 60, 60));
        anchor->setBackgroundColor(QColor(120, 110, 100));
        s.root->addSubview(anchor);
        sheet->showFromRect(anchor->bounds(), anchor.get(), false);
        // One advance lets both overlays settle before rendering.
        s.driver.advance(1);
        const QImage image = s.driver.renderScene(2);
        QVERIFY(!TestPictures::save(image, "overlay-popover-sheet.png").isEmpty());

        QCOMPARE(int(popover.popoverArrowDirection()), int(PopoverArrowDirectionUp));
        const QRectF frame = popover.popoverFrame();
        const QRectF content = popover.contentFrame();
        // The dark frame around the content, the bar inside it dark too, the rows white.
        QVERIFY(isDark(s.at(image, QPointF(content.left() - 4, content.center().y()))));
        // 4 points below the content top falls inside the 44-point bar.
        QVERIFY(isDark(s.at(image, QPointF(content.left() + 150, content.top() + 4))));
        // 44 + 30 points below the top and 10 in from the right lands in the white area of the
        // first row; a channel difference of up to 8 is allowed.
        QVERIFY(ImageFixtures::near(
            s.at(image, QPointF(content.right() - 10, content.top() + 44 + 30)), Qt::white, 8));
        // The arrow's tip region under the Fonts button is dark; beside the arrow the screen shows.
        const QRectF button = s.fonts->view()->convertRectToView(s.fonts->view()->bounds(), nullptr);
        // 16 points below the popover frame's top, straight under the button, is the arrow.
        QVERIFY(isDark(s.at(image, QPointF(button.center().x(), frame.top() + 16))));
        QVERIFY(!isDark(s.at(image, QPointF(frame.right() - 3, frame.top() + 3))));
        // The sheet: the destructive button red.
        Button* destructive = sheet->buttonAtIndex(0);
        const QColor red = s.at(image, destructive->convertPointToView(QPointF(20, 22), nullptr));
        QVERIFY(red.red() > 150 && red.green() < 90);
        // The anchor sits near the bottom of the screen, and the sheet's arrow points down at it.
        QCOMPARE(sheet->presentation()->arrowDirection(), PopoverArrowDirectionDown);
    }

    void sheetCoveringAPopover()
    {
        Screen s;
        auto settings = listController(
            localized("GroupSettings"), { localized("GroupName"), localized("ColorCode") }, QSizeF(320, 300));
        auto nav = std::make_shared<NavigationController>(settings);
        PopoverController popover(nav);
        // Any lets the popover choose the arrow direction itself.
        popover.presentPopoverFromBarButtonItem(s.share.get(), PopoverArrowDirectionAny, false);
        auto sheet = std::make_shared<ActionSheet>(localized("UngroupConfirmation"), nullptr, localized("Cancel"),
            localized("YesUngroup"), QStringList {});
        // The sheet is shown inside the popover's content view, not from an anchor rectangle.
        sheet->showInView(settings->view().get());
        s.driver.advance(1);
        const QImage image = s.driver.renderScene(2);
        QVERIFY(!TestPictures::save(image, "overlay-sheet-in-popover.png").isEmpty());
        Button* cancel = sheet->buttonAtIndex(1);
        QVERIFY(cancel);
        QVERIFY(isDark(s.at(image, cancel->convertPointToView(QPointF(20, 22), nullptr))));
    }

    // The overlays show texts, not their keys.
    void theirKeysAreInTheStringTable()
    {
        // Points at the built bundle; without it the test is skipped rather than failed.
        const QString built = qEnvironmentVariable("INKWARDEN_BUNDLE");
        if (built.isEmpty())
            QSKIP("INKWARDEN_BUNDLE is not set");
        const auto table = StringTable::parseFile(QDir(built).filePath(StringTable::kFileName)).entries;
        // These are the localized() keys this file uses, so each string it shows has an entry.
        for (const char* key : { "OK", "Cancel", "Back", "DeleteNotebookConfirmation", "YesDeleteNotebook",
                 "MoveToMainShelf", "GroupSettings", "GroupName", "EnterGroupName", "ColorCode",
                 "UngroupConfirmation", "YesUngroup" })
            QVERIFY2(table.contains(QLatin1String(key)), key);
    }

    // The group name alert as the shelf builds it: a bordered field over a one-blank message, the
    // alert moved 100 points down, the field editing once the alert is up.
    void alertWithATextField_data()
    {
        // The row names mark 1 as portrait and 3 as landscape.
        QTest::addColumn<int>("orientation");
        QTest::newRow("portrait") << 1;
        QTest::newRow("landscape") << 3;
    }
    void alertWithATextField()
    {
        QFETCH(int, orientation);
        Keyboard::setOnScreenKeyboardEnabled(true);
        Screen s;
        s.window.setInterfaceOrientation(orientation);
        // Root frame, transform and bounds are all set for the orientation, so the scene is laid
        // out as the rotated interface. The toolbar is then widened to the interface width.
        const QSizeF interface = Window::rootSizeForOrientation(orientation);
        s.root->setFrame(Window::rootFrameForOrientation(orientation));
        s.root->setTransform(Window::rootTransformForOrientation(orientation));
        s.root->setBounds(QRectF(QPointF(0, 0), interface));
        s.toolbar->setFrame(QRectF(0, 0, interface.width(), 44));
        auto alert = std::make_shared<AlertView>(
            localized("GroupName"), QString(" "), nullptr, localized("Cancel"), QStringList { localized("OK") });
        auto field = std::make_shared<TextField>(QRectF(14, 45, 255, 25));
        field->setBorderStyle(TextField::BorderStyle::Line);
        field->setTextColor(Qt::black);
        field->setTextAlignment(1);
        field->setFont(Font::systemFontOfSize(14));
        field->setPlaceholder(localized("EnterGroupName"));
        field->setBackgroundColor(Qt::white);
        field->setText("Physics");
        alert->addSubview(field);
        // The 100-point shift is set before show.
        alert->setTransform(QTransform::fromTranslate(0, 100));
        alert->show();
        // Waiting the full show duration lets the alert finish appearing before the field takes
        // focus.
        s.driver.advance(AlertView::kShowDuration);
        QVERIFY(field->becomeFirstResponder());
        s.driver.advance(1);
        const QImage image = s.driver.renderScene(2);
        QVERIFY(!TestPictures::save(
            image, QStringLiteral("overlay-alert-%1.png").arg(orientation == 1 ? "portrait" : "landscape"))
                     .isEmpty());
        // Reset right after rendering and before the checks, so a failing QVERIFY that returns
        // early cannot leave the keyboard setting on.
        TestAccess::resetOnScreenKeyboardSetting();

        const QColor panel = s.at(image, alert->convertPointToView(QPointF(20, 30), nullptr));
        // The panel is blue-tinted: its blue channel exceeds red by more than 30.
        QVERIFY(panel.blue() > panel.red() + 30);
        // Dimmed screen behind it.
        QVERIFY(s.at(image, QPointF(700, 600)).red() < 200);
        // The field: a dark border line, white inside, the text inset from the border.
        QVERIFY(isDark(s.at(image, field->convertPointToView(QPointF(0.5, 12), nullptr))));
        // 2 points in from the border line is already the white inside.
        QVERIFY(ImageFixtures::near(s.at(image, field->convertPointToView(QPointF(2, 12), nullptr)), Qt::white, 8));
        QVERIFY(field->textRect().left() >= 3);
        // The whole alert clear of the keyboard.
        const QRectF keyboard = Keyboard::forWindow(&s.window)->frame();
        // A non-null frame shows that the keyboard really came up.
        QVERIFY(!keyboard.isNull());
        // Both rectangles are in window coordinates before they are compared.
        QVERIFY(!alert->convertRectToView(alert->bounds(), nullptr).intersects(keyboard));
        alert->dismissWithClickedButtonIndex(0, false);
    }
};

INKWARDEN_TEST_MAIN(TestOverlayGallery)

} // namespace test_OverlayGallery

#include "test_OverlayGallery.moc"
