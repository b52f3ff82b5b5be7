#include "platform/ui/ViewController.h"

#include "platform/ui/Application.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

// The window a new controller is laid out for: the application's, else the key window.
Window* currentWindow()
{
    if (Application* app = Application::instance(); app && app->window())
        return app->window();
    return Window::keyWindow();
}

// Where a root view's center goes to be just out of sight below the bottom edge of the
// interface in this orientation.
QPointF belowTheScreen(const QPointF& center, int orientation)
{
    const QSizeF size = Window::interfaceSize(orientation);
    const QTransform turn = Geometry::linearPart(Window::interfaceTransform(orientation));
    return center + turn.map(QPointF(0, size.height()));
}

quint64 g_transitionSerial = 0;

} // namespace

// A present or dismiss of the host's modal that has not finished yet.
struct ViewController::Transition {
    quint64 serial = ++g_transitionSerial;
    bool presenting = true;
    QPointer<Window> window;
    // Presenting: the presented controller. Dismissing: the dismissed ones, the presented first.
    std::vector<std::shared_ptr<ViewController>> modals;
};

ViewController::ViewController()
{
    if (Window* window = currentWindow())
        m_interfaceOrientation = window->interfaceOrientation();
    m_memoryWarnings = NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(Application::kDidReceiveMemoryWarningNotification), nullptr,
        [this](const Notification&) { didReceiveMemoryWarning(); });
}

ViewController::~ViewController()
{
    tearDownModals();
    if (m_view && m_view->viewController() == this)
        m_view->setViewController(nullptr);
    for (const auto& child : m_children)
        child->m_container = nullptr;
}

// ---------------------------------------------------------------------------------------------
// View

std::shared_ptr<View> ViewController::view()
{
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        m_loadingView = false;
        if (!m_view) {
            qWarning("ViewController: loadView set no view; using a plain one");
            ViewController::loadView();
        }
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (view == m_view)
        return;
    if (m_view && m_view->viewController() == this)
        m_view->setViewController(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setViewController(this);
}

void ViewController::loadView()
{
    const QSizeF size = Window::rootSizeForOrientation(interfaceOrientation());
    auto root = std::make_shared<View>(QRectF(QPointF(0, Window::kStatusBarHeight), size));
    root->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    setView(std::move(root));
}

void ViewController::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    if (m_navigationItem)
        m_navigationItem->setTitle(title);
    emit titleChanged(title);
}

NavigationItem* ViewController::navigationItem()
{
    if (!m_navigationItem)
        m_navigationItem = std::make_unique<NavigationItem>(m_title);
    return m_navigationItem.get();
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* c = m_container; c; c = c->m_container)
        if (auto* navigation = dynamic_cast<NavigationController*>(c))
            return navigation;
    return nullptr;
}

void ViewController::setContentSizeForViewInPopover(const QSizeF& size)
{
    m_contentSizeForViewInPopover = size;
    emit contentSizeForViewInPopoverChanged(size);
}

int ViewController::interfaceOrientation() const
{
    return m_container ? m_container->interfaceOrientation() : m_interfaceOrientation;
}

// ---------------------------------------------------------------------------------------------
// Appearance

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        if (m_appearance == AppearanceState::Appearing || m_appearance == AppearanceState::Appeared)
            return;
        m_appearance = AppearanceState::Appearing;
        m_appearanceAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearance == AppearanceState::Disappearing || m_appearance == AppearanceState::Disappeared)
            return;
        m_appearance = AppearanceState::Disappearing;
        m_appearanceAnimated = animated;
        viewWillDisappear(animated);
    }
    for (ViewController* child : childViewControllersForForwarding())
        if (child)
            child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_appearance == AppearanceState::Appearing) {
        m_appearance = AppearanceState::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == AppearanceState::Disappearing) {
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        return;
    }
    for (ViewController* child : childViewControllersForForwarding())
        if (child)
            child->endAppearanceTransition();
}

