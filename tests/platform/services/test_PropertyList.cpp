/*
 * Checks PropertyList's XML writer and reader with a round trip of every value kind, a
 * hand-written fixture, malformed input and values the writer must refuse. Values travel as
 * QVariant trees: maps for dict, lists for array, qint64 for integer, double for real, plus bool,
 * QString, QByteArray and UTC QDateTime. On failure, write returns an empty array and read returns
 * an invalid QVariant, and each sets the optional error string. writeFile and readFile wrap the
 * same calls around a file on disk.
 */
#include "platform/services/PropertyList.h"
#include "support/SourceTree.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace test_PropertyList {

namespace {

// Builds one value of each kind with edge cases: an empty string, non-ASCII text with XML
// metacharacters, a real with no exact binary form, a real near the double limit, bytes including
// a zero and 0xFF, and empty nested containers.
QVariantMap everyType()
{
    QVariantMap inner;
    inner.insert("empty string", QString());
    inner.insert("unicode", QString::fromUtf8("Caf\u00e9 <&> \"quoted\" \U0001F600"));
    inner.insert("negative", qint64(-42));
    // 2^53 + 1 is the first integer a double cannot hold, so any pass through floating point would
    // change it.
    inner.insert("big", qint64(9007199254740993LL));
    // 0.1 only survives if reals are written with enough digits to read back the same double.
    inner.insert("real", 0.1);
    inner.insert("huge", 1.5e300);
    QVariantMap root;
    root.insert("cover_name", QString("Leather"));
    root.insert("count", qint64(3));
    root.insert("default_line_height", 50.5);
    root.insert("yes", true);
    root.insert("no", false);
    root.insert("created", QDateTime(QDate(2011, 3, 4), QTime(5, 6, 7), Qt::UTC));
    // The length 10 is given because the literal starts with a zero byte, so without it the array
    // would be empty.
    root.insert("bytes", QByteArray("\x00\x01\xFFpayload", 10));
    root.insert("frame", QVariantList { qint64(10), qint64(20), 30.5, QVariantList {}, QVariantMap {} });
    root.insert("nested", inner);
    return root;
}

} // namespace

class TestPropertyList : public QObject {
    Q_OBJECT
private slots:
    void everyTypeSurvivesWritingAndReading()
    {
        QString error;
        const QByteArray xml = PropertyList::write(everyType(), &error);
        QVERIFY2(!xml.isEmpty(), qPrintable(error));
        const QVariant back = PropertyList::read(xml, &error);
        QVERIFY2(back.isValid(), qPrintable(error));
        // The type checks pin down what equality alone may not: integers read as qint64, reals as
        // double, data as bytes and dates in UTC.
        QCOMPARE(back, QVariant(everyType()));
        QCOMPARE(back.toMap().value("count").typeId(), QMetaType::LongLong);
        QCOMPARE(back.toMap().value("default_line_height").typeId(), QMetaType::Double);
        QCOMPARE(back.toMap().value("bytes").typeId(), QMetaType::QByteArray);
        QCOMPARE(back.toMap().value("created").toDateTime().timeSpec(), Qt::UTC);
    }

