// cmake/CheckLayers.cmake on small trees: a tree that keeps its layers passes, and each way of
// breaking them, however the include or the DEPS is written, fails with the fault named.
#include "support/SourceTree.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace test_CheckLayers {

namespace {

using Files = QMap<QString, QString>;

// page_objects <- desk <- shelf, and the finder on the desk, each built on the foundation.
Files orderlyTree()
{
    // Every subsystem folder has a CMakeLists calling inkwarden_library with DEPS only on folders
    // below it, and headers include only from below. The shelf's angle-bracket include, its DEPS
    // entry on its own line, the desk's path-less include of DeskHost.h and the folder name inside
    // the desk's CMake comment must all pass, as the "orderly tree" row expects.
    return {
        { "platform/foundation/CMakeLists.txt", "inkwarden_library(platform_foundation\n  SOURCES\n    Clock.h\n)\n" },
        { "platform/foundation/Clock.h", "#pragma once\n#include <QtGlobal>\n" },
        { "page_objects/CMakeLists.txt", "inkwarden_library(page_objects\n  DEPS platform_foundation Qt6::Gui\n)\n" },
        { "page_objects/Box.h", "#pragma once\n#include \"platform/foundation/Clock.h\"\n" },
        { "page_objects/text/CMakeLists.txt", "inkwarden_library(page_objects_text\n  DEPS page_objects\n)\n" },
        { "page_objects/text/TextBox.h", "#pragma once\n#include \"page_objects/Box.h\"\n" },
        { "desk/CMakeLists.txt", "# Pages (not the finder: DeskHost)\ninkwarden_library(desk\n  DEPS page_objects_text\n)\n" },
        { "desk/DeskHost.h", "#pragma once\n" },
        { "desk/Desk.h", "#pragma once\n#include \"DeskHost.h\"\n#include \"page_objects/text/TextBox.h\"\n" },
        { "finder/CMakeLists.txt", "inkwarden_library(finder\n  DEPS desk\n)\n" },
        { "finder/Finder.h", "#pragma once\n#include \"desk/DeskHost.h\"\n" },
        { "shelf/CMakeLists.txt", "inkwarden_library(shelf\n  DEPS\n    desk\n)\n" },
        { "shelf/Shelf.h", "#pragma once\n#include <desk/Desk.h>\n" },
        { "tests/driver/TestDriver.h", "#pragma once\n" },
    };
}

// Each file is written under root after its parent folders are made. The function returns false at
// the first folder or file that cannot be made or opened.
bool writeTree(const QString& root, const Files& files)
{
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = root + '/' + it.key();
        QFile file(path);
        if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly))
            return false;
        file.write(it.value().toUtf8());
    }
    return true;
}

} // namespace

class TestCheckLayers : public QObject {
    Q_OBJECT
private slots:
    void faultsAreFound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("fault"); // empty: the tree passes

        // An empty path leaves the orderly tree unchanged, and an empty fault means the check must
        // pass.
        QTest::newRow("orderly tree") << QString() << QString() << QString();
        // The shelf already links and includes the desk, so an include in the other direction
        // closes a cycle. The fault names desk.
        QTest::newRow("subsystems in a cycle: the desk includes the shelf")
            << "desk/Desk.h" << "#include \"shelf/Shelf.h\"\n"
            << "desk depends on itself through other folders (includes: a cycle)";
        // page_objects_text already depends on page_objects. Box.h including TextBox.h closes a
        // cycle inside the page_objects folder tree.
        QTest::newRow("a cycle inside one subsystem")
            << "page_objects/Box.h" << "#include \"page_objects/text/TextBox.h\"\n"
            << "page_objects depends on itself through other folders (includes: a cycle)";
        QTest::newRow("include in angle brackets")
            << "desk/Desk.h" << "#include <shelf/Shelf.h>\n"
            << "desk/Desk.h includes shelf/Shelf.h (a subsystem that is not below desk)";
        // The fault names the resolved path desk/Desk.h, not the ../ form written in the include.
        QTest::newRow("include through ../")
            << "page_objects/Box.h" << "#include \"../desk/Desk.h\"\n"
            << "page_objects/Box.h includes desk/Desk.h (a subsystem that is not below page_objects)";
        // The second DEPS line still counts, so the finder, which sits on the desk, is found as a
        // link from desk.
        QTest::newRow("DEPS entry on a second line")
            << "desk/CMakeLists.txt" << "inkwarden_library(desk\n  DEPS page_objects_text\n    finder\n)\n"
            << "desk/CMakeLists.txt: desk links finder (a subsystem that is not below desk)";
        // Anything under tests/ is a higher layer than product code.
        QTest::newRow("product code includes test code")
            << "shelf/Shelf.h" << "#include \"tests/driver/TestDriver.h\"\n"
            << "shelf/Shelf.h includes tests/driver/TestDriver.h (a higher layer)";
    }

    void faultsAreFound()
    {
        QFETCH(QString, path);
        QFETCH(QString, content);
        QFETCH(QString, fault);
        QTemporaryDir root;
        Files files = orderlyTree();
        // The replacement becomes the whole file, so the changed file holds only the one include
        // or DEPS text.
        if (!path.isEmpty())
            files[path] = content;
        QVERIFY(writeTree(root.path(), files));

        // cmake is found on PATH. The check runs as a script with -P, and ROOT names the tree to
        // check.
        const QString cmake = QStandardPaths::findExecutable("cmake");
        QVERIFY(!cmake.isEmpty());
        QProcess check;
        check.start(cmake, { "-DROOT=" + root.path(), "-P", SourceTree::path("cmake/CheckLayers.cmake") });
        QVERIFY(check.waitForFinished(30000));
        // Standard output and standard error are joined, so the fault text is found wherever the
        // script prints it.
        const QString output = QString::fromUtf8(check.readAllStandardOutput() + check.readAllStandardError());
        // A pass means a normal exit with code 0, and it must happen exactly when no fault is
        // expected. The output is printed when it does not.
        QVERIFY2((check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0) == fault.isEmpty(),
            qPrintable(output));
        // An empty string is always contained, so for the orderly row only the exit check counts.
        QVERIFY2(output.contains(fault), qPrintable(output));
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestCheckLayers)

} // namespace test_CheckLayers

#include "test_CheckLayers.moc"
