/*
 * Moves the page container vertically by resetting its own frame inside an animation block. Every
 * way of scrolling goes through scrollBy: accessory height changes, scrollRectToVisible and strip
 * drags. scrollBy takes the wanted top from the current frame and clamps it between a top stop and
 * a lowest position that keeps the accessory height free. In always-in-portrait mode the
 * constructor adds the drag strip and its two arrows. A touch that begins on the strip sets
 * m_beingScrolled, each move scrolls by the finger's offset from where it began, and an end or a
 * cancel clears the flag.
 */
#include "desk/DesktopView.h"

#include "core/ui_common/ImageAdditions.h"
#include "platform/services/Bundle.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewAnimation.h"

#include <algorithm>
#include <cmath>

namespace {

// The top stop when the view is always in portrait or sits in a portrait root; in every other case
// the stop is 0.
constexpr float kTopY = 44;
// The arrows' resting heights on the screen; scrollBy subtracts the view's y from them so that
// they stay put while the content moves.
constexpr float kArrowUpY = 64;
constexpr float kArrowDownY = 704;

} // namespace

DesktopView::DesktopView(const QRectF& frame, bool isAlwaysInPortrait)
    : View(frame)
    , m_alwaysInPortrait(isAlwaysInPortrait)
{
    setBackgroundColor(Qt::transparent);
    if (m_alwaysInPortrait)
        addDragStrip();
}

DesktopView::~DesktopView() = default;

void DesktopView::addDragStrip()
{
    // The strip is 100 points wide from x 914, and its flexible height follows the view's height.
    auto strip = std::make_shared<View>(QRectF(914, 0, 100, frame().height()));
    strip->setAutoresizingMask(FlexibleHeight);
    strip->setBackgroundPattern(Bundle::imageNamed("scroll-repeat.png"));
    strip->setTag(kDragStripTag);
    addSubview(strip);

    const QImage arrow = ImageAdditions::imageFromFile("scroll-arrow.png");
    m_scrollArrowUp = std::make_shared<ImageView>(QRectF(952, kArrowUpY, 24, 24));
    m_scrollArrowUp->setImage(arrow);
    addSubview(m_scrollArrowUp);
    m_scrollArrowDown = std::make_shared<ImageView>(QRectF(952, kArrowDownY, 18, 18));
    m_scrollArrowDown->setImage(arrow);
    m_scrollArrowDown->setTransform(Geometry::makeRotation(M_PI));
    addSubview(m_scrollArrowDown);
}

bool DesktopView::parentIsPortraitRoot() const
{
    // Only a parent of exactly 1004 points counts; a missing parent reads as landscape.
    return superview() && superview()->bounds().height() == 1004;
}

float DesktopView::lowestY(float screenHeight) const
{
    // The lowest top puts the view's bottom at the screen height less the accessory: screen 748,
    // frame height 1000 and accessory 0 give -252.
    return std::trunc(screenHeight - float(frame().height()) - m_accessoryHeight);
}

void DesktopView::setAccessoryHeight(float height)
{
    m_accessoryHeight = height;
    // Scrolling by zero re-clamps the current top against the new lowest limit.
    scrollBy(0);
}

void DesktopView::scrollBy(float d)
{
    const QRectF f = frame();
    const float n = std::trunc(float(f.y()) - d);
    const bool portraitRoot = parentIsPortraitRoot();
    const float screenHeight = portraitRoot ? 1004 : 748;
    const float top = m_alwaysInPortrait || portraitRoot ? kTopY : 0;
    // A positive d moves the content up. Any wanted top at or above the stop snaps to the stop,
    // and below it the top is held at lowestY or higher. With the stop at 44, y 44 and d 30, n is
    // 14 and is kept unless it lies under the lowest limit.
    const float y = n >= top ? top : std::max(n, lowestY(screenHeight));

    ViewAnimation::beginAnimations();
    if (m_alwaysInPortrait) {
        setFrame(QRectF(0, y, f.width(), f.height()));
        // The arrows are subviews, so with y at -100 the up arrow goes to 64 + 100 = 164 inside
        // the view, which is the same place on the screen.
        m_scrollArrowUp->setFrame(QRectF(m_scrollArrowUp->frame().x(), kArrowUpY - y, 24, 24));
        m_scrollArrowDown->setFrame(QRectF(m_scrollArrowDown->frame().x(), kArrowDownY - y, 24, 24));
    } else {
        // Outside always-portrait mode x is reset too: 0 under a portrait root, 44 otherwise.
        setFrame(QRectF(portraitRoot ? 0 : 44, y, f.width(), f.height()));
    }
    ViewAnimation::commitAnimations();
}

void DesktopView::scrollRectToVisible(const QRectF& r)
{
    const float off = float(frame().y()) - kTopY;
    const float visible = parentIsPortraitRoot() ? 940 : 684;
    const float rectTop = std::max(float(r.y()), 0.0f);
    const float t = rectTop + off;
    const float rectHeight = float(r.height());
    float below = 0;
    if (rectTop + rectHeight + off + m_accessoryHeight > visible)
        below = float(r.y()) + rectHeight + off + m_accessoryHeight - visible;
    // off is the view's distance from the stop. With off -100 and a rect at y 50, t is -50, which
    // scrolls down by 50; with the rect at y 200, height 50, t is 100 and nothing overshoots, so
    // the scroll is 0.
    scrollBy(t - below < 0 ? t : below);
}

void DesktopView::touchesBegan(const TouchSet& touches, Event* event)
{
    View::touchesBegan(touches, event);
    if (!m_alwaysInPortrait || touches.isEmpty())
        return;
    m_touchBeganLocation = touches.first()->locationInView(this);
    // Only the first touch counts, and the strip is recognised by its tag alone.
    View* hit = hitTest(m_touchBeganLocation, event);
    if (hit && hit->tag() == kDragStripTag)
        m_beingScrolled = true;
}

void DesktopView::touchesMoved(const TouchSet& touches, Event* event)
{
    View::touchesMoved(touches, event);
    if (!m_alwaysInPortrait || !m_beingScrolled || touches.isEmpty())
        return;
    const QPointF location = touches.first()->locationInView(this);
    scrollBy(float(m_touchBeganLocation.y() - location.y()));
}

void DesktopView::touchesEnded(const TouchSet& touches, Event* event)
{
    View::touchesEnded(touches, event);
    if (m_alwaysInPortrait)
        m_beingScrolled = false;
}

void DesktopView::touchesCancelled(const TouchSet& touches, Event* event)
{
    View::touchesCancelled(touches, event);
    m_beingScrolled = false;
}
