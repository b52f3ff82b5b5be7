#pragma once
// What the sticker layer tells the desk.
#include <QImage>
#include <QRectF>

class StickerPlacementDelegate {
public:
    virtual ~StickerPlacementDelegate() = default;
    // A sticker was dropped: `rect` in the layer's coordinates (the writing surface's), `image`
    // the part of the sticker inside the layer.
    virtual void placeStickerInRect(const QRectF& rect, const QImage& stickerImage) = 0;
};
