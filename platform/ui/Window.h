#pragma once
// The one window: the root view of a QGraphicsScene of 768 x 1024 points, shown by a
// QGraphicsView scaled to fit its widget with the aspect kept. The window's coordinate space stays
// portrait; in landscape the picture on the monitor is the scene turned a quarter. The 20-point
// status strip lies at the top of the current interface orientation, above every view, and takes
// no touches. Screens are added straight to the window with addSubview.
//
// Input: the mouse and a tablet pen each act as one touch, real touch screens give touches; every
// input event is one run-loop turn (so layout and drawing follow in its flush).
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <memory>

class QGraphicsScene;
class QGraphicsView;
class StatusStrip;
class WindowGraphicsView;

class Window : public View {
    Q_OBJECT
public:
    // Portrait frame of the screen (768 x 1024 points); clips what lies outside it.
    Window();
    ~Window() override;

    // Shows the window and makes it the key window; calling it again is harmless.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const { return keyWindow() == this; }
    static Window* keyWindow();

    QGraphicsScene* graphicsScene() const;
    QGraphicsView* graphicsView() const;

    // Interface orientation 1 (portrait), 2 (upside down), 3 and 4 (landscape). Switching turns the
    // on-screen picture and moves the status strip; nothing else (views keep their geometry).
    int interfaceOrientation() const { return m_orientation; }
    void setInterfaceOrientation(int orientation);
    // Maps interface coordinates of an orientation (0, 0, 768, 1024) or (0, 0, 1024, 768) onto the
    // window: 1 identity, 2 a half turn, 3 a quarter turn clockwise, 4 counter-clockwise.
    static QTransform interfaceTransform(int orientation);
    static QSizeF interfaceSize(int orientation);
    static constexpr double kStatusBarHeight = 20;
    // The status strip in window coordinates.
    QRectF statusBarFrame() const;
    static QRectF statusBarFrameForOrientation(int orientation);
    // The time the strip shows.
    QString statusBarText() const;

    Responder* firstResponder() const { return m_firstResponder; }

    // Input. Each call is one run-loop turn.
    void sendTouches(const QList<TouchInput>& inputs);
    void cancelAllTouches();
    TouchDispatcher& touchDispatcher() { return *m_touches; }

    // The scene as shown (presentation values), in window coordinates at the given scale.
    QImage renderScene(double scale);

    View* hitTest(const QPointF& point, Event* event) override;
    Responder* nextResponder() const override;

protected:
    Window* asWindow() override { return this; }

private:
    friend class Responder;
    friend class View;
    void setFirstResponder(Responder* responder);
    void clearFirstResponder(Responder* responder);
    void scheduleClockRefresh();

    std::unique_ptr<QGraphicsScene> m_scene;
    std::unique_ptr<WindowGraphicsView> m_graphicsView;
    StatusStrip* m_strip = nullptr; // a child item, owned by the window item
    std::unique_ptr<TouchDispatcher> m_touches;
    Responder* m_firstResponder = nullptr;
    int m_orientation = 1;
};
