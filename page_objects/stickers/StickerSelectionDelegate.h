#pragma once
// What the sticker panel tells the desk.
#include <QImage>

class StickerSelectionDelegate {
public:
    virtual ~StickerSelectionDelegate() = default;
    // A sticker was chosen; `image` is its picture.
    virtual void stickerSelected(const QImage& image) = 0;
};
