#include "platform/services/DisplayCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

bool DisplayCheck::x11Available()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty())
        return false;
    // ":N" and "unix:N" are local: their socket must be there. Remote displays are left to Qt.
    static const QRegularExpression local(QStringLiteral("^(unix)?:(\\d+)(\\.\\d+)?$"));
    const QRegularExpressionMatch match = local.match(display);
    if (!match.hasMatch())
        return true;
    return QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + match.captured(2));
}

bool DisplayCheck::waylandAvailable()
{
    QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (name.isEmpty())
        return false;
    if (QDir::isAbsolutePath(name))
        return QFileInfo::exists(name);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(QDir(runtime).filePath(name));
}

QString DisplayCheck::platformFromEnvironment(const QStringList& arguments)
{
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("-platform") || arguments[i] == QLatin1String("--platform"))
            return arguments[i + 1];
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

bool DisplayCheck::displayAvailable(const QString& platform)
{
    // "xcb:wayland" style fallbacks: any one that works will do.
    const QStringList choices = platform.isEmpty() ? QStringList { QStringLiteral("xcb"), QStringLiteral("wayland") }
                                                   : platform.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString choice : choices) {
        choice = choice.section(QLatin1Char(':'), 0, 0).trimmed();
        if (choice == QLatin1String("xcb")) {
            if (x11Available())
                return true;
        } else if (choice.startsWith(QLatin1String("wayland"))) {
            if (waylandAvailable())
                return true;
        } else {
            return true; // offscreen, minimal, vnc, eglfs, linuxfb and others need no display server
        }
    }
    return false;
}

QString DisplayCheck::missingDisplayMessage()
{
    return QStringLiteral("inkwarden: no display to show the window on; run it in a desktop session, or "
                          "headless with QT_QPA_PLATFORM=offscreen (or under xvfb-run)");
}
