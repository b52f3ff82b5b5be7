#pragma once
// A name given by the user (a notebook's title) made into one that ExportManager's name rules
// accept, for files named after it ("%@ P%d.png"): "/" and "\" become "-", control characters
// become blanks, blanks at the ends and leading dots go, and the name is cut (between characters)
// to ExportManager::kMaxFilenameBytes. A name left empty becomes the localised "Untitled".
#include <QString>

class ExportFileName {
public:
    static QString fromTitle(const QString& title);
    // `name` with "/" and "\" made "-": neither may stand in a file name we write or hand on.
    static QString withoutSeparators(QString name);
};
