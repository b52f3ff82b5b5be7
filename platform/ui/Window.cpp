/*
 * Implements the top-level window: a view that is the root item of its own QGraphicsScene, shown
 * through a WindowGraphicsView. It carries a status strip whose clock ticks each minute, touch and
 * scroll dispatch, first-responder links, subviews kept in front, occlusion updated on each
 * run-loop flush, and rendering of the scene into a reused picture. Rotation goes to the screen
 * controller (the topmost subview with a controller) or to its topmost full-screen modal.
 * setDeviceOrientation records the device's orientation, and attemptRotation turns the interface
 * when no rotation or modal transition runs and the top controller accepts. rotateInterface sends
 * willRotate, switches the orientation and places root views inside one view animation, then sends
 * willAnimateRotation; finishRotation sends didRotate and tries again. The screenView hooks pass
 * appearance calls to a controller whose view enters or leaves the window, and rotate a new screen
 * at once.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Keyboard.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/StatusStrip.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WindowGraphicsView.h"
#include "platform/ui/WindowOcclusion.h"

#include <QDateTime>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {
// The run-loop clock counts seconds from a later reference point than the Unix epoch; adding this
// gives epoch time for QDateTime and puts minute boundaries where the clock shows them.
constexpr qint64 kSecondsFrom1970To2001 = 978307200;
// Held weakly: once the key window is destroyed, keyWindow() returns null.
QPointer<Window> g_keyWindow;

// Interface turn per orientation: 2 a half turn, 3 and 4 quarter turns in opposite directions; 1
// and anything else none.
double orientationAngle(int orientation)
{
    switch (orientation) {
    case 2:
        return M_PI;
    case 3:
        return M_PI / 2;
    case 4:
        return -M_PI / 2;
    default:
        return 0;
    }
}
} // namespace

Window::Window()
    : View(QRectF(QPointF(0, 0), Screen::mainBounds()))
{
    m_scene = std::make_unique<QGraphicsScene>();
    m_scene->setSceneRect(QRectF(QPointF(0, 0), Screen::mainBounds()));
    // The whole scene is drawn at once through render, so no spatial index is kept for its moving
    // items.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_scene->addItem(this);
    setClipsToBounds(true);
    m_strip = new StatusStrip(this);
    m_touches = std::make_unique<TouchDispatcher>(this);
    m_occlusion = std::make_unique<WindowOcclusion>(this);
    // Occlusion is recomputed at each flush of the main run loop. The handler captures this, so
    // the destructor removes it.
    m_occlusionFlush = RunLoop::main().addFlushHandler([this] { updateOcclusion(); });
    m_graphicsView = std::make_unique<WindowGraphicsView>(this, m_scene.get());
    new Keyboard(this); // a child object: goes with the window
    scheduleClockRefresh();
    // Where the screen has an orientation sensor, turning it turns the device. Only changes count:
    // a desktop monitor reports landscape from the start.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::orientationChanged, this, &Window::onScreenOrientationChanged);
}

// A window for an external screen: sized to that screen (or to the main bounds without one), with
// no status strip and no user interaction, and a graphics view that takes neither focus nor
// activation.
Window::Window(QScreen* screen)
    : View(QRectF(QPointF(0, 0), screen ? QSizeF(screen->geometry().size()) : Screen::mainBounds()))
    , m_externalScreen(screen)
{
    m_scene = std::make_unique<QGraphicsScene>();
    m_scene->setSceneRect(bounds());
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_scene->addItem(this);
    setClipsToBounds(true);
    setUserInteractionEnabled(false);
    m_touches = std::make_unique<TouchDispatcher>(this);
    m_occlusion = std::make_unique<WindowOcclusion>(this);
    m_occlusionFlush = RunLoop::main().addFlushHandler([this] { updateOcclusion(); });
    m_graphicsView = std::make_unique<WindowGraphicsView>(this, m_scene.get());
    m_graphicsView->setInteractive(false);
    m_graphicsView->setAttribute(Qt::WA_ShowWithoutActivating);
    m_graphicsView->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    m_graphicsView->setFocusPolicy(Qt::NoFocus);
}

QScreen* Window::externalScreen() const
{
    return m_externalScreen.data();
}

void Window::showOnScreen()
{
    if (!m_externalScreen)
        return;
    m_graphicsView->setScreen(m_externalScreen);
    m_graphicsView->setGeometry(m_externalScreen->geometry());
    // Not showFullScreen(), which would also activate it.
    m_graphicsView->setWindowState(Qt::WindowFullScreen);
    m_graphicsView->show();
}

Window::~Window()
{
    // Cancels performs keyed to this window, such as the self-rescheduling clock refresh, which
    // captures this.
    RunLoop::main().cancelPerforms(this);
    RunLoop::main().removeFlushHandler(m_occlusionFlush);
    // The views go down with the window, quietly: no hierarchy notifications and no resigning run
    // in views whose window is half gone (owners' stack objects may be gone already too).
    if (m_firstResponder) {
        m_firstResponder->m_firstResponderOf = nullptr;
        m_firstResponder = nullptr;
    }
    for (const auto& sub : subviews())
        sub->stopAnimationsInSubtree();
    // Views that only the window holds go now, while it is whole: what they own (a popover, a
    // sheet) still reaches the window as they let go of it.
    releaseSubviewsQuietly();
    // Touch dispatch and the graphics view are released before the scene they were built on.
    m_touches.reset();
    m_graphicsView.reset();
    // The scene would delete its items; the window item is ours.
    m_scene->removeItem(this);
    m_scene.reset();
}

Window* Window::keyWindow()
{
    return g_keyWindow.data();
}

void Window::makeKeyWindow()
{
    g_keyWindow = this;
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    m_graphicsView->show();
    m_graphicsView->activateWindow();
}

QGraphicsScene* Window::graphicsScene() const
{
    return m_scene.get();
}

QGraphicsView* Window::graphicsView() const
{
    return m_graphicsView.get();
}

// Example: a 768 x 1024 portrait screen gives 1024 x 768 for 3 and 4.
QSizeF Window::interfaceSize(int orientation)
{
    const QSizeF portrait = Screen::mainBounds();
    return orientation == 3 || orientation == 4 ? portrait.transposed() : portrait;
}

QTransform Window::interfaceTransform(int orientation)
{
    const QSizeF size = interfaceSize(orientation);
    const QSizeF screen = Screen::mainBounds();
    // Maps interface coordinates to screen coordinates: the interface is centred on the origin,
    // rotated by the orientation's angle, then moved to the screen's centre. For 3, the 1024 x 768
    // interface turns a quarter turn and fills the 768 x 1024 screen.
    return QTransform::fromTranslate(-size.width() / 2, -size.height() / 2)
        * Geometry::makeRotation(orientationAngle(orientation))
        * QTransform::fromTranslate(screen.width() / 2, screen.height() / 2);
}

QRectF Window::statusBarFrameForOrientation(int orientation)
{
    // The strip runs along the interface's top edge; mapped to the screen, it is a band along one
    // side for 3 and 4.
    const QRectF strip(0, 0, interfaceSize(orientation).width(), kStatusBarHeight);
    return interfaceTransform(orientation).mapRect(strip);
}

QRectF Window::statusBarFrame() const
{
    return statusBarFrameForOrientation(m_orientation);
}

void Window::setInterfaceOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4) {
        qWarning("Window::setInterfaceOrientation: %d is not an orientation (1-4)", orientation);
        return;
    }
    // changed is taken before the assignment, so the signal fires only on a real change, while the
    // strip and the display rotation are refreshed on every call.
    const bool changed = orientation != m_orientation;
    m_orientation = orientation;
    if (m_strip)
        m_strip->setOrientation(orientation);
    // The display turns the other way, in degrees: 3 (pi / 2) gives -90.
    m_graphicsView->setDisplayRotation(-orientationAngle(orientation) * 180 / M_PI);
    if (changed)
        emit interfaceOrientationDidChange(orientation);
}

QString Window::statusBarText() const
{
    const double now = RunLoop::main().now();
    const auto ms = qint64(std::floor((now + double(kSecondsFrom1970To2001)) * 1000));
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms);
    // Hours and minutes in the user's style; some locales' short format carries seconds too.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // Drops a separator followed by seconds, so "h:mm:ss" becomes "h:mm".
    format.remove(QRegularExpression(QStringLiteral("[:.]s+")));
    return QLocale().toString(time.time(), format);
}

void Window::scheduleClockRefresh()
{
    const double now = RunLoop::main().now();
    // Seconds left to the next minute: at 37.4 s past the minute it is 22.6. The extra 0.01 lands
    // just after the boundary, so the redrawn clock already shows the new minute.
    const double toNextMinute = 60 - std::fmod(now + double(kSecondsFrom1970To2001), 60.0);
    RunLoop::main().performAfterDelay(
        this, toNextMinute + 0.01,
        [this] {
            m_strip->update();
            // Reschedules itself each time; only cancelling this window's performs stops it.
            scheduleClockRefresh();
        },
        QStringLiteral("statusBarClock"));
}

void Window::setFirstResponder(Responder* responder)
{
    // The old responder's back link is cleared before the new one is set, so only one responder
    // points to this window. The signal fires only when the responder changes.
    Responder* const previous = m_firstResponder;
    if (m_firstResponder)
        m_firstResponder->m_firstResponderOf = nullptr;
    m_firstResponder = responder;
    if (responder)
        responder->m_firstResponderOf = this;
    if (previous != responder)
        emit firstResponderDidChange(previous, responder);
}

void Window::clearFirstResponder(Responder* responder)
{
    // Only the current first responder is cleared; a call for any other responder changes nothing
    // and emits nothing.
    if (responder && m_firstResponder == responder) {
        responder->m_firstResponderOf = nullptr;
        m_firstResponder = nullptr;
        emit firstResponderDidChange(responder, nullptr);
    }
}

void Window::keepSubviewInFront(View* view, int level)
{
    if (!view)
        return;
    // Drops entries whose view is gone, and any earlier entry for this view, so each view is
    // listed once; a level of 0 or below only removes it.
    std::erase_if(m_frontViews, [&](const auto& entry) { return !entry.first || entry.first == view; });
    if (level > 0) {
        // Keeps the list sorted by level: a new entry goes after equal levels and before the first
        // higher one.
        auto at = std::find_if(m_frontViews.begin(), m_frontViews.end(),
            [&](const auto& entry) { return entry.second > level; });
        m_frontViews.insert(at, { QPointer<View>(view), level });
    }
    // Applies the new order at once if the view is already a direct subview.
    if (view->superview() == this)
        didAddSubview(view);
}

bool Window::isInFront(const View* view) const
{
    // Climbs to the window's direct subview that holds the view; a view outside this window is
    // never in front.
    const View* held = view;
    while (held && held->superview() != this)
        held = held->superview();
    if (!held)
        return false;
    // Subviews kept at keyboard level or above do not count as covering.
    auto aside = [this](const View* sub) {
        return std::any_of(m_frontViews.begin(), m_frontViews.end(),
            [sub](const auto& entry) { return entry.first == sub && entry.second >= KeyboardFrontLevel; });
    };
    const auto subs = subviews();
    // From the topmost subview down to the holder: any shown subview above it that is not set
    // aside means the view is not in front.
    for (auto it = subs.rbegin(); it != subs.rend() && it->get() != held; ++it)
        if (!(*it)->isHidden() && !aside(it->get()))
            return false;
    return true;
}

void Window::didAddSubview(View*)
{
    // Raises front views in ascending level order, so the highest level ends on top; a copy of the
    // list is iterated.
    for (const auto& [view, level] : std::vector(m_frontViews))
        if (view && view->superview() == this)
            bringSubviewToFront(view);
}

void Window::willRemoveSubview(View* subview)
{
    m_occlusion->subviewWillLeave(subview);
}

QRectF Window::viewArea() const
{
    // With a strip, the root area below it in the current orientation; an external-screen window
    // has none and uses its whole bounds.
    return m_strip ? rootFrameForOrientation(m_orientation) : bounds();
}

void Window::updateOcclusion()
{
    m_occlusion->update(viewArea());
}

void Window::sendTouches(const QList<TouchInput>& inputs)
{
    RunLoop::main().performTurn([&] {
        emit touchInputWillDispatch(inputs);
        m_touches->dispatch(inputs);
    });
}

void Window::cancelAllTouches()
{
    RunLoop::main().performTurn([&] { m_touches->cancelAll(); });
}

void Window::sendScrollWheel(const QPointF& point, const QPointF& delta)
{
    RunLoop::main().performTurn([&] {
        View* hit = hitTest(point, nullptr);
        if (!hit)
            return;
        // A strong reference keeps the hit view alive through its own scrollWheel handler, even if
        // that handler removes it.
        const auto held = hit->weak_from_this().lock();
        hit->scrollWheel(delta);
    });
}

View* Window::hitTest(const QPointF& point, Event* event)
{
    // The strip belongs to the system: touches on it reach no view.
    if (Geometry::contains(statusBarFrame(), point))
        return nullptr;
    return View::hitTest(point, event);
}

Responder* Window::nextResponder() const
{
    return Application::instance();
}

QImage Window::renderScene(double scale)
{
    updateOcclusion();
    const QSizeF size = bounds().size();
    // Rounded up: 768 points at scale 1.5 gives 1152 pixels.
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    // A fresh window-sized picture costs a page fault per 4 KB every frame.
    if (m_sceneImage.size() != pixels || !m_sceneImage.isDetached())
        m_sceneImage = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    QImage& image = m_sceneImage;
    image.setDevicePixelRatio(scale);
    // Under an opaque cover (and the strip) every pixel is painted whole, when their edges fall
    // on pixel borders.
    if (!m_occlusion->isAreaCovered() || scale != std::floor(scale))
        image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_scene->render(
        &painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size), Qt::IgnoreAspectRatio);
    // Before the copy: a picture copied while a painter is on it is copied deep.
    painter.end();
    return image;
}

// ---------------------------------------------------------------------------------------------
// Screens and rotation

namespace {

ViewController* controllerOf(const View* view)
{
    return view ? dynamic_cast<ViewController*>(view->viewController()) : nullptr;
}

bool validOrientation(int orientation)
{
    return orientation >= 1 && orientation <= 4;
}

} // namespace

QRectF Window::rootFrameForOrientation(int orientation)
{
    // The interface rectangle below the strip, mapped to screen coordinates.
    const QSizeF size = interfaceSize(orientation);
    return interfaceTransform(orientation)
        .mapRect(QRectF(0, kStatusBarHeight, size.width(), size.height() - kStatusBarHeight));
}

QSizeF Window::rootSizeForOrientation(int orientation)
{
    const QSizeF size = interfaceSize(orientation);
    return QSizeF(size.width(), size.height() - kStatusBarHeight);
}

QTransform Window::rootTransformForOrientation(int orientation)
{
    return Geometry::makeRotation(orientationAngle(orientation));
}

QSizeF Window::pageSheetSizeForOrientation(int orientation)
{
    const QSizeF root = rootSizeForOrientation(orientation);
    // Width capped at the portrait screen's width: in landscape the sheet is narrower than the
    // root, centred horizontally by pageSheetFrameForOrientation; in portrait the two match.
    return QSizeF(std::min(root.width(), Screen::mainBounds().width()), root.height());
}

QRectF Window::pageSheetFrameForOrientation(int orientation)
{
    const QSizeF size = interfaceSize(orientation);
    const QSizeF sheet = pageSheetSizeForOrientation(orientation);
    return interfaceTransform(orientation)
        .mapRect(QRectF((size.width() - sheet.width()) / 2, kStatusBarHeight, sheet.width(), sheet.height()));
}

void Window::setRotationDuration(double quarterTurn)
{
    // Negative, infinite and NaN durations are ignored.
    if (quarterTurn >= 0 && std::isfinite(quarterTurn))
        m_quarterTurnDuration = quarterTurn;
}

double Window::rotationDuration(int from, int to) const
{
    if (from == to)
        return 0;
    // Opposite orientations take two quarter turns: 1 to 2 lasts twice as long as 1 to 3.
    const bool halfTurn = (from == 1 && to == 2) || (from == 2 && to == 1) || (from == 3 && to == 4)
        || (from == 4 && to == 3);
    return halfTurn ? 2 * m_quarterTurnDuration : m_quarterTurnDuration;
}

void Window::setDeviceOrientation(int orientation)
{
    if (!validOrientation(orientation)) {
        qWarning("Window::setDeviceOrientation: %d is not an orientation (1-4)", orientation);
        return;
    }
    RunLoop::main().performTurn([&] {
        m_deviceOrientation = orientation;
        attemptRotation();
    });
}

void Window::turnDevice(bool clockwise)
{
    // Seen by the user holding it: turning it counter-clockwise brings the home button to the
    // right (3), then to the top (2), then to the left (4).
    static constexpr int counterClockwise[] = { 0, 3, 4, 2, 1 };
    static constexpr int clockwiseNext[] = { 0, 4, 3, 1, 2 };
    setDeviceOrientation(
        clockwise ? clockwiseNext[m_deviceOrientation] : counterClockwise[m_deviceOrientation]);
}

void Window::onScreenOrientationChanged(Qt::ScreenOrientation orientation)
{
    // Qt's landscape maps to 4 and inverted landscape to 3; other values, such as the primary
    // orientation, are ignored.
    switch (orientation) {
    case Qt::PortraitOrientation:
        setDeviceOrientation(1);
        break;
    case Qt::InvertedPortraitOrientation:
        setDeviceOrientation(2);
        break;
    case Qt::InvertedLandscapeOrientation:
        setDeviceOrientation(3);
        break;
    case Qt::LandscapeOrientation:
        setDeviceOrientation(4);
        break;
    default:
        break;
    }
}

ViewController* Window::screenController() const
{
    // The topmost subview that has a controller decides.
    const auto subs = subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (ViewController* controller = controllerOf(it->get()))
            return controller;
    return nullptr;
}

ViewController* Window::rotationController() const
{
    ViewController* top = screenController();
    if (!top)
        return nullptr;
    // Only full-screen modals take over; a page sheet leaves the controller below it in charge,
    // though a full-screen modal further up the chain still does.
    for (ViewController* m = top->m_modal.get(); m; m = m->m_modal.get())
        if (m->coversPresenter())
            top = m;
    return top;
}

void Window::addRotationRecipient(ViewController* controller)
{
    if (!controller)
        return;
    for (const auto& r : m_rotationRecipients)
        if (r == controller)
            return;
    m_rotationRecipients.emplace_back(controller);
    // A new recipient starts in the window's orientation, so the orientation it later reports to
    // didRotate is right.
    controller->m_interfaceOrientation = m_orientation;
}

void Window::removeRotationRecipient(ViewController* controller)
{
    // Also drops recipients that were already destroyed.
    std::erase_if(m_rotationRecipients, [controller](const auto& r) { return !r || r == controller; });
}

std::vector<Window::Recipient> Window::rotationRecipients(ViewController* top) const
{
    std::vector<Recipient> out;
    if (!top)
        return out;
    // Each recipient's current orientation is captured here, to be reported to didRotate.
    // placesRoot is true for the top controller and its whole modal chain, page sheets included.
    out.push_back({ top, top->interfaceOrientation(), true });
    for (ViewController* m = top->m_modal.get(); m; m = m->m_modal.get())
        out.push_back({ m, m->interfaceOrientation(), true });
    for (const auto& r : m_rotationRecipients)
        if (r && std::none_of(out.begin(), out.end(), [&](const Recipient& o) { return o.controller == r; }))
            out.push_back({ r, r->interfaceOrientation(), false });
    return out;
}

bool Window::isRotationRecipient(const Recipient& recipient) const
{
    // Asked again at each phase: destroyed controllers are skipped, and a registered one removed
    // mid-rotation stops receiving calls, while chain members always receive them.
    if (!recipient.controller)
        return false;
    if (recipient.placesRoot)
        return true;
    return std::any_of(m_rotationRecipients.begin(), m_rotationRecipients.end(),
        [&](const auto& r) { return r == recipient.controller; });
}

void Window::attemptRotation()
{
    // finishRotation and modalTransitionDidEnd call this again once these states end.
    if (m_rotating || m_modalTransitions > 0 || m_deviceOrientation == m_orientation)
        return;
    ViewController* top = rotationController();
    if (!top || !top->shouldAutorotateToInterfaceOrientation(m_deviceOrientation))
        return;
    rotateInterface(m_deviceOrientation, rotationDuration(m_orientation, m_deviceOrientation), top);
}

void Window::rotateInterface(int orientation, double duration, ViewController* top)
{
    const int from = m_orientation;
    const std::vector<Recipient> recipients = rotationRecipients(top);
    // The serial lets a later rotation turn an earlier animation's stop callback into a no-op.
    const quint64 serial = ++m_rotationSerial;
    // Only an animated rotation blocks others; a zero-duration one finishes inside this call.
    m_rotating = duration > 0;

    emit interfaceWillRotate(from, orientation, duration);
    for (const Recipient& r : recipients)
        if (isRotationRecipient(r))
            r.controller->sendWillRotate(orientation, duration);

    setInterfaceOrientation(orientation);
    // The orientation switch and the root placement happen inside the animation block, so the root
    // views move to their new frames with the turn, and so do the willAnimateRotation changes.
    ViewAnimation::beginAnimations(QStringLiteral("interfaceRotation"));
    ViewAnimation::setAnimationDuration(duration);
    for (const Recipient& r : recipients) {
        if (!isRotationRecipient(r))
            continue;
        r.controller->m_interfaceOrientation = orientation;
        if (r.placesRoot)
            r.controller->placeRootView(orientation);
    }
    for (const Recipient& r : recipients)
        if (isRotationRecipient(r))
            r.controller->sendWillAnimateRotation(orientation, duration);
    if (duration > 0) {
        ViewAnimation::setAnimationDidStop(
            this, [this, serial, from, orientation, recipients](const QString&, bool, const QVariant&) {
                if (serial == m_rotationSerial)
                    finishRotation(from, orientation, recipients);
            });
    }
    ViewAnimation::commitAnimations();
    if (duration <= 0)
        finishRotation(from, orientation, recipients);
}

void Window::finishRotation(int from, int to, const std::vector<Recipient>& recipients)
{
    // didRotate handlers may destroy the window; the QPointer stops the loop and everything after
    // it.
    QPointer<Window> self(this);
    for (const Recipient& r : recipients)
        if (self && isRotationRecipient(r))
            r.controller->sendDidRotate(r.fromOrientation);
    if (!self)
        return;
    m_rotating = false;
    emit interfaceDidRotate(from, to);
    // The device may have turned again while the interface rotated.
    if (self)
        attemptRotation();
}

void Window::modalTransitionDidEnd()
{
    // Only when the last running modal transition has ended.
    if (m_modalTransitions == 0)
        attemptRotation();
}

void Window::screenViewWillEnter(View* view)
{
    if (ViewController* controller = controllerOf(view))
        controller->beginAppearanceTransition(true, false);
}

void Window::screenViewDidEnter(View* view)
{
    ViewController* const controller = controllerOf(view);
    if (!controller)
        return;
    QPointer<ViewController> guard(controller);
    if (controller == screenController()) {
        // The orientation the new screen shows: the device's if it takes it, else the current one
        // if it takes that, else the first it takes.
        int target = 0;
        if (controller->shouldAutorotateToInterfaceOrientation(m_deviceOrientation))
            target = m_deviceOrientation;
        else if (controller->shouldAutorotateToInterfaceOrientation(m_orientation))
            target = m_orientation;
        else
            for (int o = 1; o <= 4 && !target; ++o)
                if (controller->shouldAutorotateToInterfaceOrientation(o))
                    target = o;
        // When no orientation is accepted, the current one is kept.
        if (!target)
            target = m_orientation;
        // Rotates at once, with no animation, unless both the target and the controller are
        // already portrait. In that case a window not in portrait is only switched back, with no
        // rotation calls.
        if (target != 1 || controller->interfaceOrientation() != 1) {
            rotateInterface(target, 0, controller);
        } else if (m_orientation != 1) {
            setInterfaceOrientation(1);
        }
    }
    // The controller may have been destroyed by the rotation calls.
    if (guard)
        guard->endAppearanceTransition();
}

void Window::screenViewWillLeave(View* view)
{
    if (ViewController* controller = controllerOf(view))
        controller->beginAppearanceTransition(false, false);
}

void Window::screenViewDidLeave(View* view)
{
    if (ViewController* controller = controllerOf(view))
        controller->endAppearanceTransition();
}
