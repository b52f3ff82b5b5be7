// bundlegen <resources folder> <bundle folder>
// Copies the hand-written resources and draws every generated image into the bundle folder.
#include "ArtRegistry.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {

// Copies every file below from into the same relative place in to, except those under art/. A
// failed copy is reported and the walk goes on; the result is false if any copy failed.
bool copyTree(const QDir& from, const QDir& to)
{
    bool ok = true;
    QDirIterator it(from.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = from.relativeFilePath(src);
        if (rel.startsWith("art/"))
            continue; // sources the generators read themselves
        const QString dst = to.filePath(rel);
        QDir().mkpath(QFileInfo(dst).absolutePath());
        // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
        QFile::remove(dst);
        if (!QFile::copy(src, dst)) {
            std::fprintf(stderr, "bundlegen: cannot copy %s\n", qPrintable(rel));
            ok = false;
        }
    }
    return ok;
}

} // namespace

// Exits with 2 for wrong arguments, 1 if the bundle folder cannot be made or any copy or image
// failed, and 0 otherwise.
int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bundlegen <resources> <bundle>\n");
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    QDir out(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(out.absolutePath())) {
        std::fprintf(stderr, "bundlegen: cannot create %s\n", argv[2]);
        return 1;
    }
    bool ok = copyTree(resources, out);
    // Copy failures do not stop the generators; both results are combined before exiting.
    ArtContext context(out, resources);
    for (const auto& [name, generate] : ArtRegistry::generators())
        generate(context);
    ok = ok && !context.failed();
    return ok ? 0 : 1;
}
