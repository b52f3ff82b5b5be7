/*
 * Runs one binary two ways: testMain looks for a leading --child and, if it finds one, runs the
 * real start path through DesktopStart::run with ChildScreens and two PrintingURLHandlers instead
 * of Qt Test. Each test slot starts this same executable as a child with QProcess. The child gets
 * the test's data root and a private runtime folder through its environment. The parent learns
 * what the child is doing only from the lines it prints on stdout, such as "ready shelf", "ready
 * desk" or "<handler> <url>". Once a child has exited, some tests open the store the child left in
 * the shared data root and check its contents in the parent process.
 */
#include "app/DesktopStart.h"
#include "app/URLHandler.h"
#include "core/store/ApplicationDefaults.h"
#include "core/store/CredentialStore.h"
#include "core/store/DataServices.h"
#include "core/store/DrawingContent.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "platform/services/Paths.h"
#include "platform/services/PropertyList.h"
#include "platform/services/RuntimeDirectory.h"
#include "platform/foundation/RunLoop.h"
#include "sharing/MicroblogClient.h"
#include "support/StoreIntegrity.h"
#include "support/TestMain.h"
#include "support/TestScreens.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <csignal>

namespace test_DesktopStart {

// The program started as a user starts it, in child processes of this test: the checks made
// before any display is touched, termination by SIGTERM with the state and the pending page saves
// stored, and URLs handed from a second start to the running instance and routed there.
namespace {

// Also serves as the budget in waitForLine: the time already spent is taken off it, so a wait made
// of several reads still ends within this bound.
constexpr int kBoundMs = 60000; // every wait on a child ends by then

// Flushes after each line because a child's stdout is a pipe and so fully buffered; without the
// flush, waitForLine in the parent could see nothing until the buffer filled or the child exited.
void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Accepts every URL and prints it as "<name> <url>" using QUrl::toString, so the parent can build
// the same text from its own QUrl and compare lines exactly.
class PrintingURLHandler : public URLHandler {
public:
    explicit PrintingURLHandler(QString name) : m_name(std::move(name)) { }
    bool handleOpenURL(const QUrl& url) override
    {
        say(m_name + " " + url.toString());
        return true;
    }

private:
    QString m_name;
};

// The child's screens: they say when they are up; the desk saves the open page on the main
// thread when asked and leaves a background save of another page pending.
class ChildScreens : public TestScreenFactory {
public:
    // Every desk the factory builds gets two callbacks: one when it appears, which queues a
    // held-back save of page 0, and one when it is asked to save, which stores page 1. The
    // callbacks capture the desk by reference and are stored on that same desk.
    ChildScreens() : TestScreenFactory(&m_log)
    {
        onDesk = [](TestDesk& desk) {
            desk.onAppear = [&desk] { startPendingSave(desk); };
            desk.onSave = [&desk] { saveOpenPage(desk); };
        };
    }
    // The line is printed before the shelf is built; it is what the parent waits for before it
    // sends SIGTERM or starts a second instance with a URL.
    std::shared_ptr<ShelfScreen> makeShelf() override
    {
        say("ready shelf");
        return TestScreenFactory::makeShelf();
    }

private:
    // Sorts by pageIndex, so value(0) and value(1) mean pages 0 and 1 whatever order pages()
    // returns; value() gives nullptr when there are fewer pages. prepareStoreWithOpenNotebook
    // makes exactly two.
    static QList<Page*> pages(TestDesk& desk)
    {
        QList<Page*> list = desk.shelfItemManagedObject()->pages();
        std::sort(list.begin(), list.end(), [](Page* a, Page* b) { return a->pageIndex() < b->pageIndex(); });
        return list;
    }
    // A solid 64x48 fill, so any pixel works as a marker; the parent reads (3, 3) and expects blue
    // for the background save and red for the main-thread save.
    static QImage ink(QColor colour)
    {
        QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        return image;
    }
    // "ready desk" is printed only after the request is queued, so SIGTERM reaches the child while
    // this save is still held back, and the parent then finds blue on page 0.
    static void startPendingSave(TestDesk& desk)
    {
        PageSaveRequest request;
        request.objectID = pages(desk).value(0)->objectID();
        request.imageToSave = ink(Qt::blue);
        request.savePage = true;
        DataServices::sharedDataServices().setPauseSaving(true); // still running when the signal comes
        DataServices::sharedDataServices().backgroundSave(request);
        say("ready desk");
    }
    // Gives page 1 a new red DrawingContent and commits it through the shared store stack, on the
    // main thread, when the desk is asked to save.
    static void saveOpenPage(TestDesk& desk)
    {
        Page* page = pages(desk).value(1);
        auto* content = page->managedObjectContext()->insertNewObject<DrawingContent>(DrawingContent::kEntityName);
        content->setDrawingContentImage(ink(Qt::red));
        page->setDrawingContent(content);
        DataServices::sharedDataServices().storeStack()->commitDataChanges();
    }
    QStringList m_log;
};

// Drops argv[1] and ends the list with a null pointer, as a C argv is ended, and the null entry is
// left out of the count. For example, "test --child --scale 3" becomes {"test", "--scale", "3",
// nullptr} with a count of 3.
int runChild(int argc, char** argv)
{
    ChildScreens screens;
    PrintingURLHandler social("social"), cloud("cloud");
    // argv: program --child <arguments for the program...>
    std::vector<char*> arguments { argv[0] };
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    DesktopStart::Services services;
    services.screens = &screens;
    services.socialNetworkSession = &social;
    services.cloudFileClient = &cloud;
    return DesktopStart::run(int(arguments.size()) - 1, arguments.data(), services);
}

// If a child is still running when this object is destroyed, it is killed; this also covers a
// QVERIFY that returns early.
struct Child {
    QProcess process;
    QStringList lines;
    ~Child()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(kBoundMs);
        }
    }
    // Reads stdout until a line equals `line`.
    bool waitForLine(const QString& line)
    {
        // Lines that have been read are kept in `lines` from one call to the next, so a line read
        // during an earlier wait is matched at once. urlsReachTheRunningInstance later counts
        // these kept lines.
        QElapsedTimer clock;
        clock.start();
        while (!lines.contains(line)) {
            while (process.canReadLine())
                lines << QString::fromUtf8(process.readLine()).trimmed();
            if (lines.contains(line))
                return true;
            // Passes the time still left to waitForReadyRead. The wait gives up once the bound has
            // passed or when no more output arrives.
            if (clock.elapsed() > kBoundMs || !process.waitForReadyRead(int(kBoundMs - clock.elapsed())))
                return false;
        }
        return true;
    }
};

} // namespace

