#include "ink/pen/CalibrationStore.h"
#include "platform/services/Paths.h"
#include "platform/services/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using Result = CalibrationStore::Result;
Q_DECLARE_METATYPE(CalibrationStore::Result)

namespace {

const QString kPen = QStringLiteral("com.yifangdigital.flynote");

CalibrationStore::PointsF portraitTargets()
{
    return { { { 50, 50 }, { 384, 50 }, { 718, 50 }, { 50, 502 }, { 384, 502 }, { 718, 502 }, { 50, 954 },
        { 384, 954 }, { 718, 954 } } };
}

QStringList keysOnDisk()
{
    QSettings file(UserDefaults::standardUserDefaults().filePath(), QSettings::IniFormat);
    return file.allKeys();
}

} // namespace

class TestCalibrationStore : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_home->path());
        UserDefaults::standardUserDefaults().reload();
    }

    void keysNameProtocolOrientationAndIndex()
    {
        QCOMPARE(CalibrationStore::key(kPen, 3, "XD", 1), "com.yifangdigital.flynote.3.XD1");
        QCOMPARE(CalibrationStore::key("odd%2name", 4, "YP", 8), "odd%2name.4.YP8");
    }

    void savingWrites36KeysForOneOrientation()
    {
        CalibrationStore::PointsF pen = portraitTargets();
        for (auto& p : pen)
            p += QPointF(3.7, -2.2);
        QCOMPARE(CalibrationStore::save(kPen, 3, portraitTargets(), pen), Result::Saved);

        const QStringList keys = keysOnDisk();
        QCOMPARE(keys.size(), 36);
        for (const QString& key : keys)
            QVERIFY2(key.startsWith(kPen + ".3."), qPrintable(key));
        auto& defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(defaults.integerForKey(kPen + ".3.XD8"), 718);
        QCOMPARE(defaults.integerForKey(kPen + ".3.YD8"), 954);
        QCOMPARE(defaults.integerForKey(kPen + ".3.XP8"), 721); // 721.7 truncated
        QCOMPARE(defaults.integerForKey(kPen + ".3.YP0"), 47); // 47.8 truncated

        QVERIFY(CalibrationStore::hasCalibration(kPen, 3));
        QVERIFY(!CalibrationStore::hasCalibration(kPen, 1));
        QVERIFY(!CalibrationStore::hasCalibration("com.mpen4u.mnote.studioi", 3));
        CalibrationStore::Points display, loaded;
        QVERIFY(CalibrationStore::load(kPen, 3, display, loaded));
        QCOMPARE(display[4], QPoint(384, 502));
        QCOMPARE(loaded[4], QPoint(387, 499));
        QVERIFY(!CalibrationStore::load(kPen, 2, display, loaded));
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
            for (auto& p : pen)
                p.setX(200);
        }
        QCOMPARE(CalibrationStore::save(protocol, 1, portraitTargets(), pen), result);
        QVERIFY(keysOnDisk().isEmpty());
        QVERIFY(!CalibrationStore::hasCalibration(protocol, 1));
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

QTEST_GUILESS_MAIN(TestCalibrationStore)
#include "test_CalibrationStore.moc"
