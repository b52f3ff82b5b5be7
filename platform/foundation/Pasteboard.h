#pragma once
// The general pasteboard, for images, on the system clipboard (QClipboard): what other programs
// copy is seen here and what is set here reaches them. Under Qt's offscreen platform (tests) the
// clipboard lives in the process.
//
// An image item from elsewhere is accepted in any image format Qt reads (image/png, image/jpeg,
// image/bmp, ...), and comes back with a device pixel ratio of 1.
#include <QImage>

class Pasteboard {
public:
    static Pasteboard& generalPasteboard();

    // The image item, or a null image when the pasteboard holds none.
    QImage image() const;
    // Replaces the pasteboard's content with one image item; a null image empties it.
    void setImage(const QImage& image);
    bool hasImage() const;

private:
    Pasteboard() = default;
};
