/*
 * Checks ExportFileName::fromTitle against a table of typed titles, and checks that every result
 * it gives is accepted by the engine's filename check. It also checks that an overly long title is
 * cut to the byte limit without splitting a character.
 */
#include "export/ExportFileName.h"
#include "export/ExportManager.h"
#include "platform/services/StringTable.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_ExportFileName {

// Titles as users type them become names the export rules accept, changed no more than needed.
class TestExportFileName : public QObject {
    Q_OBJECT

private slots:
    void fromTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Notes" << "Notes";
        // Slashes and backslashes become hyphens and nothing else changes.
        QTest::newRow("slashes") << "2026/12/15 ideas" << "2026-12-15 ideas";
        QTest::newRow("backslashes") << "Work\\Home\\2026" << "Work-Home-2026";
        // Traced: the slashes become hyphens, giving "..-..-etc-passwd", then the leading dots are
        // dropped, leaving "-..-etc-passwd".
        QTest::newRow("a path") << "../../etc/passwd" << "-..-etc-passwd";
        // Leading blanks and dots go, and so do trailing blanks.
        QTest::newRow("leading dots and blanks") << "  ..hidden " << "hidden";
        QTest::newRow("line breaks and tabs") << "Line\none\ttab" << "Line one tab";
        // When nothing is left after trimming, the localized untitled name stands in.
        QTest::newRow("only dots") << "..." << localized("Untitled");
        QTest::newRow("empty") << "" << localized("Untitled");
        QTest::newRow("blanks") << " \t " << localized("Untitled");
        QTest::newRow("accents kept") << "Carnet d'été" << "Carnet d'été";
    }

    void fromTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(ExportFileName::fromTitle(title), name);
        // An empty problem string means the engine accepts the name.
        QVERIFY(ExportManager::filenameProblem(ExportFileName::fromTitle(title)).isEmpty());
    }

    void longTitlesAreCutBetweenCharacters()
    {
        const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x9D"); // 4 UTF-8 bytes, a surrogate pair
        const QString title = QString("a") + emoji.repeated(60);
        const QString name = ExportFileName::fromTitle(title);
        // Together with the next check: the name is within the limit, and short of it by less than
        // one 4-byte character. So the cut drops only the character that would not fit.
        QVERIFY(name.toUtf8().size() <= ExportManager::kMaxFilenameBytes);
        QVERIFY(name.toUtf8().size() > ExportManager::kMaxFilenameBytes - 4);
        // A trailing high surrogate would mean a surrogate pair had been split in two.
        QVERIFY(!name.back().isHighSurrogate());
        // The title is only cut at its end, and its kept part is unchanged.
        QVERIFY(title.startsWith(name));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestExportFileName)

} // namespace test_ExportFileName

#include "test_ExportFileName.moc"
