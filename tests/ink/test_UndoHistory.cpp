/*
 * Checks UndoManager's undo history of UndoCache patches. Only the patches on either side of the
 * current position stay in memory; the rest are written as PNG files to the caches directory on a
 * worker and read back when undo or redo reaches them. Tests push steps, call waitUntilIdle before
 * checking memory or files, and compare image bytes exactly. Further tests cover patch file round
 * trips, a patch whose file cannot be written, cache clearing, page loading, and a full surface
 * walked back and forward through drawing, erasing and clearing.
 */
#include "InkTestSupport.h"
#include "ink/UndoManager.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>

namespace test_UndoHistory {

class TestUndoHistory : public QObject {
    Q_OBJECT

    static std::shared_ptr<UndoCache> step(quint32 seed)
    {
        // Each step is a 40×30 noise patch whose origin x equals its seed, so steps differ in both
        // pixels and position.
        auto s = std::make_shared<UndoCache>();
        s->setUndoImage(noiseImage(40, 30, seed));
        s->setUndoRectOrigin({ double(seed), 0 });
        return s;
    }
    static bool spilled(const std::shared_ptr<UndoCache>& s)
    {
        // A step counts as spilled only if its image has left memory and the file for its serial
        // exists.
        return !s->hasImageInMemory() && QFile::exists(UndoManager::patchFilePath(s->undoSerial()));
    }
    static void touch(const QString& path)
    {
        // Creates parent folders so names such as "sub/…" can be made. Only the file name matters,
        // not its one-byte content.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }

private slots:
    void onlyThePatchesNextToThePositionStayInMemory()
    {
        InkEnvironment env;
        UndoManager history;
        const auto s0 = step(1), s1 = step(2), s2 = step(3);
        const QImage image1 = s1->undoImage();
        history.updateUndoCache(s0);
        history.updateUndoCache(s1);
        // After three pushes the position is 3 and only s2 is beside it, so s0 and s1 go to disk.
        history.updateUndoCache(s2);
        history.waitUntilIdle();
        QCOMPARE(history.undoCount(), 3);
        QCOMPARE(history.redoCount(), 0);
        QVERIFY(spilled(s0));
        QVERIFY(spilled(s1));
        QVERIFY(s2->hasImageInMemory());
        QCOMPARE(UndoManager::patchFilePath(1), QDir(Paths::cachesDirectory()).filePath("undo27555811.png"));

        // At position 2, s1 (undo side) and s2 (redo side) are both adjacent, so s1 is read back
        // with its original bytes.
        QCOMPARE(history.performUndo(), s2);
        history.waitUntilIdle();
        QVERIFY(s1->hasImageInMemory());
        QVERIFY(sameBytes(s1->undoImage(), image1));
        QCOMPARE(history.undoCount(), 2);
        QCOMPARE(history.redoCount(), 1);

        // At position 1 the neighbours are s0 and s1, so s2 is spilled again.
        QCOMPARE(history.performUndo(), s1);
        history.waitUntilIdle();
        QVERIFY(s0->hasImageInMemory());
        QVERIFY(spilled(s2));
        QCOMPARE(history.undoCount(), 1);
        QCOMPARE(history.redoCount(), 2);

        const auto s3 = step(4);
        // Pushing after two undos drops the redo steps s1 and s2. s3 then takes index 1, and its
        // serial follows that index.
        history.updateUndoCache(s3);
        history.waitUntilIdle();
        QCOMPARE(s3->undoSerial(), 1);
        QCOMPARE(history.undoCacheArray().size(), size_t(2));
        // At position 2 only s3 is beside the position, so s0 is written out again.
        QVERIFY(spilled(s0));
        QCOMPARE(history.undoCount(), 2);
        QCOMPARE(history.redoCount(), 0);

        // A push leaves nothing to redo, and undoing past the first step returns nullptr without
        // changing the counts.
        QCOMPARE(history.performRedo(), nullptr);
        QCOMPARE(history.performUndo(), s3);
        QCOMPARE(history.performUndo(), s0);
        QCOMPARE(history.performUndo(), nullptr);
        QCOMPARE(history.undoCount(), 0);
        // Redo moves the position to 1, making s3 the redo neighbour, so it is loaded back.
        QCOMPARE(history.performRedo(), s0);
        history.waitUntilIdle();
        QVERIFY(s3->hasImageInMemory());
    }

    void patchFilesHoldTheBytesExactly()
    {
        InkEnvironment env;
        // Premultiplied values PNG could not hold as colours: faint alpha and colour above alpha.
        QImage patch = noiseImage(64, 48, 21);
        patch.scanLine(0)[0] = 200;
        patch.scanLine(0)[3] = 3;
        const QString file = QDir(Paths::cachesDirectory()).filePath(UndoManager::patchFileName(7));
        QVERIFY(UndoCache::writePatch(patch, file));
        // writePatch reports success, and readPatch must give back exactly the bytes written.
        QVERIFY(sameBytes(UndoCache::readPatch(file), patch));
    }

    void aPatchThatCannotBeWrittenStaysInMemory()
    {
        InkEnvironment env;
        // With a folder at the file path, writing serial 0 fails, so s0 must keep its image in
        // memory unchanged.
        QDir().mkpath(UndoManager::patchFilePath(0)); // a folder where the file should go
        UndoManager history;
        const auto s0 = step(1);
        const QImage image = s0->undoImage();
        history.updateUndoCache(s0);
        history.updateUndoCache(step(2));
        history.waitUntilIdle();
        QVERIFY(s0->hasImageInMemory());
        QVERIFY(sameBytes(s0->undoImage(), image));
        history.performUndo();
        // The first undo returns the step(2) patch. The second must still reach s0 with its bytes
        // intact.
        QCOMPARE(history.performUndo(), s0);
        history.waitUntilIdle();
        QVERIFY(sameBytes(s0->undoImage(), image));
    }

    void clearingDeletesOnlyPatchFilesOfTheCachesFolder()
    {
        InkEnvironment env;
        const QDir caches(Paths::cachesDirectory());
        const QStringList ours { "undo27555810.png", "undo275558112.png" };
        // Near-miss names that must survive: a different digit run, an extra suffix, a prefix, a
        // non-digit, and a file in a subfolder.
        const QStringList others { "undo2755581.png", "undo27555810.png.bak", "myundo27555811.png",
            "undo2755581x.png", "sub/undo27555813.png" };
        for (const QString& name : ours + others)
            touch(caches.filePath(name));
        const QString elsewhere = QDir(Paths::documentsDirectory()).filePath("undo27555814.png");
        touch(elsewhere);

        UndoManager history;
        history.updateUndoCache(step(1));
        // Clearing also empties the history itself, not just the files.
        history.clearCache();
        history.waitUntilIdle();
        QCOMPARE(history.undoCount(), 0);
        QVERIFY(history.undoCacheArray().empty());
        for (const QString& name : ours)
            QVERIFY2(!caches.exists(name), qPrintable(name));
        for (const QString& name : others)
            QVERIFY2(caches.exists(name), qPrintable(name));
        // A matching name outside the caches directory is untouched.
        QVERIFY(QFile::exists(elsewhere));
    }

    void loadingAPageDeletesEveryPatchFile()
    {
        InkEnvironment env;
        const QString old = QDir(Paths::cachesDirectory()).filePath("undo27555819.png");
        touch(old);
        auto s = makeSurface();
        s->setBrushWidth(3);
        for (int i = 0; i < 4; ++i)
            line(*s, { 100, 100.0 + i * 50 }, { 300, 100.0 + i * 50 });
        s->undoManager().waitUntilIdle();
        // Four strokes make four steps, so serial 1 has been spilled by now.
        QVERIFY(QFile::exists(UndoManager::patchFilePath(1)));
        // Loading a page removes the stale file from before and this surface's own patch files.
        s->putUIImage({});
        s->undoManager().waitUntilIdle();
        QVERIFY(!QFile::exists(old));
        QVERIFY(!QFile::exists(UndoManager::patchFilePath(0)));
        QVERIFY(!QFile::exists(UndoManager::patchFilePath(1)));
    }

    // Strokes, an eraser pass, a highlighter, a cleared rectangle: undo walks back through every
    // page state exactly and redo forward again, with patches spilled and read back in between and
    // no waiting for the worker.
    void undoAndRedoRestorePixelsExactly_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("scale 1") << 1;
        QTest::newRow("scale 2") << 2;
    }
    void undoAndRedoRestorePixelsExactly()
    {
        QFETCH(int, scale);
        InkEnvironment env(scale);
        auto s = makeSurface();
        RecordingDelegate delegate;
        s->setDelegate(&delegate);
        // The page is 736×864 times the scale in pixels, filled with noise so every pixel can
        // differ between states.
        s->putUIImage(noiseImage(736 * scale, 864 * scale, 2));
        std::vector<QImage> states { s->getUIImage() };
        std::vector<float> positions { s->writingPosition() };

        s->setBrushWidth(4);
        line(*s, { 100, 600 }, { 400, 620 });
        states.push_back(s->getUIImage());
        line(*s, { 120, 500 }, { 380, 700 }, 5);
        states.push_back(s->getUIImage());
        s->setWritingMode(WritingMode::Highlighter);
        s->setBrushWidth(20);
        s->setColor(QColor(255, 200, 0));
        line(*s, { 50, 300 }, { 500, 310 });
        states.push_back(s->getUIImage());
        s->setWritingMode(WritingMode::Eraser);
        s->setBrushWidth(25);
        line(*s, { 200, 200 }, { 200, 700 });
        states.push_back(s->getUIImage());
        // A fractional rectangle origin checks that the patch bounds still cover every changed
        // pixel.
        s->clearImageInRect({ 300.5, 100.25, 200, 100 });
        states.push_back(s->getUIImage());
        s->eraseAll();
        states.push_back(s->getUIImage());
        // Six steps: two lines, a highlighter pass, an eraser pass, the cleared rectangle, and
        // eraseAll.
        QCOMPARE(s->undoManager().undoCount(), 6);

        // Starts at index 5, the state before the last step. Each undo must reproduce the next
        // earlier snapshot down to index 0.
        for (int i = int(states.size()) - 2; i >= 0; --i) {
            s->undo();
            QVERIFY2(sameBytes(s->getUIImage(), states[size_t(i)]),
                qPrintable(QString("undo to state %1").arg(i)));
        }
        QCOMPARE(s->writingPosition(), positions.front());
        s->undo(); // nothing left: counts reported unchanged
        // The pair is (undo count, redo count).
        QCOMPARE(delegate.counts.back(), (std::pair<int, int> { 0, 6 }));
        for (size_t i = 1; i < states.size(); ++i) {
            s->redo();
            QVERIFY2(sameBytes(s->getUIImage(), states[i]), qPrintable(QString("redo to state %1").arg(i)));
        }
        // Alternating over one step keeps both of its patches.
        for (int k = 0; k < 3; ++k) {
            s->undo();
            QVERIFY(sameBytes(s->getUIImage(), states[states.size() - 2]));
            s->redo();
            QVERIFY(sameBytes(s->getUIImage(), states.back()));
        }
        QCOMPARE(delegate.counts.back(), (std::pair<int, int> { 6, 0 }));
    }
};

INKWARDEN_TEST_MAIN(TestUndoHistory)

} // namespace test_UndoHistory

#include "test_UndoHistory.moc"
