#include "platform/ui/MenuController.h"

#include "platform/foundation/Geometry.h"
#include "platform/ui/MenuView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

constexpr int kMenuLevel = Window::EditMenuFrontLevel; // in front of the keyboard
constexpr double kScreenMargin = 10;

} // namespace

MenuController& MenuController::sharedMenuController()
{
    // Never destroyed: it may hold a view, and views must not outlive the application object.
    static auto* shared = new MenuController;
    return *shared;
}

void MenuController::setMenuItems(const QList<MenuItem>& items)
{
    m_items = items;
}

void MenuController::setTargetRect(const QRectF& rect, View* view)
{
    m_targetRect = rect;
    m_targetView = view;
}

void MenuController::setMenuVisible(bool visible, bool animated)
{
    if (visible)
        present(animated);
    else
        dismiss(animated);
}

void MenuController::update()
{
    if (m_visible)
        present(false);
}

bool MenuController::present(bool animated)
{
    View* target = m_targetView;
    Window* window = target ? target->window() : nullptr;
    Responder* first = window ? window->firstResponder() : nullptr;
    QList<MenuItem> shown;
    if (first)
        for (const MenuItem& item : m_items)
            if (first->canPerformAction(item.action, this))
                shown << item;
    if (shown.isEmpty() || Geometry::isNull(m_targetRect)) {
        dismiss(animated);
        return false;
    }
    // A menu on show elsewhere, or with other items, goes at once.
    const bool again = m_visible && window == m_window && shown == m_shownItems;
    if (m_view && !again) {
        m_view->removeFromSuperview();
        m_view.reset();
    }
    m_shownItems = shown;
    m_visible = true;
    if (window != m_window) {
        QObject::disconnect(m_touchConnection);
        QObject::disconnect(m_rotationConnection);
        QObject::disconnect(m_windowGoneConnection);
        m_window = window;
        m_touchConnection
            = connect(window, &Window::touchInputWillDispatch, this, &MenuController::touchInput);
        m_rotationConnection
            = connect(window, &Window::interfaceOrientationDidChange, this, [this] { dismiss(false); });
        // The window takes its subviews down quietly; the menu's view goes with it.
        m_windowGoneConnection = connect(window, &QObject::destroyed, this, [this] {
            m_view.reset();
            m_visible = false;
        });
    }

    QStringList titles;
    for (const MenuItem& item : shown)
        titles << item.title;
    if (!m_view) {
        m_view = std::make_shared<MenuView>(this, titles);
        m_view->setAlpha(animated ? 0 : 1);
    }

    // Laid out upright in the interface's orientation: above the target, else below it, else
    // at the target's top; always on screen. Above, it stays over its own view: it does not
    // climb onto what lies above that view (a toolbar over a page).
    const int orientation = window->interfaceOrientation();
    const QTransform toWindow = Window::interfaceTransform(orientation);
    const QSizeF screen = Window::interfaceSize(orientation);
    const QTransform toInterface = toWindow.inverted();
    const QRectF goal = toInterface.mapRect(target->convertRectToView(m_targetRect, nullptr));
    const QRectF targetView = toInterface.mapRect(target->convertRectToView(target->bounds(), nullptr));
    const QSizeF size = MenuView::sizeForTitles(titles);
    const double top = Window::kStatusBarHeight;
    const double x = std::clamp(goal.center().x() - size.width() / 2, kScreenMargin,
        std::max(kScreenMargin, screen.width() - kScreenMargin - size.width()));
    double y = goal.top() - size.height();
    bool below = false;
    if (y < std::max(top, targetView.top())) {
        below = true;
        y = goal.bottom();
        if (y + size.height() > screen.height())
            y = std::clamp(goal.top(), top, std::max(top, screen.height() - size.height()));
    }
    const double tip = std::clamp(
        goal.center().x() - x, 12 + MenuView::kArrowWidth / 2, size.width() - 12 - MenuView::kArrowWidth / 2);
    m_view->setArrow(tip, below);
    m_view->setTransform(Geometry::linearPart(toWindow));
    m_view->setBounds(QRectF(QPointF(0, 0), size));
    m_view->setCenter(toWindow.map(QPointF(x + size.width() / 2, y + size.height() / 2)));
    if (m_view->superview() != window)
        window->addSubview(m_view);
    window->keepSubviewInFront(m_view.get(), kMenuLevel);
    if (m_view->alpha() < 1)
        ViewAnimation::animate(animated ? kFadeDuration : 0, [view = m_view.get()] { view->setAlpha(1); });
    return true;
}

void MenuController::dismiss(bool animated)
{
    m_visible = false;
    m_shownItems.clear();
    if (!m_view)
        return;
    std::shared_ptr<MenuView> view = std::move(m_view);
    if (!animated || !view->window()) {
        view->removeFromSuperview();
        return;
    }
    std::weak_ptr<MenuView> fading = view;
    ViewAnimation::animate(
        kFadeDuration, [view] { view->setAlpha(0); },
        [fading](bool) {
            if (auto v = fading.lock())
                v->removeFromSuperview();
        },
        Guard(std::weak_ptr<const void>(view)));
}

void MenuController::touchInput(const QList<TouchInput>& inputs)
{
    if (!m_visible || !m_view)
        return;
    for (const TouchInput& input : inputs) {
        if (input.phase != TouchPhase::Began)
            continue;
        const QPointF local = m_view->convertPointFromView(input.location, nullptr);
        if (!m_view->pointInside(local, nullptr)) {
            dismiss(true);
            return;
        }
    }
}

QRectF MenuController::menuFrame() const
{
    if (!m_visible || !m_view)
        return Geometry::nullRect();
    return m_view->convertRectToView(m_view->bounds(), nullptr);
}

QRectF MenuController::frameOfItem(int index) const
{
    if (!m_visible || !m_view)
        return Geometry::nullRect();
    const QRectF item = m_view->itemRect(index);
    return Geometry::isNull(item) ? item : m_view->convertRectToView(item, nullptr);
}

bool MenuController::chooseItem(const QString& title)
{
    for (int i = 0; i < m_shownItems.size(); ++i) {
        if (m_shownItems[i].title == title) {
            chooseItemAt(i);
            return true;
        }
    }
    return false;
}

void MenuController::chooseItemAt(int index)
{
    if (!m_visible || index < 0 || index >= m_shownItems.size())
        return;
    const MenuItem item = m_shownItems[index];
    QPointer<Window> window = m_window;
    dismiss(true);
    if (!window)
        return;
    if (Responder* first = window->firstResponder())
        first->sendActionAlongChain(item.action, this);
}
