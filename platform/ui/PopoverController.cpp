/*
 * Drives a popover for one view controller on top of a PopoverPresentation, adding the content's
 * appearance calls, its rotation-recipient registration and the delegate's say over outside
 * touches. Presenting registers the content with the window, sends the will-appear half, then
 * hands the content's view to the presentation, whose fade-in callback sends the did-appear half.
 * Dismissing mirrors this, with did-disappear and any delegate report running from the fade-out
 * callback. Every call out to the content, a sheet or the delegate is followed by a QPointer
 * check, since it may destroy or dismiss this controller.
 */
#include "platform/ui/PopoverController.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/PopoverPresentation.h"
#include "platform/ui/PopoverView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/foundation/RunLoop.h"

PopoverController::PopoverController(std::shared_ptr<ViewController> contentViewController)
    : m_content(std::move(contentViewController))
    , m_presentation(std::make_unique<PopoverPresentation>(OverlayLayer::PopoverLevel))
{
    // The presentation reports only while it counts as shown; outsideTouch decides the veto and
    // the dismissal.
    m_presentation->setOutsideTouchHandler([this] { outsideTouch(); });
    if (m_content) {
        m_contentSize = m_content->contentSizeForViewInPopover();
        // While shown, a size change resizes with animation; while hidden it is only stored for
        // the next presentation.
        connect(m_content.get(), &ViewController::contentSizeForViewInPopoverChanged, this,
            [this](const QSizeF& size) { setPopoverContentSize(size, isPopoverVisible()); });
    }
}

PopoverController::~PopoverController()
{
    // Going away while shown: the popover fades out by itself, its content hearing the calls.
    if (isPopoverVisible())
        dismiss(true, false);
}

bool PopoverController::isPopoverVisible() const
{
    return m_presentation->isShown();
}

void PopoverController::presentPopoverFromRect(const QRectF& rect, View* view, int arrows, bool animated)
{
    if (!m_content) {
        qWarning("PopoverController: no content to present");
        return;
    }
    if (!view || !view->window()) {
        qWarning("PopoverController: cannot present from a view that is in no window");
        return;
    }
    // Already shown: only re-anchored, with no appearance or delegate calls.
    if (isPopoverVisible()) {
        m_presentation->move(rect, view, arrows);
        return;
    }
    // The fade of an earlier dismissal ends now, with its calls.
    m_presentation->finishDismissal();

    // The local copy, also captured by the fade-in callback, keeps the content alive even if a
    // callback below destroys this controller.
    const std::shared_ptr<ViewController> content = m_content;
    Window* const window = view->window();
    // Laid out for the interface as it is now, from viewDidLoad on.
    window->addRotationRecipient(content.get());
    const std::shared_ptr<View> root = content->view();
    QPointer<PopoverController> self(this);
    content->beginAppearanceTransition(true, animated);
    // viewWillAppear may destroy this controller, present it another way or take the anchor view
    // out of its window; any of these ends the presentation here.
    if (!self || isPopoverVisible() || !view->window())
        return;
    m_presentation->setPassthroughViews(m_passthrough);
    const bool shown = m_presentation->present(
        root, rect, view, arrows, m_contentSize, animated, [content] { content->endAppearanceTransition(); });
    // The presentation refused: the rotation registration is undone and the half-sent appearance
    // is balanced with a full disappearance.
    if (!shown) {
        window->removeRotationRecipient(content.get());
        content->beginAppearanceTransition(false, false);
        content->endAppearanceTransition();
    }
}

void PopoverController::presentPopoverFromBarButtonItem(BarButtonItem* item, int arrows, bool animated)
{
    View* view = item ? item->view() : nullptr;
    if (!view) {
        qWarning("PopoverController: the bar button item is not shown in a bar");
        return;
    }
    presentPopoverFromRect(view->bounds(), view, arrows, animated);
}

void PopoverController::dismissPopoverAnimated(bool animated)
{
    dismiss(animated, false);
}

void PopoverController::dismissAndReleaseAtEndOfTurn(std::unique_ptr<PopoverController> popover)
{
    if (!popover)
        return;
    // With the delegate cleared, neither delegate call can reach an object that may be going away.
    popover->setDelegate(nullptr);
    popover->dismissPopoverAnimated(true);
    std::shared_ptr<PopoverController> keep(std::move(popover));
    // The no-op block owns the controller and drops it only after the run loop has run it, once
    // the current stack, which may be inside the content, has unwound.
    RunLoop::main().performAfterDelay(Guard(), 0, [keep] { }, "releaseDismissedPopover");
}

void PopoverController::outsideTouch()
{
    if (!isPopoverVisible())
        return;
    QPointer<PopoverController> self(this);
    // A veto keeps the popover up but the touch stays taken; the delegate may also destroy this
    // controller, hence the QPointer check.
    if (m_delegate && !m_delegate->popoverControllerShouldDismissPopover(this))
        return;
    if (self)
        dismiss(true, true);
}

void PopoverController::dismiss(bool animated, bool byUser)
{
    if (!isPopoverVisible())
        return;
    const std::shared_ptr<ViewController> content = m_content;
    QPointer<PopoverController> self(this);
    // Sheets shown inside go first, with their cancel index.
    ActionSheet::dismissSheetsInView(m_presentation->popoverView(), animated);
    // Dismissing the sheets runs their own callbacks, which may destroy this controller or dismiss
    // the popover first.
    if (!self || !isPopoverVisible())
        return;
    if (Window* window = m_presentation->window())
        window->removeRotationRecipient(content.get());
    // The content hears it is going, then the popover fades; it is not visible from then on.
    content->beginAppearanceTransition(false, animated);
    if (!self || !isPopoverVisible())
        return; // dismissed meanwhile
    // Runs when the fade-out ends or is cut short by a later presentation; it holds the content
    // until then, and the QPointer drops the delegate report if the controller has gone.
    m_presentation->dismiss(animated, [content, self, byUser] {
        content->endAppearanceTransition();
        if (byUser && self && self->m_delegate)
            self->m_delegate->popoverControllerDidDismissPopover(self);
    });
}

void PopoverController::setPopoverContentSize(const QSizeF& size, bool animated)
{
    m_contentSize = size;
    m_presentation->setContentSize(size, animated);
}

PopoverArrowDirection PopoverController::popoverArrowDirection() const
{
    return m_presentation->arrowDirection();
}

void PopoverController::setPassthroughViews(const QList<QPointer<View>>& views)
{
    m_passthrough = views;
    m_presentation->setPassthroughViews(views);
}

QRectF PopoverController::popoverFrame() const
{
    return isPopoverVisible() ? m_presentation->popoverFrame() : QRectF();
}

QRectF PopoverController::contentFrame() const
{
    return isPopoverVisible() ? m_presentation->contentFrame() : QRectF();
}

QRectF PopoverController::anchorRect() const
{
    return isPopoverVisible() ? m_presentation->anchorRect() : QRectF();
}

View* PopoverController::popoverView() const
{
    return isPopoverVisible() ? m_presentation->popoverView() : nullptr;
}
