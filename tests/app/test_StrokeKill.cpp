// The program in the real window, killed (SIGKILL) at random moments after strokes, undo and
// redo, during steady writing, after strokes written through the zoom view and while it restores
// its journal at start, and 200 ms after an undo, a redo, a placed sticker, photo or pasted
// picture, or 1 s after the last key typed into a text box: every change that ended that long
// before the kill is in its page at the next start, at the page coordinates it was made at.
//
// The child (this program again) starts the application on the shared data root, first reports
// which cells its notebook holds ink or a text box in ("has"), then works through the test
// driver, printing each change as it ends ("done", "undone", "redone", "typed" with its cell),
// lets the run loop's clock go on as far as the kill will come, and waits to be killed. Each
// change has a cell of its own on page 0, so the parent can tell them apart.
#include "app/ApplicationDesk.h"
#include "app/DeskScreen.h"
#include "app/InkwardenAppDelegate.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/TextEntry.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskPlacement.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskViewController.h"
#include "desk/DeskZoomController.h"
#include "desk/ZoomManagerView.h"
#include "desk/ZoomPanel.h"
#include "ink/ZoomGLView.h"
#include "ink/WritingSurfaceView.h"
#include "page_objects/placement/ImageTransformerContainerView.h"
#include "page_objects/placement/ImageTransformerView.h"
#include "page_objects/stickers/StickerSelectionView.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextPlacementView.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/foundation/Pasteboard.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/Paths.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/MenuController.h"
#include "platform/services/StringTable.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/MouseDriver.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace test_StrokeKill {

namespace {
constexpr const char* kChildVariable = "INKWARDEN_TEST_STROKE_KILL";
constexpr int kColumns = 8;
constexpr double kCellWidth = 90, kCellHeight = 40;
constexpr int kCells = kColumns * 21;
constexpr qint64 kDurableWithinMs = 200;
constexpr qint64 kTypedDurableWithinMs = 1000;

enum Scenario {
    AfterStrokes,
    SteadyWriting,
    UndoRedo,
    DuringStart,
    CheckOnly,
    ZoomStrokes,
    Undo,
    Redo,
    Sticker,
    Photo,
    PastedPicture,
    Typing
};

QPointF cellOrigin(int stroke)
{
    return { 10 + (stroke % kColumns) * kCellWidth, 10 + (stroke / kColumns) * kCellHeight };
}

bool hasInkInCell(const QImage& page, int stroke)
{
    if (page.isNull())
        return false;
    const double scale = page.width() / 736.0;
    const QPointF o = cellOrigin(stroke);
    const QRect area = QRectF(o.x() + 30, o.y() + 12, 30, 16).toRect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(page.pixel(int(x * scale), int(y * scale))) > 60)
                return true;
        }
    }
    return false;
}

