/*
 * Runs one window's keyboard: it follows the window's first responder and orientation, shows or
 * hides a KeyboardView holding the current input's accessory above the keys, and posts will and
 * did notifications for showing and hiding, with begin and end frames. A show slides the view up
 * from below the interface and schedules the did-show notice after kSlideDuration; an animated
 * hide slides it down and removes it only when that delay ends, so a show arriving in between
 * closes the pending hide first. Text reaches the KeyInput from simulated presses and from key and
 * input-method events caught by the event filter, each inside a run-loop turn.
 */
#include "platform/ui/Keyboard.h"

#include "platform/foundation/Geometry.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/KeyboardView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QInputDevice>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QTextBoundaryFinder>
#include <cmath>
#include <optional>

const QString KeyboardWillShowNotification = QStringLiteral("KeyboardWillShowNotification");
const QString KeyboardDidShowNotification = QStringLiteral("KeyboardDidShowNotification");
const QString KeyboardWillHideNotification = QStringLiteral("KeyboardWillHideNotification");
const QString KeyboardDidHideNotification = QStringLiteral("KeyboardDidHideNotification");
const QString KeyboardFrameBeginUserInfoKey = QStringLiteral("KeyboardFrameBeginUserInfoKey");
const QString KeyboardFrameEndUserInfoKey = QStringLiteral("KeyboardFrameEndUserInfoKey");
const QString KeyboardAnimationDurationUserInfoKey = QStringLiteral("KeyboardAnimationDurationUserInfoKey");
const QString KeyboardAnimationCurveUserInfoKey = QStringLiteral("KeyboardAnimationCurveUserInfoKey");

namespace {

constexpr int kKeyboardLevel = Window::KeyboardFrontLevel; // in front of alerts and sheets

// Empty until set; once set it wins over detection, and reset hands the choice back to detection.
std::optional<bool> g_onScreenSetting;
double g_portraitHeight = Keyboard::kPortraitHeight;
double g_landscapeHeight = Keyboard::kLandscapeHeight;

bool automaticOnScreenKeyboard()
{
    // An environment value of exactly "1" or "0" forces the choice; anything else falls through to
    // detection.
    const QByteArray env = qgetenv("INKWARDEN_ONSCREEN_KEYBOARD");
    if (env == "1")
        return true;
    if (env == "0")
        return false;
    const QString platform = QGuiApplication::platformName();
    // The offscreen and minimal platforms get the on-screen keyboard, as does any machine
    // reporting a touch screen.
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return true;
    for (const QInputDevice* device : QInputDevice::devices())
        if (device->type() == QInputDevice::DeviceType::TouchScreen)
            return true;
    return false;
}

// Quarter turns computed in doubles leave crumbs like 767.9999999; frames are whole here.
double tidy(double v)
{
    const double r = std::round(v);
    // Only differences under a millionth are snapped: 767.9999999 becomes 768, while 767.5 stays
    // as it is.
    return std::abs(v - r) < 1e-6 ? r : v;
}

QRectF tidy(const QRectF& r)
{
    return { tidy(r.x()), tidy(r.y()), tidy(r.width()), tidy(r.height()) };
}

} // namespace

Keyboard::Keyboard(Window* window)
    : QObject(window)
    , m_window(window)
{
    connect(window, &Window::firstResponderDidChange, this, &Keyboard::firstResponderChanged);
    connect(window, &Window::interfaceOrientationDidChange, this, &Keyboard::orientationChanged);
    connect(window, &Window::interfaceWillRotate, this, &Keyboard::rotationWillBegin);
    connect(window, &Window::interfaceDidRotate, this, &Keyboard::rotationDidEnd);
    // Both the view and its viewport are filtered, so events sent to either reach eventFilter.
    if (QGraphicsView* view = window->graphicsView()) {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }
}

Keyboard::~Keyboard() = default;

