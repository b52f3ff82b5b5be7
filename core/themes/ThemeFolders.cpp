#include "core/themes/ThemeFolders.h"

#include "core/ui_common/StringAdditions.h"
#include "platform/services/Paths.h"
#include "platform/ui/Screen.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString kindRoot(ThemeFolders::Kind kind)
{
    return QDir(Paths::libraryDirectory()).filePath(ThemeFolders::kindFolderName(kind));
}

// The folder when it may be touched: inside Library/<kind> even after links are resolved.
bool folderIsOurs(ThemeFolders::Kind kind, const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isSymLink())
        return false;
    if (!info.exists())
        return true;
    const QString root = QFileInfo(kindRoot(kind)).canonicalFilePath();
    const QString real = info.canonicalFilePath();
    return !root.isEmpty() && !real.isEmpty() && Paths::isInside(real, root);
}

bool removeFolder(ThemeFolders::Kind kind, const QString& folder, QString* error)
{
    const QFileInfo info(folder);
    if (info.isSymLink()) {
        // A link someone put in our place: remove the link, never what it points to.
        if (!QFile::remove(folder))
            return fail(error, QString("cannot remove the link %1").arg(folder));
        return true;
    }
    if (!info.exists())
        return true;
    if (!folderIsOurs(kind, folder))
        return fail(error, QString("%1 lies outside the theme folders").arg(folder));
    if (!info.isDir()) {
        if (!QFile::remove(folder))
            return fail(error, QString("cannot remove %1").arg(folder));
        return true;
    }
    if (!QDir(folder).removeRecursively())
        return fail(error, QString("cannot remove %1").arg(folder));
    return true;
}

} // namespace

QString ThemeFolders::kindFolderName(Kind kind)
{
    switch (kind) {
    case Kind::Cover:
        return "cover";
    case Kind::Paper:
        return "paper";
    case Kind::Shelf:
        return "shelf";
    }
    return {};
}

bool ThemeFolders::isThemeGUID(const QString& guid)
{
    static const QRegularExpression uuid(
        "\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z");
    return guid.size() == 36 && uuid.match(guid).hasMatch();
}

bool ThemeFolders::isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.size() > 255 || name == "." || name == "..")
        return false;
    for (const QChar c : name) {
        if (c == '/' || c == '\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

std::optional<QString> ThemeFolders::themeFolder(Kind kind, const QString& guid)
{
    if (!isThemeGUID(guid))
        return std::nullopt;
    return QDir(kindRoot(kind)).filePath(guid);
}

std::optional<QString> ThemeFolders::themeFile(Kind kind, const QString& guid, const QString& fileName)
{
    const auto folder = themeFolder(kind, guid);
    if (!folder || !isPlainFileName(fileName))
        return std::nullopt;
    return QDir(*folder).filePath(fileName);
}

bool ThemeFolders::recreateThemeFolder(Kind kind, const QString& guid, QString* error)
{
    const auto folder = themeFolder(kind, guid);
    if (!folder)
        return fail(error, QString("\"%1\" is not a theme GUID").arg(guid));
    if (!removeFolder(kind, *folder, error))
        return false;
    return ensureThemeFolder(kind, guid, error);
}

bool ThemeFolders::removeThemeFolder(Kind kind, const QString& guid, QString* error)
{
    const auto folder = themeFolder(kind, guid);
    if (!folder)
        return fail(error, QString("\"%1\" is not a theme GUID").arg(guid));
    return removeFolder(kind, *folder, error);
}

bool ThemeFolders::ensureThemeFolder(Kind kind, const QString& guid, QString* error)
{
    const auto folder = themeFolder(kind, guid);
    if (!folder)
        return fail(error, QString("\"%1\" is not a theme GUID").arg(guid));
    const QFileInfo root(kindRoot(kind));
    if (root.isSymLink())
        return fail(error, QString("%1 is a link").arg(root.filePath()));
    if (!QDir().mkpath(*folder))
        return fail(error, QString("cannot create %1").arg(*folder));
    if (!folderIsOurs(kind, *folder))
        return fail(error, QString("%1 lies outside the theme folders").arg(*folder));
    return true;
}

bool ThemeFolders::copyPackFile(const QString& packFolder, const QString& sourceName, Kind kind,
    const QString& guid, const QString& targetName, QString* error)
{
    if (!isPlainFileName(sourceName))
        return fail(error, QString("\"%1\" is not a plain file name").arg(sourceName));
    const auto target = themeFile(kind, guid, targetName);
    if (!target)
        return fail(error, QString("\"%1\" is not a theme GUID").arg(guid));
    const QString source = QDir(packFolder).filePath(sourceName);
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return fail(error, QString("%1 is missing from the pack").arg(sourceName));
    const QString packReal = QFileInfo(packFolder).canonicalFilePath();
    const QString sourceReal = sourceInfo.canonicalFilePath();
    if (packReal.isEmpty() || sourceReal.isEmpty() || !Paths::isInside(sourceReal, packReal)
        || !QFileInfo(sourceReal).isFile())
        return fail(error, QString("%1 is not a file of the pack").arg(sourceName));
    if (!folderIsOurs(kind, QFileInfo(*target).absolutePath()))
        return fail(error, QString("the folder of %1 lies outside the theme folders").arg(guid));
    const QFileInfo targetInfo(*target);
    if (targetInfo.exists() || targetInfo.isSymLink()) {
        if (targetInfo.isDir() && !targetInfo.isSymLink())
            return fail(error, QString("%1 is a folder").arg(*target));
        if (!QFile::remove(*target))
            return fail(error, QString("cannot replace %1").arg(*target));
    }
    QFile file(sourceReal);
    if (!file.copy(*target))
        return fail(error, QString("cannot copy %1: %2").arg(sourceName, file.errorString()));
    return true;
}

void ThemeFolders::installPackImage(const QString& packFolder, const QString& sourceName, Kind kind,
    const QString& guid, const QString& targetName, bool preferJpeg, QStringList* problems)
{
    QString source = sourceName;
    QString target = targetName;
    if (preferJpeg && isPlainFileName(sourceName)) {
        const QString jpeg = StringAdditions::pngToJpgResourceExtension(sourceName);
        if (isPlainFileName(jpeg) && QFileInfo(QDir(packFolder).filePath(jpeg)).isFile()) {
            source = jpeg;
            target = StringAdditions::pngToJpgResourceExtension(targetName);
        }
    }
    auto copy = [&](const QString& from, const QString& to) {
        QString error;
        if (!copyPackFile(packFolder, from, kind, guid, to, &error)) {
            qWarning() << "Theme pack" << guid << ":" << error;
            if (problems)
                *problems << error;
        }
    };
    copy(source, target);
    if (Screen::mainScale() > 1)
        copy(StringAdditions::retinaResourceName(source), StringAdditions::retinaResourceName(target));
}
