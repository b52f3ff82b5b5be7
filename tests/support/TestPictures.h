#pragma once

#include <QImage>
#include <QString>

// Pictures a test renders for looking at by eye. They go to INKWARDEN_SCREENSHOT_DIR (the
// build's test-output folder under ctest), else a folder in the temporary directory.
namespace TestPictures {

// The folder, created when missing.
QString directory();

// Saves `image` as `name` (a file name with its extension, may start with a sub-folder) and logs where it
// went; returns the path, or an empty string when it could not be written.
QString save(const QImage& image, const QString& name);

} // namespace TestPictures
