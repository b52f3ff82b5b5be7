#pragma once
// The platform's tweet composer: a card over the dimmed screen with Cancel, the title and Send,
// the text in an editable field, the picture that goes with it and how many characters are
// left. The presenter sets the initial text, adds the pictures and sets the completion handler,
// then presents it modally (it shows as a page sheet); the handler hears Done once the tweet is
// posted or Cancelled when the user cancels, and dismisses the composer. Without a handler the
// composer dismisses itself.
//
// Send hands the text and the pictures to the composer's account (TweetAccount), which posts
// them; meanwhile the card says "Sending" and takes no edits. A failure is said in an alert and
// the card stays, so the user may send again (the account posts one tweet at most once) or
// cancel; Cancel during a send stops it. A text longer than kMaxCharacters cannot be sent.
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "platform/services/TweetAccount.h"

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class TextView;
class TweetSheetView;

class TweetComposeViewController : public ViewController, public TextViewDelegate {
    Q_OBJECT
public:
    enum class Result { Cancelled, Done };
    using CompletionHandler = std::function<void(Result result)>;

    static constexpr int kMaxCharacters = 280;
    // The card stands this far above the middle of the screen, clear of a keyboard.
    static constexpr double kRaise = 100;

    explicit TweetComposeViewController(std::shared_ptr<TweetAccount> account);
    ~TweetComposeViewController() override;

    // Before the composer shows; false afterwards (the text is the user's then).
    bool setInitialText(const QString& text);
    bool addImage(const QImage& image);
    void setCompletionHandler(CompletionHandler handler) { m_completion = std::move(handler); }

    QString text() const;
    QList<QImage> images() const { return m_images; }
    // Characters (code points) the text may still grow by; negative when it is too long.
    static int charactersLeft(const QString& text);
    bool isSending() const { return m_sending; }

    void sendButtonAction();
    void cancelButtonAction();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    void textViewDidChange(TextView* textView) override;

    // For tests.
    TweetSheetView* sheet() { return (view(), m_sheet.get()); }
    TextView* textView() { return (view(), m_textView.get()); }
    ImageView* pictureView() { return (view(), m_pictureView.get()); }
    Label* titleLabel() { return (view(), m_titleLabel.get()); }
    Label* messageLabel() { return (view(), m_messageLabel.get()); }
    Label* charactersLeftLabel() { return (view(), m_countLabel.get()); }
    Button* sendButton() { return (view(), m_sendButton.get()); }
    Button* cancelButton() { return (view(), m_cancelButton.get()); }
    ActivityIndicatorView* spinner() { return (view(), m_spinner.get()); }

private:
    void buildBar();
    void buildMessage();
    void placeSheet();
    void refreshCount();
    void setSending(bool sending);
    void sendFinished(const TweetAccount::Outcome& outcome);
    void finish(Result result);

    std::shared_ptr<TweetAccount> m_account;
    CompletionHandler m_completion;
    QString m_initialText;
    QList<QImage> m_images;
    bool m_shown = false;
    bool m_sending = false;
    bool m_finished = false;
    std::shared_ptr<TweetSheetView> m_sheet;
    std::shared_ptr<Button> m_cancelButton, m_sendButton;
    std::shared_ptr<Label> m_titleLabel, m_messageLabel, m_countLabel;
    std::shared_ptr<ActivityIndicatorView> m_spinner;
    std::shared_ptr<TextView> m_textView;
    std::shared_ptr<View> m_pictureFrame;
    std::shared_ptr<ImageView> m_pictureView;
};
