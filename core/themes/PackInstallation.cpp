/*
 * Holds the steps each theme pack's installation shares: contextFor refuses a pack before anything
 * is written, and recreateFolder empties the pack's folder. Each failure is logged and, when the
 * caller passes a list, appended to `problems`.
 */
#include "core/themes/PackInstallation.h"

#include "core/themes/ThemeSupport.h"

#include <QDebug>

ManagedObjectContext* PackInstallation::contextFor(
    ThemeFolders::Kind kind, const QString& guid, QStringList* problems)
{
    const QString kindName = ThemeFolders::kindFolderName(kind);
    if (!ThemeFolders::isThemeGUID(guid)) {
        const QString refusal
            = QString("\"%1\" is not a theme GUID: the %2 pack was not installed").arg(guid, kindName);
        qWarning() << refusal;
        if (problems)
            *problems << refusal;
        return nullptr;
    }
    ManagedObjectContext* context = ThemeSupport::context();
    // A closed store is only reported through `problems`, not logged; the caller still gets a null
    // context and stops.
    if (!context && problems)
        *problems << QString("the store is not open: the %1 pack was not installed").arg(kindName);
    return context;
}

void PackInstallation::recreateFolder(ThemeFolders::Kind kind, const QString& guid, QStringList* problems)
{
    QString error;
    if (ThemeFolders::recreateThemeFolder(kind, guid, &error))
        return;
    QString label = ThemeFolders::kindFolderName(kind) + " pack";
    // The first letter is capitalised for the log line only; the error added to `problems` is
    // passed on as the folder helper wrote it.
    label[0] = label[0].toUpper();
    qWarning() << label.toUtf8().constData() << guid << ":" << error;
    if (problems)
        *problems << error;
}