void say(const QByteArray& line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// --- the child

class Writer {
public:
    Writer()
        : m_app(&m_delegate)
    {
    }

    void launch()
    {
        m_app.launch();
        m_driver = std::make_unique<TestDriver>(m_app.window());
        m_driver->runUntilIdle();
    }

    ShelfItem* notebook()
    {
        FetchRequest request(ShelfItem::kEntityName);
        request.setPredicate(Predicate::key(ShelfItem::Keys::type) == 0);
        return m_delegate.storeStack().fetchObjects<ShelfItem>(request).value(0);
    }

    void reportStoredStrokes()
    {
        QImage page;
        QSet<int> typed;
        for (Page* p : notebook()->pages()) {
            if (p->pageIndex().value_or(-1) != 0)
                continue;
            page = p->drawingContent()->drawingContentImage();
            for (TextEntry* text : p->textEntries()) {
                if (text->text().startsWith(QStringLiteral("cell ")))
                    typed << text->text().mid(5).toInt();
            }
        }
        QByteArray line = "has";
        for (int stroke = 0; stroke < kCells; ++stroke) {
            if (hasInkInCell(page, stroke) || typed.contains(stroke))
                line += ' ' + QByteArray::number(stroke);
        }
        say(line);
    }

    DeskViewController* desk() const
    {
        auto* screen = dynamic_cast<ApplicationDesk*>(m_delegate.deskViewController());
        return screen ? screen->desk() : nullptr;
    }

    // The desk, in zoom mode or not (a notebook left in zoom mode opens in it).
    void openDesk(bool zoom)
    {
        if (!desk()) {
            m_delegate.switchToDesk(notebook());
            m_driver->runUntilIdle();
        }
        if (desk()->zoomController().isZoomModeOn() != zoom) {
            m_driver->tapView(toolbar()->zoomButton());
            m_driver->runUntilIdle();
        }
    }

    // A short stroke in the stroke's cell, as a user writes it: the clock moves between points.
    void write(int stroke)
    {
        WritingSurfaceView* surface = desk()->writingView();
        const QPointF a = cellOrigin(stroke) + QPointF(10, 20), b = a + QPointF(70, 2);
        auto at = [&](QPointF p) { return surface->convertPointToView(p, nullptr); };
        const int id = m_driver->began(at(a));
        for (int i = 1; i < 8; ++i) {
            m_driver->advance(0.01);
            m_driver->moved(id, at(a + (b - a) * (i / 8.0)));
        }
        m_driver->ended(id, at(b));
        m_driver->runUntilIdle();
        say("done " + QByteArray::number(stroke));
    }

    // The same stroke written with the mouse in the zoom view, the target moved over its cell
    // first: zoom view points are page points less the target's origin, times the zoom factor.
    void writeInZoom(int stroke)
    {
        if (!m_mouse)
            m_mouse = std::make_unique<MouseDriver>(m_app.window(), m_driver.get());
        DeskZoomController& zoom = desk()->zoomController();
        if (!zoom.isZoomModeOn()) {
            say("broken: zoom mode did not start");
            return;
        }
        WritingSurfaceView* surface = desk()->writingView();
        ZoomManagerView* overlay = zoom.zoomManagerView();
        zoom.setZoomAreaPosition(surface->convertPointToView(cellOrigin(stroke), overlay));
        m_driver->runUntilIdle();
        const QRectF target = overlay->targetRect();
        const double factor = zoom.zoomGLView()->zoomFactor();
        auto at = [&](QPointF page) {
            const QPointF offset = (surface->convertPointToView(page, overlay) - target.topLeft()) * factor;
            return zoom.zoomPanel()->convertPointToView(zoom.zoomGLView()->frame().topLeft() + offset, nullptr);
        };
        const QPointF a = cellOrigin(stroke) + QPointF(10, 20), b = a + QPointF(70, 2);
        m_mouse->press(at(a));
        for (int i = 1; i < 8; ++i) {
            m_driver->advance(0.01);
            m_mouse->move(at(a + (b - a) * (i / 8.0)));
        }
        m_mouse->release(at(b));
        m_driver->runUntilIdle();
        say("done " + QByteArray::number(stroke));
    }

    void tap(Button* button, const QByteArray& what, int stroke)
    {
        m_driver->tapView(button);
        m_driver->runUntilIdle();
        changed(what, stroke, kDurableWithinMs);
    }

    // The change is said, then the application's clock goes on as far as the kill comes after it.
    void changed(const QByteArray& what, int cell, qint64 untilKillMs)
    {
        say(what + ' ' + QByteArray::number(cell));
        m_driver->advance(double(untilKillMs) / 1000);
        m_driver->runUntilIdle();
    }

    QPointF cellCentre(int cell) const { return cellOrigin(cell) + QPointF(kCellWidth / 2, kCellHeight / 2); }
    MouseDriver& mouse()
    {
        if (!m_mouse)
            m_mouse = std::make_unique<MouseDriver>(m_app.window(), m_driver.get());
        return *m_mouse;
    }
    void choose(const char* key)
    {
        if (!MenuController::sharedMenuController().chooseItem(localized(QString::fromLatin1(key))))
            say(QByteArray("broken: no menu item ") + key);
        m_driver->runUntilIdle();
    }

    // A sticker from the panel's recent row, dropped with the mouse on the cell.
    void placeSticker(int cell)
    {
        TestAccess::setInstantAnimations(true);
        m_driver->tapView(toolbar()->iconsButton());
        m_driver->runUntilIdle();
        StickerSelectionView* panel = desk()->placement()->stickerSelectionView();
        if (!panel) {
            say("broken: no sticker panel");
            return;
        }
        Button* sticker = panel->recentButtonsArray()[4].get();
        mouse().click(sticker->convertPointToView(sticker->bounds().center(), nullptr));
        m_driver->runUntilIdle();
        mouse().click(desk()->writingView()->convertPointToView(cellCentre(cell), nullptr));
        changed("done", cell, kDurableWithinMs);
    }

    // A picture in the placement overlay, dragged with the mouse onto the cell and pasted.
    void pastePictureOnto(int cell, ImageTransformerContainerView* overlay)
    {
        if (!overlay || !overlay->isPhotoMode()) {
            say("broken: no picture to place");
            return;
        }
        const QRectF start = overlay->imageTransformerView()->frame();
        mouse().drag(overlay->convertPointToView(start.center(), nullptr),
            overlay->convertPointToView(cellCentre(cell), nullptr));
        m_driver->runUntilIdle();
        choose("Paste");
        changed("done", cell, kDurableWithinMs);
    }

    static QImage picture()
    {
        QImage image(60, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(30, 60, 200));
        return image;
    }

    // A photo handed over by the library's picker, as the picker does.
    void placePhoto(int cell)
    {
        TestAccess::setInstantAnimations(true);
        ImagePickerController picker(ImagePickerController::SourceType::PhotoLibrary);
        ImagePickerMediaInfo info;
        info.mediaType = QString::fromLatin1(ImagePickerMediaInfo::kMediaTypeImage);
        info.originalImage = picture();
        desk()->placement()->imagePickerControllerDidFinishPickingMediaWithInfo(&picker, info);
        m_driver->runUntilIdle();
        pastePictureOnto(cell, desk()->placement()->photoView());
    }

    // Another program's picture on the clipboard, pasted through the clipboard button.
    void pastePicture(int cell)
    {
        TestAccess::setInstantAnimations(true);
        Pasteboard::generalPasteboard().setImage(picture());
        m_driver->tapView(toolbar()->theCopyPasteButton());
        m_driver->runUntilIdle();
        choose("Paste");
        pastePictureOnto(cell, desk()->placement()->clipboardView());
    }

    // A text box made by a double tap in the cell, typed into with real keys and left editing.
    void type(int cell)
    {
        m_driver->tapView(toolbar()->textButton());
        m_driver->runUntilIdle();
        TextPlacementView* layer = desk()->textPlacementView();
        if (!layer) {
            say("broken: no text layer");
            return;
        }
        // The text tool's hint, the first time: not again.
        for (AlertView* hint : AlertView::visibleAlerts())
            m_driver->tapAlertButton(hint, 0);
        m_driver->advance(1);
        m_driver->runUntilIdle();
        const QPointF at = layer->convertPointToView(cellOrigin(cell) + QPointF(25, 20), nullptr);
        m_driver->tap(at);
        m_driver->tap(at);
        m_driver->runUntilIdle();
        FlexibleTextView* box = layer->activeFlexTextView();
        if (!box || !box->textView()->isFirstResponder()) {
            say("broken: no text box is being edited");
            return;
        }
        const QString text = QStringLiteral("cell %1").arg(cell);
        for (QChar c : text) {
            QTest::keyClicks(m_app.window()->graphicsView(), QString(c));
            m_driver->advance(0.15); // a typist's pace
            m_driver->runUntilIdle();
        }
        changed("typed", cell, kTypedDurableWithinMs);
    }

    void pause(double seconds)
    {
        m_driver->advance(seconds);
        m_driver->runUntilIdle();
    }

    DeskToolbarView* toolbar() const { return desk()->deskToolbarView(); }

private:
    InkwardenAppDelegate m_delegate;
    Application m_app;
    std::unique_ptr<TestDriver> m_driver;
    std::unique_ptr<MouseDriver> m_mouse;
};

int runChild(const QString& argument)
{
    const QStringList parts = argument.split('|');
    Paths::setDataRoot(parts.value(0));
    const Scenario scenario = Scenario(parts.value(1).toInt());
    const int first = parts.value(2).toInt();
    Screen::setMainScale(1);
    TestDriver::useManualClock();
    Writer writer;
    say("starting");
    writer.launch();
    writer.reportStoredStrokes();
    if (scenario != DuringStart && scenario != CheckOnly) {
        writer.openDesk(scenario == ZoomStrokes);
        switch (scenario) {
        case AfterStrokes:
            writer.write(first);
            writer.write(first + 1);
            break;
        case SteadyWriting:
            for (int i = 0; i < 6; ++i) {
                writer.write(first + i);
                writer.pause(0.3);
            }
            break;
        case UndoRedo:
            writer.write(first);
            writer.write(first + 1);
            writer.write(first + 2);
            writer.tap(writer.toolbar()->undoButton(), "undone", first + 2);
            writer.tap(writer.toolbar()->undoButton(), "undone", first + 1);
            writer.tap(writer.toolbar()->redoButton(), "redone", first + 1);
            break;
        case ZoomStrokes:
            writer.writeInZoom(first);
            writer.writeInZoom(first + 1);
            writer.writeInZoom(first + 2);
            break;
        case Undo:
            writer.write(first);
            writer.tap(writer.toolbar()->undoButton(), "undone", first);
            break;
        case Redo:
            writer.write(first);
            writer.tap(writer.toolbar()->undoButton(), "undone", first);
            writer.tap(writer.toolbar()->redoButton(), "redone", first);
            break;
        case Sticker:
            writer.placeSticker(first);
            break;
        case Photo:
            writer.placePhoto(first);
            break;
        case PastedPicture:
            writer.pastePicture(first);
            break;
        case Typing:
            writer.type(first);
            break;
        case DuringStart:
        case CheckOnly:
            break;
        }
    }
    say("idle");
    std::getchar(); // until killed
    return 0;
}

} // namespace