// ---------------------------------------------------------------------------------------------
// Rotation

void ViewController::sendWillRotate(int orientation, double duration)
{
    QPointer<ViewController> self(this);
    willRotateToInterfaceOrientation(orientation, duration);
    if (!self)
        return;
    for (ViewController* child : childViewControllersForForwarding())
        if (child)
            child->sendWillRotate(orientation, duration);
}

void ViewController::sendWillAnimateRotation(int orientation, double duration)
{
    QPointer<ViewController> self(this);
    willAnimateRotationToInterfaceOrientation(orientation, duration);
    if (!self)
        return;
    for (ViewController* child : childViewControllersForForwarding())
        if (child)
            child->sendWillAnimateRotation(orientation, duration);
}

void ViewController::sendDidRotate(int fromOrientation)
{
    QPointer<ViewController> self(this);
    didRotateFromInterfaceOrientation(fromOrientation);
    if (!self)
        return;
    for (ViewController* child : childViewControllersForForwarding())
        if (child)
            child->sendDidRotate(fromOrientation);
}

void ViewController::placeRootView(int orientation)
{
    if (!m_view)
        return;
    const bool sheet = m_modalLayer && m_presentationStyle == ModalPresentationStyle::PageSheet;
    const QRectF frame = sheet ? Window::pageSheetFrameForOrientation(orientation)
                               : Window::rootFrameForOrientation(orientation);
    const QSizeF size = sheet ? Window::pageSheetSizeForOrientation(orientation)
                              : Window::rootSizeForOrientation(orientation);
    m_view->setTransform(Window::rootTransformForOrientation(orientation));
    m_view->setCenter(Geometry::mid(frame));
    m_view->setBounds(QRectF(m_view->bounds().topLeft(), size));
}

// ---------------------------------------------------------------------------------------------
// Modal presentation

ViewController* ViewController::host()
{
    ViewController* c = this;
    while (c->m_container)
        c = c->m_container;
    return c;
}

ViewController* ViewController::modalViewController() const
{
    return const_cast<ViewController*>(this)->host()->m_modal.get();
}

ViewController* ViewController::parentViewController() const
{
    if (m_container)
        return m_container;
    return m_presenter;
}

bool ViewController::isModalTransitionRunning() const
{
    const ViewController* h = const_cast<ViewController*>(this)->host();
    if (h->m_transition)
        return true;
    return h->m_presenter && h->m_presenter->m_transition;
}

