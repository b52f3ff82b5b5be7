/*
 * Runs the desktop program. First it checks the arguments, and it handles a token-only run with no
 * display at all. Next it makes sure a private runtime folder and a display exist, then builds
 * QApplication under a temporary message handler. A single-instance claim comes next: when the
 * URLs were forwarded to another instance, the program ends with 0. Otherwise it builds the
 * delegate with its push client, social network and cloud client, launches the Application, queues
 * the start URLs, may present pen calibration, and runs the event loop; the objects on run's stack
 * live until exec returns.
 */
#include "app/DesktopStart.h"

#include "app/ApplicationCloudSession.h"
#include "app/CommandLine.h"
#include "app/InkwardenAppDelegate.h"
#include "app/MicroblogTokenIntake.h"
#include "app/SocialNetworkURLHandler.h"
#include "ink/pen/CalibrationViewController.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/accessory/AccessoryManager.h"
#include "platform/services/DesktopLifecycle.h"
#include "platform/services/DisplayCheck.h"
#include "platform/services/LocalPushNotificationClient.h"
#include "platform/services/Paths.h"
#include "platform/services/PropertyList.h"
#include "platform/services/RuntimeDirectory.h"
#include "platform/services/SingleInstanceURLIntake.h"
#include "platform/ui/Application.h"
#include "platform/foundation/MemoryPolicy.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QGraphicsView>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
// Holds the handler replaced while QApplication is constructed; messages are passed on to it, and
// it is put back right afterwards.
QtMessageHandler g_previousHandler = nullptr;

// While Qt connects to the display: a failure there is said in our one line and ends the
// process with status 1 instead of an abort.
void startupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const bool platformMessage = context.category && QByteArray(context.category).startsWith("qt.qpa");
    // A fatal message ends the process through _Exit, which skips destructors and exit handlers,
    // with the no-display status.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(DisplayCheck::missingDisplayMessage()));
        std::_Exit(DesktopStart::kNoDisplayStatus);
    }
    // Non-fatal qt.qpa messages are dropped; every other message goes to the previous handler, if
    // there is one.
    if (!platformMessage && g_previousHandler)
        g_previousHandler(type, context, message);
}

// The not committed service settings (Library/Services.plist): the social network's app id.
QString socialNetworkAppID()
{
    const QVariantMap settings = PropertyList::readFile(QDir(Paths::libraryDirectory()).filePath("Services.plist")).toMap();
    // When the map has no SocialNetworkAppID, the id is an empty string.
    return settings.value(QStringLiteral("SocialNetworkAppID")).toString();
}

// tools/pen-feed reads the interface orientation from a file beside the socket and named after it
// (accessory-<tag>.orientation), so it feeds the targets of the orientation this window is in.
void publishOrientation(Window* window, const QString& path)
{
    // Writes the orientation and a newline through QSaveFile, which replaces the file only on
    // commit; orientation 3 gives the text 3 followed by a newline. A failure is reported and not
    // retried.
    auto write = [path](int orientation) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(orientation) + '\n') < 0
            || !file.commit())
            std::fprintf(stderr, "inkwarden: cannot write %s\n", qPrintable(path));
    };
    write(window->interfaceOrientation());
    // Rewritten on each orientation change; the window is the context object, so the connection
    // ends with it.
    QObject::connect(window, &Window::interfaceOrientationDidChange, window, write);
}

void presentPenCalibration(Window* window)
{
    ViewController* screen = window ? window->screenController() : nullptr;
    // Without a window or a screen controller, calibration is not shown.
    if (!screen)
        return;
    const QString socket = AccessoryManager::sharedAccessoryManager().localSocketPath();
    // An empty socket path skips the message and the orientation file, but calibration is still
    // presented. For a socket named accessory-x.sock, the file is accessory-x.orientation in the
    // same folder.
    if (!socket.isEmpty()) {
        std::fprintf(stderr, "inkwarden: pens connect at %s\n", qPrintable(socket));
        const QFileInfo info(socket);
        publishOrientation(window, info.dir().filePath(info.completeBaseName() + QStringLiteral(".orientation")));
    }
    screen->presentModalViewController(
        std::make_shared<CalibrationViewController>(SmartPenEngine::sharedSmartPenEngine()), false);
}

