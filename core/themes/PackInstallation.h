#pragma once
// The steps every theme pack's installation takes alike: it is refused before anything is written
// when its GUID is not a UUID or the store is not open, and its folder is made afresh. What goes
// wrong is logged and added to the caller's `problems`.
#include "core/themes/ThemeFolders.h"

#include <QString>
#include <QStringList>

class ManagedObjectContext;

class PackInstallation {
public:
    // The store's context to install the pack into; none when it is refused.
    static ManagedObjectContext* contextFor(
        ThemeFolders::Kind kind, const QString& guid, QStringList* problems);
    // Removes the pack's folder with what it holds and makes it again (empty).
    static void recreateFolder(ThemeFolders::Kind kind, const QString& guid, QStringList* problems);
};
