/*
 * Builds and runs the posting sheet: the constructor lays the compose sheet over a dimmed
 * backdrop, subscribes to keyboard and session notifications, and slides the sheet in on the next
 * run-loop turn. Send either posts the image and message through the session's client or signs in
 * first. Session notifications and request callbacks then resume the post, retry it once after an
 * authorization refusal, or report the failure. m_awaitingLogin, m_sendButtonTaped and
 * m_reloginUsed carry that state between callbacks. m_isAnimating stops keyboard and layout moves
 * from fighting the opening and closing animations.
 */
#include "sharing/FacebookView.h"

#include "core/ui_common/ImageAdditions.h"
#include "core/ui_common/LabeledButton.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StretchableImage.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewAnimation.h"
#include "sharing/GradiantView.h"
#include "sharing/SocialNetworkSession.h"
#include "sharing/SystemSound.h"

#include <QDebug>
#include <algorithm>

namespace {

constexpr QColor kCancelGrey(138, 138, 138), kTitleGrey(111, 111, 111), kStatusGrey(114, 114, 114),
    kStatusShadow(231, 231, 231);
constexpr double kSpinnerGap = 0;

// Every sheet label shares a transparent background and a shadow one point below the text.
std::shared_ptr<Label> sheetLabel(const QRectF& frame, const Font& font, const QColor& color, const QColor& shadow)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setShadowColor(shadow);
    label->setShadowOffset(QSizeF(0, 1));
    label->setBackgroundColor(Qt::transparent);
    return label;
}

} // namespace

FacebookView::FacebookView(const QRectF& frame, SocialNetworkSession* session)
    : View(frame)
    , m_session(session ? *session : SocialNetworkSession::shared())
    , m_playSound([] { SystemSound::play(QStringLiteral("zoom"), QStringLiteral("wav")); })
{
    setBackgroundColor(Qt::transparent);
    m_backgroundGradiantView = std::make_shared<GradiantView>(bounds());
    m_backgroundGradiantView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_backgroundGradiantView->setAlpha(0);
    addSubview(m_backgroundGradiantView);
    buildSheet();
    const QSizeF size = m_baseView->bounds().size();
    // The sheet starts centred horizontally just below the bottom edge, so the opening animation
    // slides it up; with bounds 1024×768 and a 563×216 sheet it starts at (230.5, 768).
    m_baseView->setFrame(QRectF(QPointF(bounds().width() / 2 - size.width() / 2, bounds().height()), size));
    showLoginStatus();
    observe();
    m_textView->becomeFirstResponder();
    // Deferred to a later turn so the view can be in a window by then; startingAnimation retries
    // the focus there.
    RunLoop::main().performAfterDelay(this, 0, [this] { startingAnimation(); });
}

FacebookView::~FacebookView()
{
    // Detaching the delegate keeps a menu that is still open from calling back into a destroyed
    // view.
    cancelNotification();
    if (m_loginMenu)
        m_loginMenu->setDelegate(nullptr);
}

View* FacebookView::baseView() const
{
    return m_baseView.get();
}