Keyboard* Keyboard::forWindow(const Window* window)
{
    // The keyboard is made with the window as its parent, so it is looked up among the window's
    // direct children.
    return window ? window->findChild<Keyboard*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool Keyboard::isOnScreenKeyboardEnabled()
{
    return g_onScreenSetting ? *g_onScreenSetting : automaticOnScreenKeyboard();
}

void Keyboard::setOnScreenKeyboardEnabled(bool enabled)
{
    g_onScreenSetting = enabled;
}

void Keyboard::resetOnScreenKeyboardSetting()
{
    g_onScreenSetting.reset();
}

double Keyboard::keyboardHeight(int orientation)
{
    // Orientations 3 and 4 take the landscape height; every other value, unknown ones included,
    // takes the portrait height.
    return orientation == 3 || orientation == 4 ? g_landscapeHeight : g_portraitHeight;
}

void Keyboard::setKeyboardHeights(double portrait, double landscape)
{
    // Written as !(x > 0) so NaN is refused along with zero and negatives; on refusal both heights
    // stay as they were.
    if (!(portrait > 0) || !(landscape > 0)) {
        qWarning("Keyboard::setKeyboardHeights: heights must be positive");
        return;
    }
    g_portraitHeight = portrait;
    g_landscapeHeight = landscape;
}

QRectF Keyboard::frame() const
{
    return m_shown ? shownFrame(m_orientation, m_height) : Geometry::nullRect();
}

View* Keyboard::view() const
{
    return m_view.get();
}

bool Keyboard::containsView(const View* view) const
{
    return view && m_view && view->isDescendantOfView(m_view.get());
}

KeyInput* Keyboard::input() const
{
    // m_input only ever holds a responder that passed this cast in firstResponderChanged; it is
    // cast again here to reach the KeyInput side.
    return m_input ? dynamic_cast<KeyInput*>(m_input) : nullptr;
}

QRectF Keyboard::shownFrame(int orientation, double height) const
{
    const QSizeF size = Window::interfaceSize(orientation);
    // The strip is laid along the bottom of the interface and then mapped into window coordinates;
    // for a 768 by 1024 interface and height 264, the rect before mapping is (0, 760, 768, 264).
    return tidy(Window::interfaceTransform(orientation)
                    .mapRect(QRectF(0, size.height() - height, size.width(), height)));
}

QRectF Keyboard::hiddenFrame(int orientation, double height) const
{
    const QSizeF size = Window::interfaceSize(orientation);
    // The same strip moved down by its height, starting at the interface's bottom edge, so it lies
    // wholly off the interface.
    return tidy(
        Window::interfaceTransform(orientation).mapRect(QRectF(0, size.height(), size.width(), height)));
}

// ---------------------------------------------------------------------------------------------
// Showing and hiding

void Keyboard::firstResponderChanged(Responder* previous, Responder* current)
{
    Q_UNUSED(previous); // may be half destroyed
    if (current) {
        // A responder that is not a key input counts as none, so the keyboard goes down.
        m_input = dynamic_cast<KeyInput*>(current) ? current : nullptr;
    } else {
        m_input = nullptr;
        // Focus moving on to another key input: the keyboard stays up for it.
        Responder* incoming = m_window ? m_window->incomingFirstResponder() : nullptr;
        // Returning before refresh leaves the keyboard up and its frames unchanged for the
        // incoming input.
        if (incoming && dynamic_cast<KeyInput*>(incoming))
            return;
    }
    if (m_window && m_window->graphicsView()) {
        QGraphicsView* view = m_window->graphicsView();
        // Qt's input method is told whether the view takes text; it is asked to update only while
        // the view holds focus.
        view->setAttribute(Qt::WA_InputMethodEnabled, m_input != nullptr);
        if (QGuiApplication::focusObject() == view)
            QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImHints);
    }
    refresh();
}

void Keyboard::reloadInputViews()
{
    refresh();
}

void Keyboard::rotationWillBegin()
{
    m_rotating = true;
    // The keyboard leaves at once without a slide, and m_rotating blocks refresh until
    // rotationDidEnd brings it back in the new orientation.
    hide(false);
}

void Keyboard::rotationDidEnd()
{
    m_rotating = false;
    refresh();
}

