/*
 * Builds a window with a screen controller and, for each data row, shows a popover, action sheet,
 * alert or modal sheet over it. It then destroys the holder, the screen and the window while that
 * thing is shown or still appearing, and advances the clock afterwards so queued animations run
 * after the window is gone. Nothing is compared: the test only has to run to the end. The log is
 * filled by the RecordingViewController instances but never read.
 */
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/PopoverController.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_WindowTeardown {

namespace {

enum Kind { OwnPopover, ControllerPopover, SheetFromRect, SheetInView, SheetInPopover, Alert, ModalSheet };

// A view in the window holding what it shows, as the shelf's tiles hold their passcode keypad.
class Holder : public View {
public:
    using View::View;
    // These members let a view in the window own what it shows, so resetting the holder releases
    // whatever nothing else holds.
    std::unique_ptr<PopoverController> popover;
    std::shared_ptr<ActionSheet> sheet;
    std::shared_ptr<AlertView> alert;
};

std::unique_ptr<PopoverController> popoverFor(const QString& name, QStringList* log)
{
    // The content controller records into the test's log, and its size in the popover is 320 x
    // 300.
    auto content = std::make_shared<RecordingViewController>(name, log, std::set<int> { 1, 2, 3, 4 });
    content->setContentSizeForViewInPopover(QSizeF(320, 300));
    return std::make_unique<PopoverController>(content);
}

} // namespace

// The window goes away (the application quitting) while something shows over its screen: the
// views go down with it and whatever held a popover, sheet or alert lets go of it without
// reaching into the half-destroyed window.
class TestWindowTeardown : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
    }

    void quittingWithSomethingShownEndsCleanly_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("settled"); // shown in full, or still fading in
        for (bool settled : { true, false }) {
            const char* when = settled ? "shown" : "appearing";
            QTest::addRow("popover held by a view, %s", when) << int(OwnPopover) << settled;
            QTest::addRow("popover held by the screen's controller, %s", when) << int(ControllerPopover) << settled;
            QTest::addRow("action sheet from a rect, %s", when) << int(SheetFromRect) << settled;
            QTest::addRow("action sheet in a view, %s", when) << int(SheetInView) << settled;
            QTest::addRow("action sheet over a popover, %s", when) << int(SheetInPopover) << settled;
            QTest::addRow("alert, %s", when) << int(Alert) << settled;
            QTest::addRow("modal sheet, %s", when) << int(ModalSheet) << settled;
        }
    }
    void quittingWithSomethingShownEndsCleanly()
    {
        QFETCH(int, kind);
        QFETCH(bool, settled);
        QStringList log;
        auto screen = std::make_shared<RecordingViewController>("screen", &log, std::set<int> { 1, 2, 3, 4 });
        std::unique_ptr<PopoverController> controllerPopover;
        {
            auto window = std::make_unique<Window>();
            window->makeKeyWindow();
            TestDriver driver(window.get());
            window->addSubview(screen->view());
            auto holder = std::make_shared<Holder>(QRectF(20, 40, 100, 100));
            screen->view()->addSubview(holder);
            switch (Kind(kind)) {
            case OwnPopover:
                holder->popover = popoverFor("keypad", &log);
                holder->popover->presentPopoverFromRect(holder->bounds(), holder.get(), PopoverArrowDirectionAny, true);
                break;
            case ControllerPopover:
                controllerPopover = popoverFor("options", &log);
                controllerPopover->presentPopoverFromRect(holder->bounds(), holder.get(), PopoverArrowDirectionAny, true);
                break;
            case SheetFromRect:
            case SheetInView:
                holder->sheet = std::make_shared<ActionSheet>("Delete?", nullptr, "Cancel", "Delete", QStringList {});
                if (kind == SheetFromRect)
                    holder->sheet->showFromRect(holder->bounds(), holder.get(), true);
                else
                    holder->sheet->showInView(screen->view().get());
                break;
            case SheetInPopover:
                holder->popover = popoverFor("settings", &log);
                // Presented without animation, then the action sheet is shown inside the popover's
                // view.
                holder->popover->presentPopoverFromRect(holder->bounds(), holder.get(), PopoverArrowDirectionAny, false);
                holder->sheet = std::make_shared<ActionSheet>("Delete?", nullptr, "Cancel", "Delete", QStringList {});
                holder->sheet->showInView(holder->popover->popoverView());
                break;
            case Alert:
                holder->alert = std::make_shared<AlertView>("Title", "Message", nullptr, "Cancel", QStringList { "OK" });
                holder->alert->show();
                break;
            case ModalSheet: {
                auto sheet = std::make_shared<RecordingViewController>("sheet", &log, std::set<int> { 1, 2, 3, 4 });
                screen->presentModalViewController(sheet, true);
                break;
            }
            }
            // One second lets the showing finish. 0.05 leaves it still appearing, as the settled
            // column chooses.
            driver.advance(settled ? 1 : 0.05);
            // The window is the last owner of the screen's views, as when the application ends.
            holder.reset();
            screen.reset();
            window.reset();
            // Time advanced after the window is destroyed runs what was still queued, such as the
            // showing animation and any dismissal it started.
            driver.advance(1);
        }
        controllerPopover.reset();
        TestDriver::useManualClock(); // drops what was queued for the window
    }
};

INKWARDEN_TEST_MAIN(TestWindowTeardown)

} // namespace test_WindowTeardown

#include "test_WindowTeardown.moc"
