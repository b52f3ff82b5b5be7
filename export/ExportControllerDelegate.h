#pragma once
// Told by the export options sheet when the user picked a destination and the options passed
// the sheet's checks: the engine holds the name, the options and the destination.
class ExportControllerDelegate {
public:
    virtual ~ExportControllerDelegate() = default;
    virtual void performExport() = 0;
};
