/*
 * Checks attribute handling by saving values through one context, reopening the store file with a
 * fresh coordinator and reading them back. The data-driven roundTrip rows cover each kind,
 * including the unset state. The clamping rows and a raw SQL update show out-of-range numbers
 * narrowed on write and on read. Two further tests cover a value of the wrong kind being dropped
 * with a warning, and an image attribute that is decoded on every read and never cached.
 */
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/SqliteConnection.h"
#include "support/ObjectStoreTestModel.h"
#include "support/TestMain.h"

#include <QImage>
#include <QTest>
#include <cmath>
#include <limits>

namespace test_ObjectStoreAttributes {

// Every attribute kind survives a save and a reopen with its exact value, "not set" stays
// distinct from 0, and numbers out of a kind's range are clamped, never undefined.
class TestObjectStoreAttributes : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath("store.sqlite"); }

    // Saves one Item with `key` set to `value` (or left alone when invalid), reopens the store
    // and returns what the key reads.
    QVariant roundTrip(const QString& key, const QVariant& value)
    {
        {
            // The inner scope destroys the writing context and coordinator before the store is
            // opened again, so the value is read from the file rather than from memory.
            auto coordinator = ObjectStoreTestModel::open(path());
            ManagedObjectContext context(coordinator.get());
            ManagedObject* item = context.insertNewObjectForEntityForName("Item");
            // An invalid QVariant means the key is never set, which is how rows test the unset
            // state and the model's default.
            if (value.isValid())
                item->setValueForKey(value, key);
            // The failure markers are strings, so they never match an invalid expectation or one
            // of another type, and the calling row fails.
            if (!context.save())
                return QVariant("save failed");
        }
        auto coordinator = ObjectStoreTestModel::open(path());
        ManagedObjectContext context(coordinator.get());
        const auto result = context.executeFetchRequest(FetchRequest("Item"));
        if (!result || result->objects.size() != 1)
            return QVariant("fetch failed");
        return result->objects.first()->valueForKey(key);
    }

