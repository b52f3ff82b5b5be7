/*
 * Unit tests for CalibrationStore. The store writes a calibration into the UserDefaults it is
 * given, with keys of the form protocol.orientation.kind plus index. The kinds XD and YD hold the
 * display targets, and XP and YP hold the pen averages. Nine targets give 36 integer keys, with
 * the values truncated. Collinear pen points, or a protocol the store does not accept as a pen,
 * make save refuse and write nothing.
 */
#include "ink/pen/CalibrationStore.h"
#include "platform/services/UserDefaults.h"
#include "support/TestMain.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(CalibrationStore::Result)

namespace test_CalibrationStore {

using Result = CalibrationStore::Result;

namespace {

const QString kPen = QStringLiteral("com.yifangdigital.flynote");

CalibrationStore::PointsF portraitTargets()
{
    return { { { 50, 50 }, { 384, 50 }, { 718, 50 }, { 50, 502 }, { 384, 502 }, { 718, 502 }, { 50, 954 },
        { 384, 954 }, { 718, 954 } } };
}

// The INI file is read directly, so the check sees what reached disk rather than what UserDefaults
// holds.
QStringList keysOnDisk(const UserDefaults& settings)
{
    QSettings file(settings.filePath(), QSettings::IniFormat);
    return file.allKeys();
}

} // namespace

class TestCalibrationStore : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Settings of its own: the store reads and writes only what it was handed.
        m_home = std::make_unique<QTemporaryDir>();
        // init runs before every test slot, so each test starts with an empty settings file.
        m_settings = std::make_unique<UserDefaults>(m_home->filePath("settings.ini"));
        m_store = std::make_unique<CalibrationStore>(*m_settings);
    }

    void keysNameProtocolOrientationAndIndex()
    {
        QCOMPARE(CalibrationStore::key(kPen, 3, "XD", 1), "com.yifangdigital.flynote.3.XD1");
        // The protocol text goes into the key unchanged, so characters such as '%' pass through as
        // they are.
        QCOMPARE(CalibrationStore::key("odd%2name", 4, "YP", 8), "odd%2name.4.YP8");
    }

    void savingWrites36KeysForOneOrientation()
    {
        CalibrationStore::PointsF pen = portraitTargets();
        for (auto& p : pen)
            p += QPointF(3.7, -2.2);
        QCOMPARE(m_store->save(kPen, 3, portraitTargets(), pen), Result::Saved);

        const QStringList keys = keysOnDisk(*m_settings);
        QCOMPARE(keys.size(), 36);
        for (const QString& key : keys)
            QVERIFY2(key.startsWith(kPen + ".3."), qPrintable(key));
        auto& defaults = *m_settings;
        QCOMPARE(defaults.integerForKey(kPen + ".3.XD8"), 718);
        QCOMPARE(defaults.integerForKey(kPen + ".3.YD8"), 954);
        QCOMPARE(defaults.integerForKey(kPen + ".3.XP8"), 721); // 721.7 truncated
        QCOMPARE(defaults.integerForKey(kPen + ".3.YP0"), 47); // 47.8 truncated

        QVERIFY(m_store->hasCalibration(kPen, 3));
        // Only the exact pair of protocol and orientation that was saved counts as calibrated.
        QVERIFY(!m_store->hasCalibration(kPen, 1));
        QVERIFY(!m_store->hasCalibration("com.mpen4u.mnote.studioi", 3));
        CalibrationStore::Points display, loaded;
        QVERIFY(m_store->load(kPen, 3, display, loaded));
        QCOMPARE(display[4], QPoint(384, 502));
        // The loaded values are truncated as well. For example, 384+3.7 = 387.7 gives 387, and
        // 502-2.2 = 499.8 gives 499.
        QCOMPARE(loaded[4], QPoint(387, 499));
        QVERIFY(!m_store->load(kPen, 2, display, loaded));
    }

    void refusedCalibrationsStoreNothing_data()
    {
        QTest::addColumn<QString>("protocol");
        QTest::addColumn<bool>("collinear");
        QTest::addColumn<Result>("result");
        QTest::newRow("collinear pen points") << kPen << true << Result::Unusable;
        QTest::newRow("no pen protocol") << QString() << false << Result::NoPenProtocol;
        QTest::newRow("not a pen protocol") << "com.example.keyboard" << false << Result::NoPenProtocol;
    }

    void refusedCalibrationsStoreNothing()
    {
        QFETCH(QString, protocol);
        QFETCH(bool, collinear);
        QFETCH(Result, result);
        CalibrationStore::PointsF pen = portraitTargets();
        if (collinear) {
            // With every x set to 200, all nine pen points fall on one vertical line.
            for (auto& p : pen)
                p.setX(200);
        }
        QCOMPARE(m_store->save(protocol, 1, portraitTargets(), pen), result);
        // A refused save leaves no key at all behind.
        QVERIFY(keysOnDisk(*m_settings).isEmpty());
        QVERIFY(!m_store->hasCalibration(protocol, 1));
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<UserDefaults> m_settings;
    std::unique_ptr<CalibrationStore> m_store;
};

INKWARDEN_TEST_GUILESS_MAIN(TestCalibrationStore)

} // namespace test_CalibrationStore

#include "test_CalibrationStore.moc"