void Keyboard::orientationChanged()
{
    // Outside a rotation (the orientation set directly): hide and show again at once.
    if (m_rotating || !m_shown)
        return;
    // Hiding first makes show treat the return as fresh, so it slides in from the new
    // orientation's hidden frame.
    hide(false);
    refresh();
}

void Keyboard::refresh()
{
    if (!m_window || m_rotating)
        return;
    KeyInput* in = input();
    std::shared_ptr<View> accessory = in ? in->inputAccessoryView() : nullptr;
    // Keys need the on-screen setting, but an accessory alone still shows, with a keys height of
    // 0.
    const bool keys = in && isOnScreenKeyboardEnabled();
    if (!in || (!keys && !accessory)) {
        hide(true);
        return;
    }
    if (accessory != m_accessory) {
        // The old accessory is taken out only while it still sits in the keyboard view.
        if (m_accessory && m_view && m_accessory->superview() == m_view.get())
            m_accessory->removeFromSuperview();
        m_accessory = accessory;
    }
    show(keys ? keyboardHeight(m_window->interfaceOrientation()) : 0);
}

void Keyboard::placeView(int orientation, double keysHeight)
{
    const QSizeF size = Window::interfaceSize(orientation);
    const double accessoryHeight = m_accessory ? m_accessory->bounds().height() : 0;
    // Done without animation, so the view jumps into its new transform and size even inside an
    // animation block.
    ViewAnimation::performWithoutAnimation([&] {
        // Only the rotation part is taken; the view's position is set through its center in show.
        m_view->setTransform(Geometry::linearPart(Window::interfaceTransform(orientation)));
        // A 768-wide interface with 264 of keys and a 44-high accessory gives bounds of 768 by
        // 308, the accessory at the top and the keys from y 44.
        m_view->setBounds(QRectF(0, 0, size.width(), keysHeight + accessoryHeight));
        if (m_accessory) {
            if (m_accessory->superview() != m_view.get())
                m_view->addSubview(m_accessory);
            m_accessory->setFrame(QRectF(0, 0, size.width(), accessoryHeight));
        }
    });
    if (KeyInput* in = input())
        m_view->setTraits(in->textInputTraits());
    m_view->setKeysArea(QRectF(0, accessoryHeight, size.width(), keysHeight));
}

void Keyboard::show(double keysHeight)
{
    const int orientation = m_window->interfaceOrientation();
    const double height = keysHeight + (m_accessory ? m_accessory->bounds().height() : 0);
    if (!m_view)
        m_view = std::make_shared<KeyboardView>(this);
    // Same orientation and heights: no notices or slide, only the new input's traits and accessory
    // applied.
    if (m_shown && orientation == m_orientation && height == m_height && keysHeight == m_keysHeight) {
        placeView(orientation, keysHeight); // another input: its traits and accessory
        return;
    }
    if (m_didHide) {
        // Still sliding out: that hide ends now.
        RunLoop::main().cancel(m_didHide);
        m_didHide = 0;
        // The cut-short hide's did-hide notice goes out now with the frames hide stored, so every
        // will-hide still gets its did-hide.
        post(KeyboardDidHideNotification, m_pendingHideFrames[0], m_pendingHideFrames[1], kSlideDuration);
    }
    // Already shown means a resize: it begins at the old shown frame and the view jumps to the
    // end; otherwise it begins hidden and slides up.
    const bool resize = m_shown;
    const QRectF begin = resize ? shownFrame(m_orientation, m_height) : hiddenFrame(orientation, height);
    const QRectF end = shownFrame(orientation, height);
    m_shown = true;
    m_orientation = orientation;
    m_height = height;
    m_keysHeight = keysHeight;

    placeView(orientation, keysHeight);
    ViewAnimation::performWithoutAnimation([&] { m_view->setCenter(Geometry::mid(resize ? end : begin)); });
    if (m_view->superview() != m_window.data())
        m_window->addSubview(m_view);
    // Keeps the keyboard in front of other subviews at its level.
    m_window->keepSubviewInFront(m_view.get(), kKeyboardLevel);

    post(KeyboardWillShowNotification, begin, end, kSlideDuration);
    if (!resize)
        ViewAnimation::animate(kSlideDuration, 0, AnimationCurve::EaseInOut,
            [view = m_view.get(), end] { view->setCenter(Geometry::mid(end)); });
    // A pending did-show is replaced, so only the latest show's notice is posted.
    if (m_didShow)
        RunLoop::main().cancel(m_didShow);
    m_didShow = RunLoop::main().performAfterDelay(
        this, kSlideDuration,
        [this, begin, end] {
            m_didShow = 0;
            post(KeyboardDidShowNotification, begin, end, kSlideDuration);
        },
        QStringLiteral("keyboardDidShow"));
}

