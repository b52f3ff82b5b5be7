// Strokes, undo and redo on the desk of the real window are on the disk as soon as the ordered
// writer has run, without the page being saved: a copy of the data root taken then (what a
// killed program leaves) starts with every stroke in its page, each drawn once. A journal
// damaged, replaced by something else or made up gives back what is whole and fits the
// notebook; the window says what was not restored, the file is set aside, and the start goes on.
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
#include "support/TestPictures.h"
#include "tests/app/AppRun.h"

#include "ink/StrokeRecord.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <sys/stat.h>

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

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Whether a stored page image (at any scale) has ink in a rectangle of points.
bool hasInk(const QImage& page, const QRect& points)
{
    if (page.isNull())
        return false;
    const double scale = page.width() / 736.0;
    for (int y = points.top(); y <= points.bottom(); ++y) {
        for (int x = points.left(); x <= points.right(); ++x) {
            if (qAlpha(page.pixel(int(x * scale), int(y * scale))) > 60)
                return true;
        }
    }
    return false;
}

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
    QMap<int, QImage> restartOnCopy(QStringList* alerts = nullptr, const QString& picture = {})
    {
        Paths::setDataRoot(m_killed->path());
        Run second;
        second.launch();
        if (!second.delegate.shelfViewController() && !second.desk())
            qWarning("the start did not reach its first screen");
        
        QMap<int, QImage> ink = second.storedInk();
        if (alerts) {
            for (AlertView* alert : AlertView::visibleAlerts())
                *alerts << alert->message();
        }
        if (!picture.isEmpty()) {
            second.driver->advance(1); // the alert's animation in
            TestPictures::save(second.driver->renderScene(1), picture);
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

    // Undo and redo are journaled at once, like strokes, with no save of the page: the copy
    // holds the page as it was after them, byte for byte.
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
            QVERIFY(!first.desk()->pageStore()->changeSaveScheduled());
            QVERIFY(first.desk()->writingView()->ink().isDirty()); // the page itself is not saved
            afterRedo = first.surfaceImage();
            first.copyDiskTo(m_killed->path());
            first.tap(toolbar->undoButton());
            afterUndo = first.surfaceImage();
            first.app.terminate();
        }
        QVERIFY(!sameBytes(afterUndo, afterRedo));
        QVERIFY(sameBytes(restartOnCopy()[0], asStored(afterRedo)));
    }

    // Damaged, replaced or made-up journals in the data folder: each row names what the journal
    // at its place is, which of the three journaled strokes come back, what the window says, and
    // under which suffix the file is set aside. The start always reaches its first screen.
    void damagedJournalsAtStart_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QList<bool>>("restored");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("aside");
        using R = QList<bool>;
        const QString lostOne = QStringLiteral(" 1 of them");
        const QString notRead = QStringLiteral("was not read");
        QTest::newRow("a bit of the 2nd entry's length") << "flip length" << R { true, false, true } << lostOne << ".damaged";
        QTest::newRow("the last entry cut short") << "cut" << R { true, true, false } << lostOne << ".damaged";
        QTest::newRow("200 MB of zeros appended") << "zeros" << R { true, true, true } << "every change in it was restored" << ".damaged";
        QTest::newRow("an entry for page 50") << "page 50" << R { true, true, true } << lostOne << ".damaged";
        QTest::newRow("an entry for the largest page") << "page max" << R { true, true, true } << lostOne << ".damaged";
        QTest::newRow("a stroke to a point far off the page") << "far point" << R { true, true, true } << lostOne << ".damaged";
        QTest::newRow("a FIFO") << "fifo" << R { false, false, false } << notRead << ".refused";
        QTest::newRow("a link to a FIFO") << "link to fifo" << R { false, false, false } << notRead << ".refused";
        QTest::newRow("a link to /dev/zero") << "link to zero" << R { false, false, false } << notRead << ".refused";
        QTest::newRow("a 3 GiB sparse file") << "sparse" << R { false, false, false } << notRead << ".refused";
    }
    void damagedJournalsAtStart()
    {
        QFETCH(QString, damage);
        QFETCH(QList<bool>, restored);
        QFETCH(QString, says);
        QFETCH(QString, aside);
        const QList<QPointF> starts { { 100, 150 }, { 100, 250 }, { 100, 350 } };
        {
            Run first;
            first.launch();
            first.openDesk();
            for (QPointF start : starts)
                first.write(start, start + QPointF(300, 15));
            first.copyDiskTo(m_killed->path());
            first.app.terminate();
        }
        Paths::setDataRoot(m_killed->path());
        const QStringList journals = PageJournal::journalPaths();
        QCOMPARE(journals.size(), 1);
        const QString path = journals.first();
        const QByteArray name = QFile::encodeName(path);
        const PageJournal::Contents contents = PageJournal::read(path);
        QCOMPARE(contents.entries.size(), 3);
        const qsizetype thirdEntry = QFileInfo(path).size() - PageJournal::kEntryOverhead - contents.entries[2].payload.size();
        const qsizetype secondEntry = thirdEntry - PageJournal::kEntryOverhead - contents.entries[1].payload.size();
        QByteArray bytes = readAll(path);
        // An entry of this journal, made up from the third stroke.
        auto appendMadeUp = [&](int page, const std::function<void(StrokeRecord&)>& change) {
            StrokeRecord stroke = *StrokeRecord::decoded(contents.entries[2].payload);
            change(stroke);
            PageJournal same(contents.notebook, contents.generation);
            PageJournal::Entry entry = contents.entries[2];
            entry.pageIndex = page;
            entry.sequence = 4;
            entry.payload = stroke.encoded();
            QVERIFY(same.append(entry));
        };
        if (damage == "flip length") {
            bytes[secondEntry + 5] = char(bytes[secondEntry + 5] ^ 0x01);
            QVERIFY(writeAll(path, bytes));
        } else if (damage == "cut") {
            QVERIFY(QFile::resize(path, QFileInfo(path).size() - 7));
        } else if (damage == "zeros") {
            QVERIFY(QFile::resize(path, QFileInfo(path).size() + 200 * 1000 * 1000));
        } else if (damage == "page 50") {
            appendMadeUp(50, [](StrokeRecord&) { });
        } else if (damage == "page max") {
            appendMadeUp(std::numeric_limits<int>::max(), [](StrokeRecord&) { });
        } else if (damage == "far point") {
            appendMadeUp(0, [](StrokeRecord& stroke) { stroke.points.last() = QPointF(2e9, 170); });
        } else if (damage == "sparse") {
            QVERIFY(QFile::resize(path, qint64(3) << 30));
        } else {
            QVERIFY(QFile::remove(path));
            const QByteArray fifo = QFile::encodeName(m_killed->filePath("fifo"));
            if (damage == "fifo")
                QCOMPARE(::mkfifo(name.constData(), 0600), 0);
            else if (damage == "link to fifo")
                QVERIFY(::mkfifo(fifo.constData(), 0600) == 0 && QFile::link(QFile::decodeName(fifo), path));
            else if (damage == "link to zero")
                QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        }

        QStringList alerts;
        const QMap<int, QImage> ink = restartOnCopy(&alerts,
            QStringLiteral("gallery/journal-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "-")));
        for (int i = 0; i < starts.size(); ++i) {
            const QRect row = QRectF(starts[i] + QPointF(20, 0), QSizeF(260, 15)).toRect();
            QVERIFY2(hasInk(ink.value(0), row) == restored[i], qPrintable(QString("stroke %1").arg(i + 1)));
        }
        // No page made where the notebook has none: its pages are numbered 0..n-1.
        for (int i = 0; i < ink.size(); ++i)
            QVERIFY2(ink.contains(i), qPrintable(QString("the last page is %1 of %2").arg(ink.lastKey()).arg(ink.size())));
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts[0].contains(says), qPrintable(alerts[0]));
        QVERIFY2(alerts[0].contains(QFileInfo(path).fileName() + aside), qPrintable(alerts[0]));
        // Kept aside as it was: nothing deleted, nothing left where journals are read.
        struct stat kept;
        QCOMPARE(::lstat(QFile::encodeName(path + aside).constData(), &kept), 0);
        QVERIFY(PageJournal::journalPaths().isEmpty());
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