void FacebookView::buildSheet()
{
    const QImage sheet = ImageAdditions::imageFromFile(QStringLiteral("facebook-ui.png"));
    m_baseView = std::make_shared<ImageView>(sheet);
    // A fallback size when the picture fails to load, so the bw/bh-based layout below still has
    // sizes to work from.
    if (sheet.isNull())
        m_baseView->setFrame(QRectF(0, 0, 563, 216));
    // Stays off until the opening animation's completion turns it on.
    m_baseView->setUserInteractionEnabled(false);
    addSubview(m_baseView);
    const double bw = m_baseView->bounds().width(), bh = m_baseView->bounds().height();

    const QString cancel = localized(QStringLiteral("Cancel"));
    // Cancel is at least 64 wide, or else its caption plus 20 of padding; a 50-wide caption gives
    // 70.
    const double cancelWidth = std::max(64.0,
        StringDrawing::sizeWithFont(cancel, Font::boldSystemFontOfSize(13)).width() + 20);
    m_cancelButton = std::make_shared<LabeledButton>(QRectF(18, 15, cancelWidth, 29));
    m_cancelButton->captionLabel()->setText(cancel);
    m_cancelButton->captionLabel()->setTextColor(kCancelGrey);
    m_cancelButton->captionLabel()->setShadowColor(Qt::white);
    m_cancelButton->captionLabel()->setShadowOffset(QSizeF(0, 1));
    m_cancelButton->captionLabel()->setFrame(m_cancelButton->captionLabel()->frame().translated(0, 1));
    m_cancelButton->setBackgroundImage(
        StretchableImage::withLeftCapWidth(ImageAdditions::imageFromFile(QStringLiteral("fb-cancel-button.png")), 10, 0),
        ControlStateNormal);
    m_cancelButton->addTarget(Guard(this), [this] { cancelButtonAction(); }, ControlEventTouchUpInside);
    m_baseView->addSubview(m_cancelButton);

    // Send's right edge ends at bw - 18, matching Cancel's 18 inset on the left.
    m_sendButton = std::make_shared<LabeledButton>(QRectF(bw - 82, 15, 64, 29));
    m_sendButton->setImage(ImageAdditions::imageFromFile(QStringLiteral("fb-post-button.png")), ControlStateNormal);
    m_sendButton->captionLabel()->setText(localized(QStringLiteral("Send")));
    m_sendButton->captionLabel()->setFrame(m_sendButton->captionLabel()->frame().translated(0, 1));
    m_sendButton->addTarget(Guard(this), [this] { sendButtonAction(); }, ControlEventTouchUpInside);
    m_baseView->addSubview(m_sendButton);

    m_textView = std::make_shared<TextView>(QRectF(11, 47, 541, 120));
    m_textView->setBackgroundColor(Qt::transparent);
    m_textView->setFont(Font::systemFontOfSize(23));
    m_baseView->addSubview(m_textView);

    m_facebookTitle = sheetLabel(QRectF(bw / 2 - 150, 15, 300, 29), Font::boldSystemFontOfSize(20), kTitleGrey, Qt::white);
    m_facebookTitle->setText(QStringLiteral("Facebook"));
    m_facebookTitle->setTextAlignment(TextAlignment::Center);
    m_baseView->addSubview(m_facebookTitle);

    // Shares the title's frame because showMessage swaps it in for the title while the spinner
    // runs.
    m_messageLabel = sheetLabel(m_facebookTitle->frame(), Font::boldSystemFontOfSize(18), kTitleGrey, Qt::white);
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setHidden(true);
    m_baseView->addSubview(m_messageLabel);

    m_settingsButton = Button::buttonWithType(ButtonType::Custom);
    m_settingsButton->setFrame(QRectF(46, bh - 39, 20, 20));
    m_settingsButton->setImage(ImageAdditions::imageFromFile(QStringLiteral("fb-settings.png")), ControlStateNormal);
    m_settingsButton->addTarget(Guard(this), [this] { settingsButtonAction(); }, ControlEventTouchUpInside);
    m_baseView->addSubview(m_settingsButton);

    // Only the vertical positions matter here; setLoginStatusText sets the x and width of the
    // status text, the user name and the settings button.
    m_loginStatusLabel = sheetLabel(QRectF(48, bh - 41, 200, 20), Font::systemFontOfSize(12), kStatusGrey, kStatusShadow);
    m_baseView->addSubview(m_loginStatusLabel);
    m_userNameLabel = sheetLabel(QRectF(46, bh - 40, 200, 20), Font::boldSystemFontOfSize(11), kStatusGrey, kStatusShadow);
    m_baseView->addSubview(m_userNameLabel);

    m_spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
    m_spinner->setHidden(true);
    m_baseView->addSubview(m_spinner);
}

