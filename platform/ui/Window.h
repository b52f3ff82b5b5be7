#pragma once
// The one window: the root view of a QGraphicsScene of 768 x 1024 points, shown by a
// QGraphicsView scaled to fit its widget with the aspect kept. The window's coordinate space stays
// portrait; in landscape the picture on the monitor is the scene turned a quarter. The 20-point
// status strip lies at the top of the current interface orientation, above every view, and takes
// no touches. Screens are added straight to the window with addSubview.
//
// Drawing: the scene paints the views' items back to front. A subview lying wholly under an
// opaque view in front of it (the screen below a full-screen modal) is left out until something
// of it would show again (WindowOcclusion, looked at after every turn and before rendering).
//
// Input: the mouse and a tablet pen each act as one touch, real touch screens give touches; every
// input event is one run-loop turn (so layout and drawing follow in its flush).
//
// Screens: a view added straight to the window whose controller is set (a ViewController's root
// view) makes that controller a screen controller. It gets viewWillAppear before its view enters
// the window and viewDidAppear after; when that happens with the device in an orientation other
// than portrait, or the controller laid out for another one, the interface turns to the chosen
// orientation inside the add (rotation calls with duration 0 between the two appearance calls).
// Removing the view sends viewWillDisappear and viewDidDisappear. The frontmost such view's
// controller is the screen controller. Other views (no controller) come and go silently.
//
// Rotation: the device orientation comes from the screen's sensor (where Qt reports one), the
// keyboard (Ctrl+Left / Ctrl+Right turn the device a quarter), the command line through
// Application, or tests. On a change the top controller (the screen controller or the topmost
// full-screen modal above it) is asked; if it accepts, the interface rotates: willRotate to every
// recipient, then the status strip, the recipients' interfaceOrientation and the root views
// switch (autoresizing runs), then willAnimateRotation inside the rotation animation, then
// didRotate when it has run. Recipients: the top controller, page sheets above it, then the
// controllers added with addRotationRecipient. A rotation asked for while one runs, or while a
// modal presentation runs, waits for it to end.
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QGraphicsScene;
class QScreen;
class ViewController;
class QGraphicsView;
class StatusStrip;
class WindowGraphicsView;
class WindowOcclusion;

class Window : public View {
    Q_OBJECT
public:
    // Portrait frame of the screen (768 x 1024 points); clips what lies outside it.
    Window();
    // A window that fills another screen (an external display): its frame is that screen's size,
    // one point a pixel. It has no status strip and no keyboard, takes no input and never becomes
    // the key window; showOnScreen() shows it there without taking the focus.
    explicit Window(QScreen* screen);
    ~Window() override;

    // The screen an external window fills; null for the application's window.
    QScreen* externalScreen() const;
    void showOnScreen();

    // Shows the window and makes it the key window; calling it again is harmless.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const { return keyWindow() == this; }
    static Window* keyWindow();

    QGraphicsScene* graphicsScene() const;
    QGraphicsView* graphicsView() const;

    // Asked when the user closes the window; false keeps it open (the guard then says why).
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }
    bool mayClose() const { return !m_closeGuard || m_closeGuard(); }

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

    // Orientation of the device (1-4). Setting it is one run-loop turn in which the top controller
    // is asked and the interface rotates if it accepts.
    int deviceOrientation() const { return m_deviceOrientation; }
    void setDeviceOrientation(int orientation);
    // Turns the device a quarter turn, clockwise or counter-clockwise as seen by its user.
    void turnDevice(bool clockwise);

    // The controller of the frontmost view added straight to the window that has one.
    ViewController* screenController() const;
    // The controller asked about rotations: the screen controller or the topmost full-screen modal
    // above it (null without a screen controller).
    ViewController* rotationController() const;
    // Controllers outside the screen's view tree that turn with it (a visible popover's content):
    // they get the rotation calls after the controllers on screen, in the order added. Adding
    // gives them the current orientation. Not owned; a controller that goes away drops out.
    void addRotationRecipient(ViewController* controller);
    void removeRotationRecipient(ViewController* controller);
    bool isRotating() const { return m_rotating; }
    // The rotation animation lasts this long for a quarter turn and twice as long for a half
    // turn (0.4 s unless set).
    void setRotationDuration(double quarterTurn);
    double rotationDuration(int from, int to) const;

    // Where a screen's (or full-screen modal's) root view goes in each orientation, in window
    // coordinates: turned by rootTransformForOrientation, framed below the status strip, with
    // bounds of rootSizeForOrientation. A page sheet is 768 points wide, centred, full height.
    static QRectF rootFrameForOrientation(int orientation);
    static QSizeF rootSizeForOrientation(int orientation);
    static QTransform rootTransformForOrientation(int orientation);
    static QRectF pageSheetFrameForOrientation(int orientation);
    static QSizeF pageSheetSizeForOrientation(int orientation);

    Responder* firstResponder() const { return m_firstResponder; }
    // While becomeFirstResponder() makes the previous first responder resign: the responder that
    // takes over. Null at other times.
    Responder* incomingFirstResponder() const { return m_incomingFirstResponder; }

    // Whether `view` is in this window with nothing modal over it: the window's subview that
    // holds it is the frontmost one shown, the keyboard and the edit menu left aside (a popover,
    // a sheet, an alert or a modal controller above it covers it). Keys go only to such views.
    bool isInFront(const View* view) const;

    // Subviews that stay in front of the others (the keyboard, the edit menu): views added to the
    // window later go below them. Higher levels lie in front; level 0 ends the arrangement.
    void keepSubviewInFront(View* view, int level);
    // The levels in use, back to front.
    enum FrontLevel : int {
        ActionSheetFrontLevel = 1,
        AlertFrontLevel = 2,
        KeyboardFrontLevel = 3,
        EditMenuFrontLevel = 4,
    };

    // Input. Each call is one run-loop turn.
    void sendTouches(const QList<TouchInput>& inputs);
    void cancelAllTouches();
    // A wheel turned over a window point (delta as Responder::scrollWheel); the view hit there
    // gets it first.
    void sendScrollWheel(const QPointF& point, const QPointF& delta);
    TouchDispatcher& touchDispatcher() { return *m_touches; }

    // The scene as shown (presentation values), in window coordinates at the given scale. The
    // picture is drawn into the one the last call returned when nobody holds that any more.
    QImage renderScene(double scale);

    View* hitTest(const QPointF& point, Event* event) override;
    Responder* nextResponder() const override;
    void didAddSubview(View* subview) override;
    void willRemoveSubview(View* subview) override;

