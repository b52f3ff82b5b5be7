#pragma once
// What the export options sheet needs of the two online destinations: whether each is ready
// (linked, signed in), the settings screen to push for it, and the destination to hand the
// export engine. Modes are ExportManager's (2 the cloud file service, 3 the note service).
#include "export/ExportServiceEntry.h"

#include <memory>

class ExportServiceDestination;
class ViewController;

class OnlineExportServices {
public:
    static bool isDropboxLinked();
    static bool isEvernoteSignedIn();
    // Whether the mode's account is ready; true for modes that have none.
    static bool isReady(int exportMode);
    // The settings screen of mode 2 or 3 (made anew), else null.
    static std::shared_ptr<ViewController> settingsScreen(int exportMode);
    // The destination of mode 2 or 3 for one export, else null.
    static std::shared_ptr<ExportServiceDestination> destination(int exportMode);
    // The three together, as the export options sheet takes them.
    static ExportServiceEntry entry(int exportMode);
};