private slots:
    // Deleting the file before each test makes every round trip start from an empty store, so the
    // single Item fetched back is the one just saved.
    void init() { QFile::remove(path()); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        // Integer kinds read back as qint64 whatever type was written, so expectations are built
        // with these helpers to make the typeId comparison exact.
        const auto i64 = [](qint64 v) { return QVariant::fromValue<qint64>(v); };
        const auto f = [](float v) { return QVariant::fromValue<float>(v); };
        const auto d = [](double v) { return QVariant::fromValue<double>(v); };

        QTest::newRow("int16 not set") << "i16" << QVariant() << QVariant();
        // Zero must come back as a set value, distinct from the unset row above it.
        QTest::newRow("int16 zero") << "i16" << QVariant(0) << i64(0);
        QTest::newRow("int16 min") << "i16" << QVariant(-32768) << i64(-32768);
        // With nothing set, i32 reads 7, the default the test model gives it, rather than an
        // invalid value.
        QTest::newRow("int32 default") << "i32" << QVariant() << i64(7);
        QTest::newRow("int32 zero") << "i32" << QVariant(0) << i64(0);
        QTest::newRow("int32 max") << "i32" << QVariant(2147483647) << i64(2147483647);
        QTest::newRow("int64 not set") << "i64" << QVariant() << QVariant();
        // This integer is above 2^53, past the integers a double holds exactly, so it only
        // survives if 64-bit integers are stored as integers.
        QTest::newRow("int64 big") << "i64" << i64(9007199254740993LL) << i64(9007199254740993LL);
        QTest::newRow("bool not set") << "flag" << QVariant() << QVariant();
        QTest::newRow("bool false") << "flag" << QVariant(false) << QVariant(false);
        QTest::newRow("bool true") << "flag" << QVariant(true) << QVariant(true);
        QTest::newRow("float not set") << "f" << QVariant() << QVariant();
        QTest::newRow("float zero") << "f" << f(0.0f) << f(0.0f);
        QTest::newRow("float 0.1") << "f" << f(0.1f) << f(0.1f);
        QTest::newRow("float max") << "f" << f(std::numeric_limits<float>::max())
                                   << f(std::numeric_limits<float>::max());
        // A double written into a float attribute is narrowed, so 2.1 reads back as the float
        // 2.1f.
        QTest::newRow("float from double") << "f" << d(2.1) << f(2.1f);
        QTest::newRow("double 0.1") << "d" << d(0.1) << d(0.1);
        QTest::newRow("double infinity") << "d" << d(INFINITY) << d(INFINITY);
        // The 0.25 checks that a fraction of a second in the date survives the round trip.
        QTest::newRow("date") << "when" << d(7.5e8 + 0.25) << d(7.5e8 + 0.25);
        QTest::newRow("string not set") << "s" << QVariant() << QVariant();
        QTest::newRow("string empty") << "s" << QVariant(QString("")) << QVariant(QString(""));
        QTest::newRow("string unicode")
            << "s" << QVariant(QString("Café ✓ 𝄞")) << QVariant(QString("Café ✓ 𝄞"));
        QTest::newRow("binary empty") << "bytes" << QVariant(QByteArray("")) << QVariant(QByteArray(""));
        QTest::newRow("binary zeros")
            << "bytes" << QVariant(QByteArray(3, '\0')) << QVariant(QByteArray(3, '\0'));
        QTest::newRow("transformable") << "secret" << QVariant(QString("pass")) << QVariant(QString("pass"));
        QTest::newRow("transformable not set") << "secret" << QVariant() << QVariant();
    }

    void roundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const QVariant read = roundTrip(key, value);
        // Validity is compared first so an unset result cannot pass against a zero or empty
        // expectation; unset rows stop here.
        QCOMPARE(read.isValid(), expected.isValid());
        if (!expected.isValid())
            return;
        QCOMPARE(read.typeId(), expected.typeId());
        QCOMPARE(read, expected);
        // QString equality does not tell a null string from an empty one, so the empty-string row
        // needs this separate check.
        if (expected.typeId() == QMetaType::QString)
            QCOMPARE(read.toString().isNull(), false);
    }

    void outOfRangeNumbersAreClamped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("expected");
        // 70000 clamps to 32767; the infinities go to the int limits, NaN becomes 0, and -2.9
        // truncates toward zero to -2.
        QTest::newRow("int16 overflow") << "i16" << QVariant(70000) << qint64(32767);
        QTest::newRow("int32 +inf") << "i32" << QVariant(double(INFINITY))
                                    << qint64(std::numeric_limits<int>::max());
        QTest::newRow("int32 -inf") << "i32" << QVariant(double(-INFINITY))
                                    << qint64(std::numeric_limits<int>::min());
        QTest::newRow("int32 nan") << "i32" << QVariant(double(NAN)) << qint64(0);
        QTest::newRow("int32 truncates") << "i32" << QVariant(-2.9) << qint64(-2);
        // 1e300 is far above any 64-bit integer and clamps to the qint64 maximum.
        QTest::newRow("int64 huge") << "i64" << QVariant(1e300) << std::numeric_limits<qint64>::max();
    }

    void outOfRangeNumbersAreClamped()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(qint64, expected);
        QCOMPARE(roundTrip(key, value), QVariant::fromValue<qint64>(expected));
    }

    void realsWrittenIntoIntegerColumnsReadClamped()
    {
        // This round trip creates the Item table and the one row the raw update below rewrites.
        QCOMPARE(roundTrip("i32", 1), QVariant::fromValue<qint64>(1));
        {
            StoreError error;
            auto db = SqliteConnection::open(path(), SqliteConnection::ReadWrite, 1000, &error);
            QVERIFY(db);
            // Writing reals straight through SQL bypasses clamping on save, so the checks below
            // test clamping on read; the scope closes this connection before the store is
            // reopened.
            QVERIFY(db->execute("UPDATE Item SET i32 = 9e999, i16 = -1e10, flag = 0.5", &error));
        }
        auto coordinator = ObjectStoreTestModel::open(path());
        ManagedObjectContext context(coordinator.get());
        ManagedObject* item = context.executeFetchRequest(FetchRequest("Item"))->objects.first();
        QCOMPARE(item->valueForKey("i32"), QVariant::fromValue<qint64>(std::numeric_limits<int>::max()));
        // -1e10 is below the int16 range and reads as -32768, and 0.5 in the flag column reads as
        // true.
        QCOMPARE(item->valueForKey("i16"), QVariant::fromValue<qint64>(-32768));
        QCOMPARE(item->valueForKey("flag"), QVariant(true));
    }

    void valueOfTheWrongKindIsIgnored()
    {
        auto coordinator = ObjectStoreTestModel::open(path());
        ManagedObjectContext context(coordinator.get());
        ManagedObject* item = context.insertNewObjectForEntityForName("Item");
        QTest::ignoreMessage(QtWarningMsg, "Item.i32: a value of the wrong kind is ignored");
        item->setValueForKey(QString("twelve"), "i32");
        // The rejected string leaves i32 at its default of 7.
        QCOMPARE(item->valueForKey("i32"), QVariant::fromValue<qint64>(7));
    }

    void imagesLoadOnlyWhenReadAndAreNotKept()
    {
        QImage image(4, 3, QImage::Format_ARGB32);
        image.fill(QColor(10, 20, 30, 40));
        {
            auto coordinator = ObjectStoreTestModel::open(path());
            ManagedObjectContext context(coordinator.get());
            context.insertNewObjectForEntityForName("Item")->setValueForKey(image, "picture");
            QVERIFY(context.save());
        }
        auto coordinator = ObjectStoreTestModel::open(path());
        ManagedObjectContext context(coordinator.get());
        // The decode counter is shared, so it is reset only after the writing block and before any
        // read of the reopened store.
        ObjectStoreTestModel::imageDecodes() = 0;
        ManagedObject* item = context.executeFetchRequest(FetchRequest("Item"))->objects.first();
        // Reading a scalar attribute must not decode the image stored in the same row.
        QCOMPARE(item->valueForKey("i32"), QVariant::fromValue<qint64>(7));
        QCOMPARE(ObjectStoreTestModel::imageDecodes().load(), 0);
        QCOMPARE(item->valueForKey("picture").value<QImage>(), image);
        QCOMPARE(ObjectStoreTestModel::imageDecodes().load(), 1);
        item->valueForKey("picture");
        QCOMPARE(ObjectStoreTestModel::imageDecodes().load(), 2); // read from the store again, not kept
        // The stored bytes can be copied as they are, without decoding.
        const std::optional<QByteArray> png = item->storedDataForKey("picture");
        QVERIFY(png && png->startsWith("\x89PNG"));
        QCOMPARE(ObjectStoreTestModel::imageDecodes().load(), 2);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestObjectStoreAttributes)

} // namespace test_ObjectStoreAttributes

#include "test_ObjectStoreAttributes.moc"
