#pragma once
// What a scroll view tells its delegate. Every method is optional.
class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    // Every change of the content offset: programmatic, each animated step, drags, deceleration,
    // bounces, the wheel and the scroll bar.
    virtual void scrollViewDidScroll(ScrollView* scrollView) { }
    virtual void scrollViewWillBeginDragging(ScrollView* scrollView) { }
    // willDecelerate: the content keeps moving (momentum, a bounce back or a page to settle on).
    virtual void scrollViewDidEndDragging(ScrollView* scrollView, bool willDecelerate) { }
    virtual void scrollViewWillBeginDecelerating(ScrollView* scrollView) { }
    virtual void scrollViewDidEndDecelerating(ScrollView* scrollView) { }
    // An animated setContentOffset or scrollRectToVisible reached its end.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView* scrollView) { }
};
