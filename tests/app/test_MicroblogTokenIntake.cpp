// Keeping the microblog account's access token from standard input: a plain token is kept
// encrypted in the data root's credential store (a new data root gets its key file), an empty
// line removes it, and anything that is no plain token, or a data root whose key file is lost,
// stores nothing and says why.
#include "app/MicroblogTokenIntake.h"
#include "core/store/CredentialStore.h"
#include "core/store/StorePassphrase.h"
#include "core/store/StoreStack.h"
#include "platform/services/Paths.h"
#include "sharing/MicroblogClient.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace test_MicroblogTokenIntake {

namespace {
const QString kKey = QString::fromLatin1(MicroblogClient::kAccessTokenKey);

int intake(const QByteArray& typed, QString* report)
{
    QBuffer input;
    input.setData(typed);
    input.open(QIODevice::ReadOnly);
    return MicroblogTokenIntake::run(input, report);
}
} // namespace

class TestMicroblogTokenIntake : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
    }
    void cleanup()
    {
        Paths::setDataRoot({});
        m_root.reset();
    }

    void keepsAPlainTokenOnly_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("kept");
        const QByteArray longest(MicroblogTokenIntake::kMaxTokenBytes, 'a');
        QTest::newRow("a token") << QByteArray("tok-123_ABC.x~\n") << 0 << "tok-123_ABC.x~";
        QTest::newRow("blanks around it") << QByteArray("  tok-123 \r\n") << 0 << "tok-123";
        QTest::newRow("no line end") << QByteArray("tok-123") << 0 << "tok-123";
        QTest::newRow("the longest") << longest + "\n" << 0 << QString::fromLatin1(longest);
        QTest::newRow("too long") << longest + "a\n" << 1 << QString();
        QTest::newRow("a blank inside") << QByteArray("tok 123\n") << 1 << QString();
        QTest::newRow("a control character") << QByteArray("tok\x1b[2J\n") << 1 << QString();
        QTest::newRow("not ASCII") << QByteArray("tök\n") << 1 << QString();
    }

    void keepsAPlainTokenOnly()
    {
        QFETCH(QByteArray, typed);
        QFETCH(int, status);
        QFETCH(QString, kept);
        QString report;
        QCOMPARE(intake(typed, &report), status);
        QVERIFY(!report.isEmpty());
        QCOMPARE(CredentialStore::shared().value(kKey).value_or(QString()), kept);
        if (!kept.isEmpty()) {
            QVERIFY(!report.contains(kept));
            // Encrypted: the file does not hold the token as it is.
            QFile file(CredentialStore::shared().filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(!file.readAll().contains(kept.toLatin1()));
        }
    }

    void anEmptyLineRemovesTheToken()
    {
        QString report;
        QCOMPARE(intake("old-token\n", &report), 0);
        QCOMPARE(intake("\n", &report), 0);
        QVERIFY(!CredentialStore::shared().contains(kKey));
    }

    // The key file of a data root that already holds a store is never made anew.
    void aLostKeyFileStoresNothing()
    {
        QVERIFY(QDir().mkpath(Paths::documentsDirectory()));
        QFile store(QDir(Paths::documentsDirectory()).filePath(StoreStack::kStoreFileName));
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.close();
        QString report;
        QCOMPARE(intake("tok-123\n", &report), 1);
        QVERIFY2(report.contains(StorePassphrase::kFileName), qPrintable(report));
        QVERIFY(!QFile::exists(StorePassphrase::filePath()));
        QVERIFY(!CredentialStore::shared().contains(kKey));
    }
};

INKWARDEN_TEST_MAIN(TestMicroblogTokenIntake)

} // namespace test_MicroblogTokenIntake
#include "test_MicroblogTokenIntake.moc"
