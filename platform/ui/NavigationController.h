#pragma once
// A stack of view controllers under a navigation bar (and an optional toolbar at the bottom).
// The top controller's view fills the room between the bars; the bar shows the navigation
// items of the stack (ViewController::navigationItem), and its back button pops.
//
// Pushing and popping: the stack (viewControllers, topViewController) changes at once; the
// views slide (kTransitionDuration) when animated and the navigation controller is on screen.
// A transition still running when the next one starts ends first. Popped controllers live at
// least to the end of the run-loop turn, so a controller may pop itself.
//
// Appearance: while the navigation controller has appeared, a push or pop sends
// leaving.viewWillDisappear, arriving.viewWillAppear, the slide, leaving.viewDidDisappear,
// arriving.viewDidAppear. While it is appearing (a push inside the top controller's
// viewWillAppear), the leaving controller disappears at once and the arriving one appears with
// the navigation controller. Off screen nothing is sent. The navigation controller's own
// appearance and rotation calls pass on to the top controller alone; it turns to the
// orientations the top controller accepts.
//
// Popovers: contentSizeForViewInPopover is the top controller's plus the navigation bar (and
// the toolbar when it shows), kept up to date through pushes, pops and the top controller's
// changes, so a popover showing the stack resizes with it.
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

class NavigationBar;
class Toolbar;

class NavigationController : public ViewController {
    Q_OBJECT
public:
    static constexpr double kTransitionDuration = 0.3;

    explicit NavigationController(std::shared_ptr<ViewController> rootViewController);
    ~NavigationController() override;

    // Refused with a warning for a controller that is already shown or stacked somewhere.
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The popped controller; none when only the root is left.
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    // The popped controllers, bottom first; none when `controller` is not in the stack.
    std::vector<std::shared_ptr<ViewController>> popToViewController(
        ViewController* controller, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);

    // Bottom (root) first.
    std::vector<std::shared_ptr<ViewController>> viewControllers() const { return childViewControllers(); }
    ViewController* topViewController() const;
    // What shows: a modal presented over the stack, else the top controller.
    ViewController* visibleViewController() const;

    // Loads the view when needed.
    NavigationBar* navigationBar();
    // Hidden until shown. Its items are the caller's to set.
    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden, bool animated = false);
    Toolbar* toolbar();

    // Whether a push or pop is still sliding.
    bool isTransitioning() const { return m_transition != nullptr; }

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
    std::vector<ViewController*> childViewControllersForForwarding() const override;

private:
    struct Transition;
    enum class Direction { Push, Pop };
    void transition(std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to,
        Direction direction, bool animated);
    void finishTransition();
    void stackChanged();
    void layoutBars();
    void keepUntilTurnEnds(std::vector<std::shared_ptr<ViewController>> controllers);
    QRectF contentArea() const;

    std::shared_ptr<NavigationBar> m_bar;
    std::shared_ptr<View> m_container;
    std::shared_ptr<Toolbar> m_toolbar;
    bool m_toolbarHidden = true;
    QMetaObject::Connection m_topSize;
    std::unique_ptr<Transition> m_transition;
};
