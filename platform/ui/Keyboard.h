#pragma once
// The keyboard of one window (each window makes its own): the simulated on-screen keyboard, the
// input accessory on top of it, the keyboard notifications, and typing into the first responder
// from the keys, from real key presses in the window and from tests.
//
// Showing: while a key input (see KeyInput.h) is first responder, the keyboard view slides in at
// the bottom edge of the current interface orientation, kSlideDuration seconds, topped by the
// input's accessory, which is widened to the keyboard's width. The keys area is
// keyboardHeight(orientation) high (264 portrait, 352 landscape). Focus moving from one key input
// to another keeps it up: no hide is posted, and a show only when its height changes (another
// accessory). When no key input is first responder any more it slides out. Turning the interface
// while it is up posts a hide (at once, before the controllers hear of the rotation) and, once the
// rotation is over, a show for the new orientation.
//
// Without the on-screen keyboard (a hardware keyboard: the default on desktops) only the
// accessory shows, and the notifications describe it; an input without accessory shows nothing
// and posts nothing. The on-screen keyboard is on when INKWARDEN_ONSCREEN_KEYBOARD is 1, off when
// it is 0; otherwise on for touch screens and on Qt's offscreen and minimal platforms (tests).
//
// Notifications (object: the window), in order: will-show at once, did-show kSlideDuration later;
// will-hide at once, did-hide kSlideDuration later (at once when turning, or when a show follows
// before that). userInfo: begin and end frames (QRectF, window coordinates, the keyboard and
// accessory together), the slide's duration (double, seconds) and curve (int, AnimationCurve). In
// landscape the frames are strips at the window's left or right edge: converted into a root view
// turned with the interface, the keyboard rose by begin.y - end.y in every orientation.
//
// Typing: real key presses in the window reach the first responder when it is a key input (text
// as insertText, Return as insertText("\n"), Backspace as deleteBackward, caret keys and Delete as
// handleKeyCommand); other keys are left to the window's shortcuts. Each key is one run-loop turn.
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <memory>

#include "platform/foundation/RunLoop.h"

class KeyInput;
class KeyboardView;
class Responder;
class View;
class Window;

extern const QString KeyboardWillShowNotification;
extern const QString KeyboardDidShowNotification;
extern const QString KeyboardWillHideNotification;
extern const QString KeyboardDidHideNotification;
extern const QString KeyboardFrameBeginUserInfoKey;
extern const QString KeyboardFrameEndUserInfoKey;
extern const QString KeyboardAnimationDurationUserInfoKey;
extern const QString KeyboardAnimationCurveUserInfoKey;

class Keyboard : public QObject {
    Q_OBJECT
public:
    static constexpr double kSlideDuration = 0.25;
    static constexpr double kPortraitHeight = 264;
    static constexpr double kLandscapeHeight = 352;

    // Made by the window (a child object); use forWindow() to reach it.
    explicit Keyboard(Window* window);
    ~Keyboard() override;
    static Keyboard* forWindow(const Window* window);

    // Settings for every window; they apply from the next change of the first responder.
    static bool isOnScreenKeyboardEnabled();
    static void setOnScreenKeyboardEnabled(bool enabled);
    static double keyboardHeight(int orientation);
    static void setKeyboardHeights(double portrait, double landscape);

    // Whether the keyboard (or the accessory alone) is up or coming up.
    bool isShown() const { return m_shown; }
    // What shows, in window coordinates (the end frame of the last show); null when hidden.
    QRectF frame() const;
    // The keyboard's view (accessory included); null until it first showed.
    View* view() const;
    bool containsView(const View* view) const;
    // The key input that receives typing: the first responder when it is one.
    KeyInput* input() const;

    // Typing as the keys give it, to the first responder; each character is one run-loop turn.
    // Text goes through the input's checks (shouldChangeCharacters and the like).
    void typeText(const QString& text);
    void pressBackspace();
    void pressReturn();
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The keyboard's hide key: the first responder is asked to resign.
    void pressHideKey();

    // The first responder's accessory may have changed.
    void reloadInputViews();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TestAccess; // tests/support: forgets a setting made in code
    static void resetOnScreenKeyboardSetting();
    friend class KeyboardView;
    void firstResponderChanged(Responder* previous, Responder* current);
    void orientationChanged();
    void rotationWillBegin();
    void rotationDidEnd();
    void refresh();
    void show(double keysHeight);
    void hide(bool animated);
    void finishHide();
    void placeView(int orientation, double keysHeight);
    void post(const QString& name, const QRectF& begin, const QRectF& end, double duration);
    QRectF shownFrame(int orientation, double height) const;
    QRectF hiddenFrame(int orientation, double height) const;
    static bool isTypable(const QString& text);
    bool deliverKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void deliverText(const QString& text);
    void deliverBackspace();
    void deliverHide();

    QPointer<Window> m_window;
    Responder* m_input = nullptr; // identity of the first responder while it is a key input
    std::shared_ptr<KeyboardView> m_view;
    std::shared_ptr<View> m_accessory; // the accessory on show
    bool m_shown = false;
    bool m_rotating = false; // between the window's will-rotate and did-rotate
    int m_orientation = 1; // of the last show
    double m_height = 0; // keyboard and accessory, of the last show
    double m_keysHeight = 0;
    RunLoop::CallId m_didShow = 0;
    RunLoop::CallId m_didHide = 0;
    QRectF m_pendingHideFrames[2];
};
