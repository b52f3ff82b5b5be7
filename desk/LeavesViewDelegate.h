#pragma once
// What the page-curl view tells its owner about a turn. Every method is optional.
#include <cstdint>

class LeavesView;

class LeavesViewDelegate {
public:
    virtual ~LeavesViewDelegate() = default;

    // A turn starts completing: forward, the new page; backward, the (already lowered) current one.
    virtual void leavesViewWillTurnToPageAtIndex(LeavesView* view, uint32_t pageIndex) { }
    // The completing animation has ended and the view's current page is the new one.
    virtual void leavesViewDidTurnToPageAtIndex(LeavesView* view, uint32_t pageIndex) { }
    // A turn toward the page begins: fill topPage with the picture of the page that moves with
    // the leaf, apply that page's paper, and show the other page beneath.
    virtual void leavesViewInitiatedTurnToPageAtIndex(LeavesView* view, uint32_t pageIndex) { }
    virtual void leavesViewNoPreviousPageTriggered(LeavesView* view) { }
    virtual void leavesViewNoNextPageTriggered(LeavesView* view) { }
    // A touch began while finger turns are off.
    virtual void leavesViewCannotTurnPage(LeavesView* view) { }
};