    void readsHandWrittenFiles()
    {
        // The fixture comes from the source tree, so the reader is checked against text it did not
        // write itself.
        QFile file(SourceTree::path("tests/data/plist/hand-written.plist"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        QString error;
        const QVariantMap root = PropertyList::read(xml, &error).toMap();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QVariantMap theme = root.value("182227a8").toMap();
        QCOMPARE(theme.value("cover_name"), QVariant("Black & White"));
        QCOMPARE(theme.value("title_frame"), QVariant(QVariantList { qint64(12), qint64(-3), 100.0, 0.5 }));
        QCOMPARE(theme.value("empty"), QVariant(QString("")));
        QCOMPARE(theme.value("flag"), QVariant(true));
        QCOMPARE(theme.value("hex"), QVariant(qint64(31)));
        QCOMPARE(theme.value("data").toByteArray(), QByteArray("\x00\x01\x02\x03", 4));
        QCOMPARE(theme.value("when").toDateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
        // The fixture's infinite value must read as a real that is infinite and below zero.
        QVERIFY(std::isinf(theme.value("infinite").toDouble()) && theme.value("infinite").toDouble() < 0);
    }

    // Each row pairs broken input with a fragment its error must contain, and the test also
    // requires a line number, so every refusal says where it happened.
    void malformedInputIsRefusedWithItsPlace_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        const QByteArray head = "<plist version=\"1.0\">\n";
        QTest::newRow("not closed") << head + "<dict><key>a</key><string>x</string>"
                                    << "line 2";
        QTest::newRow("unknown element") << head + "<dict><key>a</key><color>red</color></dict></plist>"
                                         << "unknown element <color>";
        QTest::newRow("key without value") << head + "<dict><key>a</key></dict></plist>"
                                           << "key \"a\" has no value";
        // A second key before any value makes the first key the one reported.
        QTest::newRow("two keys in a row") << head + "<dict><key>a</key><key>b</key><true/></dict></plist>"
                                           << "key \"a\" has no value";
        QTest::newRow("value without key") << head + "<dict><string>x</string></dict></plist>"
                                           << "<string> where a <key> belongs";
        // A repeated key is refused rather than letting the last value win.
        QTest::newRow("duplicate key")
            << head + "<dict><key>a</key><true/><key>a</key><false/></dict></plist>"
            << "duplicate key \"a\"";
        QTest::newRow("text in a dict") << head + "<dict>stray<key>a</key><true/></dict></plist>"
                                        << "text inside <dict>";
        QTest::newRow("text in an array") << head + "<array><true/>stray</array></plist>"
                                          << "text inside <array>";
        QTest::newRow("element in a string") << head + "<string>a<b/>c</string></plist>"
                                             << "element inside <string>";
        QTest::newRow("bad integer") << head + "<integer>12a</integer></plist>"
                                     << "not a 64-bit integer";
        // 2^63 is one above the largest qint64, so it must fail rather than wrap.
        QTest::newRow("integer too big") << head + "<integer>9223372036854775808</integer></plist>"
                                         << "not a 64-bit integer";
        QTest::newRow("bad real") << head + "<real>one</real></plist>"
                                  << "is not a number";
        QTest::newRow("bad date") << head + "<date>yesterday</date></plist>"
                                  << "<date>";
        QTest::newRow("bad data") << head + "<data>@@@@</data></plist>"
                                  << "not base64";
        QTest::newRow("true with text") << head + "<true>no</true></plist>"
                                        << "<true> must be empty";
        QTest::newRow("two roots") << head + "<true/><false/></plist>"
                                   << "more than one root";
        QTest::newRow("nothing") << head + "</plist>"
                                 << "no object";
        // JSON is not XML at all, so only the line of the parse error is checked.
        QTest::newRow("not xml") << QByteArray("{ \"a\": 1 }") << "line 1";
        // With 300 open arrays the depth error is the one reported, not the unclosed elements.
        QTest::newRow("too deep") << head + QByteArray("<array>").repeated(300) << "nesting too deep";
    }
    void malformedInputIsRefusedWithItsPlace()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        QString error;
        const QVariant value = PropertyList::read(xml, &error);
        // Any failure yields an invalid QVariant, never a partial tree.
        QVERIFY(!value.isValid());
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains("line "), qPrintable(error));
    }

    void writerRefusesWhatItCannotRepresent()
    {
        QString error;
        // QPoint has no plist form, and the error names the type.
        QVERIFY(PropertyList::write(QVariantMap { { "p", QPoint(1, 2) } }, &error).isEmpty());
        QVERIFY2(error.contains("QPoint"), qPrintable(error));
        // An invalid QVariant and an unsigned 2^63, above qint64's range, are refused too.
        QVERIFY(PropertyList::write(QVariant(), &error).isEmpty());
        QVERIFY(PropertyList::write(QVariant::fromValue(quint64(1) << 63), &error).isEmpty());
        // Other integer and list types are accepted and read back in the reader's types.
        QString ok;
        // int and uint read back as qint64, float as double and QStringList as a QVariantList of
        // strings. float 0.5 is exact, so it compares equal as a double.
        const QByteArray xml
            = PropertyList::write(QVariantList { int(1), uint(2), float(0.5f), QStringList { "a" } }, &ok);
        // The error argument of read may be left out.
        QCOMPARE(PropertyList::read(xml),
            QVariant(QVariantList { qint64(1), qint64(2), 0.5, QVariantList { QString("a") } }));
    }

    void filesAreWrittenWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.plist");
        QString error;
        QVERIFY2(PropertyList::writeFile(path, everyType(), &error), qPrintable(error));
        QCOMPARE(PropertyList::readFile(path, &error), QVariant(everyType()));
        // A failed write leaves the old file untouched.
        QVERIFY(!PropertyList::writeFile(path, QVariant::fromValue(QPoint()), &error));
        QCOMPARE(PropertyList::readFile(path, &error), QVariant(everyType()));
        // A missing file reads as invalid, and the error names the file.
        QVERIFY(!PropertyList::readFile(dir.filePath("none.plist"), &error).isValid());
        QVERIFY(error.contains("none.plist"));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestPropertyList)

} // namespace test_PropertyList

#include "test_PropertyList.moc"