int keepMicroblogToken()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        std::fprintf(stderr, "inkwarden: standard input cannot be read\n");
        return 1;
    }
    QString report;
    const int status = MicroblogTokenIntake::run(input, &report);
    // The report goes to standard output on status 0 and to standard error otherwise.
    std::fprintf(status == 0 ? stdout : stderr, "inkwarden: %s\n", qPrintable(report));
    return status;
}

QStringList argumentList(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}
} // namespace

int DesktopStart::run(int argc, char** argv)
{
    return run(argc, argv, Services());
}

int DesktopStart::run(int argc, char** argv, const Services& services)
{
    MemoryPolicy::boundHeaps();
    const QStringList arguments = argumentList(argc, argv);
    CommandLine options;
    if (const std::optional<int> status = CommandLine::parse(arguments, &options))
        return *status;
    // Handled before the runtime folder and display checks, so a token can be kept on a machine
    // with no display.
    if (options.microblogToken)
        return keepMicroblogToken();
    QString runtimeProblem;
    // A missing runtime folder is only reported; start-up goes on.
    if (RuntimeDirectory::ensure(&runtimeProblem).isEmpty())
        std::fprintf(stderr, "inkwarden: no private runtime folder (%s)\n", qPrintable(runtimeProblem));
    if (!DisplayCheck::displayAvailable(DisplayCheck::platformFromEnvironment(arguments))) {
        std::fprintf(stderr, "%s\n", qPrintable(DisplayCheck::missingDisplayMessage()));
        return kNoDisplayStatus;
    }

    // The handler is active only while QApplication connects to the display, and the previous one
    // is restored right after.
    g_previousHandler = qInstallMessageHandler(startupMessageHandler);
    QApplication qtApplication(argc, argv);
    qInstallMessageHandler(g_previousHandler);
    QApplication::setApplicationName(QStringLiteral("Inkwarden"));
    // The scale is set only once QApplication exists.
    Screen::setMainScale(options.scale);

    SingleInstanceURLIntake intake;
    const URLIntake::Role role = intake.claim(
        options.urls,
        [](const QUrl& url) {
            // Receives URLs sent by later starts; they are ignored while no Application instance
            // exists.
            if (Application* application = Application::instance())
                application->handleIncomingURL(url);
        },
        [] {
            if (Application* application = Application::instance(); application && application->window()) {
                if (QGraphicsView* view = application->window()->graphicsView()) {
                    view->showNormal();
                    view->raise();
                    view->activateWindow();
                }
            }
        });
    // Another instance took these URLs, so this start ends with status 0.
    if (role == URLIntake::Role::Forwarded)
        return 0;

    InkwardenAppDelegate delegate(services.screens);
    delegate.setPushClientFactory([] { return std::make_unique<LocalPushNotificationClient>(); });
    delegate.setSocialNetworkAppID(socialNetworkAppID());
    SocialNetworkURLHandler socialNetwork;
    // A caller's session takes precedence over the local handler, which lives on this stack until
    // exec returns.
    delegate.setSocialNetworkSession(services.socialNetworkSession ? services.socialNetworkSession : &socialNetwork);
    // The cloud file service's shared session, unless the caller brings its own handler.
    std::unique_ptr<ApplicationCloudSession> cloud;
    // The default cloud session, which also publishes the shared session, is made only when the
    // caller brings no client.
    if (!services.cloudFileClient)
        cloud = std::make_unique<ApplicationCloudSession>();
    delegate.setCloudFileClient(services.cloudFileClient ? services.cloudFileClient : cloud.get());
    Application application(&delegate);
    application.setDeviceOrientation(options.orientation);
    DesktopLifecycle lifecycle;
    application.launch();
    // The lifecycle is attached only after launch.
    lifecycle.attach(&application);
    // The URLs this start was given arrive once the application runs.
    for (const QUrl& url : options.urls)
        RunLoop::main().performAfterDelay(&application, 0, [&application, url] { application.handleIncomingURL(url); });
    if (options.calibratePen)
        presentPenCalibration(application.window());
    // Blocks in Qt's event loop, and its exit status becomes the program's.
    return QApplication::exec();
}
