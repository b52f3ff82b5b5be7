#pragma once
// The page container of the desk (and of the user-guide reader): a clear view that scrolls
// vertically by moving its own frame, within limits that leave room for what covers the bottom
// of the screen (`accessoryHeight`: the keyboard or the zoom panel). In always-in-portrait mode a
// strip at its right edge (tag 555, shown on a landscape screen) drags the upright page up and
// down, with two arrows that stay in place on the screen. Every move is animated.
#include "platform/ui/View.h"

#include <QPointF>
#include <memory>

class ImageView;

class DesktopView : public View {
    Q_OBJECT
public:
    static constexpr int kDragStripTag = 555;

    DesktopView(const QRectF& frame, bool isAlwaysInPortrait);
    ~DesktopView() override;

    bool alwaysInPortrait() const { return m_alwaysInPortrait; }
    float accessoryHeight() const { return m_accessoryHeight; }
    // Stores the height and re-clamps the position (scrollBy 0).
    void setAccessoryHeight(float height);

    // Moves the content up by d points within the limits.
    void scrollBy(float d);
    // Scrolls just enough to show the rectangle (the view's coordinates).
    void scrollRectToVisible(const QRectF& rect);

    QPointF touchBeganLocation() const { return m_touchBeganLocation; }
    bool beingScrolled() const { return m_beingScrolled; }
    ImageView* scrollArrowUp() const { return m_scrollArrowUp.get(); }
    ImageView* scrollArrowDown() const { return m_scrollArrowDown.get(); }

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    // A cancelled strip drag ends too, so that a later touch off the strip cannot scroll.
    void touchesCancelled(const TouchSet& touches, Event* event) override;

private:
    void addDragStrip();
    // 1004 when the parent is exactly that tall (portrait root), else 748 (also without one).
    bool parentIsPortraitRoot() const;
    float lowestY(float screenHeight) const;

    bool m_alwaysInPortrait;
    float m_accessoryHeight = 0;
    QPointF m_touchBeganLocation;
    bool m_beingScrolled = false;
    std::shared_ptr<ImageView> m_scrollArrowUp;
    std::shared_ptr<ImageView> m_scrollArrowDown;
};
