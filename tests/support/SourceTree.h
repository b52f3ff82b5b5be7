#pragma once

#include <QString>

// Files of the source tree the tests read (data files, tools). CTest hands the tree's root in
// INKWARDEN_SOURCE_DIR, so that no absolute path is compiled into a test and compiles can be
// reused between checkouts.
namespace SourceTree {

// `relative` below the source tree's root; an empty string (and a warning) when the variable is
// not set, as when a test program is started by hand without it.
QString path(const QString& relative);

} // namespace SourceTree
