#pragma once
// The mouse as a user moves it over a shown window: Qt mouse events sent to the window's
// graphics view at scene (window) points, each followed by a run-loop turn. Mouse and pen act as
// one touch on this platform, so a press, moves and a release are one touch from began to ended.
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"

#include <QGraphicsView>
#include <QTest>
#include <memory>

class MouseDriver {
public:
    MouseDriver(Window* window, TestDriver* driver)
        : m_window(window)
        , m_driver(driver)
    {
        QGraphicsView* view = window->graphicsView();
        view->resize(768, 1024);
        window->makeKeyAndVisible();
        if (!QTest::qWaitForWindowExposed(view))
            qWarning("MouseDriver: the window was not shown");
    }

    void press(QPointF at)
    {
        QTest::mousePress(viewport(), Qt::LeftButton, {}, toView(at));
        m_driver->flush();
    }
    void move(QPointF at)
    {
        QTest::mouseMove(viewport(), toView(at));
        m_driver->flush();
    }
    void release(QPointF at)
    {
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, toView(at));
        m_driver->flush();
    }
    void click(QPointF at)
    {
        press(at);
        release(at);
    }
    // Press at `from`, `steps` moves to `to`, release there; the clock steps between moves.
    void drag(QPointF from, QPointF to, int steps = 8)
    {
        press(from);
        for (int i = 1; i <= steps; ++i) {
            m_driver->advance(0.02);
            move(from + (to - from) * (double(i) / steps));
        }
        release(to);
    }

    // Two fingers of a touch screen about `centre`, `from` points apart horizontally, moved apart to
    // `to` points in `steps` moves, then lifted.
    void pinch(QPointF centre, double from, double to, int steps = 4)
    {
        if (!m_touchScreen)
            m_touchScreen.reset(QTest::createTouchDevice());
        auto finger = [&](int side, double apart) { return toView(centre + QPointF(side * apart / 2, 0)); };
        QTest::touchEvent(viewport(), m_touchScreen.get()).press(0, finger(-1, from)).press(1, finger(1, from));
        m_driver->flush();
        double apart = from;
        for (int i = 1; i <= steps; ++i) {
            m_driver->advance(0.02);
            apart = from + (to - from) * i / steps;
            QTest::touchEvent(viewport(), m_touchScreen.get()).move(0, finger(-1, apart)).move(1, finger(1, apart));
            m_driver->flush();
        }
        QTest::touchEvent(viewport(), m_touchScreen.get()).release(0, finger(-1, apart)).release(1, finger(1, apart));
        m_driver->flush();
    }

private:
    QWidget* viewport() const { return m_window->graphicsView()->viewport(); }
    QPoint toView(QPointF at) const { return m_window->graphicsView()->mapFromScene(m_window->mapToScene(at)); }

    Window* m_window;
    TestDriver* m_driver;
    std::unique_ptr<QPointingDevice> m_touchScreen;
};
