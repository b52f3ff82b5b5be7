#pragma once
// The transparent layer over the writing surface in sticker mode. The chosen sticker (32 x 32
// points) jumps to where a finger lands and follows it; when the finger lifts, the part of the
// sticker inside the layer goes to the delegate, which writes it into the page. A cancelled touch
// places nothing and leaves the sticker where it was.
#include "page_objects/stickers/StickerPlacementDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/View.h"

#include <memory>

class ImageView;

class StickerPlacementView : public View {
    Q_OBJECT
public:
    static constexpr double kStickerSide = 32;
    static constexpr double kFollowDuration = 0.05;

    // The sticker starts with the image of the sticker chosen last.
    explicit StickerPlacementView(const QRectF& frame);
    ~StickerPlacementView() override;

    ImageView* activeSticker() const { return m_activeSticker.get(); }
    StickerPlacementDelegate* delegate() const { return m_delegate; }
    void setDelegate(StickerPlacementDelegate* delegate) { m_delegate = delegate; }
    bool alwaysInPortrait() const { return m_alwaysInPortrait; }
    void setAlwaysInPortrait(bool on) { m_alwaysInPortrait = on; }

    // Portrait orientations (1, 2) and alwaysInPortrait keep the sticker upright; landscape turns
    // it a quarter, clockwise when inverted, else counter-clockwise.
    void layoutForOrientation(int orientation, bool inverted);
    static QImage getIconForHex(int code);

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

private:
    void placeSticker();

    std::shared_ptr<ImageView> m_activeSticker;
    DelegatePointer<StickerPlacementDelegate> m_delegate;
    bool m_alwaysInPortrait = false;
};
