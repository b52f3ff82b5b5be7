#pragma once
// An online destination of an export (the cloud file service, the note service), supplied by the
// sharing layer: the account check before any file is written and the upload after the last one.
#include <functional>

class ExportManager;

class ExportServiceDestination {
public:
    virtual ~ExportServiceDestination() = default;

    // Before any file is written. `ready(true)` starts writing the files; `ready(false)` stops the
    // export with the message the destination set (ExportManager::setExportMessage).
    virtual void connect(ExportManager& engine, std::function<void(bool ready)> ready) = 0;
    // After every file is written (ExportManager::exportedFiles()). `finished(true)` ends the
    // export as done, `finished(false)` as stopped with the destination's message. Progress goes
    // through the engine's delegate meanwhile.
    virtual void upload(ExportManager& engine, std::function<void(bool ok)> finished) = 0;
};
