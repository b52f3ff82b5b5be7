#pragma once
// Whether Qt will find a display to show the window on, decided before Qt tries (and, where it
// cannot connect, aborts). Platforms that need no display (offscreen, minimal, vnc, linuxfb,
// eglfs) always pass; X11 needs DISPLAY (a local one with its socket present), Wayland its socket
// in the runtime folder; with no platform chosen either one will do.
#include <QString>

class DisplayCheck {
public:
    // `platform` is the one asked for (-platform, else QT_QPA_PLATFORM; empty for Qt's choice).
    static bool displayAvailable(const QString& platform);
    static QString platformFromEnvironment(const QStringList& arguments);
    // The one line said when there is none.
    static QString missingDisplayMessage();

private:
    static bool x11Available();
    static bool waylandAvailable();
};