void FacebookView::observe()
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    // Each registration is kept in m_observers, and cancelNotification empties that vector.
    auto on = [&](const QString& name, const void* sender, std::function<void()> handler) {
        m_observers.push_back(center.addObserver(Guard(this), name, sender, [handler](const Notification&) { handler(); }));
    };
    on(KeyboardWillShowNotification, nullptr, [this] { keyboardWasShown(); });
    on(KeyboardWillHideNotification, nullptr, [this] { keyboardWillHide(); });
    // The session's address is used as the sender, so only that session's notifications reach this
    // view.
    const void* session = &m_session;
    on(QString::fromLatin1(SocialNetworkSession::kDidNotLogin), session, [this] { facebookLoginFailed(); });
    on(QString::fromLatin1(SocialNetworkSession::kDidLogin), session, [this] { facebookDidLogin(); });
    on(QString::fromLatin1(SocialNetworkSession::kDidLogout), session, [this] { facebookDidLogout(); });
    on(QString::fromLatin1(SocialNetworkSession::kFetchUserInfoPassed), session, [this] { facebookFetchUserNamedPassed(); });
    on(QString::fromLatin1(SocialNetworkSession::kFetchUserInfoFailed), session, [this] { facebookFetchUserNamedFailed(); });
}

void FacebookView::cancelNotification()
{
    m_observers.clear();
}

void FacebookView::showLoginStatus()
{
    if (m_session.isSessionValid())
        setLoginStatusText(localized(QStringLiteral("LoggedInAs")), m_session.facebookUserName());
    else
        setLoginStatusText(localized(QStringLiteral("NotLoggedIn")), QString());
}

// --- place and animations

QRectF FacebookView::sheetPlace() const
{
    // Centred horizontally and kRaise above the vertical centre. In landscape with the keyboard
    // up, the sheet is centred in the space above the keyboard instead; for W=1024, H=768 and a
    // 216-high sheet this gives y = (768-352)/2 - 108 = 100, against 384 - 108 - 100 = 176
    // otherwise.
    const double W = bounds().width(), H = bounds().height();
    const QSizeF size = m_baseView->bounds().size();
    double y = H / 2 - size.height() / 2 - kRaise;
    if (W >= H && m_keyboardShown)
        y = (H - kLandscapeKeyboardHeight) / 2 - size.height() / 2;
    return QRectF(QPointF(W / 2 - size.width() / 2, y), size);
}

// The flag is not read; callers that want motion wrap this call in an animation block.
void FacebookView::setBaseViewPosition(bool)
{
    m_baseView->setFrame(sheetPlace());
}

void FacebookView::startingAnimation()
{
    // Made before it was added to a window: the message takes the keyboard now.
    if (window() && !m_textView->isFirstResponder())
        m_textView->becomeFirstResponder();
    // While this is true, keyboard notifications and layoutSubviews leave the sheet alone.
    m_isAnimating = true;
    ViewAnimation::animate(
        kOpenDuration, 0, AnimationCurve::EaseOut,
        [this] {
            m_backgroundGradiantView->setAlpha(1);
            setBaseViewPosition(true);
        },
        [this](bool) {
            m_baseView->setUserInteractionEnabled(true);
            m_isAnimating = false;
        },
        Guard(this));
}

void FacebookView::endingAnimation()
{
    m_isAnimating = true;
    // Interaction is turned off before the keyboard resigns, and the keyboard-hide notification
    // that follows is ignored because m_isAnimating is already true.
    m_baseView->setUserInteractionEnabled(false);
    m_textView->resignFirstResponder();
    ViewAnimation::animate(
        kCloseDuration, 0, AnimationCurve::Linear,
        [this] {
            m_backgroundGradiantView->setAlpha(0);
            QRectF frame = m_baseView->frame();
            // Below the bottom edge, layoutSubviews no longer tries to move the sheet back into
            // place.
            frame.moveTop(bounds().height());
            m_baseView->setFrame(frame);
        },
        [this](bool) {
            // Notifications stop before removal, so no handler reaches a view that is on its way
            // out.
            cancelNotification();
            m_isAnimating = false;
            // The superview may hold the last reference: leave on a later turn.
            RunLoop::main().performAfterDelay(this, 0, [this] { removeFromSuperview(); });
        },
        Guard(this));
}

void FacebookView::cancelButtonAction()
{
    endingAnimation();
}

void FacebookView::keyboardWasShown()
{
    // Repeated notifications, or ones that arrive during open or close, change nothing.
    if (m_keyboardShown || m_isAnimating)
        return;
    m_keyboardShown = true;
    ViewAnimation::animate(ViewAnimation::kDefaultDuration, [this] { setBaseViewPosition(true); }, {}, Guard(this));
}

