/*
 * Turns each driver call into window input or run-loop work. The touch calls wrap points in
 * TouchInput lists, record each live touch's last point by id, and hand the list to the window.
 * The tap helpers hit-test first, so a tap goes only where a finger would actually land. The
 * pointer calls map a window point into the graphics view's viewport and send real Qt mouse or
 * tablet events there, so the view's own input handling makes the touches. One pen device is made
 * on the first pen event and kept for the driver's lifetime.
 */
#include "tests/driver/TestDriver.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/OverlayLayer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>

TestDriver::TestDriver(Window* window)
    : m_window(window)
{
}

TestDriver::~TestDriver() = default;

// Static because the clock belongs to the main run loop, not to any driver; tests call it from
// init() before a window exists.
ManualClock& TestDriver::useManualClock(double start)
{
    return RunLoop::main().useManualClock(start);
}

void TestDriver::advance(double seconds)
{
    RunLoop::main().advance(seconds);
}

bool TestDriver::runUntilIdle()
{
    return RunLoop::main().runUntilIdle();
}

void TestDriver::flush()
{
    RunLoop::main().flush();
}

void TestDriver::send(const QList<TouchInput>& inputs)
{
    for (const TouchInput& input : inputs) {
        // The map is updated before the window sees the list. An Ended or Cancelled touch drops
        // its id, so a later lastLocation for it yields a default QPointF, (0, 0).
        if (input.phase == TouchPhase::Ended || input.phase == TouchPhase::Cancelled)
            m_locations.remove(input.id);
        else
            m_locations.insert(input.id, input.location);
    }
    m_window->sendTouches(inputs);
}

int TestDriver::began(const QPointF& point)
{
    // Ids come from newId(), so they count up from 1 and none repeats within one driver.
    const int id = newId();
    send({ TouchInput { id, TouchPhase::Began, point } });
    return id;
}

void TestDriver::moved(int id, const QPointF& point)
{
    send({ TouchInput { id, TouchPhase::Moved, point } });
}

void TestDriver::ended(int id, const QPointF& point)
{
    send({ TouchInput { id, TouchPhase::Ended, point } });
}

void TestDriver::ended(int id)
{
    // Ends the touch at its last recorded point. For an id never begun, or one already ended, that
    // point is (0, 0).
    ended(id, lastLocation(id));
}

void TestDriver::cancelled(int id)
{
    send({ TouchInput { id, TouchPhase::Cancelled, lastLocation(id) } });
}

QPointF TestDriver::lastLocation(int id) const
{
    return m_locations.value(id);
}

void TestDriver::tap(const QPointF& point)
{
    // The id from began() goes straight to ended() at the same point, and the clock is not
    // advanced between the two events.
    ended(began(point), point);
}

bool TestDriver::tapView(View* view)
{
    if (!view || view->window() != m_window)
        return false;
    // The bounds' centre, converted to window coordinates; passing nullptr as the target means the
    // window.
    const QPointF point = view->convertPointToView(view->bounds().center(), nullptr);
    View* hit = hitTest(point);
    // The topmost view at that point must be the view itself or one inside it, such as a button's
    // label. Any other view there means the tap is refused.
    if (!hit || (hit != view && !hit->isDescendantOfView(view)))
        return false;
    tap(point);
    return true;
}

bool TestDriver::tapOutsideOverlays(const QPointF& point)
{
    // Taps only when the topmost view at the point is the overlay layer; a null hit or any other
    // view returns false.
    if (!dynamic_cast<OverlayLayer*>(hitTest(point)))
        return false;
    tap(point);
    return true;
}

bool TestDriver::tapAlertButton(AlertView* alert, int index)
{
    // A null alert returns false without asking for a button. A null button is refused by
    // tapView's own null check.
    return alert && tapView(alert->buttonAtIndex(index));
}

bool TestDriver::tapActionSheetButton(ActionSheet* sheet, int index)
{
    return sheet && tapView(sheet->buttonAtIndex(index));
}

void TestDriver::cancelAllTouches()
{
    m_window->cancelAllTouches();
}

void TestDriver::pointerPressed(const QPointF& point, Pointer pointer)
{
    sendPointer(pointer == Pointer::Mouse ? QEvent::MouseButtonPress : QEvent::TabletPress, point, pointer);
}

void TestDriver::pointerMoved(const QPointF& point, Pointer pointer)
{
    sendPointer(pointer == Pointer::Mouse ? QEvent::MouseMove : QEvent::TabletMove, point, pointer);
}

void TestDriver::pointerReleased(const QPointF& point, Pointer pointer)
{
    sendPointer(pointer == Pointer::Mouse ? QEvent::MouseButtonRelease : QEvent::TabletRelease, point, pointer);
}

void TestDriver::sendPointer(QEvent::Type type, const QPointF& point, Pointer pointer)
{
    QGraphicsView* view = m_window->graphicsView();
    QWidget* viewport = view->viewport();
    // Window point to scene point to viewport point, through the view's current transform; the
    // global point is then taken from the viewport.
    const QPointF at = view->viewportTransform().map(m_window->mapToScene(point));
    const QPointF global = viewport->mapToGlobal(at);
    // Press and move count as down and only a release counts as up, so moves report the left
    // button held.
    const bool down = type != QEvent::MouseButtonRelease && type != QEvent::TabletRelease;
    // `button` is the button that changed (none for a move); `buttons` is the state after the
    // event, so a release carries NoButton.
    const Qt::MouseButton button = type == QEvent::MouseMove || type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = down ? Qt::LeftButton : Qt::NoButton;
    if (pointer == Pointer::Mouse) {
        QMouseEvent event(type, at, global, button, buttons, Qt::NoModifier, QPointingDevice::primaryPointingDevice());
        QCoreApplication::sendEvent(viewport, &event);
        return;
    }
    // Made once and then reused, so every pen event from this driver comes from the same device
    // object.
    if (!m_pen)
        m_pen = std::make_unique<QPointingDevice>(QStringLiteral("test pen"), 77, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 2);
    // Pressure is 0.5 while down and 0 on release; tilt, rotation and the other axes stay zero.
    QTabletEvent event(type, m_pen.get(), at, global, down ? 0.5 : 0, 0, 0, 0, 0, 0, Qt::NoModifier, button, buttons);
    QCoreApplication::sendEvent(viewport, &event);
}

QImage TestDriver::renderScene(double scale)
{
    return m_window->renderScene(scale);
}

QImage TestDriver::renderView(View* view, double scale)
{
    return view->renderToImage(scale);
}

View* TestDriver::hitTest(const QPointF& point) const
{
    return m_window->hitTest(point, nullptr);
}

View* TestDriver::viewWithTag(int tag) const
{
    return m_window->viewWithTag(tag);
}

QList<View*> TestDriver::findViews(const std::function<bool(View*)>& match, View* root) const
{
    QList<View*> out;
    // Pre-order: a view is tested before its subviews. The std::function lets the lambda call
    // itself.
    std::function<void(View*)> walk = [&](View* v) {
        if (match(v))
            out << v;
        for (const auto& sub : v->subviews())
            walk(sub.get());
    };
    // A null root walks from the window, so the window itself can match too.
    walk(root ? root : m_window);
    return out;
}
