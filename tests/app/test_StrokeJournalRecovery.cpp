// Strokes, undo and redo on the desk of the real window are on the disk as soon as the ordered
// writer has run, without the page being saved: a copy of the data root taken then (what a
// killed program leaves) starts with every stroke in its page, each drawn once.
#include "app/ApplicationDesk.h"
#include "app/DeskScreen.h"
#include "app/InkwardenAppDelegate.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/PageJournal.h"
#include "core/store/ShelfItem.h"
#include "desk/DeskPageStore.h"
#include "desk/DeskToolbarView.h"
#include "desk/DeskViewController.h"
#include "desk/LeavesView.h"
#include "ink/WritingSurfaceView.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/services/Paths.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "tests/app/AppRun.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace test_StrokeJournalRecovery {

namespace {

struct Run : AppRun {
    void openDesk()
    {
        delegate.switchToDesk(sampleNotebook());
        driver->runUntilIdle();
    }
    void tap(Button* button)
    {
        QVERIFY(driver->tapView(button));
        driver->runUntilIdle();
    }
    // What a kill leaves once the writer has run: the data root's files as they are now.
    void copyDiskTo(const QString& target)
    {
        DataServices::sharedDataServices().waitForPendingSaves();
        const QDir source(Paths::dataRoot());
        QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString copy = QDir(target).filePath(source.relativeFilePath(path));
            QDir().mkpath(QFileInfo(copy).path());
            QFile::copy(path, copy);
        }
    }
    QImage surfaceImage() const { return desk()->writingView()->ink().getUIImage(); }
};

// The image as the store gives it back (PNG keeps straight alpha), for byte comparisons.
QImage asStored(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

bool sameBytes(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (x.size() != y.size())
        return false;
    for (int row = 0; row < x.height(); ++row) {
        if (std::memcmp(x.constScanLine(row), y.constScanLine(row), size_t(x.width()) * 4) != 0)
            return false;
    }
    return true;
}

} // namespace

class TestStrokeJournalRecovery : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QTemporaryDir> m_killed;

    // Starts the program on the copy of the disk; the page images it then holds.
    QMap<int, QImage> restartOnCopy(QStringList* alerts = nullptr)
    {
        Paths::setDataRoot(m_killed->path());
        Run second;
        second.launch();
        QMap<int, QImage> ink = second.storedInk();
        if (alerts) {
            for (AlertView* alert : AlertView::visibleAlerts())
                *alerts << alert->message();
        }
        if (!PageJournal::journalPaths().isEmpty())
            qWarning("a journal was left after the replay");
        second.app.terminate();
        return ink;
    }

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        m_killed = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        Screen::setMainScale(2);
        TestDriver::useManualClock();
    }

    void cleanup()
    {
        RunLoop::main().runUntilIdle();
        Paths::setDataRoot({});
        m_root.reset();
        m_killed.reset();
    }

    // Strokes on two pages (the first left by a turn, whose save lands), the highlighter over
    // a page saved by the idle save: each stroke replayed once, the pages byte for byte.
    void strokesComeBackByteForByte()
    {
        QImage page0, page1;
        {
            Run first;
            first.launch();
            first.openDesk();
            first.write({ 100, 150 }, { 400, 170 });
            first.write({ 100, 250 }, { 400, 260 });
            first.turnForward();
            first.write({ 100, 600 }, { 400, 620 });
            first.driver->advance(DeskPageStore::kIdleSaveDelay + 0.1); // page 1 is saved
            first.driver->runUntilIdle();
            first.tap(first.desk()->deskToolbarView()->markerButton());
            first.write({ 90, 610 }, { 420, 615 }); // over the saved stroke: twice would show
            first.write({ 100, 700 }, { 300, 720 });
            page1 = first.surfaceImage();
            QVERIFY(first.desk()->writingView()->ink().isDirty()); // the page itself is not saved
            first.copyDiskTo(m_killed->path());
            first.app.terminate();
        }
        // Killed again after the replay saved the page and before the journal went: the next
        // replay skips what the page holds.
        Paths::setDataRoot(m_killed->path());
        const QStringList journals = PageJournal::journalPaths();
        QCOMPARE(journals.size(), 1);
        QVERIFY(QFile::copy(journals.first(), m_killed->filePath("journal")));
        QVERIFY(sameBytes(restartOnCopy()[1], asStored(page1)));
        QVERIFY(QFile::rename(m_killed->filePath("journal"), journals.first()));
        const QMap<int, QImage> ink = restartOnCopy();
        QCOMPARE(ink.keys(), (QList<int> { 0, 1 }));
        QVERIFY(sameBytes(ink[1], asStored(page1)));
    }

    // Undo and redo are saved at once: the copy holds the page as it was after them.
    void undoAndRedoSurvive()
    {
        QImage afterUndo, afterRedo;
        {
            Run first;
            first.launch();
            first.openDesk();
            first.write({ 100, 150 }, { 400, 170 });
            first.write({ 100, 250 }, { 400, 260 });
            first.write({ 100, 350 }, { 400, 360 });
            DeskToolbarView* toolbar = first.desk()->deskToolbarView();
            first.tap(toolbar->undoButton());
            first.tap(toolbar->undoButton());
            first.tap(toolbar->redoButton());
            QVERIFY(first.desk()->pageStore()->changeSaveScheduled());
            first.driver->advance(DeskPageStore::kChangeSaveDelay);
            first.driver->runUntilIdle();
            afterRedo = first.surfaceImage();
            first.copyDiskTo(m_killed->path());
            first.tap(toolbar->undoButton());
            first.driver->advance(DeskPageStore::kChangeSaveDelay);
            first.driver->runUntilIdle();
            afterUndo = first.surfaceImage();
            first.app.terminate();
        }
        QVERIFY(!sameBytes(afterUndo, afterRedo));
        QVERIFY(sameBytes(restartOnCopy()[0], asStored(afterRedo)));
    }

    // A journal cut in its last entry gives back the strokes before it, and the window says
    // that one was lost.
    void aJournalCutShortRestoresWhatIsWholeAndSaysSo()
    {
        QImage twoStrokes;
        {
            Run first;
            first.launch();
            first.openDesk();
            first.write({ 100, 150 }, { 400, 170 });
            first.write({ 100, 250 }, { 400, 260 });
            DataServices::sharedDataServices().waitForPendingSaves();
            twoStrokes = first.surfaceImage();
            first.write({ 100, 350 }, { 400, 360 });
            first.copyDiskTo(m_killed->path());
            first.app.terminate();
        }
        Paths::setDataRoot(m_killed->path());
        const QStringList journals = PageJournal::journalPaths();
        QCOMPARE(journals.size(), 1);
        QFile journal(journals.first());
        QVERIFY(journal.resize(journal.size() - 10));
        QStringList alerts;
        const QMap<int, QImage> ink = restartOnCopy(&alerts);
        QVERIFY(sameBytes(ink[0], asStored(twoStrokes)));
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts[0].contains(QStringLiteral(" 1 of them")), qPrintable(alerts[0]));
    }
};

INKWARDEN_TEST_MAIN(TestStrokeJournalRecovery)

} // namespace test_StrokeJournalRecovery

#include "test_StrokeJournalRecovery.moc"