void FacebookView::keyboardWillHide()
{
    if (!m_keyboardShown || m_isAnimating)
        return;
    m_keyboardShown = false;
    ViewAnimation::animate(ViewAnimation::kDefaultDuration, [this] { setBaseViewPosition(true); }, {}, Guard(this));
}

void FacebookView::layoutSubviews()
{
    View::layoutSubviews();
    if (m_isAnimating)
        return;
    // Re-places the sheet (after a rotation, for example) only while it is on screen; a sheet slid
    // off below keeps its place.
    if (m_baseView->frame() != sheetPlace() && m_baseView->frame().top() < bounds().height())
        ViewAnimation::animate(ViewAnimation::kDefaultDuration, [this] { setBaseViewPosition(true); }, {}, Guard(this));
}

// --- status row and progress text

void FacebookView::setLoginStatusText(const QString& text, const QString& userName)
{
    m_loginStatusLabel->setText(text);
    QRectF status = m_loginStatusLabel->frame();
    // The user name begins right after the status text (4 points of slack), and the settings
    // button sits 4 points after the name; a status 80 wide from x=48 ends at 132, where the name
    // starts.
    status.setWidth(StringDrawing::sizeWithFont(text, m_loginStatusLabel->font()).width() + 4);
    m_loginStatusLabel->setFrame(status);
    m_userNameLabel->setText(userName);
    QRectF name = m_userNameLabel->frame();
    name.moveLeft(status.right());
    // An empty name has zero width, which puts the settings button 4 points after the status text.
    name.setWidth(StringDrawing::sizeWithFont(userName, m_userNameLabel->font()).width());
    m_userNameLabel->setFrame(name);
    QRectF settings = m_settingsButton->frame();
    settings.moveLeft(name.right() + 4);
    m_settingsButton->setFrame(settings);
}

void FacebookView::showMessage(const QString& text)
{
    m_messageLabel->setText(text);
    const QRectF label = m_messageLabel->frame();
    const double textWidth = StringDrawing::sizeWithFont(text, m_messageLabel->font()).width();
    const QSizeF spinner = m_spinner->bounds().size();
    // Puts the spinner just left of the centred text: label centre 281.5, text 100 wide and
    // spinner 20 wide give a spinner centre x of 211.5.
    m_spinner->setCenter(QPointF(label.center().x() - textWidth / 2 - spinner.width() - kSpinnerGap, label.center().y()));
    m_messageLabel->setHidden(false);
    m_spinner->setHidden(false);
    m_spinner->startAnimating();
    m_facebookTitle->setHidden(true);
}

void FacebookView::hideMessage()
{
    m_messageLabel->setHidden(true);
    m_spinner->setHidden(true);
    m_spinner->stopAnimating();
    m_facebookTitle->setHidden(false);
}

// --- sending

void FacebookView::sendButtonAction()
{
    // Remembered so that facebookDidLogin can resume this send once sign-in completes.
    m_sendButtonTaped = true;
    m_baseView->setUserInteractionEnabled(false);
    if (m_session.isSessionValid()) {
        sendPost();
        showMessage(localized(QStringLiteral("Sending")));
    } else {
        // Set before authorize, so that a login notification delivered during that call can clear
        // it.
        m_awaitingLogin = true;
        m_session.authorize();
        if (m_awaitingLogin) // a sign-in that ended at once has said so already
            showMessage(localized(QStringLiteral("LoggingIn")));
    }
}

void FacebookView::sendPost()
{
    const QVariantMap parameters { { QStringLiteral("source"), QVariant::fromValue(m_imageToSend) },
        { QStringLiteral("message"), m_textView->text() } };
    // Passing this as the delegate makes the outcome arrive in requestDidLoad or requestDidFail.
    m_session.client().requestWithGraphPath(QStringLiteral("me/photos"), parameters, QStringLiteral("POST"), this);
}

void FacebookView::requestDidLoad(SocialNetworkRequest*, const QVariantMap&)
{
    hideMessage();
    // setSoundPlayer may have installed an empty function, which means silence.
    if (m_playSound)
        m_playSound();
    endingAnimation();
}

