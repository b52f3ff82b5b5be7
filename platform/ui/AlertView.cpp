/*
 * Shows modal alerts above a window. stageFor makes, or reuses, an alert-level overlay layer with
 * a dim background that holds one stage view, which is turned and sized with the interface
 * orientation; alerts are subviews of the stage, centred and raised clear of the keyboard. A
 * shared list of shown alerts keeps their order: showing hides the older ones, dismissing shows
 * the newest one still waiting, and the last to go takes the layer with it. show builds the
 * buttons from the titles, fades in and tells the delegate; a tap reports the click and then
 * dismisses, sending the will message at once and the did message after the fade.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/OverlayButtons.h"
#include "platform/ui/OverlayLayer.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <cmath>
#include <map>
#include <optional>

namespace {

constexpr double kMessageTop = 45; // where the message starts below a one-line title
constexpr double kTitleGap = 8;
constexpr double kAlertCornerRadius = 10;
constexpr double kKeyboardGap = 10; // between an alert and the keyboard or the status strip

// Shown alerts, oldest first. QPointer entries turn null when an alert is destroyed, and
// visibleAlerts skips those.
QList<QPointer<AlertView>>& shownAlerts()
{
    static QList<QPointer<AlertView>> alerts;
    return alerts;
}

// The layer holding a window's alerts, and in it a stage turned with the interface; the keyboard's
// frame (window coordinates, null while hidden), which the alerts keep clear of.
struct Host {
    // Weak pointers, so the host keeps neither alive; once the layer has been released, lock fails
    // and stageFor builds a new one.
    std::weak_ptr<OverlayLayer> layer;
    std::weak_ptr<View> stage;
    QRectF keyboard;
    NotificationCenter::Registration keyboardShows, keyboardHides;
};

// Keyed by window; operator[] creates an empty entry on first lookup.
std::map<const Window*, Host>& hosts()
{
    static std::map<const Window*, Host> all;
    return all;
}

// Centred in the interface (the alert's own transform applied on top), but moved up as far as
// needed for the keyboard to leave it whole, never under the status strip.
void placeAlert(View* alert, const View* stage, const QRectF& keyboard)
{
    QPointF center = stage->bounds().center();
    if (!keyboard.isNull()) {
        // The keyboard frame is in window coordinates; converting it into the turned stage gives
        // its top in interface terms.
        const double keyboardTop = stage->convertRectFromView(keyboard, nullptr).top();
        const QSizeF size = alert->bounds().size();
        // The alert's extent as drawn: its transform applied around the proposed centre.
        const QRectF shown = alert->transform()
                                 .mapRect(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()))
                                 .translated(center);
        // Example: a shown bottom of 300 against a keyboard top of 264 gives rise 300 - 254 = 46;
        // with room 70 the alert moves up 46, with room 30 only 30, and with negative room not at
        // all.
        const double rise = shown.bottom() - (keyboardTop - kKeyboardGap);
        const double room = shown.top() - (Window::kStatusBarHeight + kKeyboardGap);
        if (rise > 0)
            center.ry() -= std::max(0.0, std::min(rise, room));
    }
    alert->setCenter(center);
}

void placeAlerts(View* stage, const QRectF& keyboard)
{
    for (const auto& alert : stage->subviews())
        placeAlert(alert.get(), stage, keyboard);
}

void placeStage(View* stage, int orientation, const QRectF& keyboard)
{
    // The stage takes the interface's transform and size for the orientation. Its centre is always
    // at the centre of interfaceSize(1), so turning changes only transform and bounds.
    stage->setTransform(Window::rootTransformForOrientation(orientation));
    stage->setBounds(QRectF(QPointF(0, 0), Window::interfaceSize(orientation)));
    stage->setCenter(QRectF(QPointF(0, 0), Window::interfaceSize(1)).center());
    placeAlerts(stage, keyboard);
}

QRectF shownKeyboard(const Window* window)
{
    const Keyboard* keyboard = Keyboard::forWindow(window);
    // A null rectangle, when there is no keyboard or it is hidden, is what placeAlert treats as no
    // keyboard.
    return keyboard && keyboard->isShown() ? keyboard->frame() : QRectF();
}

// The alerts move with the keyboard as it slides.
void followKeyboard(Window* window, Host& host, OverlayLayer* layer)
{
    auto follow = [window](const Notification& note, bool shows) {
        // The window's entry is read afresh at each notification, so it sees whatever stage and
        // keyboard the host holds by then.
        Host& current = hosts()[window];
        // The end frame places the alerts where the keyboard comes to rest, animated over the
        // keyboard's own duration.
        current.keyboard = shows ? note.userInfo.value(KeyboardFrameEndUserInfoKey).toRectF() : QRectF();
        if (auto stage = current.stage.lock())
            ViewAnimation::animate(note.userInfo.value(KeyboardAnimationDurationUserInfoKey).toDouble(),
                [&] { placeAlerts(stage.get(), current.keyboard); });
    };
    auto& center = NotificationCenter::defaultCenter();
    host.keyboardShows = center.addObserver(Guard(layer), KeyboardWillShowNotification, window,
        [follow](const Notification& note) { follow(note, true); });
    host.keyboardHides = center.addObserver(Guard(layer), KeyboardWillHideNotification, window,
        [follow](const Notification& note) { follow(note, false); });
}

std::shared_ptr<View> stageFor(Window* window)
{
    Host& host = hosts()[window];
    auto layer = host.layer.lock();
    auto stage = host.stage.lock();
    // Reuse needs both views alive and the layer still in this window. An alpha below 1 means the
    // last alert's dismissal was fading the layer out; fading back in, with the new alert on the
    // list, also stops finish from removing the layer.
    if (layer && stage && layer->window() == window) {
        if (layer->alpha() < 1)
            ViewAnimation::animate(AlertView::kShowDuration, [&] { layer->setAlpha(1); });
        return stage;
    }
    layer = std::make_shared<OverlayLayer>(OverlayLayer::AlertLevel);
    layer->setBackgroundColor(QColor(0, 0, 0, 90));
    stage = std::make_shared<View>();
    // Replaces the whole entry, including the old observer registrations, and starts from the
    // keyboard as it is now.
    host = Host { layer, stage, shownKeyboard(window), {}, {} };
    // Placed and transparent before it appears, so the fade is the only visible animation.
    ViewAnimation::performWithoutAnimation([&] {
        placeStage(stage.get(), window->interfaceOrientation(), host.keyboard);
        layer->addSubview(stage);
        layer->setAlpha(0);
    });
    layer->showInWindow(window);
    ViewAnimation::animate(AlertView::kShowDuration, [&] { layer->setAlpha(1); });
    // The alerts turn with the interface, inside its rotation animation.
    QObject::connect(
        window, &Window::interfaceWillRotate, layer.get(), [window](int, int to, double duration) {
            const Host& current = hosts()[window];
            if (auto shown = current.stage.lock())
                ViewAnimation::animate(duration, [&] { placeStage(shown.get(), to, current.keyboard); });
        });
    followKeyboard(window, host, layer.get());
    return stage;
}

Window* alertWindow()
{
    // Prefers the application's window and falls back to the key window; null when there is
    // neither.
    if (Application* app = Application::instance(); app && app->window())
        return app->window();
    return Window::keyWindow();
}

} // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
    const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : View(QRectF(0, 0, kWidth, 0))
    , m_title(title)
    , m_message(message)
    , m_delegate(delegate)
{
    // Added first, the cancel button gets index 0 when given; the others follow in order.
    if (!cancelButtonTitle.isEmpty())
        m_cancelIndex = addButtonWithTitle(cancelButtonTitle);
    for (const QString& other : otherButtonTitles)
        addButtonWithTitle(other);
    // Title and message differ only in size and weight; zero lines with word wrap let them grow to
    // whatever height computeLayout measures.
    auto label = [](double size, bool bold) {
        auto l = std::make_shared<Label>();
        l->setFont(bold ? Font::boldSystemFontOfSize(size) : Font::systemFontOfSize(size));
        l->setTextColor(Qt::white);
        l->setShadowColor(QColor(0, 0, 0, 128));
        l->setShadowOffset(QSizeF(0, -1));
        l->setTextAlignment(TextAlignment::Center);
        l->setNumberOfLines(0);
        l->setLineBreakMode(LineBreakMode::WordWrap);
        return l;
    };
    m_titleLabel = label(18, true);
    m_messageLabel = label(16, false);
    m_titleLabel->setText(title);
    m_messageLabel->setText(message);
    addSubview(m_titleLabel);
    addSubview(m_messageLabel);
    // Sized before showing, so sizeThatFits and frames are right even for an alert never shown.
    setBounds(QRectF(0, 0, kWidth, computeLayout().height));
}

AlertView::~AlertView()
{
    shownAlerts().removeAll(this);
}

void AlertView::setTitle(const QString& title)
{
    m_title = title;
    m_titleLabel->setText(title);
    setNeedsLayout();
}

void AlertView::setMessage(const QString& message)
{
    m_message = message;
    m_messageLabel->setText(message);
    setNeedsLayout();
}

int AlertView::addButtonWithTitle(const QString& title)
{
    m_titles << title;
    return int(m_titles.size()) - 1;
}

QString AlertView::buttonTitleAtIndex(int index) const
{
    // Out of range gives an empty string.
    return index >= 0 && index < m_titles.size() ? m_titles[index] : QString();
}

void AlertView::setCancelButtonIndex(int index)
{
    // An index out of range means no cancel button.
    m_cancelIndex = index >= 0 && index < m_titles.size() ? index : -1;
}

int AlertView::firstOtherButtonIndex() const
{
    // With cancel at 0 and three titles this is 1; with only a cancel button it is -1.
    for (int i = 0; i < m_titles.size(); ++i)
        if (i != m_cancelIndex)
            return i;
    return -1;
}

Button* AlertView::buttonAtIndex(int index) const
{
    // Buttons exist only from show on, so nothing is returned while not shown.
    if (!m_visible || index < 0 || size_t(index) >= m_buttons.size())
        return nullptr;
    return m_buttons[size_t(index)].get();
}

QList<AlertView*> AlertView::visibleAlerts()
{
    QList<AlertView*> out;
    for (const auto& alert : shownAlerts())
        if (alert)
            out << alert.data();
    return out;
}

// ---------------------------------------------------------------------------------------------
// Layout

AlertView::Layout AlertView::computeLayout() const
{
    Layout l;
    const double textWidth = kWidth - 2 * kSideMargin;
    double y = kMargin;
    if (!m_title.isEmpty()) {
        const double h = std::ceil(m_titleLabel->sizeThatFits(QSizeF(textWidth, 0)).height());
        l.title = QRectF(kSideMargin, y, textWidth, h);
        y += h + kTitleGap;
        // Under a one-line title the message starts where callers expect room for a field.
        y = std::max(y, h <= m_titleLabel->font().lineHeight() + 1 ? kMessageTop : y);
    }
    if (!m_message.isEmpty()) {
        const double h = std::ceil(m_messageLabel->sizeThatFits(QSizeF(textWidth, 0)).height());
        l.message = QRectF(kSideMargin, y, textWidth, h);
        y += h;
    }
    // The bottom margin under the text is added only when there is text.
    if (!m_title.isEmpty() || !m_message.isEmpty())
        y += kMargin;
    const int n = int(m_titles.size());
    // Only exactly two buttons are tried side by side; any other count is stacked.
    const std::optional<std::pair<double, double>> side = n == 2 ? sideBySideWidths(textWidth) : std::nullopt;
    if (side) {
        // The cancel button on the left.
        l.buttons = { QRectF(kSideMargin, y, side->first, kButtonHeight),
            QRectF(kSideMargin + side->first + kButtonSpacing, y, side->second, kButtonHeight) };
        y += kButtonHeight;
    } else {
        for (int i = 0; i < n; ++i) {
            l.buttons.push_back(QRectF(kSideMargin, y, textWidth, kButtonHeight));
            // Spacing goes between buttons, none after the last: three buttons take 3 *
            // kButtonHeight + 2 * kButtonSpacing.
            y += kButtonHeight + (i + 1 < n ? kButtonSpacing : 0);
        }
    }
    l.height = y + kMargin;
    return l;
}

std::optional<std::pair<double, double>> AlertView::sideBySideWidths(double textWidth) const
{
    // Halves when both titles fit them; else each as wide as its title needs and the room left
    // shared out; else the buttons go one above the other.
    const Font font = Font::boldSystemFontOfSize(kButtonFontSize);
    const double room = textWidth - kButtonSpacing;
    const double first = std::ceil(StringDrawing::sizeWithFont(m_titles[0], font).width()) + 2 * kButtonTitlePadding;
    const double second = std::ceil(StringDrawing::sizeWithFont(m_titles[1], font).width()) + 2 * kButtonTitlePadding;
    // Example with room 240: titles needing 100 and 90 get 120 each; needing 150 and 70 (220 in
    // all) each gets half of the 20 left, so 160 and 80; needing 150 and 100 exceed 240 and stack.
    if (first <= room / 2 && second <= room / 2)
        return std::pair(room / 2, room / 2);
    if (first + second > room)
        return std::nullopt;
    const double extra = (room - first - second) / 2;
    return std::pair(first + extra, second + extra);
}

QSizeF AlertView::sizeThatFits(const QSizeF&) const
{
    return { kWidth, computeLayout().height };
}

void AlertView::layoutSubviews()
{
    const Layout l = computeLayout();
    m_titleLabel->setHidden(m_title.isEmpty());
    m_messageLabel->setHidden(m_message.isEmpty());
    // An empty text gets a hidden label with an empty frame.
    m_titleLabel->setFrame(l.title.isNull() ? QRectF() : l.title);
    m_messageLabel->setFrame(l.message.isNull() ? QRectF() : l.message);
    // Before show there are no buttons, so only the labels are placed.
    for (size_t i = 0; i < m_buttons.size() && i < l.buttons.size(); ++i)
        if (m_buttons[i])
            m_buttons[i]->setFrame(l.buttons[i]);
}

void AlertView::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    // Inset by 1 so the 2-wide stroke stays inside the bounds; presentation bounds follow an
    // animation in progress.
    const QRectF b = (presentation ? presentationBounds() : bounds()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(b, kAlertCornerRadius, kAlertCornerRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow is the same shape drawn 4 lower, before the fill covers all but its lower edge.
    painter.fillPath(path.translated(0, 4), QColor(0, 0, 0, 90));
    QLinearGradient fill(b.topLeft(), b.bottomLeft());
    fill.setColorAt(0, QColor(40, 66, 130, 240));
    fill.setColorAt(0.3, QColor(18, 40, 98, 240));
    fill.setColorAt(1, QColor(10, 26, 72, 240));
    painter.fillPath(path, fill);
    painter.setPen(QPen(QColor(255, 255, 255, 220), 2));
    painter.drawPath(path);
    painter.restore();
}

// Left empty, so a touch on the alert away from its buttons does nothing and the base View
// handling is not run.
void AlertView::touchesBegan(const TouchSet&, Event*)
{
}

void AlertView::touchesMoved(const TouchSet&, Event*)
{
}

void AlertView::touchesEnded(const TouchSet&, Event*)
{
}

void AlertView::touchesCancelled(const TouchSet&, Event*)
{
}

// ---------------------------------------------------------------------------------------------
// Showing and answers

void AlertView::buildButtons()
{
    // Old buttons are removed, so each showing rebuilds from the current titles and cancel index.
    for (const auto& button : m_buttons)
        button->removeFromSuperview();
    m_buttons.clear();
    for (int i = 0; i < m_titles.size(); ++i) {
        auto button = OverlayButtons::make(m_titles[i],
            i == m_cancelIndex ? OverlayButtons::Kind::AlertCancel : OverlayButtons::Kind::Alert);
        button->addTarget(
            Guard(this), [this, i] { buttonTapped(i); }, ControlEventTouchUpInside);
        addSubview(button);
        m_buttons.push_back(std::move(button));
    }
}

void AlertView::show()
{
    // A second show while shown is ignored with a warning.
    if (m_visible) {
        qWarning("AlertView: already shown");
        return;
    }
    Window* window = alertWindow();
    if (!window) {
        qWarning("AlertView: no window to show in");
        return;
    }
    // shared_from_this needs the alert to be owned by a shared_ptr; self is what the stage is
    // given to hold.
    const auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    const std::shared_ptr<View> stage = stageFor(window);
    buildButtons();
    // Older alerts wait below the newest.
    for (AlertView* older : visibleAlerts())
        ViewAnimation::performWithoutAnimation([&] { older->setHidden(true); });
    m_visible = true;
    // Reset so didPresentAlertView is sent once per showing.
    m_presented = false;
    shownAlerts() << QPointer<AlertView>(this);
    ViewAnimation::performWithoutAnimation([&] {
        setHidden(false);
        setUserInteractionEnabled(true);
        // Recomputed from the current text and buttons, then placed and laid out without animation
        // and left transparent for the fade-in.
        setBounds(QRectF(QPointF(0, 0), QSizeF(kWidth, computeLayout().height)));
        stage->addSubview(self);
        placeAlert(this, stage.get(), hosts()[window].keyboard);
        layoutIfNeeded();
        setAlpha(0);
    });
    if (m_delegate)
        m_delegate->willPresentAlertView(this);
    // The delegate may have dismissed the alert in willPresentAlertView; then there is no fade-in.
    if (!m_visible)
        return;
    ViewAnimation::animate(
        kShowDuration, 0, AnimationCurve::EaseOut, [&] { setAlpha(1); },
        [self](bool) {
            // Skipped if dismissed before the fade ended, or if already reported.
            if (!self->m_visible || self->m_presented)
                return;
            self->m_presented = true;
            if (self->m_delegate)
                self->m_delegate->didPresentAlertView(self.get());
        });
}

void AlertView::buttonTapped(int index)
{
    // Taps after dismissal are ignored.
    if (!m_visible)
        return;
    // Keeps the alert alive should the delegate drop its last reference during the call.
    const auto self = shared_from_this();
    if (m_delegate)
        m_delegate->alertViewClickedButtonAtIndex(this, index);
    // The delegate may already have dismissed it; then there is no second dismissal.
    if (m_visible)
        dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, bool animated)
{
    if (!m_visible)
        return;
    const auto self = std::static_pointer_cast<AlertView>(shared_from_this());
    // Cleared before any delegate call, so calls back into this alert return early.
    m_visible = false;
    shownAlerts().removeAll(this);
    ViewAnimation::performWithoutAnimation([&] { setUserInteractionEnabled(false); });
    // The newest alert still waiting shows again.
    const QList<AlertView*> waiting = visibleAlerts();
    if (!waiting.isEmpty())
        ViewAnimation::performWithoutAnimation([&] { waiting.last()->setHidden(false); });
    if (m_delegate)
        m_delegate->alertViewWillDismissWithButtonIndex(this, buttonIndex);

    // Captures self so the alert outlives the animation. The layer is found as the stage's
    // superview before the alert is removed from the stage.
    auto finish = [self, buttonIndex] {
        std::shared_ptr<OverlayLayer> layer;
        if (View* stage = self->superview())
            layer = std::dynamic_pointer_cast<OverlayLayer>(
                stage->superview() ? stage->superview()->shared_from_this() : nullptr);
        ViewAnimation::performWithoutAnimation([&] {
            self->removeFromSuperview();
            // Alpha goes back to 1 after removal.
            self->setAlpha(1);
        });
        // The last alert gone, the layer goes too.
        if (layer && visibleAlerts().isEmpty())
            layer->removeFromSuperview();
        if (self->m_delegate)
            self->m_delegate->alertViewDidDismissWithButtonIndex(self.get(), buttonIndex);
    };
    // Without animation, or when no longer in a window, the alert finishes at once and didDismiss
    // is sent straight away.
    if (!animated || !window()) {
        finish();
        return;
    }
    ViewAnimation::animate(
        kDismissDuration, 0, AnimationCurve::EaseIn,
        [&] {
            setAlpha(0);
            // Only the last alert fades the layer with it; stageFor fades it back in if a new
            // alert arrives meanwhile.
            if (visibleAlerts().isEmpty())
                if (View* stage = superview(); stage && stage->superview())
                    stage->superview()->setAlpha(0);
        },
        [finish](bool) { finish(); });
}
