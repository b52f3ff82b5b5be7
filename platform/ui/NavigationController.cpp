/*
 * Keeps a stack of child view controllers and shows the top one's view inside a clipping container
 * between a navigation bar and a toolbar. Every push or pop first changes the child list, then
 * stackChanged gives the bar the stack's navigation items and links the popover size to the new
 * top, then transition places the arriving view and either finishes at once or slides both views
 * by the container width. The one pending Transition holds both controllers until finishTransition
 * takes the leaving view out and sends the did-calls; each push or pop calls finishTransition
 * first, so at most one is pending.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"

#include <algorithm>

namespace {

// Each Transition takes the next value, so an animation-stop callback can tell whether the
// transition it started is still the pending one.
quint64 g_serial = 0;

} // namespace

// A push or pop whose views are still sliding.
struct NavigationController::Transition {
    quint64 serial = ++g_serial;
    std::shared_ptr<ViewController> from;
    std::shared_ptr<ViewController> to;
    // Set only when this controller had appeared; in every other state finishTransition sends no
    // end calls.
    bool calls = false; // both hear the did-calls at the end
};

NavigationController::NavigationController(std::shared_ptr<ViewController> rootViewController)
{
    if (rootViewController)
        addChildViewController(std::move(rootViewController));
    // Before the view loads m_bar is null, so this only links the popover size to the root
    // controller.
    stackChanged();
}

NavigationController::~NavigationController()
{
    // Drops the link to the top controller, whose size changes would otherwise run a lambda that
    // captured this.
    disconnect(m_topSize);
}

ViewController* NavigationController::topViewController() const
{
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back().get();
}

ViewController* NavigationController::visibleViewController() const
{
    if (ViewController* modal = modalViewController())
        return modal;
    return topViewController();
}

// Appearance and rotation calls go to the top controller alone; an empty stack forwards them
// nowhere.
std::vector<ViewController*> NavigationController::childViewControllersForForwarding() const
{
    if (ViewController* top = topViewController())
        return { top };
    return {};
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    ViewController* top = topViewController();
    return top ? top->shouldAutorotateToInterfaceOrientation(orientation)
               : ViewController::shouldAutorotateToInterfaceOrientation(orientation);
}

// ---------------------------------------------------------------------------------------------
// Views

void NavigationController::loadView()
{
    ViewController::loadView();
    View* root = view().get();
    m_bar = std::make_shared<NavigationBar>();
    m_bar->setAutoresizingMask(View::FlexibleWidth | View::FlexibleBottomMargin);
    // The back action holds a QPointer, so a tap that comes after this controller is gone does
    // nothing.
    QPointer<NavigationController> self(this);
    m_bar->setBackAction([self] {
        if (self)
            self->popViewControllerAnimated(true);
    });
    m_container = std::make_shared<View>();
    // Clipping keeps views sliding in or out from drawing over the bars.
    m_container->setClipsToBounds(true);
    m_container->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    m_toolbar = std::make_shared<Toolbar>();
    m_toolbar->setAutoresizingMask(View::FlexibleWidth | View::FlexibleTopMargin);
    m_toolbar->setHidden(m_toolbarHidden);
    // Added first, so the bar and the toolbar draw in front of the container.
    root->addSubview(m_container);
    root->addSubview(m_bar);
    root->addSubview(m_toolbar);
    layoutBars();
    // Runs again now that m_bar exists, so the bar gets the items of controllers pushed before the
    // view loaded.
    stackChanged();
    // Only the top controller's view goes into the container; a lower one is placed when a pop
    // reaches it.
    if (ViewController* top = topViewController()) {
        const auto topView = top->view();
        topView->setFrame(m_container->bounds());
        topView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        m_container->addSubview(topView);
    }
}

void NavigationController::layoutBars()
{
    if (!isViewLoaded())
        return;
    const QRectF b = view()->bounds();
    const double toolbar = m_toolbarHidden ? 0 : Toolbar::kHeight;
    // Frames change at once even when called inside an animation block.
    ViewAnimation::performWithoutAnimation([&] {
        m_bar->setFrame(QRectF(b.left(), b.top(), b.width(), NavigationBar::kHeight));
        // Example: bounds of 320x480 with the toolbar hidden give a container at y 44 with height
        // 436; std::max keeps the height at zero for bounds shorter than the bars.
        m_container->setFrame(QRectF(b.left(), b.top() + NavigationBar::kHeight, b.width(),
            std::max(0.0, b.height() - NavigationBar::kHeight - toolbar)));
        // The toolbar's frame is set even while it is hidden, so it is in place when shown.
        m_toolbar->setFrame(QRectF(b.left(), b.bottom() - Toolbar::kHeight, b.width(), Toolbar::kHeight));
        m_toolbar->setHidden(m_toolbarHidden);
    });
}

NavigationBar* NavigationController::navigationBar()
{
    // Called for its side effect of loading the view, which creates m_bar.
    view();
    return m_bar.get();
}

Toolbar* NavigationController::toolbar()
{
    view();
    return m_toolbar.get();
}

void NavigationController::setToolbarHidden(bool hidden, bool)
{
    if (hidden == m_toolbarHidden)
        return;
    m_toolbarHidden = hidden;
    layoutBars();
    // The toolbar's height is part of the popover size, so that size is recomputed.
    stackChanged();
}

// The bar's items and the size for popovers follow the stack.
void NavigationController::stackChanged()
{
    if (m_bar) {
        QList<NavigationItem*> items;
        for (const auto& c : childViewControllers())
            items << c->navigationItem();
        m_bar->setItems(items);
    }
    // Only the current top controller may drive the popover size.
    disconnect(m_topSize);
    ViewController* top = topViewController();
    if (!top)
        return;
    auto update = [this] {
        ViewController* current = topViewController();
        if (!current)
            return;
        QSizeF size = current->contentSizeForViewInPopover();
        // Example: a top controller wanting 320x400 with the toolbar hidden gives 320x444.
        size.rheight() += NavigationBar::kHeight + (m_toolbarHidden ? 0 : Toolbar::kHeight);
        // Setting only on a real change avoids re-announcing an unchanged size.
        if (size != contentSizeForViewInPopover())
            setContentSizeForViewInPopover(size);
    };
    m_topSize = connect(top, &ViewController::contentSizeForViewInPopoverChanged, this, update);
    update();
}

// ---------------------------------------------------------------------------------------------
// Push and pop

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    // Null, this controller itself, a controller with a parent, or one whose view is already in a
    // view tree cannot be pushed.
    if (!controller || controller.get() == this || controller->parentViewController()
        || (controller->isViewLoaded() && controller->view()->superview())) {
        qWarning("NavigationController: refusing to push a controller that is already shown");
        return;
    }
    // The pending transition ends first, so its did-calls come before this push's will-calls.
    finishTransition();
    const auto& stack = childViewControllers();
    std::shared_ptr<ViewController> from = stack.empty() ? nullptr : stack.back();
    addChildViewController(controller);
    stackChanged();
    transition(std::move(from), std::move(controller), Direction::Push, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    const auto& stack = childViewControllers();
    if (stack.size() < 2)
        return nullptr;
    // Example: for the stack A, B, C this pops to B and returns C.
    const auto popped = popToViewController(stack[stack.size() - 2].get(), animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(
    bool animated)
{
    const auto& stack = childViewControllers();
    if (stack.empty())
        return {};
    return popToViewController(stack.front().get(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    ViewController* controller, bool animated)
{
    finishTransition();
    // A copy, because removing children below changes the list.
    const auto stack = childViewControllers();
    const auto it = std::find_if(
        stack.begin(), stack.end(), [controller](const auto& c) { return c.get() == controller; });
    // Nothing is popped when the target is missing or is already the top.
    if (it == stack.end() || it + 1 == stack.end())
        return {};
    // Example: for the stack A, B, C, D with target B, popped is C, D, to is B and from is D.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
    const std::shared_ptr<ViewController> to = *it;
    const std::shared_ptr<ViewController> from = stack.back();
    // Removed from the top down.
    for (auto p = popped.rbegin(); p != popped.rend(); ++p)
        (*p)->removeFromParentViewController();
    // The popped controllers may have no other owner; holding them past this turn lets a
    // controller pop itself from its own code.
    keepUntilTurnEnds(popped);
    stackChanged();
    transition(from, to, Direction::Pop, animated);
    return popped;
}

void NavigationController::keepUntilTurnEnds(std::vector<std::shared_ptr<ViewController>> controllers)
{
    // The posted block owns the vector, so the controllers are released after it runs.
    RunLoop::main().performAfterDelay(Guard(), 0, [keep = std::move(controllers)] {});
}

QRectF NavigationController::contentArea() const
{
    return m_container ? m_container->bounds() : QRectF();
}

void NavigationController::transition(std::shared_ptr<ViewController> from,
    std::shared_ptr<ViewController> to, Direction direction, bool animated)
{
    // Before the view loads there is nothing to place; loadView adds the top view.
    if (!isViewLoaded() || !to)
        return; // the views are placed when the view loads
    const AppearanceState state = appearanceState();
    // Slides only when asked to and when this controller has appeared and sits in a window.
    const bool slide = animated && state == AppearanceState::Appeared && view()->window();
    const std::shared_ptr<View> toView = to->view();
    ViewAnimation::performWithoutAnimation([&] {
        toView->setTransform(QTransform());
        toView->setFrame(m_container->bounds());
        toView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    });

    auto t = std::make_unique<Transition>();
    t->from = from;
    t->to = to;
    const quint64 serial = t->serial;
    QPointer<NavigationController> self(this);
    // Appearing: the arriving controller finishes appearing with this controller. Disappearing:
    // the leaving controller's open transition is ended and the arriving one hears nothing.
    switch (state) {
    case AppearanceState::Appeared:
        t->calls = true;
        if (from)
            from->beginAppearanceTransition(false, slide);
        to->beginAppearanceTransition(true, slide);
        break;
    case AppearanceState::Appearing:
        // Appearing with the stack: the leaving one is done at once, the arriving one finishes
        // appearing with this controller.
        if (from) {
            from->beginAppearanceTransition(false, false);
            from->endAppearanceTransition();
        }
        to->beginAppearanceTransition(true, false);
        break;
    case AppearanceState::Disappearing:
        if (from)
            from->endAppearanceTransition();
        break;
    case AppearanceState::Disappeared:
        break;
    }
    // The begin calls run controller code that may destroy this controller, so no member is
    // touched after that.
    if (!self)
        return;
    m_transition = std::move(t);

    // A push puts the arriving view on top; a pop puts it under the leaving view, which slides off
    // over it.
    if (direction == Direction::Push)
        m_container->addSubview(toView);
    else if (from && from->isViewLoaded() && from->view()->superview() == m_container.get())
        m_container->insertSubviewBelowSubview(toView, from->view().get());
    else
        m_container->addSubview(toView);
    // Without a slide the transition ends at once, removing the leaving view and sending any
    // did-calls.
    if (!slide) {
        finishTransition();
        return;
    }

    const double width = m_container->bounds().width();
    const QPointF center = toView->center();
    View* const fromView = from && from->isViewLoaded() ? from->view().get() : nullptr;
    // Example: with width 320, a push moves the arriving view's centre from x+320 to x and the
    // leaving view's from x to x−320; a pop runs the other way.
    const double sign = direction == Direction::Push ? 1 : -1;
    ViewAnimation::performWithoutAnimation([&] { toView->setCenter(center + QPointF(sign * width, 0)); });
    ViewAnimation::beginAnimations(QStringLiteral("navigationTransition"));
    ViewAnimation::setAnimationDuration(kTransitionDuration);
    // A stop callback from an earlier, already finished transition finds another serial and does
    // nothing.
    ViewAnimation::setAnimationDidStop(this, [self, serial](const QString&, bool, const QVariant&) {
        if (self && self->m_transition && self->m_transition->serial == serial)
            self->finishTransition();
    });
    toView->setCenter(center);
    if (fromView)
        fromView->setCenter(fromView->center() - QPointF(sign * width, 0));
    ViewAnimation::commitAnimations();
}

void NavigationController::finishTransition()
{
    if (!m_transition)
        return;
    // Moved out first, so code run by the end calls sees no pending transition.
    const std::unique_ptr<Transition> t = std::move(m_transition);
    // The leaving view comes out only if its controller is no longer the top, and its frame is
    // reset to undo the slide offset.
    if (t->from && t->from.get() != topViewController() && t->from->isViewLoaded()
        && t->from->view()->superview() == m_container.get()) {
        t->from->view()->removeFromSuperview();
        ViewAnimation::performWithoutAnimation([&] { t->from->view()->setFrame(m_container->bounds()); });
    }
    if (t->to && t->to->isViewLoaded())
        ViewAnimation::performWithoutAnimation([&] { t->to->view()->setFrame(m_container->bounds()); });
    if (!t->calls)
        return;
    // The leaving controller's end call may destroy this controller; t is local and stays valid.
    QPointer<NavigationController> self(this);
    if (t->from)
        t->from->endAppearanceTransition();
    if (self && t->to)
        t->to->endAppearanceTransition();
}