void FacebookView::requestDidFail(SocialNetworkRequest*, const SocialNetworkError& error)
{
    qWarning().noquote() << "The page could not be posted to the social network:" << error.message;
    m_baseView->setUserInteractionEnabled(true);
    // m_reloginUsed is only ever set here, so a view signs in again at most once after a refusal.
    // Because m_sendButtonTaped is still true, facebookDidLogin then sends the post again.
    if (error.isAuthorization() && !m_reloginUsed) {
        m_reloginUsed = true;
        m_awaitingLogin = true;
        m_session.logout();
        m_session.authorize();
        showMessage(localized(QStringLiteral("LoggingIn")));
        return;
    }
    reportFailure();
}

// The post is not sent again by itself: the user may press Send again.
void FacebookView::reportFailure()
{
    // Clearing both flags keeps a later login notification from reposting on its own.
    m_sendButtonTaped = false;
    m_awaitingLogin = false;
    hideMessage();
    m_baseView->setUserInteractionEnabled(true);
    auto alert = std::make_shared<AlertView>(QString(), localized(QStringLiteral("FacebookPostFailed")), nullptr,
        localized(QStringLiteral("OK")), QStringList());
    alert->show();
}

// --- session notifications

// The status keeps saying "not logged in" until the user's name arrives (or does not).
void FacebookView::facebookDidLogin()
{
    m_awaitingLogin = false;
    hideMessage();
    m_baseView->setUserInteractionEnabled(true);
    // Resumes the post that Send was waiting on.
    if (m_sendButtonTaped)
        sendButtonAction();
}

void FacebookView::facebookDidLogout()
{
    // During the re-login after a refusal, the logout notification must not hide the "LoggingIn"
    // message.
    if (!m_awaitingLogin)
        hideMessage();
    setLoginStatusText(localized(QStringLiteral("NotLoggedIn")), QString());
    m_baseView->setUserInteractionEnabled(true);
}

void FacebookView::facebookLoginFailed()
{
    m_baseView->setUserInteractionEnabled(true);
    setLoginStatusText(localized(QStringLiteral("NotLoggedIn")), QString());
    // Ends a pending Send; a login that fails with no Send pending only updates the status row.
    if (m_awaitingLogin || m_sendButtonTaped) {
        m_awaitingLogin = false;
        m_sendButtonTaped = false;
        hideMessage();
    }
}

void FacebookView::facebookFetchUserNamedPassed()
{
    setLoginStatusText(localized(QStringLiteral("LoggedInAs")), m_session.facebookUserName());
}

void FacebookView::facebookFetchUserNamedFailed()
{
    setLoginStatusText(localized(QStringLiteral("FacebookFailedToFetchUserInfo")), QString());
}

// --- login menu

void FacebookView::settingsButtonAction()
{
    // The previous menu is detached so its dismissal no longer reaches this view.
    if (m_loginMenu)
        m_loginMenu->setDelegate(nullptr);
    const bool valid = m_session.isSessionValid();
    // Besides Cancel there is a single choice, Logout or Login, depending on whether the session
    // is valid now.
    m_loginMenu = std::make_shared<ActionSheet>(QString(), this, localized(QStringLiteral("Cancel")),
        localized(valid ? QStringLiteral("Logout") : QStringLiteral("Login")), QStringList());
    if (m_actionSheetShown)
        m_actionSheetShown(m_loginMenu.get());
    m_loginMenu->showFromRect(m_settingsButton->bounds(), m_settingsButton.get(), true);
}

void FacebookView::actionSheetDidDismissWithButtonIndex(ActionSheet* sheet, int buttonIndex)
{
    // Dismissals of menus other than the current one are ignored.
    if (sheet != m_loginMenu.get())
        return;
    // The menu is moved into a lambda that runs later, because it is still calling this delegate
    // and must stay alive until that call returns.
    RunLoop::main().performAfterDelay(this, 0, [gone = std::move(m_loginMenu)] { });
    // Index 0 is treated as the Login/Logout choice; any other index closes the menu without
    // acting.
    if (buttonIndex != 0)
        return;
    if (m_session.isSessionValid())
        m_session.logout();
    else
        m_session.authorize();
}
