/*
 * Maps an export mode to its online service: whether its account is ready, a new settings screen
 * and a new destination. Each answer comes from comparing the mode with ExportManager's two online
 * modes. entry() wraps the three in closures that capture only the mode, so readiness is checked
 * again each time the sheet asks, not fixed when the entry was made.
 */
#include "sharing/OnlineExportServices.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "export/ExportManager.h"
#include "sharing/CloudExportDestination.h"
#include "sharing/CloudFileSession.h"
#include "sharing/DropboxSettingsViewController.h"
#include "sharing/EvernoteSettingsViewController.h"
#include "sharing/NoteExportDestination.h"

bool OnlineExportServices::isDropboxLinked()
{
    // A missing shared session counts as not linked instead of being dereferenced.
    CloudFileSession* session = CloudFileSession::sharedSession();
    return session && session->isLinked();
}

bool OnlineExportServices::isEvernoteSignedIn()
{
    // Signed in means only that a non-empty note service ID is stored; no token is looked at here.
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    return defaults && !defaults->evernoteID().isEmpty();
}

bool OnlineExportServices::isReady(int exportMode)
{
    if (exportMode == ExportManager::ExportModeDropbox)
        return isDropboxLinked();
    if (exportMode == ExportManager::ExportModeEvernote)
        return isEvernoteSignedIn();
    return true;
}

std::shared_ptr<ViewController> OnlineExportServices::settingsScreen(int exportMode)
{
    if (exportMode == ExportManager::ExportModeDropbox)
        return std::make_shared<DropboxSettingsViewController>();
    if (exportMode == ExportManager::ExportModeEvernote)
        return std::make_shared<EvernoteSettingsViewController>();
    return nullptr;
}

std::shared_ptr<ExportServiceDestination> OnlineExportServices::destination(int exportMode)
{
    if (exportMode == ExportManager::ExportModeDropbox)
        return std::make_shared<CloudExportDestination>();
    if (exportMode == ExportManager::ExportModeEvernote)
        return std::make_shared<NoteExportDestination>();
    return nullptr;
}

ExportServiceEntry OnlineExportServices::entry(int exportMode)
{
    ExportServiceEntry entry;
    entry.isSetUp = [exportMode] { return isReady(exportMode); };
    entry.makeSettings = [exportMode] { return settingsScreen(exportMode); };
    entry.makeDestination = [exportMode] { return destination(exportMode); };
    return entry;
}
