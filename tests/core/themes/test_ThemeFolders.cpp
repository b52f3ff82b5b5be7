/*
 * Tests ThemeFolders, which checks theme GUIDs and plain file names before it builds a theme
 * folder path, copies files from a theme pack into a theme folder, and recreates or removes that
 * folder. Before each test, init points the data root at a fresh temporary directory. Two more
 * temporary directories stand for a place outside the library and for the pack. The data-driven
 * tests pass each GUID or name both to the predicate and to every call that makes a path or
 * changes files, and expect them all to agree. The other tests plant links, FIFOs, oversized files
 * and folders in the pack or the library, then check that these are refused and that the outside
 * directory stays untouched.
 */
#include "core/themes/ThemeFolders.h"
#include "platform/services/Paths.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace test_ThemeFolders {

// Theme GUIDs and file names come from theme packs: they are checked before a path is made, and
// nothing outside a theme's own folder is written or removed.
namespace {

// A well-formed GUID, used by the tests that are about something other than GUID checking.
const QString kGuid = "5f0c6a1e-8d3b-4c2a-9e7f-1a2b3c4d5e6f";

// Creates the parent folders first, so a nested name such as sub/deep.png can be written in one
// call. Returns true only when the file opens and every byte is written.
bool writeFile(const QString& path, const QByteArray& data)
{
    // The result of mkpath is ignored, because a failure here shows up as the open below failing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Returns an empty array when the file cannot be opened, so a comparison against the expected
// content also fails for a missing file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestThemeFolders : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // Stands for a place outside the library: tests point links at it and then check that its
    // contents are unchanged.
    std::unique_ptr<QTemporaryDir> m_outside;
    // Plays the theme pack, passed as the source folder to copyPackFile.
    std::unique_ptr<QTemporaryDir> m_pack;

    // Asks Paths on every call, so the result follows the data root that init sets for the current
    // test.
    QString library() const { return Paths::libraryDirectory(); }

private slots:
    // Runs before every test function and every data row. Assigning new directories destroys the
    // previous ones, and a QTemporaryDir removes its directory by default, so no row sees files
    // left by an earlier row.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        m_outside = std::make_unique<QTemporaryDir>();
        m_pack = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
    }
    // Clears the data root set in init, so code run after this test does not resolve paths into a
    // directory that is about to be deleted.
    void cleanup() { Paths::setDataRoot({}); }

    // The only accepted form is 36 characters of hexadecimal digits, with hyphens in the
    // 8-4-4-4-12 places, in either case. Each refused row breaks one part of that: length,
    // character set, hyphen place, or separators and dots.
    void guids_data()
    {
        QTest::addColumn<QString>("guid");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("lower case") << "182227a8-c185-4b9c-9313-43d2f3603046" << true;
        QTest::newRow("upper case") << "182227A8-C185-4B9C-9313-43D2F3603046" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("climbing out") << "../../../../etc/passwd" << false;
        // This string has exactly the GUID length, so a length check alone would let it through.
        QTest::newRow("36 characters climbing") << "../../../../../../../../../../../../" << false;
        QTest::newRow("absolute") << "/tmp/182227a8-c185-4b9c-9313-43d2f36" << false;
        QTest::newRow("separator inside") << "182227a8-c185-4b9c-9313/43d2f3603046" << false;
        QTest::newRow("35 characters") << "182227a8-c185-4b9c-9313-43d2f360304" << false;
        QTest::newRow("37 characters") << "182227a8-c185-4b9c-9313-43d2f36030466" << false;
        // This is 35 characters plus a newline, 36 in all, so a pattern whose end anchor allows a
        // final newline would accept it.
        QTest::newRow("trailing newline") << "182227a8-c185-4b9c-9313-43d2f360304\n" << false;
        QTest::newRow("not hexadecimal") << "182227a8-c185-4b9c-9313-43d2f360304g" << false;
        QTest::newRow("hyphens moved") << "182227a8c-185-4b9c-9313-43d2f3603046" << false;
        // The first character is a fullwidth digit, so a check that accepts any Unicode digit
        // would pass this row.
        QTest::newRow("fullwidth digits")
            << QString::fromUtf8("１82227a8-c185-4b9c-9313-43d2f3603046") << false;
        // This is 35 characters plus NUL, 36 in all, so a check that stops at a NUL byte would see
        // a valid prefix.
        QTest::newRow("nul") << QString("182227a8-c185-4b9c-9313-43d2f360304") + QChar(0) << false;
    }
    // isThemeGUID, themeFolder and recreateThemeFolder must agree row by row. An accepted folder
    // is library/cover/<guid>, with the GUID kept in the case it was given.
    void guids()
    {
        QFETCH(QString, guid);
        QFETCH(bool, accepted);
        QCOMPARE(ThemeFolders::isThemeGUID(guid), accepted);
        const auto folder = ThemeFolders::themeFolder(ThemeFolders::Kind::Cover, guid);
        QCOMPARE(bool(folder), accepted);
        if (folder)
            QCOMPARE(*folder, QDir(library()).filePath("cover/" + guid));
        QCOMPARE(ThemeFolders::recreateThemeFolder(ThemeFolders::Kind::Paper, guid), accepted);
        // The pack never holds a.png, so the copy must fail for accepted and refused GUIDs alike.
        QCOMPARE(
            ThemeFolders::copyPackFile(m_pack->path(), "a.png", ThemeFolders::Kind::Shelf, guid, "nav.png"),
            false);
    }

