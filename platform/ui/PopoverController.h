#pragma once
// Shows a view controller (plain or a navigation controller) in a popover pointing at a
// rectangle of a view. Placement, clamping and rotation: see PopoverPresentation.
//
// Content: its view loads when the popover is presented. It hears viewWillAppear before the
// popover enters the window and viewDidAppear when it has faded in; viewWillDisappear when the
// popover is dismissed (by code or by the user) and viewDidDisappear when it has gone. While
// shown it is a rotation recipient of the window (Window::addRotationRecipient), so it gets the
// rotation calls; the popover stays up through a rotation and is anchored again after it.
//
// Size: popoverContentSize follows the content's contentSizeForViewInPopover (a navigation
// controller's is its top controller's plus its bars) and changes with it, also while shown;
// setPopoverContentSize sets it until the content's size changes again. The content area shown
// is that size clamped to the screen.
//
// Dismissal: a touch beginning outside the popover while it is shown (not on a passthrough
// view, not on the keyboard, not on an alert or action sheet, which all lie above popovers) is
// taken and dismisses it: the delegate is asked first (popoverControllerShouldDismissPopover);
// then viewWillDisappear, the fade, viewDidDisappear, popoverControllerDidDismissPopover.
// dismissPopoverAnimated never calls the delegate. Action sheets shown inside the popover are
// dismissed with it, with their cancel button index. isPopoverVisible turns false as soon as a
// dismissal begins. The controller may be destroyed at any time: a shown popover then fades out
// by itself, and the fading popover keeps its content alive until it has gone.
//
// Presenting a shown popover again only moves it (no appearance or delegate calls); presenting
// one that is still fading out ends that fade first.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverControllerDelegate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <memory>

class BarButtonItem;
class PopoverPresentation;
class View;
class ViewController;

class PopoverController : public QObject {
    Q_OBJECT
public:
    explicit PopoverController(std::shared_ptr<ViewController> contentViewController);
    ~PopoverController() override;

    ViewController* contentViewController() const { return m_content.get(); }

    PopoverControllerDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(PopoverControllerDelegate* delegate) { m_delegate = delegate; }

    bool isPopoverVisible() const;

    // `arrows`: PopoverArrowDirection bits (Any when none is given). Refused with a warning when
    // the view is in no window.
    void presentPopoverFromRect(const QRectF& rect, View* view, int arrows, bool animated);
    // From the view showing the item in its bar.
    void presentPopoverFromBarButtonItem(BarButtonItem* item, int arrows, bool animated);
    void dismissPopoverAnimated(bool animated);
    // Dismisses the popover (animated, without its delegate) and lets the controller go at the
    // end of the turn: its content may be the caller.
    static void dismissAndReleaseAtEndOfTurn(std::unique_ptr<PopoverController> popover);

    QSizeF popoverContentSize() const { return m_contentSize; }
    void setPopoverContentSize(const QSizeF& size, bool animated = false);

    // The direction the arrow points while shown; Unknown otherwise.
    PopoverArrowDirection popoverArrowDirection() const;

    // Views that take their touches as usual while the popover is shown (not owned).
    QList<QPointer<View>> passthroughViews() const { return m_passthrough; }
    void setPassthroughViews(const QList<QPointer<View>>& views);

    // What is shown, in window coordinates (tests and screens that need the geometry): the
    // popover with its arrow, the content area and the anchor rectangle.
    QRectF popoverFrame() const;
    QRectF contentFrame() const;
    QRectF anchorRect() const;
    // The popover view itself while shown (null otherwise).
    View* popoverView() const;

private:
    void dismiss(bool animated, bool byUser);
    void outsideTouch();

    std::shared_ptr<ViewController> m_content;
    DelegatePointer<PopoverControllerDelegate> m_delegate;
    QSizeF m_contentSize;
    QList<QPointer<View>> m_passthrough;
    std::unique_ptr<PopoverPresentation> m_presentation;
};
