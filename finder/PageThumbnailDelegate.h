#pragma once
// What a page thumbnail of the finder reports. Every call is optional.
#include <optional>

class PageThumbnailView;

class PageThumbnailDelegate {
public:
    virtual ~PageThumbnailDelegate() = default;
    virtual void pageThumbnailWasTapped(PageThumbnailView*) { }
    virtual void pageThumbnailStartedTracking(PageThumbnailView*) { }
    virtual void pageThumbnailMoved(PageThumbnailView*) { }
    virtual void pageThumbnailStoppedTracking(PageThumbnailView*) { }
    virtual void pageThumbnailTouchedForLong(PageThumbnailView*) { }
    // None: the delegate does not answer (dragging stays allowed).
    virtual std::optional<bool> pageThumbnailCanMove(PageThumbnailView*) { return std::nullopt; }
    virtual void pageThumbnailDeleteButtonTapped(PageThumbnailView*) { }
    virtual void pageThumbnailMovePageButtonTapped(PageThumbnailView*) { }
    virtual void pageThumbnailAddButtonTapped(PageThumbnailView*) { }
    virtual void pageThumbnailDuplicateButtonTapped(PageThumbnailView*) { }
    virtual void pageThumbnailDeleteAnimationComplete(PageThumbnailView*) { }
};
