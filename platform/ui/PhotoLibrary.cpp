/*
 * Resolves the pictures folder in a fixed order: the test folder set under a lock, then the
 * INKWARDEN_PICTURES environment variable, then Qt's pictures location. It also lists the readable
 * pictures below a folder. The listing walks every sub-folder and skips links and anything under a
 * hidden name. It then sorts by modification time, newest first, and keeps at most maxCount paths.
 */
#include "platform/ui/PhotoLibrary.h"

#include "platform/ui/PictureReader.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace {

QMutex s_folderLock;
QString s_testFolder;

} // namespace

QString PhotoLibrary::picturesFolder()
{
    {
        // The lock guards the test folder against being set and read on different threads at the
        // same moment.
        QMutexLocker lock(&s_folderLock);
        if (!s_testFolder.isEmpty())
            return s_testFolder;
    }
    const QString configured = qEnvironmentVariable("INKWARDEN_PICTURES");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void PhotoLibrary::setPicturesFolderForTesting(const QString& folder)
{
    QMutexLocker lock(&s_folderLock);
    s_testFolder = folder;
}

QStringList PhotoLibrary::listPictures(const QString& folder, int maxCount)
{
    // An empty folder name or a non-positive count lists nothing and never touches the disk.
    if (folder.isEmpty() || maxCount <= 0)
        return {};
    // Hidden folders (thumbnail caches and the like) are not the user's pictures.
    QDirIterator it(folder, PictureReader::nameFilters(), QDir::Files | QDir::Readable,
        QDirIterator::Subdirectories);
    std::vector<std::pair<qint64, QString>> found;
    const QDir root(folder);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = root.relativeFilePath(info.absoluteFilePath());
        // Hidden parts are checked in the path relative to the root, so a hidden folder above the
        // root does not exclude everything: "a/.cache/x.png" is skipped, while "a/x.png" is kept.
        if (info.isSymLink() || relative.startsWith('.') || relative.contains("/."))
            continue;
        found.emplace_back(info.lastModified().toMSecsSinceEpoch(), info.absoluteFilePath());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Equal times fall back to ascending path order, so repeated listings of the same files
        // come out in the same order.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QStringList pictures;
    for (const auto& [time, path] : found) {
        // Everything found is sorted before the cut, so the result is the newest maxCount
        // pictures, not the first maxCount met.
        if (pictures.size() >= maxCount)
            break;
        pictures << path;
    }
    return pictures;
}