// --- the parent

struct Change {
    bool present = false;
    qint64 at = 0; // ms on the parent's clock when the child said it
    qint64 durableWithin = kDurableWithinMs;
};

class TestStrokeKill : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QElapsedTimer m_clock;
    QHash<int, Change> m_changes;
    QRandomGenerator m_random { 20261215 };

    // Starts a child, checks what its start found ("has") against the changes said before the
    // last kill, and kills it `delayMs` after its first stroke (steady writing), after the change
    // `killAfter` is said, after it said it waits, or after it started (to land in the replay at
    // start). False when the start was killed before it reported.
    bool runChild(Scenario scenario, int firstStroke, qint64 delayMs, const QByteArray& killAfter = {})
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kChildVariable,
            m_root.path() + '|' + QString::number(int(scenario)) + '|' + QString::number(firstStroke));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForStarted())
            return false;
        qint64 killAt = -1;
        bool sawHas = false;
        while (child.state() == QProcess::Running) {
            const qint64 now = m_clock.elapsed();
            if (killAt >= 0 && now >= killAt)
                break;
            const int wait = killAt >= 0 ? int(std::max<qint64>(1, killAt - now)) : 60000;
            if (!child.canReadLine() && !child.waitForReadyRead(wait)) {
                if (killAt < 0)
                    break; // silent for a minute
                continue;
            }
            while (child.canReadLine()) {
                const QByteArray line = child.readLine().trimmed();
                const qint64 at = m_clock.elapsed();
                const QList<QByteArray> words = line.split(' ');
                if (words[0] == "broken:") {
                    QTest::qFail(line.constData(), __FILE__, __LINE__);
                    killAt = at;
                }
                if (words[0] == "starting" && scenario == DuringStart)
                    killAt = at + delayMs;
                else if (words[0] == "has") {
                    sawHas = true;
                    QSet<int> found;
                    for (int i = 1; i < words.size(); ++i)
                        found << words[i].toInt();
                    verify(found);
                } else if (words[0] == "done" || words[0] == "redone")
                    m_changes[words.value(1).toInt()] = { true, at };
                else if (words[0] == "typed")
                    m_changes[words.value(1).toInt()] = { true, at, kTypedDurableWithinMs };
                else if (words[0] == "undone")
                    m_changes[words.value(1).toInt()] = { false, at };
                else if (words[0] == "idle" && killAt < 0 && killAfter.isEmpty())
                    killAt = at + delayMs;
                if (!killAfter.isEmpty() && words[0] == killAfter && killAt < 0)
                    killAt = at + delayMs;
                // Steady writing: the kill comes while the writing goes on.
                if (scenario == SteadyWriting && words[0] == "done" && killAt < 0)
                    killAt = at + delayMs;
            }
        }
        const qint64 killedAt = m_clock.elapsed();
        if (child.state() == QProcess::Running) {
            child.kill();
            child.waitForFinished();
        } else {
            qWarning("the child ended by itself with status %d", child.exitCode());
        }
        m_lastKill = killedAt;
        return sawHas;
    }

    // Every change said at least 200 ms before the last kill is in the page as it was left, and
    // no ink lies in a cell no run was given (a stroke replayed off its place).
    void verify(const QSet<int>& found)
    {
        ++m_checks;
        for (int cell : found)
            QVERIFY2(cell < m_given, qPrintable(QString("ink in cell %1, which no run wrote in").arg(cell)));
        for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it) {
            if (m_lastKill - it->at < it->durableWithin)
                continue;
            QVERIFY2(found.contains(it.key()) == it->present,
                qPrintable(QString("stroke %1 should %2 (said %3 ms before the kill)")
                        .arg(it.key())
                        .arg(it->present ? "be there" : "be gone")
                        .arg(m_lastKill - it->at)));
        }
    }

    qint64 m_lastKill = 0;
    int m_checks = 0;
    int m_given = 0; // the cells handed to runs so far

