/*
 * Checks two things about the settings store. First, it writes its file and every folder above it
 * with owner-only permissions even when the process umask is zero. Second, a settings file or
 * property list larger than its byte bound is not loaded. The first test points the shared store
 * at a temporary data root and the others at explicit temporary paths; each then drives set,
 * synchronize and reload and inspects the results on disk with stat and raw reads. cleanup clears
 * the data root so no test leaves its folder in place for the next.
 */
#include "platform/services/Paths.h"
#include "platform/services/PropertyList.h"
#include "platform/services/UserDefaults.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace test_UserDefaults {

namespace {
// Keeps only the permission bits (mask 0777) so the result compares directly with 0700 or 0600. A
// failed stat gives -1, so a missing path fails the comparison instead of passing.
int modeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Gives an empty array when the file cannot be opened, so a missing file shows up as a content
// mismatch.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the open succeeds and every byte is written; a short write counts as failure.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

// The settings file: private whatever the umask, and a file too large to be settings is left
// alone rather than read whole.
class TestUserDefaults : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Paths::setDataRoot({}); }

    void theFileAndItsFoldersArePrivateWhateverTheUmask()
    {
        // With a zero umask, newly created entries keep whatever mode they are created with.
        // Finding 0700 and 0600 afterwards therefore shows the store restricts them on its own.
        // The old mask is put back once the writes are done.
        const mode_t previous = ::umask(0);
        QTemporaryDir parent;
        Paths::setDataRoot(parent.filePath("root"));
        {
            UserDefaults& defaults = UserDefaults::standardUserDefaults();
            // Makes the shared instance load from the new data root instead of keeping what an
            // earlier root gave it.
            defaults.reload();
            defaults.setInteger(3, "key");
            QVERIFY(defaults.synchronize());
            // The second synchronize rewrites the existing file, so the mode checks below cover a
            // rewrite as well as creation.
            defaults.setString("again", "other"); // a rewrite keeps the mode
            QVERIFY(defaults.synchronize());
        }
        ::umask(previous);
        const QString file = UserDefaults::standardUserDefaults().filePath();
        QVERIFY(file.endsWith("Library/Preferences/Inkwarden.ini"));
        QCOMPARE(modeOf(Paths::dataRoot()), 0700);
        QCOMPARE(modeOf(Paths::libraryDirectory()), 0700);
        QCOMPARE(modeOf(QFileInfo(file).absolutePath()), 0700);
        QCOMPARE(modeOf(file), 0600);
        QVERIFY(readAll(file).contains("other=again"));
        // Clearing the root and reloading leaves the shared instance holding nothing from the
        // temporary folder, which is deleted when parent goes out of scope.
        Paths::setDataRoot({});
        UserDefaults::standardUserDefaults().reload();
    }

    void aFileTooLargeIsNeitherReadNorOverwritten_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("small") << qint64(100) << true;
        // The bound is inclusive: a file of exactly kMaxFileBytes is read, one byte more is not.
        QTest::newRow("at the bound") << UserDefaults::kMaxFileBytes << true;
        QTest::newRow("a byte more") << UserDefaults::kMaxFileBytes + 1 << false;
        QTest::newRow("a 64 MiB string") << qint64(64) * 1024 * 1024 << false;
    }
    void aFileTooLargeIsNeitherReadNorOverwritten()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = dir.filePath("deep/Settings.ini");
        QVERIFY(Paths::makePrivatePath(dir.filePath("deep")));
        const QByteArray head = "[General]\nkept=1\nlong=";
        // Makes the file exactly size bytes: the 22-byte head, size - 22 - 1 'x' bytes, then a
        // newline. For size 100 that is 22 + 77 + 1.
        const QByteArray bytes = head + QByteArray(size - head.size() - 1, 'x') + '\n';
        QVERIFY(write(path, bytes));
        // The warning is expected only for a rejected file; QTest also fails the test if an
        // ignored message never arrives.
        if (!read)
            QTest::ignoreMessage(QtWarningMsg,
                QRegularExpression(QString("^The settings file .*Settings.ini is not read: it is %1 bytes").arg(size)));
        {
            UserDefaults defaults(path);
            // A rejected file leaves the store empty, so the integer reads as 0 and the string as
            // empty. A read file gives back the padding length, size minus the head minus the
            // newline.
            QCOMPARE(defaults.integerForKey("kept"), read ? 1 : 0);
            QCOMPARE(defaults.stringForKey("long").size(), read ? bytes.size() - head.size() - 1 : 0);
            // Setting a value still works in memory even when the file was refused.
            defaults.setInteger(2, "kept");
            QCOMPARE(defaults.integerForKey("kept"), 2);
            // synchronize returns false for a refused file. The file must then be byte-for-byte
            // unchanged, so a file the store would not read is never overwritten.
            QCOMPARE(defaults.synchronize(), read);
        }
        if (!read)
            QCOMPARE(readAll(path), bytes);
        else
            QVERIFY(readAll(path).contains("kept=2"));
    }

    void propertyListsAreBoundedToo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("huge.plist");
        const QByteArray head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>";
        // The string body alone is kMaxBytes long, so the whole document is over the bound by the
        // length of the tags around it.
        QByteArray bytes = head + QByteArray(PropertyList::kMaxBytes, 'x') + "</string></plist>";
        QVERIFY(write(path, bytes));
        QString error;
        // Both the file reader and the in-memory parser refuse the document. The file error names
        // the file, and the in-memory error names the bound in bytes.
        QVERIFY(!PropertyList::readFile(path, &error).isValid());
        QVERIFY2(error.contains("huge.plist") && error.contains("not read"), qPrintable(error));
        QVERIFY(!PropertyList::read(bytes, &error).isValid());
        QVERIFY2(error.contains("more than the 8388608"), qPrintable(error));
        // Just within the bound it reads.
        bytes = head + QByteArray(PropertyList::kMaxBytes - head.size() - 17, 'x') + "</string></plist>";
        QCOMPARE(bytes.size(), PropertyList::kMaxBytes);
        QVERIFY(write(path, bytes));
        // The parsed string's length equals the number of 'x' bytes, so a document exactly at the
        // bound is read in full.
        QCOMPARE(PropertyList::readFile(path, &error).toString().size(), PropertyList::kMaxBytes - head.size() - 17);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestUserDefaults)

} // namespace test_UserDefaults

#include "test_UserDefaults.moc"
