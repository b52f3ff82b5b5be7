#include "tests/driver/TestDriver.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/OverlayLayer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

TestDriver::TestDriver(Window* window)
    : m_window(window)
{
}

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
        if (input.phase == TouchPhase::Ended || input.phase == TouchPhase::Cancelled)
            m_locations.remove(input.id);
        else
            m_locations.insert(input.id, input.location);
    }
    m_window->sendTouches(inputs);
}

int TestDriver::began(const QPointF& point)
{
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
    ended(began(point), point);
}

bool TestDriver::tapView(View* view)
{
    if (!view || view->window() != m_window)
        return false;
    const QPointF point = view->convertPointToView(view->bounds().center(), nullptr);
    View* hit = hitTest(point);
    if (!hit || (hit != view && !hit->isDescendantOfView(view)))
        return false;
    tap(point);
    return true;
}

bool TestDriver::tapOutsideOverlays(const QPointF& point)
{
    if (!dynamic_cast<OverlayLayer*>(hitTest(point)))
        return false;
    tap(point);
    return true;
}

bool TestDriver::tapAlertButton(AlertView* alert, int index)
{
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
    std::function<void(View*)> walk = [&](View* v) {
        if (match(v))
            out << v;
        for (const auto& sub : v->subviews())
            walk(sub.get());
    };
    walk(root ? root : m_window);
    return out;
}
