#pragma once
// What a text box asks of its owner (the text layer). The owner outlives its boxes.
#include <QRectF>

class FlexibleTextView;

class FlexibleTextViewDelegate {
public:
    virtual ~FlexibleTextViewDelegate() = default;

    // A save found text and no record: on return the box's record is a new TextEntry of the page.
    virtual void flexibleTextViewCreateManagedObject(FlexibleTextView* box) = 0;
    // The caret's line, in the layer's terms, should be kept in view.
    virtual void flexibleTextViewRequestsRectToVisibile(FlexibleTextView* box, const QRectF& rect) = 0;
    // On return the box has the page's orientation flags and rotation.
    virtual void flexibleTextViewRotateToCurrentOrientation(FlexibleTextView* box) = 0;
    // A single tap selected the box.
    virtual void flexibleTextViewBecameActive(FlexibleTextView* box) = 0;
    // After every write of the record and after a blank save.
    virtual void flexibleTextViewDidChange(FlexibleTextView* box) = 0;
    virtual bool isPageLandscape() const = 0;
    virtual bool isPageInverted() const = 0;
};