void ViewController::presentModalViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    ViewController* const presenter = host();
    if (!controller || controller.get() == presenter || controller->m_presenter || controller->m_container
        || controller->m_modalLayer || (controller->m_view && controller->m_view->superview())) {
        qWarning("ViewController: refusing to present a controller that is already shown");
        return;
    }
    // A dismissal still sliding away ends now; then there is room for the new one.
    presenter->finishTransition();
    if (presenter->m_modal) {
        qWarning("ViewController: already presenting a controller");
        return;
    }
    Window* window = nullptr;
    if (presenter->m_view && presenter->m_view->window())
        window = presenter->m_view->window();
    else if (presenter->m_modalWindow)
        window = presenter->m_modalWindow;
    else
        window = currentWindow();
    if (!window) {
        qWarning("ViewController: nothing to present from: no window");
        return;
    }

    ViewController* const modal = controller.get();
    presenter->m_modal = controller;
    modal->m_presenter = presenter;
    modal->m_interfaceOrientation = window->interfaceOrientation();
    const std::shared_ptr<View> root = modal->view();

    // The layer takes every touch outside the modal's view, so nothing below it is touched. A page
    // sheet dims what it leaves uncovered.
    auto layer = std::make_shared<View>(window->bounds());
    std::shared_ptr<View> dimming;
    if (modal->m_presentationStyle == ModalPresentationStyle::PageSheet) {
        dimming = std::make_shared<View>(layer->bounds());
        dimming->setBackgroundColor(QColor(0, 0, 0, 102));
    }
    modal->m_modalLayer = layer;
    modal->m_dimmingView = dimming;
    modal->m_modalWindow = window;
    ViewAnimation::performWithoutAnimation([&] {
        if (dimming)
            layer->addSubview(dimming);
        layer->addSubview(root);
        modal->placeRootView(window->interfaceOrientation());
    });

    auto transition = std::make_unique<Transition>();
    transition->presenting = true;
    transition->window = window;
    transition->modals.push_back(controller);
    const quint64 serial = transition->serial;
    presenter->m_transition = std::move(transition);
    ++window->m_modalTransitions;

    QPointer<ViewController> self(presenter);
    presenter->beginAppearanceTransition(false, animated);
    modal->beginAppearanceTransition(true, animated);
    if (!self || !self->m_transition || self->m_transition->serial != serial)
        return; // an appearance call ended it already

    window->addSubview(layer);
    if (!animated) {
        self->finishTransition();
        return;
    }
    const QPointF center = root->center();
    const int orientation = window->interfaceOrientation();
    ViewAnimation::performWithoutAnimation([&] {
        root->setCenter(belowTheScreen(center, orientation));
        if (dimming)
            dimming->setAlpha(0);
    });
    ViewAnimation::beginAnimations(QStringLiteral("modalPresentation"));
    ViewAnimation::setAnimationDuration(kModalTransitionDuration);
    ViewAnimation::setAnimationDidStop(self.data(), [self, serial](const QString&, bool, const QVariant&) {
        if (self && self->m_transition && self->m_transition->serial == serial)
            self->finishTransition();
    });
    root->setCenter(center);
    if (dimming)
        dimming->setAlpha(1);
    ViewAnimation::commitAnimations();
}

void ViewController::dismissModalViewControllerAnimated(bool animated)
{
    ViewController* presenter = host();
    // A presentation still sliding in ends now, so there is something whole to dismiss.
    presenter->finishTransition();
    if (!presenter->m_modal) {
        presenter = presenter->m_presenter;
        if (!presenter)
            return;
        presenter->finishTransition();
        if (!presenter->m_modal)
            return;
    }

    auto transition = std::make_unique<Transition>();
    transition->presenting = false;
    transition->window = presenter->m_modal->m_modalWindow;
    for (ViewController* m = presenter->m_modal.get(); m; m = m->m_modal.get())
        m->finishTransition();
    for (auto m = presenter->m_modal; m; m = m->m_modal)
        transition->modals.push_back(m);
    const quint64 serial = transition->serial;
    Window* const window = transition->window;
    const auto modals = transition->modals;
    presenter->m_transition = std::move(transition);
    if (window)
        ++window->m_modalTransitions;

    QPointer<ViewController> self(presenter);
    for (auto it = modals.rbegin(); it != modals.rend(); ++it)
        (*it)->beginAppearanceTransition(false, animated);
    if (!self)
        return;
    // A controller that was covered takes up the orientation the modals turned to, silently; a
    // screen's or modal's root view is placed for it.
    if (window && presenter->interfaceOrientation() != window->interfaceOrientation()
        && !presenter->m_container) {
        presenter->m_interfaceOrientation = window->interfaceOrientation();
        const bool topLevel
            = presenter->m_modalLayer || (presenter->m_view && presenter->m_view->superview() == window);
        if (topLevel)
            ViewAnimation::performWithoutAnimation(
                [&] { presenter->placeRootView(window->interfaceOrientation()); });
    }
    presenter->beginAppearanceTransition(true, animated);
    if (!self || !self->m_transition || self->m_transition->serial != serial)
        return;

    // Only the topmost modal is seen leaving; the ones under it go at once.
    ViewController* const top = modals.back().get();
    for (const auto& m : modals)
        if (m.get() != top && m->m_modalLayer)
            m->m_modalLayer->setHidden(true);
    if (!animated || !window || !top->m_view || !top->m_modalLayer) {
        self->finishTransition();
        return;
    }
    View* const root = top->m_view.get();
    ViewAnimation::beginAnimations(QStringLiteral("modalDismissal"));
    ViewAnimation::setAnimationDuration(kModalTransitionDuration);
    ViewAnimation::setAnimationDidStop(self.data(), [self, serial](const QString&, bool, const QVariant&) {
        if (self && self->m_transition && self->m_transition->serial == serial)
            self->finishTransition();
    });
    root->setCenter(belowTheScreen(root->center(), window->interfaceOrientation()));
    if (top->m_dimmingView)
        top->m_dimmingView->setAlpha(0);
    ViewAnimation::commitAnimations();
}