void Keyboard::hide(bool animated)
{
    if (!m_shown)
        return;
    // Frames are taken from the stored orientation and height before m_shown clears.
    const QRectF begin = shownFrame(m_orientation, m_height);
    const QRectF end = hiddenFrame(m_orientation, m_height);
    m_shown = false;
    // A show still sliding in gets no did-show notice.
    if (m_didShow) {
        RunLoop::main().cancel(m_didShow);
        m_didShow = 0;
    }
    const double duration = animated ? kSlideDuration : 0;
    post(KeyboardWillHideNotification, begin, end, duration);
    if (!animated) {
        // Without animation the view is removed and both notices go out at once with duration 0.
        finishHide();
        post(KeyboardDidHideNotification, begin, end, duration);
        return;
    }
    ViewAnimation::animate(kSlideDuration, 0, AnimationCurve::EaseInOut,
        [view = m_view.get(), end] { view->setCenter(Geometry::mid(end)); });
    // Kept so a show that cuts this slide short can post its did-hide.
    m_pendingHideFrames[0] = begin;
    m_pendingHideFrames[1] = end;
    m_didHide = RunLoop::main().performAfterDelay(
        this, kSlideDuration,
        [this, begin, end] {
            m_didHide = 0;
            finishHide();
            post(KeyboardDidHideNotification, begin, end, kSlideDuration);
        },
        QStringLiteral("keyboardDidHide"));
}

void Keyboard::finishHide()
{
    // Cancels a pending delayed hide, since this one completes it.
    if (m_didHide) {
        RunLoop::main().cancel(m_didHide);
        m_didHide = 0;
    }
    if (!m_view)
        return;
    if (m_accessory && m_accessory->superview() == m_view.get())
        m_accessory->removeFromSuperview();
    // The accessory is released so the next refresh sets whatever the input then returns.
    m_accessory.reset();
    m_view->removeFromSuperview();
}

void Keyboard::post(const QString& name, const QRectF& begin, const QRectF& end, double duration)
{
    const QVariantMap info {
        { KeyboardFrameBeginUserInfoKey, begin },
        { KeyboardFrameEndUserInfoKey, end },
        { KeyboardAnimationDurationUserInfoKey, duration },
        { KeyboardAnimationCurveUserInfoKey, int(AnimationCurve::EaseInOut) },
    };
    // The window is the notification's sender.
    NotificationCenter::defaultCenter().post(name, m_window.data(), info);
}

// ---------------------------------------------------------------------------------------------
// Typing

void Keyboard::deliverText(const QString& text)
{
    if (KeyInput* in = input())
        in->insertText(text);
}

void Keyboard::deliverBackspace()
{
    if (KeyInput* in = input())
        in->deleteBackward();
}

void Keyboard::deliverHide()
{
    // The hide key acts only while a key input is current, by making the first responder resign.
    if (input() && m_window)
        if (Responder* responder = m_window->firstResponder())
            responder->resignFirstResponder();
}

// By code points, not UTF-16 units: each half of an emoji's surrogate pair alone is no
// character. Joiners and other format characters belong to emoji and scripts.
bool Keyboard::isTypable(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // An emoji outside the basic plane is two UTF-16 units; they are joined into one code
        // point before the test, while a lone surrogate stays a surrogate and fails.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (QChar::isSurrogate(c) || QChar::category(c) == QChar::Other_Control)
            return false;
    }
    return true;
}