private slots:
    void initTestCase() { m_clock.start(); }

    void killedAtRandomMomentsKeepsEveryChange()
    {
        static const Scenario order[] = { AfterStrokes, SteadyWriting, UndoRedo, AfterStrokes, ZoomStrokes, DuringStart };
        constexpr int kRuns = 24;
        int next = 0;
        for (int run = 0; run < kRuns; ++run) {
            const Scenario scenario = order[run % std::size(order)];
            const qint64 delay = scenario == DuringStart ? qint64(m_random.bounded(300)) : qint64(m_random.bounded(2001));
            const int first = next;
            next += scenario == SteadyWriting ? 6 : 3;
            m_given = next;
            runChild(scenario, first, delay);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(runChild(CheckOnly, 0, 0));
        QVERIFY(m_checks >= kRuns - 3); // a start killed before it reported is checked by the next one
        int kept = 0;
        for (const Change& change : std::as_const(m_changes))
            kept += change.present;
        QVERIFY(kept > 20);
    }

    // Killed as soon as each kind of change must be on the disk: 200 ms after it ends, 1 s after
    // the last key of a text box still being typed in. The next start has it.
    void killedRightAfterAChangeKeepsIt_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QByteArray>("lastChange");
        QTest::addColumn<qint64>("killAfterMs");
        QTest::addColumn<int>("cell"); // after those of the random runs
        QTest::newRow("undo") << int(Undo) << QByteArray("undone") << kDurableWithinMs << 140;
        QTest::newRow("redo") << int(Redo) << QByteArray("redone") << kDurableWithinMs << 141;
        QTest::newRow("a placed sticker") << int(Sticker) << QByteArray("done") << kDurableWithinMs << 150;
        QTest::newRow("a placed photo") << int(Photo) << QByteArray("done") << kDurableWithinMs << 152;
        QTest::newRow("a pasted picture") << int(PastedPicture) << QByteArray("done") << kDurableWithinMs << 154;
        QTest::newRow("text being typed") << int(Typing) << QByteArray("typed") << kTypedDurableWithinMs << 160;
    }
    void killedRightAfterAChangeKeepsIt()
    {
        QFETCH(int, scenario);
        QFETCH(QByteArray, lastChange);
        QFETCH(qint64, killAfterMs);
        QFETCH(int, cell);
        m_changes.clear();
        m_given = kCells;
        const int checks = m_checks;
        runChild(Scenario(scenario), cell, killAfterMs, lastChange);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(m_changes.contains(cell));
        QVERIFY(runChild(CheckOnly, 0, 0));
        QCOMPARE(m_checks, checks + 2);
    }
};

int testMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString argument = qEnvironmentVariable(kChildVariable);
    if (!argument.isEmpty())
        return runChild(argument);
    TestStrokeKill test;
    return QTest::qExec(&test, argc, argv);
}

INKWARDEN_TEST_ENTRY(testMain)

} // namespace test_StrokeKill

#include "test_StrokeKill.moc"
