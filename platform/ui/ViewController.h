#pragma once
// Manages one screenful of views: loads its root view on first use, hears when it appears and
// disappears, rotates with the interface and presents other controllers modally.
//
// View: view() loads it on first call (loadView, then viewDidLoad). The controller sits in the
// responder chain between its root view and that view's superview.
//
// Screens: a controller whose root view is added straight to the window is a screen controller
// (see Window). The window sends it the appearance calls and, when the device is not upright,
// rotates it at once inside the add.
//
// Appearance: viewWillAppear / viewDidAppear / viewWillDisappear / viewDidDisappear come through
// beginAppearanceTransition / endAppearanceTransition, which whoever shows or hides a controller
// calls (the window, modal presentation, popovers, navigation). Calls that would repeat the
// state the controller is in are dropped, and each passes on to childViewControllersForForwarding().
//
// Rotation: the window asks the top controller (the screen controller, or its topmost full-screen
// modal) shouldAutorotateToInterfaceOrientation, then sends willRotate, switches the orientation
// and the root views, sends willAnimateRotation inside the rotation animation (changes made there
// animate with it) and didRotate after it. Modals shown as page sheets over the top controller and
// controllers registered with Window::addRotationRecipient (popover content) get the same calls.
// Each call passes on to childViewControllersForForwarding() too.
//
// Modal presentation: the presented controller's view loads at once and slides up from the bottom
// (cover vertical) in a layer of its own above everything in the window, which takes every touch
// meant for what lies below. Order: presenting.willDisappear, presented.willAppear, the
// animation, presenting.didDisappear, presented.didAppear; dismissal the other way round
// (presented.willDisappear, presenting.willAppear, animation, presented.didDisappear,
// presenting.didAppear). Without animation all four run inside the call.
//
// Ownership: controllers are held by std::shared_ptr. A presenting controller owns its modal,
// a container its children. Views are never unloaded; a memory warning only calls
// didReceiveMemoryWarning.
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Responder.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class NavigationController;
class NavigationItem;
class View;
class Window;

enum class ModalPresentationStyle {
    FullScreen, // covers the screen below the status strip
    PageSheet, // 768 points wide, full height, centred; the rest dimmed
};

enum class ModalTransitionStyle {
    CoverVertical, // slides up from the bottom edge, back down on dismissal
};

class ViewController : public QObject, public Responder {
    Q_OBJECT
public:
    ViewController();
    ~ViewController() override;

    static constexpr double kModalTransitionDuration = 0.3;

    // The root view, loaded on first use.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return m_view != nullptr; }
    // Replaces the root view (loadView sets it); the old one loses its controller.
    void setView(std::shared_ptr<View> view);
    // Builds the root view and calls setView. The default is a plain view filling the screen below
    // the status strip in the controller's interface orientation, resizing with its superview.
    virtual void loadView();
    virtual void viewDidLoad() { }

    QString title() const { return m_title; }
    // Also the navigation item's title.
    void setTitle(const QString& title);

    // What a navigation bar shows for this controller (made on first use, with the title).
    NavigationItem* navigationItem();
    // The navigation controller this one is stacked in, directly or through containers.
    NavigationController* navigationController() const;

    // The orientation the controller's interface is laid out for (1-4). Valid before the view
    // loads: a new controller starts in the window's current orientation. Children follow their
    // container.
    int interfaceOrientation() const;

    // What a popover showing this controller asks for. 320 x 1100 until set.
    QSizeF contentSizeForViewInPopover() const { return m_contentSizeForViewInPopover; }
    void setContentSizeForViewInPopover(const QSizeF& size);

    // Rotation. Only portrait is accepted unless a subclass says otherwise.
    virtual bool shouldAutorotateToInterfaceOrientation(int orientation) const { return orientation == 1; }
    virtual void willRotateToInterfaceOrientation(int orientation, double duration) { }
    virtual void willAnimateRotationToInterfaceOrientation(int orientation, double duration) { }
    virtual void didRotateFromInterfaceOrientation(int fromOrientation) { }

    // Appearance.
    virtual void viewWillAppear(bool animated) { }
    virtual void viewDidAppear(bool animated) { }
    virtual void viewWillDisappear(bool animated) { }
    virtual void viewDidDisappear(bool animated) { }
    // For whoever shows and hides controllers: begin sends the will-call, end the matching did-call.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };
    AppearanceState appearanceState() const { return m_appearance; }

    // The system is short of memory (Application::receiveMemoryWarning). Views stay loaded.
    virtual void didReceiveMemoryWarning() { }

    // Modal presentation. The presented controller's modalPresentationStyle and
    // modalTransitionStyle decide how it shows. A controller that is a child presents through
    // its outermost container. Presenting while already presenting, or a controller that is
    // already shown somewhere, is refused with a warning.
    void presentModalViewController(std::shared_ptr<ViewController> controller, bool animated);
    // From the presenting controller: dismisses its modal (and whatever that presents). From a
    // presented one without a modal of its own: asks its presenter to dismiss it.
    void dismissModalViewControllerAnimated(bool animated);
    ViewController* modalViewController() const;
    // The container of a child, else the controller that presented this one.
    ViewController* parentViewController() const;
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }
    ModalTransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(ModalTransitionStyle style) { m_transitionStyle = style; }
    // Whether a modal transition (presenting or dismissing) of this controller's is running.
    bool isModalTransitionRunning() const;

    // Containment, for container controllers (navigation). A child is owned by its container,
    // follows its orientation and presents through it. The container decides which children hear
    // of its appearance and rotation by answering childViewControllersForForwarding().
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    virtual std::vector<ViewController*> childViewControllersForForwarding() const { return {}; }

    // Responder.
    Responder* nextResponder() const override;
    Window* responderWindow() const override;

signals:
    void titleChanged(const QString& title);
    void contentSizeForViewInPopoverChanged(const QSizeF& size);

private:
    friend class Window;
    struct Transition;

    // Rotation as the window sends it; each passes on to the forwarding children.
    void sendWillRotate(int orientation, double duration);
    void sendWillAnimateRotation(int orientation, double duration);
    void sendDidRotate(int fromOrientation);
    // The outermost container (this one when it is no child).
    ViewController* host();
    // The presented controller is shown full screen (else as a sheet above a visible controller).
    bool coversPresenter() const { return m_presentationStyle == ModalPresentationStyle::FullScreen; }
    // Places this controller's root view for the orientation: as a screen or a full-screen modal,
    // or as a page sheet.
    void placeRootView(int orientation);
    void finishTransition();
    void tearDownModals();

    std::shared_ptr<View> m_view;
    bool m_loadingView = false;
    QString m_title;
    std::unique_ptr<NavigationItem> m_navigationItem;
    int m_interfaceOrientation = 1;
    QSizeF m_contentSizeForViewInPopover { 320, 1100 };
    AppearanceState m_appearance = AppearanceState::Disappeared;
    bool m_appearanceAnimated = false;

    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle m_transitionStyle = ModalTransitionStyle::CoverVertical;
    std::shared_ptr<ViewController> m_modal; // what this controller presents
    QPointer<ViewController> m_presenter; // who presents this one
    std::shared_ptr<View> m_modalLayer; // the layer this presented controller's view lives in
    std::shared_ptr<View> m_dimmingView; // a page sheet's shade over what lies below
    QPointer<Window> m_modalWindow; // the window that layer is in
    std::unique_ptr<Transition> m_transition; // a running present or dismiss of m_modal

    std::vector<std::shared_ptr<ViewController>> m_children;
    QPointer<ViewController> m_container;
    NotificationCenter::Registration m_memoryWarnings;
};
