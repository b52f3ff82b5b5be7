/*
 * Joins a relative path to the root from INKWARDEN_SOURCE_DIR; each call made without the variable
 * warns again and returns "".
 */
#include "SourceTree.h"

#include <QDir>

namespace SourceTree {

QString path(const QString& relative)
{
    const QString root = qEnvironmentVariable("INKWARDEN_SOURCE_DIR");
    if (root.isEmpty()) {
        qWarning("INKWARDEN_SOURCE_DIR is not set: run the tests through ctest");
        return {};
    }
    return QDir(root).filePath(relative);
}

} // namespace SourceTree
