#pragma once
// The application bundle: the read-only folder of generated and hand-written resources
// (Paths::bundleDirectory()). Images are found by file name; at screen scale 2 the "name@2x.ext"
// twin is taken when it exists and comes with scale 2, so its size in points matches the plain
// file's. A name without extension means ".png". Missing files give a null QImage.
//
// Names may contain sub-folders but never leave the bundle folder.
#include <QImage>
#include <QString>

class Bundle {
public:
    static QString bundlePath();

    // Cached: the first load of a name at a scale is kept for the rest of the process (the bundle
    // does not change while the application runs). Thread-safe.
    static QImage imageNamed(const QString& name);
    // Uncached: read from the bundle folder on every call.
    static QImage imageFromFile(const QString& name);
    // Uncached, any folder (theme files in Library): `path`, or its "@2x" twin at scale 2.
    static QImage imageAtPath(const QString& path);
    // Drops every cached image (tests, and when the bundle folder is changed).
    static void clearImageCache();

    // Full path of "<name>.<type>" in the bundle, or an empty string when there is no such file
    // (the user guide: ("UserGuide", "pdf"); a sound: ("zoom", "wav")). The type may be empty when
    // the name carries its extension; a leading dot in it is ignored.
    static QString pathForResource(const QString& name, const QString& type);

    // The file `path` resolves to at a scale: its "@2x" twin at scale 2 when that exists, else
    // `path` itself. `scaleOut` receives the image scale of the chosen file. Empty when neither
    // exists. At scale 1 a lone "@2x" file is still taken (with scale 2).
    static QString resolveImagePath(const QString& path, int screenScale, double* scaleOut = nullptr);
};