signals:
    // After every change of the first responder. `previous` may be in the middle of its
    // destruction: compare it, never call it.
    void firstResponderDidChange(Responder* previous, Responder* current);
    void interfaceOrientationDidChange(int orientation);
    // Inside the turn of each input event, before its touches are delivered.
    void touchInputWillDispatch(const QList<TouchInput>& inputs);

signals:
    // Around each rotation of the interface, for what hangs on its geometry (popovers, the
    // keyboard): will before the controllers' willRotate, did after their didRotate.
    void interfaceWillRotate(int fromOrientation, int toOrientation, double duration);
    void interfaceDidRotate(int fromOrientation, int toOrientation);

protected:
    Window* asWindow() override { return this; }

private:
    friend class Responder;
    friend class View;
    friend class ViewController;
    struct Recipient {
        QPointer<ViewController> controller;
        int fromOrientation;
        bool placesRoot; // on screen (its root view turns) rather than registered
    };

    // Called by View for views moving straight into or out of this window.
    void screenViewWillEnter(View* view);
    void screenViewDidEnter(View* view);
    void screenViewWillLeave(View* view);
    void screenViewDidLeave(View* view);
    // Rotates to the device orientation if it differs and the top controller accepts it.
    void attemptRotation();
    std::vector<Recipient> rotationRecipients(ViewController* top) const;
    bool isRotationRecipient(const Recipient& recipient) const;
    // Duration 0 runs everything inside the call; otherwise didRotate follows the animation.
    void rotateInterface(int orientation, double duration, ViewController* top);
    void finishRotation(int from, int to, const std::vector<Recipient>& recipients);
    void modalTransitionDidEnd();
    void onScreenOrientationChanged(Qt::ScreenOrientation orientation);
    void setFirstResponder(Responder* responder);
    void clearFirstResponder(Responder* responder);
    void scheduleClockRefresh();
    // What of the window can show views: all of it less the status strip.
    QRectF viewArea() const;
    // Leaves the subviews that an opaque view covers out of the scene's painting (at the end of
    // every turn and before the scene is rendered).
    void updateOcclusion();

    std::unique_ptr<QGraphicsScene> m_scene;
    QImage m_sceneImage; // renderScene's last picture, reused while only the window holds it
    std::unique_ptr<WindowGraphicsView> m_graphicsView;
    std::function<bool()> m_closeGuard;
    StatusStrip* m_strip = nullptr; // a child item, owned by the window item; none on an external screen
    QPointer<QScreen> m_externalScreen;
    std::unique_ptr<TouchDispatcher> m_touches;
    std::unique_ptr<WindowOcclusion> m_occlusion;
    int m_occlusionFlush = 0;
    Responder* m_firstResponder = nullptr;
    Responder* m_incomingFirstResponder = nullptr;
    std::vector<std::pair<QPointer<View>, int>> m_frontViews; // by level, lowest first
    int m_orientation = 1;
    int m_deviceOrientation = 1;
    double m_quarterTurnDuration = 0.4;
    bool m_rotating = false;
    quint64 m_rotationSerial = 0;
    int m_modalTransitions = 0; // running modal presentations and dismissals
    std::vector<QPointer<ViewController>> m_rotationRecipients;
};
