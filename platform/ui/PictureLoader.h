#pragma once
// Background work for the image picker: listing the pictures folder, reading thumbnails and
// reading the picked picture, on worker threads. Every answer comes back on the main run loop
// as its own turn, and only while the receiver given with the request lives; destroying the
// loader drops the answers still to come (work already running finishes and is thrown away).
#include "platform/foundation/Guard.h"
#include "platform/ui/PictureReader.h"

#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

class PictureLoader {
public:
    PictureLoader();
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    void listPictures(const QString& folder, Guard receiver, std::function<void(QStringList)> done);
    // A side x side pixel square from the middle of the picture.
    void loadThumbnail(const QString& path, int side, Guard receiver,
        std::function<void(PictureReader::Result)> done);
    void loadPicture(const QString& path, Guard receiver, std::function<void(PictureReader::Result)> done);

    // Requests whose answer has not been delivered yet.
    int pendingCount() const;

private:
    struct State;
    template <class T>
    void run(std::function<T()> work, Guard receiver, std::function<void(T)> done);

    std::shared_ptr<State> m_state;
};
