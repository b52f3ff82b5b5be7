#pragma once
// The shelf's vertical scroll view: it carries the tiles (placed by the shelf), the title search
// field above the first row, and an endless shelf background that moves in whole periods of the
// shelf picture as the content scrolls, so the boards always lie under the tiles. Above the
// background hangs the picture seen when the shelf is pulled down past its top.
#include "platform/ui/ScrollView.h"

#include <memory>

class ImageView;
class TextField;

class ShelfScrollView : public ScrollView {
    Q_OBJECT
public:
    explicit ShelfScrollView(const QRectF& frame);
    ~ShelfScrollView() override;

    // Background period and factor for a background of this width (1024 is landscape).
    static double periodForWidth(double width) { return width == 1024 ? 468 : 480; }
    static double factorForWidth(double width) { return width == 1024 ? 4 : 5; }

    // Paints the background and the picture above it for the orientation and places the search
    // field's frame (centred on the width).
    void prepareForInterfaceOrientation(int orientation);

    void setContentOffset(const QPointF& offset) override;
    using ScrollView::setContentOffset;
    // A touch that reached a tile stays with it: a resting finger can drag the tile.
    bool touchesShouldCancelInContentView(View* view) override;

    View* shelfBackgroundView() const { return m_shelfBackgroundView.get(); }
    ImageView* shelfScrollViewHiddenImageView() const { return m_hiddenImageView.get(); }
    TextField* searchTextField() const { return m_searchTextField.get(); }
    ImageView* searchBackgroundImageView() const { return m_searchBackgroundImageView.get(); }

private:
    void moveBackground(double y);

    std::shared_ptr<View> m_shelfBackgroundView;
    std::shared_ptr<ImageView> m_hiddenImageView;
    std::shared_ptr<TextField> m_searchTextField;
    std::shared_ptr<ImageView> m_searchBackgroundImageView;
};
