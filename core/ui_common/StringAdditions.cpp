#include "core/ui_common/StringAdditions.h"

#include <QUuid>

namespace {

QString withoutTrailingSlashes(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}

// Index of the extension's "." in `path` (already without trailing slashes), or -1.
qsizetype extensionDot(const QString& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    const qsizetype dot = path.lastIndexOf('.');
    return dot > slash + 1 ? dot : -1;
}

} // namespace

bool StringAdditions::endsWith(const QString& string, const QString& suffix)
{
    if (suffix.isEmpty())
        return false;
    const qsizetype first = string.indexOf(suffix);
    return first >= 0 && first == string.size() - suffix.size();
}

QString StringAdditions::pathExtension(const QString& path)
{
    const QString p = withoutTrailingSlashes(path);
    const qsizetype dot = extensionDot(p);
    return dot < 0 ? QString() : p.mid(dot + 1);
}

QString StringAdditions::stringByDeletingPathExtension(const QString& path)
{
    const QString p = withoutTrailingSlashes(path);
    const qsizetype dot = extensionDot(p);
    return dot < 0 ? p : p.left(dot);
}

QString StringAdditions::pngToJpgResourceExtension(const QString& string)
{
    return stringByDeletingPathExtension(string) + ".jpg";
}

QString StringAdditions::retinaResourceName(const QString& string)
{
    return stringByDeletingPathExtension(string) + "@2x." + pathExtension(string);
}

QString StringAdditions::stringWithGUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}
