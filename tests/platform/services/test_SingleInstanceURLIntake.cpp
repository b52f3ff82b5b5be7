#include "platform/services/Paths.h"
#include "platform/services/SingleInstanceURLIntake.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <future>

namespace test_SingleInstanceURLIntake {

// A later start for the same data root hands its URLs to the running instance and then always
// asks it to show its window: the user started the application and expects to see it.
class TestSingleInstanceURLIntake : public QObject {
    Q_OBJECT

    QTemporaryDir m_runtime;
    QTemporaryDir m_root;

private slots:
    void initTestCase()
    {
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        Paths::setDataRoot(m_root.path());
    }
    void cleanupTestCase() { Paths::setDataRoot({}); }

    void laterStartHandsOverThenAsksToShow_data()
    {
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("no URLs") << QStringList();
        QTest::newRow("two URLs") << QStringList { "db-abc://connect/1?state=s", "https://example.org/a" };
    }
    void laterStartHandsOverThenAsksToShow()
    {
        QFETCH(QStringList, urls);
        QStringList heard;
        SingleInstanceURLIntake running;
        QCOMPARE(running.claim(
                     {}, [&](const QUrl& url) { heard << url.toString(); }, [&] { heard << "show"; }),
            URLIntake::Role::Running);
        QList<QUrl> given;
        for (const QString& url : urls)
            given << QUrl(url);
        // The later start blocks on its socket: it runs beside the event loop that serves it.
        std::future<URLIntake::Role> later = std::async(std::launch::async, [given] {
            SingleInstanceURLIntake second;
            return second.claim(given, {}, {});
        });
        QTRY_VERIFY_WITH_TIMEOUT(later.wait_for(std::chrono::seconds(0)) == std::future_status::ready, 10000);
        QCOMPARE(later.get(), URLIntake::Role::Forwarded);
        QTRY_COMPARE_WITH_TIMEOUT(heard, urls + QStringList { "show" }, 10000);
    }
};

INKWARDEN_TEST_MAIN(TestSingleInstanceURLIntake)

} // namespace test_SingleInstanceURLIntake

#include "test_SingleInstanceURLIntake.moc"
