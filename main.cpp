#include "ink/pen/CalibrationViewController.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/accessory/AccessoryManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

namespace {

// Until the screens arrive, launching shows a blank screen below the status strip that turns with
// the device.
class BlankScreen : public ViewController {
public:
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
};

class LaunchDelegate : public ApplicationDelegate {
public:
    explicit LaunchDelegate(bool calibratePen)
        : m_calibratePen(calibratePen)
    {
    }

    bool applicationDidFinishLaunchingWithOptions(Application*, const QVariantMap&) override
    {
        window()->setBackgroundColor(Qt::white);
        m_screen = std::make_shared<BlankScreen>();
        m_screen->view()->setBackgroundColor(Qt::white);
        window()->addSubview(m_screen->view());
        window()->makeKeyAndVisible();
        if (m_calibratePen)
            presentPenCalibration();
        return true;
    }

private:
    // Until the desk offers it, the pen calibration opens from the command line. The engine
    // starts listening for pens (on the local socket too) first.
    void presentPenCalibration()
    {
        SmartPenEngine& engine = SmartPenEngine::sharedSmartPenEngine();
        const QString socket = AccessoryManager::sharedAccessoryManager().localSocketPath();
        if (!socket.isEmpty()) {
            std::fprintf(stderr, "inkwarden: pens connect at %s\n", qPrintable(socket));
            publishOrientation(QFileInfo(socket).dir().filePath(QStringLiteral("interface-orientation")));
        }
        m_screen->presentModalViewController(std::make_shared<CalibrationViewController>(engine), false);
    }

    // tools/pen-feed reads the interface orientation from a file beside the socket, so it feeds
    // the targets of the orientation the window is in.
    void publishOrientation(const QString& path)
    {
        auto write = [path](int orientation) {
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(orientation) + '\n') < 0
                || !file.commit())
                std::fprintf(stderr, "inkwarden: cannot write %s\n", qPrintable(path));
        };
        write(window()->interfaceOrientation());
        QObject::connect(window(), &Window::interfaceOrientationDidChange, window(), write);
    }

    bool m_calibratePen;
    std::shared_ptr<BlankScreen> m_screen;
};

void describeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Inkwarden: handwritten notebooks."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("scale"), QStringLiteral("Screen scale, 1 or 2 (default 2)."),
        QStringLiteral("scale") });
    parser.addOption({ QStringLiteral("orientation"),
        QStringLiteral("Device orientation at start: 1 portrait (default), 2 upside down, "
                       "3 and 4 landscape."),
        QStringLiteral("orientation") });
    parser.addOption({ QStringLiteral("calibrate-pen"),
        QStringLiteral("Open the smart-pen calibration screen after launching.") });
}

int parseChoice(const QCommandLineParser& parser, const QString& name, int low, int high, int fallback)
{
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < low || value > high) {
        std::fprintf(stderr, "inkwarden: --%s takes a number from %d to %d, not \"%s\"\n", qPrintable(name),
            low, high, qPrintable(parser.value(name)));
        std::exit(2);
    }
    return value;
}

} // namespace

int main(int argc, char** argv)
{
    // Help needs no display.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-help" || arg == "-?") {
            QCommandLineParser parser;
            describeOptions(parser);
            std::fputs(qPrintable(parser.helpText().replace(
                           QStringLiteral("<executable_name>"), QStringLiteral("inkwarden"))),
                stdout);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Inkwarden"));
    QCommandLineParser parser;
    describeOptions(parser);
    parser.process(app);
    Screen::setMainScale(parseChoice(parser, QStringLiteral("scale"), 1, 2, 2));
    const int orientation = parseChoice(parser, QStringLiteral("orientation"), 1, 4, 1);

    LaunchDelegate delegate(parser.isSet(QStringLiteral("calibrate-pen")));
    Application application(&delegate);
    application.setDeviceOrientation(orientation);
    return application.run();
}
