#pragma once
// The photo library of a desktop: the user's pictures folder (XDG pictures,
// QStandardPaths::PicturesLocation) and its sub-folders. Listing walks the folders without
// following links out of them and keeps the newest pictures first; it reads no picture, so it
// is quick, but it touches the disk: run it off the main thread (PhotoLibraryLoader does).
#include <QString>
#include <QStringList>

class PhotoLibrary {
public:
    // At most this many pictures are listed (the newest).
    static constexpr int kMaxListed = 2000;

    // The pictures folder: the one set for tests, else $INKWARDEN_PICTURES, else the desktop's.
    static QString picturesFolder();
    // Tests: use `folder` ("" goes back to the desktop's).
    static void setPicturesFolderForTesting(const QString& folder);

    // The pictures below `folder` whose names end in a format Qt reads, newest first.
    static QStringList listPictures(const QString& folder, int maxCount = kMaxListed);
};