bool Keyboard::deliverKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    KeyInput* in = input();
    if (!in)
        return false;
    // Shift alone is not a command; Control, Alt and Meta are.
    const bool command = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (key) {
    case Qt::Key_Backspace:
        // Backspace or Return with a command modifier is left unhandled so other handlers get it.
        if (command)
            return false;
        in->deleteBackward();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (command)
            return false;
        in->insertText(QStringLiteral("\n"));
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete:
        // Whether the key counts as handled is the input's answer.
        return in->handleKeyCommand(key, modifiers);
    default:
        break;
    }
    // Keys without text, such as modifiers alone or function keys, are not handled.
    if (command || text.isEmpty())
        return false;
    if (!isTypable(text))
        return false; // Escape, Tab and other control characters
    in->insertText(text);
    return true;
}

void Keyboard::typeText(const QString& text)
{
    // Split by grapheme clusters: an e followed by a combining accent, or a flag made of two code
    // points, goes to insertText as one piece.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int start = 0;
    while (start < text.size()) {
        int end = int(finder.toNextBoundary());
        // At the end the finder gives no further boundary, so the remaining text is taken whole
        // and the loop always ends.
        if (end <= start)
            end = int(text.size());
        const QString character = text.mid(start, end - start);
        // Each cluster is delivered in its own run-loop turn, as separate presses.
        RunLoop::main().performTurn([&] { deliverText(character); });
        start = end;
    }
}

void Keyboard::pressBackspace()
{
    RunLoop::main().performTurn([&] { deliverBackspace(); });
}

void Keyboard::pressReturn()
{
    RunLoop::main().performTurn([&] { deliverText(QStringLiteral("\n")); });
}

void Keyboard::pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    RunLoop::main().performTurn([&] { deliverKey(key, modifiers, QString()); });
}

void Keyboard::pressHideKey()
{
    RunLoop::main().performTurn([&] { deliverHide(); });
}

bool Keyboard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Typing into a text input wins over the window's shortcuts for the same keys.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Accepting the override makes Qt send the key on as a KeyPress instead of firing a window
        // shortcut; only plain typing and the caret keys claim this.
        if (input() && !command
            && (!key->text().isEmpty() || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right
                || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Home
                || key->key() == Qt::Key_End)) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        if (!input())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        bool handled = false;
        // The delivery runs inside a run-loop turn; its answer comes back through the reference
        // capture.
        RunLoop::main().performTurn([&] { handled = deliverKey(key->key(), key->modifiers(), key->text()); });
        if (handled)
            event->accept();
        // Unhandled keys return false, so the view and its shortcuts still see them.
        return handled;
    }
    case QEvent::InputMethod: {
        if (!input())
            return false;
        const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
        // Only committed text is delivered; the event is accepted even when nothing was committed.
        if (!commit.isEmpty())
            RunLoop::main().performTurn([&] { deliverText(commit); });
        event->accept();
        return true;
    }
    case QEvent::InputMethodQuery: {
        KeyInput* in = input();
        if (!in)
            return false;
        auto* query = static_cast<QInputMethodQueryEvent*>(event);
        if (query->queries() & Qt::ImEnabled)
            query->setValue(Qt::ImEnabled, true);
        if (query->queries() & Qt::ImHints) {
            // Secure entry asks for hidden, sensitive text without prediction; otherwise no hints.
            const bool secure = in->textInputTraits().secureTextEntry;
            query->setValue(Qt::ImHints,
                int(secure ? Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                           : Qt::ImhNone));
        }
        if (query->queries() & Qt::ImCursorRectangle) {
            const QRectF caret = in->caretRectInWindow();
            auto* view = m_window ? m_window->graphicsView() : nullptr;
            // The caret goes from window to scene to view coordinates; a null caret leaves the
            // value unset.
            if (view && !Geometry::isNull(caret))
                query->setValue(Qt::ImCursorRectangle,
                    view->mapFromScene(m_window->mapRectToScene(caret)).boundingRect());
        }
        event->accept();
        return true;
    }
    default:
        // Every other event goes on to its target unchanged.
        return QObject::eventFilter(watched, event);
    }
}
