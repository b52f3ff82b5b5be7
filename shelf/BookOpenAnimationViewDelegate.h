#pragma once
// What the book animation asks of and tells the shelf: the end of the opening (after the
// toolbar slide), the end of the closing (the view removes itself right after), and the
// interface orientation (1-4) the book is turned for.
class BookOpenAnimationViewDelegate {
public:
    virtual ~BookOpenAnimationViewDelegate() = default;
    virtual void bookOpenAnimationComplete() = 0;
    virtual void bookCloseAnimationComplete() = 0;
    virtual int bookOpenAnimationGetCurrentOrientation() = 0;
};