    // A plain name is a single path component. It must be non-empty, must not be "." or "..", and
    // must hold no separator of either kind and no newline or NUL. 256 characters is refused.
    // Leading dots and spaces are allowed.
    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "cover-full-image.png" << true;
        QTest::newRow("leading dots") << "..cover.png" << true;
        QTest::newRow("spaces") << "my cover.png" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("climbing") << "../../secret.png" << false;
        QTest::newRow("sub-folder") << "art/cover.png" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\..\\cover.png" << false;
        QTest::newRow("newline") << "cover\n.png" << false;
        QTest::newRow("nul") << QString("cover.png") + QChar(0) + ".txt" << false;
        QTest::newRow("too long") << QString(256, 'a') << false;
    }
    // Each name is tried as the pack file to copy from and, when refused, also as the target name
    // inside the theme folder.
    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QCOMPARE(ThemeFolders::isPlainFileName(name), accepted);
        QCOMPARE(bool(ThemeFolders::themeFile(ThemeFolders::Kind::Cover, kGuid, name)), accepted);
        // The folder is recreated for every row, so an accepted copy has a target folder to write
        // into.
        QVERIFY(ThemeFolders::recreateThemeFolder(ThemeFolders::Kind::Cover, kGuid));
        if (accepted) {
            // A name that holds a NUL or a separator never reaches this branch, so the file is
            // written only for names that are safe to create.
            QVERIFY(writeFile(QDir(m_pack->path()).filePath(name), "picture"));
            QString error;
            QVERIFY2(ThemeFolders::copyPackFile(
                         m_pack->path(), name, ThemeFolders::Kind::Cover, kGuid, "x.png", &error),
                qPrintable(error));
        } else {
            QString error;
            // A refused source name must both fail and fill the error text.
            QVERIFY(!ThemeFolders::copyPackFile(
                m_pack->path(), name, ThemeFolders::Kind::Cover, kGuid, "x.png", &error));
            QVERIFY(!error.isEmpty());
            // The same refused name used as the target name must fail too.
            QVERIFY(!ThemeFolders::copyPackFile(
                m_pack->path(), "ok.png", ThemeFolders::Kind::Cover, kGuid, name));
        }
    }

    // A copy overwrites an existing target. A missing pack file fails, with an error message that
    // names that file.
    void copyReplacesTheTargetAndReportsMissingFiles()
    {
        QVERIFY(ThemeFolders::recreateThemeFolder(ThemeFolders::Kind::Shelf, kGuid));
        QVERIFY(writeFile(QDir(m_pack->path()).filePath("bar.png"), "new"));
        // Dereferencing is valid because kGuid and nav.png are both accepted, so themeFile returns
        // a path.
        const QString target = *ThemeFolders::themeFile(ThemeFolders::Kind::Shelf, kGuid, "nav.png");
        // Writing "old" first lets the check below prove that the copy replaced the file rather
        // than leaving it as it was.
        QVERIFY(writeFile(target, "old"));
        QVERIFY(ThemeFolders::copyPackFile(
            m_pack->path(), "bar.png", ThemeFolders::Kind::Shelf, kGuid, "nav.png"));
        QCOMPARE(readFile(target), QByteArray("new"));
        QString error;
        QVERIFY(!ThemeFolders::copyPackFile(
            m_pack->path(), "bar@2x.png", ThemeFolders::Kind::Shelf, kGuid, "nav@2x.png", &error));
        QVERIFY(error.contains("bar@2x.png"));
    }

    // A link in the pack that points outside it must not be copied through, and no target file may
    // appear.
    void linksOutOfThePackAreNotFollowed()
    {
        const QString secret = QDir(m_outside->path()).filePath("secret.txt");
        QVERIFY(writeFile(secret, "secret"));
        QVERIFY(QFile::link(secret, QDir(m_pack->path()).filePath("cover.png")));
        QVERIFY(!ThemeFolders::copyPackFile(
            m_pack->path(), "cover.png", ThemeFolders::Kind::Cover, kGuid, "x.png"));
        QVERIFY(!QFile::exists(*ThemeFolders::themeFile(ThemeFolders::Kind::Cover, kGuid, "x.png")));
        // A folder given as a file is refused too.
        QVERIFY(QDir(m_pack->path()).mkdir("folder.png"));
        QVERIFY(!ThemeFolders::copyPackFile(
            m_pack->path(), "folder.png", ThemeFolders::Kind::Cover, kGuid, "x.png"));
    }

    // Each row puts a different kind of file at cover.png, and the error must contain the given
    // reason. For the 2 GiB row, the message must name the cap as 32 MiB.
    void packFilesThatAreNoPictureAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo"
                              << "not a file of the pack";
        QTest::newRow("link inside the pack") << "link"
                                              << "is a link";
        QTest::newRow("sparse 2 GiB file") << "huge"
                                           << "larger than a theme picture may be (32 MiB)";
        QTest::newRow("one byte over the cap") << "over"
                                               << "larger than a theme picture may be";
    }

    // The function name says these files are refused at once, before any content is read. The FIFO
    // row depends on this, since opening it would block.
    void packFilesThatAreNoPictureAreRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QVERIFY(ThemeFolders::recreateThemeFolder(ThemeFolders::Kind::Cover, kGuid));
        const QString source = QDir(m_pack->path()).filePath("cover.png");
        const QByteArray path = QFile::encodeName(source);
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0); // no writer: a blocking open would hang
        } else if (kind == "link") {
            QVERIFY(writeFile(QDir(m_pack->path()).filePath("real.png"), "png"));
            // The link target is relative, so it resolves inside the pack. It is refused only for
            // being a link.
            QVERIFY(QFile::link("real.png", source));
        } else {
            QVERIFY(writeFile(source, "png"));
            // qint64(2) << 30 is 2,147,483,648 bytes (2 GiB). The other row is kMaxPackFileBytes +
            // 1, one byte past the cap. Resizing extends the file without writing data.
            const qint64 size = kind == "huge" ? qint64(2) << 30 : ThemeFolders::kMaxPackFileBytes + 1;
            QVERIFY(QFile::resize(source, size));
        }
        QString error;
        QVERIFY(!ThemeFolders::copyPackFile(
            m_pack->path(), "cover.png", ThemeFolders::Kind::Cover, kGuid, "x.png", &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // A refused copy must leave no partial target behind.
        QVERIFY(!QFileInfo::exists(*ThemeFolders::themeFile(ThemeFolders::Kind::Cover, kGuid, "x.png")));
    }

    void aPictureUpToTheCapIsCopiedWhole()
    {
        QVERIFY(ThemeFolders::recreateThemeFolder(ThemeFolders::Kind::Paper, kGuid));
        // 300 KiB is 307,200 bytes. The first byte is 'P' and the last is 'E', so a truncated or
        // shifted copy fails the comparison.
        QByteArray data(300 * 1024, 'p');
        data[0] = 'P';
        data[data.size() - 1] = 'E';
        QVERIFY(writeFile(QDir(m_pack->path()).filePath("full.png"), data));
        QVERIFY(ThemeFolders::copyPackFile(m_pack->path(), "full.png", ThemeFolders::Kind::Paper, kGuid, "full.png"));
        QCOMPARE(readFile(*ThemeFolders::themeFile(ThemeFolders::Kind::Paper, kGuid, "full.png")), data);
    }

    // A theme folder that is really a link to the outside directory must be replaced by a real
    // directory on recreate, and removed as a link on remove. The file outside stays untouched
    // both times.
    void aThemeFolderThatIsALinkIsReplacedNotFollowed()
    {
        const QString outsideFile = QDir(m_outside->path()).filePath("keep.txt");
        QVERIFY(writeFile(outsideFile, "keep"));
        // The kind folder "cover" must exist so the link can be placed inside it.
        QVERIFY(QDir().mkpath(QDir(library()).filePath("cover")));
        const QString folder = *ThemeFolders::themeFolder(ThemeFolders::Kind::Cover, kGuid);
        QVERIFY(QFile::link(m_outside->path(), folder));
        QVERIFY(ThemeFolders::recreateThemeFolder(ThemeFolders::Kind::Cover, kGuid));
        QVERIFY(QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink());
        QCOMPARE(readFile(outsideFile), QByteArray("keep"));

        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(m_outside->path(), folder));
        QVERIFY(ThemeFolders::removeThemeFolder(ThemeFolders::Kind::Cover, kGuid));
        // exists follows links, so isSymLink is also checked to catch a dangling link that was
        // left behind.
        QVERIFY(!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink());
        QCOMPARE(readFile(outsideFile), QByteArray("keep"));
    }

    // When the kind folder itself is a link to another place, recreate refuses and reports an
    // error, and nothing is created in the place the link points to.
    void aKindFolderLinkedElsewhereIsNotWrittenThrough()
    {
        QVERIFY(QDir().mkpath(library()));
        QVERIFY(QFile::link(m_outside->path(), QDir(library()).filePath("paper")));
        QString error;
        QVERIFY(!ThemeFolders::recreateThemeFolder(ThemeFolders::Kind::Paper, kGuid, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QDir(m_outside->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void recreatingEmptiesTheFolder()
    {
        const QString folder = *ThemeFolders::themeFolder(ThemeFolders::Kind::Paper, kGuid);
        // writeFile's mkpath creates the theme folder, so recreate starts from a folder that
        // already has content, including a nested sub-folder.
        QVERIFY(writeFile(QDir(folder).filePath("full.png"), "old"));
        QVERIFY(writeFile(QDir(folder).filePath("sub/deep.png"), "old"));
        QVERIFY(ThemeFolders::recreateThemeFolder(ThemeFolders::Kind::Paper, kGuid));
        QVERIFY(QDir(folder).exists());
        QVERIFY(QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
        QVERIFY(ThemeFolders::removeThemeFolder(ThemeFolders::Kind::Paper, kGuid));
        QVERIFY(!QDir(folder).exists());
        // Removing a folder that no longer exists still counts as success.
        QVERIFY(ThemeFolders::removeThemeFolder(ThemeFolders::Kind::Paper, kGuid)); // already gone
    }
};

INKWARDEN_TEST_MAIN(TestThemeFolders)

} // namespace test_ThemeFolders

#include "test_ThemeFolders.moc"
