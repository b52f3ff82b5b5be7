// Export names: which names the engine refuses before it writes anything.
#include "export/ExportManager.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_ExportNames {

// Each row pairs a candidate name with the problem key that ExportManager::filenameProblem should
// return; an empty QString means the name is accepted.
class TestExportNames : public QObject {
    Q_OBJECT

private slots:
    void problems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        // Only the empty name expects the blank key; every other refused row expects the general
        // refusal key.
        const QString blank = "ExportFilenameCannotBeBlank";
        const QString refused = "ExportFilenameNotAllowed";
        QTest::newRow("empty") << "" << blank;
        QTest::newRow("dot") << "." << refused;
        QTest::newRow("dot dot") << ".." << refused;
        QTest::newRow("leading dot") << ".hidden" << refused;
        QTest::newRow("slash") << "a/b" << refused;
        QTest::newRow("backslash") << "a\\b" << refused;
        QTest::newRow("parent path") << "../Inkwarden.sqlite" << refused;
        QTest::newRow("newline") << "two\nlines" << refused;
        QTest::newRow("tab") << "a\tb" << refused;
        QTest::newRow("nul") << QString("a") + QChar(0) + "b" << refused;
        QTest::newRow("delete") << QString("a") + QChar(0x7f) << refused;
        // The limit sits between 200 and 201: the 200-letter row below passes.
        QTest::newRow("201 bytes") << QString(201, 'x') << refused;
        // Each U+00E9 is two bytes in UTF-8, so this 101-character name is 201 bytes and must be
        // refused, like the ASCII row above.
        QTest::newRow("201 bytes of two-byte letters") << QString(100, QChar(0xe9)) + "x" << refused;
        QTest::newRow("200 bytes") << QString(200, 'x') << QString();
        QTest::newRow("plain") << "Meeting notes" << QString();
        // Dots inside or at the end pass; only a leading dot, "." and ".." are refused.
        QTest::newRow("inner dots") << "v1.2 notes..." << QString();
        QTest::newRow("accents and emoji") << QString::fromUtf8("Café \xF0\x9F\x93\x93") << QString();
    }

    void problems()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        // Accepted names must compare equal to an empty QString, not merely to some falsy value.
        QCOMPARE(ExportManager::filenameProblem(name), problem);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestExportNames)

} // namespace test_ExportNames

#include "test_ExportNames.moc"
