/*
 * Checks three pieces. StringTable parses key = value tables with C-style escapes and comments and
 * collects per-line errors. The localized lookup reads the table from the bundle folder set
 * through Paths. StringFormat is a printf-style formatter with %@ for any value, positional
 * arguments and * widths and precisions. parse returns entries and errors together, so bad lines
 * are reported and skipped while good ones are kept. localized falls back to the key itself, and
 * format logs a warning and carries on when a placeholder is unknown, has no argument or gets text
 * that is not a number.
 */
#include "platform/services/Paths.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace test_StringTable {

namespace {

// Writes text under the table's fixed file name in dir. A failing QVERIFY returns only from this
// helper, and the caller then sees no table.
void writeTable(const QString& dir, const QByteArray& text)
{
    QFile file(QDir(dir).filePath(StringTable::kFileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestStringTable : public QObject {
    Q_OBJECT
private slots:
    // Resetting the bundle folder keeps a later test from looking up strings in a temporary folder
    // that is already gone.
    void cleanup() { Paths::setBundleDirectory({}); }

    void entriesWithEscapesAndComments()
    {
        // The text opens with a UTF-8 byte order mark and a two-line block comment, both of which
        // parse must skip before the first entry.
        const StringTable::Parsed parsed
            = StringTable::parse(QString::fromUtf8("\xEF\xBB\xBF/* A comment\n   over two lines */\n"
                                                   "\"Quote\" = \"Say \\\"hi\\\" \\\\ done\";\n"
                                                   "\"Lines\" = \"one\\ntwo\\tthree\"; // trailing comment\n"
                                                   "\"Unicode\" = \"caf\\u00E9 \\U2192 \xE2\x9C\x93\";\n"
                                                   "Bare_Key.1 = \"bare\";  \"Same\";\n"
                                                   "\"Spaced\"   =   \"  kept  \"  ;\n"
                                                   "\"Empty\" = \"\";\n"
                                                   "\"Percent\" = \"100% %d\";"));
        QVERIFY2(parsed.errors.isEmpty(), qPrintable(parsed.errors.join('\n')));
        const QHash<QString, QString> expected {
            { "Quote", "Say \"hi\" \\ done" },
            { "Lines", "one\ntwo\tthree" },
            { "Unicode", QString::fromUtf8("caf\u00e9 \u2192 \u2713") },
            { "Bare_Key.1", "bare" },
            { "Same", "Same" },
            { "Spaced", "  kept  " },
            { "Empty", "" },
            { "Percent", "100% %d" },
        };
        QCOMPARE(parsed.entries, expected);
    }

    void badLinesAreReportedAndSkipped()
    {
        // Each bad line breaks one rule: a missing ;, an unclosed string, a missing =, a repeated
        // key, a missing key, and a comment never closed.
        const StringTable::Parsed parsed = StringTable::parse("\"A\" = \"a\";\n"
                                                              "\"B\" = \"b\"\n"
                                                              "\"C\" = \"c;\n"
                                                              "\"D\" \"d\";\n"
                                                              "\"A\" = \"again\";\n"
                                                              "= \"e\";\n"
                                                              "\"F\" = \"f\";\n"
                                                              "/* never closed\n");
        // The repeat of A replaces the first value even though it is reported.
        QCOMPARE(parsed.entries.value("A"), QString("again"));
        QCOMPARE(parsed.entries.value("F"), QString("f"));
        QVERIFY(!parsed.entries.contains("B"));
        QVERIFY(!parsed.entries.contains("C"));
        QVERIFY(!parsed.entries.contains("D"));
        QCOMPARE(parsed.errors.size(), 6);
        QVERIFY2(parsed.errors[0].startsWith("line 2: expected ;"), qPrintable(parsed.errors[0]));
        QVERIFY2(parsed.errors[1].startsWith("line 3: string not closed"), qPrintable(parsed.errors[1]));
        QVERIFY2(parsed.errors[2].startsWith("line 4: expected ="), qPrintable(parsed.errors[2]));
        QVERIFY2(parsed.errors[3].startsWith("line 5: key \"A\" already given on line 1"),
            qPrintable(parsed.errors[3]));
        QVERIFY2(parsed.errors[4].startsWith("line 6:"), qPrintable(parsed.errors[4]));
        QVERIFY2(parsed.errors[5].startsWith("line 8: comment not closed"), qPrintable(parsed.errors[5]));
    }

    void lookupGivesTheKeyWhenMissing()
    {
        QTemporaryDir bundle;
        writeTable(bundle.path(), "\"SavingNotebook\" = \"Saving\\u2026\";\n");
        Paths::setBundleDirectory(bundle.path());
        QCOMPARE(localized("SavingNotebook"), QString::fromUtf8("Saving\u2026"));
        // A missing key and the empty key both come back unchanged.
        QCOMPARE(localized("NoSuchKey"), QString("NoSuchKey"));
        QCOMPARE(localized(""), QString(""));
        // Another bundle folder is another table.
        QTemporaryDir other;
        writeTable(other.path(), "\"SavingNotebook\" = \"Other\";\n");
        // The lookup follows the current bundle folder rather than the first table it read.
        Paths::setBundleDirectory(other.path());
        QCOMPARE(localized("SavingNotebook"), QString("Other"));
        // Without a table every key stands for itself.
        QTemporaryDir none;
        Paths::setBundleDirectory(none.path());
        // A missing table is logged as a warning, and the lookup still answers with the key.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot read"));
        QCOMPARE(localized("SavingNotebook"), QString("SavingNotebook"));
    }

    void theApplicationsTableParses()
    {
        // The application's real table is checked only when INKWARDEN_BUNDLE names the built
        // bundle.
        const QString built = qEnvironmentVariable("INKWARDEN_BUNDLE");
        if (built.isEmpty())
            QSKIP("INKWARDEN_BUNDLE is not set");
        const auto parsed = StringTable::parseFile(QDir(built).filePath(StringTable::kFileName));
        QVERIFY2(parsed.errors.isEmpty(), qPrintable(parsed.errors.join('\n')));
        // The NofN entry must take its two %d arguments in order.
        QCOMPARE(StringFormat::format(localized("NofN"), 3, 17), QString("3 of 17"));
    }

    // Each row gives a format, its arguments and the exact text expected. Numeric conversions
    // follow printf, and the other rows cover %@, %C, positional arguments and out-of-range
    // values.
    void formatter_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("expected");
        // An argument's own % signs are inserted verbatim, never read as placeholders.
        const QString userText = "100% sure %d %@ %n %%";
        QTest::newRow("user text with % signs") << "%@" << QVariantList { userText } << userText;
        QTest::newRow("%@ and %d mixed")
            << "%@ P%d.png" << QVariantList { userText, 3 } << userText + " P3.png";
        QTest::newRow("page of pages") << "%d of %d" << QVariantList { 3, 17 } << "3 of 17";
        QTest::newRow("percent sign") << "%d%% done" << QVariantList { 50 } << "50% done";
        QTest::newRow("%02x") << "#%02x%02x%02x" << QVariantList { 5, 255, 0 } << "#05ff00";
        QTest::newRow("%X of an emoji code")
            << "kb-emoji-U+%X.png" << QVariantList { 0xE415 } << "kb-emoji-U+E415.png";
        // %x takes a 32-bit int, so -1 prints as eight f digits.
        QTest::newRow("%x of -1 is 32-bit") << "%x" << QVariantList { -1 } << "ffffffff";
        QTest::newRow("%#x") << "%#x" << QVariantList { 255 } << "0xff";
        QTest::newRow("%C private use")
            << "[%C]" << QVariantList { 0xE335 } << QString("[") + QChar(0xE335) + "]";
        // A code point above 0xFFFF becomes a surrogate pair in the result.
        QTest::newRow("%C beyond 16 bits")
            << "%C" << QVariantList { 0x1F600 } << QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("%C from a character") << "%C" << QVariantList { QString("Z") } << "Z";
        QTest::newRow("%c") << "%c%c" << QVariantList { 72, 105 } << "Hi";
        QTest::newRow("%u of -1") << "%u" << QVariantList { -1 } << "4294967295";
        QTest::newRow("%lld") << "%lld" << QVariantList { qint64(5000000000) } << "5000000000";
        // 5000000000 less 2^32 is 705032704, so %d keeps only the low 32 bits.
        QTest::newRow("%d truncates 64 bits") << "%d" << QVariantList { qint64(5000000000) } << "705032704";
        QTest::newRow("%d of a real truncates") << "%d %d" << QVariantList { 3.9, -3.9 } << "3 -3";
        QTest::newRow("%i and %ld") << "%i %ld" << QVariantList { 7, 8 } << "7 8";
        QTest::newRow("%f") << "%f" << QVariantList { 1.5 } << "1.500000";
        QTest::newRow("%.1fx") << "%.1fx" << QVariantList { 2.0 } << "2.0x";
        // 1.25 is exact in binary and ties to the even 1.2, while 1.35 is stored slightly above
        // and gives 1.4.
        QTest::newRow("%.1f ties to even like printf")
            << "%.1f %.1f" << QVariantList { 1.25, 1.35 } << "1.2 1.4";
        QTest::newRow("%5.2f") << "[%5.2f]" << QVariantList { 3.14159 } << "[ 3.14]";
        QTest::newRow("%05.1f negative") << "%05.1f" << QVariantList { -2.5 } << "-02.5";
        QTest::newRow("%e %g") << "%e %g %g" << QVariantList { 1.0, 1e100, 0.0001 }
                               << "1.000000e+00 1e+100 0.0001";
        // The - flag pads on the right, + forces a sign, and a space flag puts a blank before a
        // positive number.
        QTest::newRow("%-4d| %+d % d") << "%-4d| %+d % d" << QVariantList { 7, 5, 5 } << "7   | +5  5";
        // %s and %@ take the same width flags: ab right-aligned in 5 and c left-aligned in 3.
        QTest::newRow("%5s %-3@|") << "%5s %-3@|" << QVariantList { "ab", "c" } << "   ab c  |";
        QTest::newRow("%.3s") << "%.3s" << QVariantList { "abcdef" } << "abc";
        // The * takes the width from the argument before the value: width 4, then value 7.
        QTest::newRow("%*d") << "%*d|" << QVariantList { 4, 7 } << "   7|";
        // Out-of-range numbers, whether given as numbers or as text, clamp to 64 bits first.
        const qint64 most = std::numeric_limits<qint64>::max(), least = std::numeric_limits<qint64>::min();
        QTest::newRow("%lld of text 1e30") << "%lld" << QVariantList { "1e30" } << QString::number(most);
        QTest::newRow("%lld of text -1e30") << "%lld" << QVariantList { "-1e30" } << QString::number(least);
        QTest::newRow("%lld of text inf, -inf")
            << "%lld %lld" << QVariantList { "inf", "-inf" } << QString::number(most) + " " + QString::number(least);
        QTest::newRow("%d of text nan") << "%d" << QVariantList { "nan" } << "0";
        // Text 1e30 and the real 1e30 both clamp to the largest qint64, whose low 32 bits read as
        // -1 under %d.
        QTest::newRow("%d of text 1e30 as of 1e30") << "%d|%d" << QVariantList { "1e30", 1e30 } << "-1|-1";
        // A negative * width left-justifies, and the field is capped at 100000 characters: 7 plus
        // 99999 spaces.
        QTest::newRow("%*d most negative width")
            << "%*d|" << QVariantList { least, 7 } << "7" + QString(99999, ' ') + "|";
        QTest::newRow("%*d width of text -inf")
            << "%*d|" << QVariantList { "-inf", 7 } << "7" + QString(99999, ' ') + "|";
        // nan reads as 0, so the field has no width.
        QTest::newRow("%*d width of text nan") << "%*d|" << QVariantList { "nan", 7 } << "7|";
        // A negative precision counts as none, as in printf.
        QTest::newRow("%.*d most negative precision") << "%.*d|" << QVariantList { least, 7 } << "7|";
        // n$ picks an argument by its 1-based number, and one argument can be used twice.
        QTest::newRow("positional") << "%2$@ then %1$@ %2$@" << QVariantList { "a", "b" } << "b then a b";
        QTest::newRow("positional numbers") << "%2$d/%1$02d" << QVariantList { 5, 17 } << "17/05";
        // %@ prints numbers in their short form and true as 1.
        QTest::newRow("%@ of numbers") << "%@ %@ %@" << QVariantList { 42, 1.5, true } << "42 1.5 1";
        // An invalid QVariant prints as (null).
        QTest::newRow("%@ of nothing") << "%@" << QVariantList { QVariant() } << "(null)";
        QTest::newRow("extra arguments ignored") << "x" << QVariantList { 1, 2 } << "x";
        QTest::newRow("no placeholders") << "plain text" << QVariantList {} << "plain text";
    }
    void formatter()
    {
        QFETCH(QString, format);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, expected);
        QCOMPARE(StringFormat::format(format, arguments), expected);
    }

    void placeholderWithoutArgumentRendersEmptyAndLogs()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no argument 2 for %@"));
        // A placeholder with no argument is logged and renders empty, and the rest of the format
        // still prints.
        QCOMPARE(StringFormat::format("%d and [%@]", QVariantList { 1 }), QString("1 and []"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no argument 3"));
        // A positional index past the arguments is handled the same way.
        QCOMPARE(StringFormat::format("%3$@!", QVariantList { 1 }), QString("!"));
    }

    void unknownPlaceholdersPassThroughAndLog()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown placeholder %k"));
        // An unknown placeholder and a trailing lone % are copied as written.
        QCOMPARE(StringFormat::format("a %k b", QVariantList { 1 }), QString("a %k b"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("lone %"));
        QCOMPARE(StringFormat::format("50%", QVariantList {}), QString("50%"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a number"));
        // Text that is not a number gives 0 for %d, with a warning.
        QCOMPARE(StringFormat::format("%d", QVariantList { "many" }), QString("0"));
    }

    void variadicForm()
    {
        // The variadic form takes the arguments directly, and the 50% inside the argument is not
        // read as a placeholder.
        QCOMPARE(StringFormat::format("%@ P%d.png", QString("Notes 50%"), 2), QString("Notes 50% P2.png"));
        QCOMPARE(StringFormat::format("%@.%d.XD%d", "pen", 1, 3), QString("pen.1.XD3"));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestStringTable)

} // namespace test_StringTable

#include "test_StringTable.moc"
