/*
 * Checks InkPalette's mapping from a stored colour index to a palette entry, then to a 24-bit
 * word, then to a QColor. Pen indices land on entries 17–33 and highlighter indices on entries
 * 0–7, each clamped into its tool's range, and an unset index takes a fixed default per tool. The
 * colour functions are checked to give the same QColor as colorForWord applied to the entry's
 * word, so both paths read the same table.
 */
#include "desk/InkPalette.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_InkPalette {

class TestInkPalette : public QObject {
    Q_OBJECT
private slots:
    // Which entry a stored index reads as, for each tool. Out-of-range values (damaged records,
    // older versions) are clamped into the tool's range; unset reads as the data model's default.
    void indexRules_data()
    {
        QTest::addColumn<bool>("pen");
        QTest::addColumn<std::optional<int>>("stored");
        QTest::addColumn<int>("entry");
        QTest::addColumn<quint32>("word");

        // A pen index i reads as entry 17 + i, so 9 gives 26 and 14 gives 31.
        QTest::newRow("pen 0 red") << true << std::optional<int>(0) << 17 << quint32(0xED1C24);
        QTest::newRow("pen 9") << true << std::optional<int>(9) << 26 << quint32(0x0054A6);
        QTest::newRow("pen 14 white") << true << std::optional<int>(14) << 31 << quint32(0xFFFFFF);
        QTest::newRow("pen 16 black (first run)") << true << std::optional<int>(16) << 33 << quint32(0x000000);
        // An unset pen index reads like index 16, which is entry 33.
        QTest::newRow("pen unset") << true << std::optional<int>() << 33 << quint32(0x000000);
        QTest::newRow("pen 17 clamped") << true << std::optional<int>(17) << 33 << quint32(0x000000);
        QTest::newRow("pen 500 clamped") << true << std::optional<int>(500) << 33 << quint32(0x000000);
        // Below the range clamps to pen index 0, entry 17.
        QTest::newRow("pen -1 clamped") << true << std::optional<int>(-1) << 17 << quint32(0xED1C24);
        QTest::newRow("highlighter 0 yellow") << false << std::optional<int>(0) << 0 << quint32(0xFFFF00);
        QTest::newRow("highlighter 5") << false << std::optional<int>(5) << 5 << quint32(0x185FFF);
        QTest::newRow("highlighter 7") << false << std::optional<int>(7) << 7 << quint32(0x2AFF00);
        QTest::newRow("highlighter unset") << false << std::optional<int>() << 0 << quint32(0xFFFF00);
        // The highlighter clamps at entry 7, so it never reaches the pen's entries.
        QTest::newRow("highlighter 8 clamped, not black") << false << std::optional<int>(8) << 7 << quint32(0x2AFF00);
        QTest::newRow("highlighter 16 clamped") << false << std::optional<int>(16) << 7 << quint32(0x2AFF00);
        QTest::newRow("highlighter -5 clamped") << false << std::optional<int>(-5) << 0 << quint32(0xFFFF00);
    }
    void indexRules()
    {
        QFETCH(bool, pen);
        QFETCH(std::optional<int>, stored);
        QFETCH(int, entry);
        QFETCH(quint32, word);
        // Checks the index-to-entry step on its own, before the word and the colour are compared.
        QCOMPARE(pen ? InkPalette::penEntry(stored) : InkPalette::highlighterEntry(stored), entry);
        QCOMPARE(InkPalette::word(entry), word);
        const QColor color = pen ? InkPalette::penColor(stored) : InkPalette::highlighterColor(stored);
        // Checks that the colour for a stored index matches the colour built from its entry's
        // word.
        QCOMPARE(color, InkPalette::colorForWord(word));
    }

    void tableHasItsThirtyFourWords()
    {
        // The entries between the highlighter range (0–7) and the pen range (17–33) hold 0.
        for (int entry = 8; entry <= 16; ++entry)
            QCOMPARE(InkPalette::word(entry), quint32(0));
        QCOMPARE(InkPalette::word(1), quint32(0xFFA800));
        QCOMPARE(InkPalette::word(30), quint32(0x9E005D));
        QCOMPARE(InkPalette::word(32), quint32(0x959595));
        // The top byte of every word is zero; a word carries only 24 bits of colour.
        for (int entry = 0; entry < InkPalette::kEntryCount; ++entry)
            QCOMPARE(InkPalette::word(entry) >> 24, quint32(0));
        // An index one past the table or below zero reads as 0 rather than failing.
        QCOMPARE(InkPalette::word(34), quint32(0));
        QCOMPARE(InkPalette::word(-1), quint32(0));
    }

    // Components are byte / 255 in single precision, alpha 1.
    void wordBecomesColour()
    {
        const QColor c = InkPalette::colorForWord(0x9E0B0F);
        // The bytes are read from the top down as red, green and blue: 0x9E is 158, 0x0B is 11 and
        // 0x0F is 15. Exact equality holds only because the division is done in single precision.
        QCOMPARE(float(c.redF()), 158.0f / 255.0f);
        QCOMPARE(float(c.greenF()), 11.0f / 255.0f);
        QCOMPARE(float(c.blueF()), 15.0f / 255.0f);
        QCOMPARE(c.alphaF(), 1.0f);
        // Converting back through rgb() gives the original word.
        QCOMPARE(c.rgb() & 0xFFFFFF, 0x9E0B0Fu);
    }
};

INKWARDEN_TEST_MAIN(TestInkPalette)

} // namespace test_InkPalette

#include "test_InkPalette.moc"