class TestDesktopStart : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // Given to the children as XDG_RUNTIME_DIR; init limits it to its owner.
    std::unique_ptr<QTemporaryDir> m_runtime;

    // INKWARDEN_HOME is the same folder the parent passes to Paths::setDataRoot, so the parent can
    // open the store a child wrote. The offscreen platform lets children start with no display.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("INKWARDEN_HOME", m_root->path());
        env.insert("XDG_RUNTIME_DIR", m_runtime->path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }

    // Starts this test executable itself, with --child in front of the arguments so that testMain
    // hands over to runChild.
    void start(Child& child, const QStringList& arguments, const QProcessEnvironment& env)
    {
        child.process.setProcessEnvironment(env);
        child.process.start(QCoreApplication::applicationFilePath(), QStringList { "--child" } + arguments);
        QVERIFY(child.process.waitForStarted(kBoundMs));
    }

    // A store whose settings record names `notebook` (two pages) as the open one.
    void prepareStoreWithOpenNotebook()
    {
        // Builds the store in the parent before any child starts. It takes the first ShelfItem
        // that initializeDatabase created, gives it two pages and records it as the active item.
        // The stack is detached from the shared services before it goes out of scope, so they do
        // not keep a pointer to a destroyed stack.
        StoreStack stack;
        DataServices& services = DataServices::sharedDataServices();
        services.setPaperCatalogue(&PaperThemes::sharedPaperThemes());
        services.setStoreStack(&stack);
        services.initializeDatabase();
        ShelfItem* notebook = stack.fetchObjects<ShelfItem>(FetchRequest(ShelfItem::kEntityName)).value(0);
        for (int i = 0; i < 2; ++i) {
            auto* page = stack.managedObjectContext()->insertNewObject<Page>(Page::kEntityName);
            page->setPageIndex(i);
            page->setShelfItem(notebook);
        }
        services.appDefaultsManageObject()->setActiveShelfItem(notebook);
        stack.commitDataChanges();
        services.setStoreStack(nullptr);
    }

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        m_runtime = std::make_unique<QTemporaryDir>();
        // Owner-only permissions, so the folder counts as private to the user.
        QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Paths::setDataRoot(m_root->path());
    }

    void cleanup()
    {
        Paths::setDataRoot({});
    }

    // Status 1 is used for display failures, 2 for usage errors and 0 for --version; `says` has to
    // appear somewhere in the combined output.
    void startingWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        const QString headless = "QT_QPA_PLATFORM=offscreen";
        QTest::newRow("no display") << QStringList() << "" << 1 << headless;
        QTest::newRow("local display not there") << QStringList() << ":97" << 1 << headless;
        QTest::newRow("display Qt cannot reach") << QStringList() << "no-such-host.invalid:97" << 1 << headless;
        // These options are rejected before any display is tried, so status 2 is expected even
        // though there is no display.
        QTest::newRow("unknown option before the display") << QStringList { "--bogus" } << "" << 2 << "Usage:";
        QTest::newRow("bad scale before the display") << QStringList { "--scale", "3" } << "" << 2 << "--scale";
        QTest::newRow("version") << QStringList { "--version" } << "" << 0 << "inkwarden 0.";
    }

    // Removes every display variable and XDG_RUNTIME_DIR, so the child has to reach a display on
    // its own and find a runtime folder by itself.
    void startingWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        QFETCH(int, status);
        QFETCH(QString, says);
        QProcessEnvironment env = environment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR" })
            env.remove(name);
        if (!display.isEmpty())
            env.insert("DISPLAY", display);
        Child child;
        start(child, arguments, env);
        QVERIFY(child.process.waitForFinished(kBoundMs));
        // An orderly end with our status: no abort, so no core file.
        QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.process.exitCode(), status);
        const QString out = QString::fromUtf8(child.process.readAllStandardOutput() + child.process.readAllStandardError());
        QVERIFY2(out.contains(says), qPrintable(out));
        if (status == 1) {
            QCOMPARE(out.trimmed().count('\n'), 0); // one line
            QVERIFY2(!out.contains("XDG_RUNTIME_DIR"), qPrintable(out));
            // Checked after the child has exited: the fallback runtime folder is named after the
            // user id and sits under the temporary path.
            QVERIFY(RuntimeDirectory::isPrivateFolder(QDir::tempPath() + QString("/inkwarden-runtime-%1").arg(getuid())));
        }
    }

    // The microblog token comes from standard input, needs no display, and ends the start; it is
    // kept in the data root's credential store and never echoed.
    void microblogTokenFromStandardInput()
    {
        // XDG_RUNTIME_DIR is kept here; only the display variables are removed. Closing the write
        // channel gives the child end-of-file after the single token line.
        QProcessEnvironment env = environment();
        for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            env.remove(name);
        Child child;
        start(child, { "--microblog-token" }, env);
        child.process.write("tok-from-stdin\n");
        child.process.closeWriteChannel();
        QVERIFY(child.process.waitForFinished(kBoundMs));
        QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
        const QString out = QString::fromUtf8(child.process.readAllStandardOutput() + child.process.readAllStandardError());
        QVERIFY2(child.process.exitCode() == 0, qPrintable(out));
        QVERIFY(!out.contains("tok-from-stdin"));
        // Read back in this process from the data root the child used.
        QCOMPARE(CredentialStore::shared().value(MicroblogClient::kAccessTokenKey).value_or(QString()), QString("tok-from-stdin"));
    }

    void terminationSavesAndWaits_data()
    {
        QTest::addColumn<bool>("onDesk");
        QTest::newRow("on the shelf") << false;
        QTest::newRow("on the desk") << true;
    }

    void terminationSavesAndWaits()
    {
        QFETCH(bool, onDesk);
        if (onDesk)
            prepareStoreWithOpenNotebook();
        Child child;
        start(child, {}, environment());
        // On the desk the child prints "ready desk" only after the pending save is queued, so
        // SIGTERM can only arrive once that save is pending.
        QVERIFY2(child.waitForLine(onDesk ? "ready desk" : "ready shelf"),
            qPrintable(child.process.readAllStandardError()));
        ::kill(pid_t(child.process.processId()), SIGTERM);
        QVERIFY(child.process.waitForFinished(kBoundMs));
        QCOMPARE(child.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.process.exitCode(), 0);

        // Opens the store the child left behind; it must need no migration and pass the integrity
        // check before its contents are read.
        StoreStack stack;
        QVERIFY(!stack.needsMigration());
        QCOMPARE(StoreIntegrity::check(stack.storePath()), QString("ok"));
        DataServices& services = DataServices::sharedDataServices();
        services.setStoreStack(&stack);
        services.initializeDatabase();
        ShelfItem* active = services.appDefaultsManageObject()->activeShelfItem();
        if (!onDesk) {
            // Quitting on the shelf leaves no active item recorded.
            QCOMPARE(active, nullptr);
        } else {
            QVERIFY(active);
            QList<Page*> pages = active->pages();
            std::sort(pages.begin(), pages.end(), [](Page* a, Page* b) { return a->pageIndex() < b->pageIndex(); });
            QCOMPARE(pages.size(), 2);
            // The save still pending at the signal landed, and so did the open page's.
            QVERIFY(pages[0]->drawingContent());
            QCOMPARE(pages[0]->drawingContent()->drawingContentImage().pixelColor(3, 3), QColor(Qt::blue));
            QVERIFY(pages[1]->drawingContent());
            QCOMPARE(pages[1]->drawingContent()->drawingContentImage().pixelColor(3, 3), QColor(Qt::red));
        }
        services.setStoreStack(nullptr);
    }

    void urlsReachTheRunningInstance()
    {
        // The running instance reads this app id when it starts; URLs using "fb" followed by
        // exactly this id go to the social handler.
        QVERIFY(PropertyList::writeFile(QDir(Paths::libraryDirectory()).filePath("Services.plist"),
            QVariantMap { { "SocialNetworkAppID", "123456" } }));
        Child running;
        start(running, {}, environment());
        QVERIFY(running.waitForLine("ready shelf"));

        struct Case {
            const char* url;
            const char* handler; // nullptr: refused by the second start itself
        };
        const Case cases[] = {
            { "fb123456://authorize#access_token=x", "social" },
            { "fb1234567://authorize", "cloud" },
            { "fb12345://authorize", "cloud" },
            { "db-abcdefghijklmno://1/connect?state=s", "cloud" },
            { "https://example.org/fb123456", "cloud" },
            { "not a url", nullptr },
        };
        for (const Case& c : cases) {
            Child second;
            start(second, { QString::fromLatin1(c.url) }, environment());
            QVERIFY(second.process.waitForFinished(kBoundMs));
            // Each second start exits on its own: 0 once it has handed the URL to the running
            // instance, and 2 when it refuses the argument.
            QCOMPARE(second.process.exitCode(), c.handler ? 0 : 2);
            if (c.handler) {
                // Built with QUrl::toString, as PrintingURLHandler builds its line, so the same
                // normalisation is applied on both sides.
                const QString expected = QString::fromLatin1(c.handler) + " " + QUrl(QString::fromLatin1(c.url)).toString();
                QVERIFY2(running.waitForLine(expected), c.url);
            }
        }
        // Five URLs were accepted, so exactly five handler lines means none was delivered twice
        // and the refused argument reached no handler.
        QVERIFY(running.lines.filter(QRegularExpression("^(social|cloud) ")).size() == 5);
        ::kill(pid_t(running.process.processId()), SIGTERM);
        QVERIFY(running.process.waitForFinished(kBoundMs));
        QCOMPARE(running.process.exitCode(), 0);
    }
};

int testMain(int argc, char** argv)
{
    // A child returns before any QApplication or Qt Test run is set up here.
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return runChild(argc, argv);
    QApplication app(argc, argv);
    TestDesktopStart test;
    return QTest::qExec(&test, argc, argv);
}

INKWARDEN_TEST_ENTRY(testMain)

} // namespace test_DesktopStart

#include "test_DesktopStart.moc"
