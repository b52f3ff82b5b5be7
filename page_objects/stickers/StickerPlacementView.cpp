/*
 * Lets the user drag the chosen sticker across the layer, then hands the part that was dropped to
 * the delegate. touchesBegan centres the hidden sticker under the first touch and shows it.
 * touchesMoved makes it follow the finger only while it is shown. touchesEnded hides it and calls
 * placeSticker, which crops the sticker to the layer and converts the crop back into layer
 * coordinates. Whether m_activeSticker is hidden is the only drag state, so a move or end without
 * a matching begin does nothing.
 */
#include "page_objects/stickers/StickerPlacementView.h"

#include "core/ui_common/ImageAdditions.h"
#include "page_objects/stickers/RecentStickerList.h"
#include "page_objects/stickers/StickerCatalogue.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewAnimation.h"

#include <QTransform>

StickerPlacementView::StickerPlacementView(const QRectF& frame)
    : View(frame)
{
    m_activeSticker = std::make_shared<ImageView>(QRectF(0, 0, kStickerSide, kStickerSide));
    m_activeSticker->setHidden(true);
    // The code from RecentStickerList is turned into an image through the catalogue, so the first
    // drag already shows the last chosen sticker.
    m_activeSticker->setImage(getIconForHex(RecentStickerList::mostRecentSticker()));
    addSubview(m_activeSticker);
}

StickerPlacementView::~StickerPlacementView() = default;

QImage StickerPlacementView::getIconForHex(int code)
{
    return StickerCatalogue::getIconForHex(code);
}

void StickerPlacementView::layoutForOrientation(int orientation, bool inverted)
{
    // The transform is reset before the early return, so a switch from landscape back to portrait
    // clears the earlier quarter turn.
    m_activeSticker->setTransform(QTransform());
    if (m_alwaysInPortrait || orientation == 1 || orientation == 2)
        return;
    QTransform turn;
    turn.rotate(inverted ? 90 : -90);
    m_activeSticker->setTransform(turn);
}

void StickerPlacementView::touchesBegan(const TouchSet& touches, Event*)
{
    if (touches.isEmpty())
        return;
    const QPointF at = touches.first()->locationInView(this);
    // Without animation the sticker appears under the finger at once instead of sliding from where
    // it last was.
    ViewAnimation::performWithoutAnimation([&] {
        m_activeSticker->setCenter(at);
        m_activeSticker->setHidden(false);
    });
}

void StickerPlacementView::touchesMoved(const TouchSet& touches, Event*)
{
    // A hidden sticker means no drag began in this layer, so stray moves are ignored.
    if (touches.isEmpty() || m_activeSticker->isHidden())
        return;
    const QPointF at = touches.first()->locationInView(this);
    ImageView* sticker = m_activeSticker.get();
    // Capturing the raw pointer keeps the animation block from holding shared ownership. Each move
    // retargets the centre over kFollowDuration (0.05 s).
    ViewAnimation::animate(kFollowDuration, [sticker, at] { sticker->setCenter(at); });
}

void StickerPlacementView::touchesEnded(const TouchSet& touches, Event*)
{
    if (touches.isEmpty() || m_activeSticker->isHidden())
        return;
    // Hiding before placing lets the hidden check above stop a second end from placing the sticker
    // twice.
    m_activeSticker->setHidden(true);
    placeSticker();
}

void StickerPlacementView::touchesCancelled(const TouchSet&, Event*)
{
}

// Only the part of the sticker inside the layer is placed; a sticker half over the edge is cut,
// not moved inside.
void StickerPlacementView::placeSticker()
{
    ImageView* sticker = m_activeSticker.get();
    // The layer's bounds, in the sticker's coordinates, are intersected with the sticker's own
    // bounds. For example, a 32 x 32 sticker whose left 12 points hang past the layer's left edge
    // gives visible (12, 0, 20, 32).
    const QRectF visible = convertRectToView(bounds(), sticker) & sticker->bounds();
    if (visible.isEmpty())
        return;
    // The image is first scaled to the sticker's bounds so that the crop rectangle, which is in
    // the sticker's coordinates, can index it.
    const QImage fitted = ImageAdditions::imageByScalingProportionallyToSize(sticker->image(), sticker->bounds().size());
    const QImage cut = ImageAdditions::imageAtRect(fitted, visible);
    if (cut.isNull())
        return;
    // This converts back to layer coordinates: in the example above, the rect's left edge falls on
    // the layer's x 0.
    const QRectF rect = sticker->convertRectToView(visible, this);
    // With no delegate set, the crop is discarded.
    if (StickerPlacementDelegate* d = m_delegate)
        d->placeStickerInRect(rect, cut);
}
