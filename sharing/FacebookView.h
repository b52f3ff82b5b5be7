#pragma once
// The sheet in which the user writes a message and posts the current page to the social network.
// Laid over the whole desk: a dimmed backdrop, and the compose sheet sliding up from below with
// Cancel, Send, the message, and at its foot whether and as whom the user is logged in, with the
// login menu. Logs in through the session when needed, posts the picture with the message, plays
// a sound and slides away once it is posted.
//
// A post the network refuses for authorization logs out, logs in again and is sent once more;
// a second refusal, or any other failure, is told to the user and nothing is sent again until
// Send is pressed again. A sign-in that fails or is cancelled ends a pending Send the same way.
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/View.h"
#include "sharing/SocialNetworkRequestDelegate.h"

#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class ActionSheet;
class ActivityIndicatorView;
class Button;
class GradiantView;
class ImageView;
class Label;
class LabeledButton;
class SocialNetworkSession;
class TextView;

class FacebookView : public View, public SocialNetworkRequestDelegate, public ActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr double kOpenDuration = 0.3, kCloseDuration = 0.2;
    static constexpr double kLandscapeKeyboardHeight = 352;
    static constexpr double kRaise = 100;
    using SoundPlayer = std::function<void()>;

    // The session of the process unless one is given (tests).
    explicit FacebookView(const QRectF& frame, SocialNetworkSession* session = nullptr);
    ~FacebookView() override;

    QImage imageToSend() const { return m_imageToSend; }
    void setImageToSend(const QImage& image) { m_imageToSend = image; }
    // What plays once a post went out (by default the bundle's "zoom" sound).
    void setSoundPlayer(SoundPlayer player) { m_playSound = std::move(player); }
    // Told of the login menu when it shows (the application records it, so a rotation closes it).
    void setActionSheetShown(std::function<void(ActionSheet*)> shown) { m_actionSheetShown = std::move(shown); }

    void sendButtonAction();
    void cancelButtonAction();
    void settingsButtonAction();
    void actionSheetDidDismissWithButtonIndex(ActionSheet* sheet, int buttonIndex) override;

    void facebookDidLogin();
    void facebookDidLogout();
    void facebookLoginFailed();
    void facebookFetchUserNamedPassed();
    void facebookFetchUserNamedFailed();
    void keyboardWasShown();
    void keyboardWillHide();

    void requestDidLoad(SocialNetworkRequest* request, const QVariantMap& result) override;
    void requestDidFail(SocialNetworkRequest* request, const SocialNetworkError& error) override;

    void setBaseViewPosition(bool animated);
    void startingAnimation();
    void endingAnimation();
    void showMessage(const QString& text);
    void hideMessage();
    void setLoginStatusText(const QString& text, const QString& userName);
    void cancelNotification();
    void layoutSubviews() override;

    // For the desk and tests.
    View* baseView() const;
    TextView* textView() const { return m_textView.get(); }
    LabeledButton* cancelButton() const { return m_cancelButton.get(); }
    LabeledButton* sendButton() const { return m_sendButton.get(); }
    Button* settingsButton() const { return m_settingsButton.get(); }
    Label* loginStatusLabel() const { return m_loginStatusLabel.get(); }
    Label* userNameLabel() const { return m_userNameLabel.get(); }
    Label* messageLabel() const { return m_messageLabel.get(); }
    Label* facebookTitle() const { return m_facebookTitle.get(); }
    ActivityIndicatorView* spinner() const { return m_spinner.get(); }
    ActionSheet* loginMenu() const { return m_loginMenu.get(); }
    bool sendButtonTaped() const { return m_sendButtonTaped; }
    bool keyboardShown() const { return m_keyboardShown; }
    bool isAnimating() const { return m_isAnimating; }
    QRectF sheetPlace() const;

private:
    void buildSheet();
    void observe();
    void sendPost();
    void reportFailure();
    void showLoginStatus();

    SocialNetworkSession& m_session;
    QImage m_imageToSend;
    SoundPlayer m_playSound;
    std::function<void(ActionSheet*)> m_actionSheetShown;
    std::shared_ptr<GradiantView> m_backgroundGradiantView;
    std::shared_ptr<ImageView> m_baseView;
    std::shared_ptr<LabeledButton> m_cancelButton, m_sendButton;
    std::shared_ptr<TextView> m_textView;
    std::shared_ptr<Label> m_facebookTitle, m_messageLabel, m_loginStatusLabel, m_userNameLabel;
    std::shared_ptr<Button> m_settingsButton;
    std::shared_ptr<ActivityIndicatorView> m_spinner;
    std::shared_ptr<ActionSheet> m_loginMenu;
    std::vector<NotificationCenter::Registration> m_observers;
    bool m_sendButtonTaped = false;
    bool m_keyboardShown = true;
    bool m_isAnimating = false;
    bool m_reloginUsed = false; // the one new sign-in after a refused post
    bool m_awaitingLogin = false;
};
