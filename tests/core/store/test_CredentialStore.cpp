/*
 * Checks CredentialStore, which keeps named strings and date-times in a file at a given path,
 * encrypted with the key its PassphraseSource callable gives. Each test uses creds.ini in m_root,
 * removed by init so no test sees another's values. Separate store objects on one path stand for
 * later runs of the program reading what an earlier run kept. shared() is the store tied to the
 * current data root and its pass phrase file, so it follows Paths::setDataRoot.
 */
#include "core/store/CredentialStore.h"
#include "core/store/StorePassphrase.h"
#include "platform/services/Paths.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace test_CredentialStore {

// Secrets kept encrypted under the installation's key, in a file only the user reads.
class TestCredentialStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    static CredentialStore::PassphraseSource fixedKey(const QString& key)
    {
        return [key] { return std::optional<QString>(key); };
    }
    QString path() const { return QDir(m_root.path()).filePath("creds.ini"); }

private slots:
    void init()
    {
        // The file from the previous test is removed before the data root is set.
        QFile::remove(path());
        Paths::setDataRoot(m_root.path());
    }
    void cleanupTestCase() { Paths::setDataRoot({}); }

    void valuesComeBackAndNeverLieInTheClear()
    {
        {
            CredentialStore store(path(), fixedKey("key-of-this-install"));
            // A non-ASCII value must come back unchanged.
            QVERIFY(store.setValue("Token", "s3cret-token-ü"));
            // The date-time carries milliseconds and UTC, and both must survive the round trip.
            QVERIFY(store.setDateTime("Expiry", QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5, 6), Qt::UTC)));
        }
        // A second reader of the same file, as the next run of the program.
        CredentialStore again(path(), fixedKey("key-of-this-install"));
        QCOMPARE(again.value("Token"), std::optional<QString>("s3cret-token-ü"));
        QCOMPARE(again.dateTime("Expiry"),
            std::optional(QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5, 6), Qt::UTC)));
        QVERIFY(!again.value("Missing"));
        QVERIFY(!again.contains("Missing"));

        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Neither the token's text nor the year appears in the file's bytes.
        QVERIFY(!bytes.contains("s3cret"));
        QVERIFY(!bytes.contains("2027"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path()).constData(), &info), 0);
        // The file is readable and writable by its owner only.
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }

    void withoutTheKeyNothingIsStoredOrRead()
    {
        // Without a key, setValue fails and nothing is stored, so contains stays false.
        CredentialStore keyless(path(), [] { return std::optional<QString>(); });
        QVERIFY(!keyless.setValue("Token", "secret"));
        QVERIFY(!keyless.contains("Token"));

        CredentialStore writer(path(), fixedKey("first key"));
        QVERIFY(writer.setValue("Token", "secret"));
        CredentialStore otherKey(path(), fixedKey("another key"));
        // contains finds a name kept under another key, so presence does not need decryption. The
        // value reads as nothing or as different text.
        QVERIFY(otherKey.contains("Token"));
        QVERIFY(!otherKey.value("Token") || *otherKey.value("Token") != "secret");
        QVERIFY(!CredentialStore(path(), [] { return std::optional<QString>(); }).value("Token"));
    }

    void damagedValuesReadAsNone()
    {
        CredentialStore store(path(), fixedKey("k"));
        // A string that is no date reads as no date-time, and an invalid QDateTime cannot be
        // stored.
        QVERIFY(store.setValue("Expiry", "not a date"));
        QVERIFY(!store.dateTime("Expiry"));
        QVERIFY(!store.setDateTime("Expiry", QDateTime()));
    }

    void removingWritesOutAtOnce()
    {
        CredentialStore store(path(), fixedKey("k"));
        QVERIFY(store.setValue("A", "1"));
        QVERIFY(store.setValue("B", "2"));
        QVERIFY(store.setValue("C", "3"));
        // Removing several names at once succeeds, and so does removing a name never stored. A new
        // reader on the same file sees the removals at once.
        QVERIFY(store.remove(QStringList{"A", "B"}));
        QVERIFY(store.remove("Never stored"));
        CredentialStore reader(path(), fixedKey("k"));
        QVERIFY(!reader.contains("A"));
        QVERIFY(!reader.contains("B"));
        QCOMPARE(reader.value("C"), std::optional<QString>("3"));
    }

    void sharedStoreFollowsTheDataRootAndItsKeyFile()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        Paths::setDataRoot(first.path());
        // prepare makes the key file in the first root, so the shared store can keep values there.
        QCOMPARE(StorePassphrase::prepare(false), StorePassphrase::Status::Ready);
        QVERIFY(CredentialStore::shared().setValue("Token", "first root"));
        // The shared store's file lies under the current data root.
        QVERIFY(CredentialStore::shared().filePath().startsWith(first.path()));

        Paths::setDataRoot(second.path()); // no key file there yet: nothing can be kept
        QVERIFY(!CredentialStore::shared().contains("Token"));
        QVERIFY(!CredentialStore::shared().setValue("Token", "second root"));

        Paths::setDataRoot(first.path());
        // Back in the first root, the shared store reads that root's file and key again.
        QCOMPARE(CredentialStore::shared().value("Token"), std::optional<QString>("first root"));
    }
};

} // namespace test_CredentialStore

INKWARDEN_TEST_GUILESS_MAIN(test_CredentialStore::TestCredentialStore)
#include "test_CredentialStore.moc"