void ViewController::finishTransition()
{
    if (!m_transition)
        return;
    const std::unique_ptr<Transition> transition = std::move(m_transition);
    QPointer<ViewController> self(this);
    if (transition->presenting) {
        endAppearanceTransition();
        for (const auto& m : transition->modals)
            m->endAppearanceTransition();
    } else {
        // Unlink first: the appearance calls below may present again.
        for (const auto& m : transition->modals) {
            if (m->m_modalLayer) {
                m->m_modalLayer->removeFromSuperview();
                if (m->m_view && m->m_view->superview() == m->m_modalLayer.get())
                    m->m_view->removeFromSuperview();
            }
            m->m_modalLayer.reset();
            m->m_dimmingView.reset();
            m->m_modalWindow = nullptr;
            if (ViewController* p = m->m_presenter) {
                p->m_modal.reset();
                m->m_presenter = nullptr;
            }
        }
        for (auto it = transition->modals.rbegin(); it != transition->modals.rend(); ++it)
            (*it)->endAppearanceTransition();
        if (self)
            endAppearanceTransition();
    }
    if (transition->window) {
        --transition->window->m_modalTransitions;
        transition->window->modalTransitionDidEnd();
    }
}

// Quietly, for a controller going away: its modals leave the window with it.
void ViewController::tearDownModals()
{
    if (m_transition) {
        if (m_transition->window)
            --m_transition->window->m_modalTransitions;
        m_transition.reset();
    }
    for (ViewController* m = m_modal.get(); m; m = m->m_modal.get()) {
        if (m->m_transition) {
            if (m->m_transition->window)
                --m->m_transition->window->m_modalTransitions;
            m->m_transition.reset();
        }
        if (m->m_modalLayer)
            m->m_modalLayer->removeFromSuperview();
    }
    if (m_modal)
        m_modal->m_presenter = nullptr;
    m_modal.reset();
    if (m_modalLayer)
        m_modalLayer->removeFromSuperview();
}

// ---------------------------------------------------------------------------------------------
// Containment

void ViewController::addChildViewController(std::shared_ptr<ViewController> child)
{
    if (!child || child.get() == this || child->m_container == this)
        return;
    if (child->m_container || child->m_presenter) {
        qWarning("ViewController: a child already belongs elsewhere");
        return;
    }
    for (ViewController* c = this; c; c = c->m_container)
        if (c == child.get())
            return;
    child->m_container = this;
    m_children.push_back(std::move(child));
}

void ViewController::removeFromParentViewController()
{
    ViewController* const container = m_container;
    if (!container)
        return;
    // The orientation it leaves with is the one it showed.
    m_interfaceOrientation = container->interfaceOrientation();
    m_container = nullptr;
    auto& children = container->m_children;
    const auto it
        = std::find_if(children.begin(), children.end(), [this](const auto& c) { return c.get() == this; });
    if (it != children.end()) {
        const auto keep = *it; // alive to the end of this call
        children.erase(it);
    }
}

// ---------------------------------------------------------------------------------------------
// Responder

Responder* ViewController::nextResponder() const
{
    return m_view ? m_view->superview() : nullptr;
}

Window* ViewController::responderWindow() const
{
    return m_view ? m_view->window() : nullptr;
}
