/*
 * Builds and runs a modal sheet for composing and sending a tweet through a TweetAccount. loadView
 * assembles the sheet, its bar and its message area; refreshCount then keeps the character count
 * and the Send button's enabled state in step with the text and with the m_sending and m_finished
 * flags. Initial text and images are accepted only until viewWillAppear sets m_shown. Sending runs
 * from sendButtonAction through setSending into the account, and returns through sendFinished.
 * Both sending and cancelling end in finish, which hands the result to the completion handler or
 * dismisses the sheet.
 */
#include "platform/ui/TweetComposeViewController.h"

#include "platform/services/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TweetSheetView.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

namespace {
const QColor kTitleGrey(111, 111, 111), kCountGrey(114, 114, 114), kCountShadow(231, 231, 231),
    kCancelGrey(138, 138, 138), kTweetBlue(0x2f, 0x8f, 0xd6), kTooLong(196, 40, 40);
constexpr double kBarButtonHeight = 29;

std::shared_ptr<Label> barLabel(const QRectF& frame, const Font& font, const QColor& color)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setShadowColor(Qt::white);
    label->setShadowOffset(QSizeF(0, 1));
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

std::shared_ptr<Button> barButton(const QRectF& frame, const QString& title, const QColor& titleColor,
    const QColor& shadow, const StretchableImage& face)
{
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    button->setBackgroundImage(face, ControlStateNormal);
    button->setTitle(title, ControlStateNormal);
    button->setTitleColor(titleColor, ControlStateNormal);
    button->setTitleShadowColor(shadow, ControlStateNormal);
    // A white shadow falls below the title, giving an engraved look; any other colour is cast
    // above it.
    button->setTitleShadowOffset(QSizeF(0, shadow == Qt::white ? 1 : -1));
    button->titleLabel()->setFont(Font::boldSystemFontOfSize(13));
    return button;
}
} // namespace

TweetComposeViewController::TweetComposeViewController(std::shared_ptr<TweetAccount> account)
    : m_account(std::move(account))
{
    setModalPresentationStyle(ModalPresentationStyle::PageSheet);
}

TweetComposeViewController::~TweetComposeViewController()
{
    // Cancels a send still in flight when the composer is destroyed mid-send.
    if (m_account && m_sending)
        m_account->cancel();
}

bool TweetComposeViewController::setInitialText(const QString& text)
{
    // After the sheet starts to appear, the text can no longer be replaced from outside.
    if (m_shown)
        return false;
    m_initialText = text;
    if (m_textView) {
        m_textView->setText(text);
        refreshCount();
    }
    return true;
}

bool TweetComposeViewController::addImage(const QImage& image)
{
    if (m_shown || image.isNull())
        return false;
    m_images << image;
    // The view shows only the first image; its frame, hidden while there are none, is revealed
    // when that first image arrives after loading.
    if (m_pictureView && m_images.size() == 1) {
        m_pictureView->setImage(image);
        m_pictureFrame->setHidden(false);
    }
    return true;
}

QString TweetComposeViewController::text() const
{
    // Before the view is loaded there is no text view, so the text given so far stands in.
    return m_textView ? m_textView->text() : m_initialText;
}

int TweetComposeViewController::charactersLeft(const QString& text)
{
    // Counts Unicode code points rather than UTF-16 units, so a character outside the basic plane,
    // stored as a surrogate pair, costs one character, not two. The result goes negative once the
    // text is too long.
    return kMaxCharacters - int(text.toUcs4().size());
}

// --- the card

void TweetComposeViewController::loadView()
{
    ViewController::loadView();
    View* root = view().get();
    root->setBackgroundColor(Qt::transparent);
    m_sheet = std::make_shared<TweetSheetView>();
    m_sheet->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleRightMargin | View::FlexibleTopMargin
        | View::FlexibleBottomMargin);
    root->addSubview(m_sheet);
    // Order matters: refreshCount uses the Send button made in buildBar and the text view made in
    // buildMessage. It checks only for m_countLabel, which is created after both.
    buildBar();
    buildMessage();
    placeSheet();
    refreshCount();
}

void TweetComposeViewController::buildBar()
{
    const double width = TweetSheetView::kWidth;
    const QString cancel = localized(QStringLiteral("Cancel"));
    // The button is at least 64 wide, or the title's width plus 10 on each side; a title 50 wide
    // gives 70.
    const double cancelWidth = std::max(64.0, StringDrawing::sizeWithFont(cancel, Font::boldSystemFontOfSize(13)).width() + 20);
    m_cancelButton = barButton(QRectF(18, 15, cancelWidth, kBarButtonHeight), cancel, kCancelGrey, Qt::white,
        TweetSheetView::buttonFace(QSizeF(64, kBarButtonHeight), QColor(0xfb, 0xfb, 0xfc), QColor(0xdc, 0xdf, 0xe5),
            QColor(0xa3, 0xa9, 0xb5)));
    m_cancelButton->addTarget(Guard(this), [this] { cancelButtonAction(); }, ControlEventTouchUpInside);
    m_sheet->addSubview(m_cancelButton);

    // 82 from the right edge with a width of 64 leaves an 18 margin, mirroring Cancel's 18 on the
    // left.
    m_sendButton = barButton(QRectF(width - 82, 15, 64, kBarButtonHeight), localized(QStringLiteral("Send")), Qt::white,
        kTweetBlue.darker(150),
        TweetSheetView::buttonFace(QSizeF(64, kBarButtonHeight), kTweetBlue.lighter(135), kTweetBlue, kTweetBlue.darker(140)));
    // Faded while it cannot send: the title without its engraving.
    m_sendButton->setTitleShadowColor(Qt::transparent, ControlStateDisabled);
    m_sendButton->addTarget(Guard(this), [this] { sendButtonAction(); }, ControlEventTouchUpInside);
    m_sheet->addSubview(m_sendButton);

    const QRectF title(width / 2 - 150, 15, 300, kBarButtonHeight);
    m_titleLabel = barLabel(title, Font::boldSystemFontOfSize(20), kTitleGrey);
    m_titleLabel->setText(localized(QStringLiteral("Tweet")));
    m_sheet->addSubview(m_titleLabel);
    // Shares the title's frame and replaces the title while sending; the spinner is positioned in
    // setSending.
    m_messageLabel = barLabel(title, Font::boldSystemFontOfSize(18), kTitleGrey);
    m_messageLabel->setHidden(true);
    m_sheet->addSubview(m_messageLabel);
    m_spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
    m_spinner->setHidden(true);
    m_sheet->addSubview(m_spinner);
}

void TweetComposeViewController::buildMessage()
{
    const QRectF area = TweetSheetView::messageArea();
    // The picture stands at the right end of the message, as a print with a white border.
    m_pictureFrame = std::make_shared<View>(QRectF(area.right() - 93, area.top() + 9, 86, 106));
    m_pictureFrame->setBackgroundColor(Qt::white);
    m_pictureFrame->layer()->setBorderWidth(1);
    m_pictureFrame->layer()->setBorderColor(QColor(0xc9, 0xce, 0xd9));
    m_pictureFrame->setHidden(m_images.isEmpty());
    m_sheet->addSubview(m_pictureFrame);
    m_pictureView = std::make_shared<ImageView>(m_pictureFrame->bounds().adjusted(3, 3, -3, -3));
    m_pictureView->setContentMode(ContentMode::ScaleAspectFit);
    if (!m_images.isEmpty())
        m_pictureView->setImage(m_images.first());
    m_pictureFrame->addSubview(m_pictureView);

    // Its width is 108 less than the area's, so the text stops short of the picture frame.
    m_textView = std::make_shared<TextView>(QRectF(area.left() + 2, area.top() + 2, area.width() - 108, area.height() - 4));
    m_textView->setBackgroundColor(Qt::transparent);
    m_textView->setFont(Font::systemFontOfSize(20));
    m_textView->setText(m_initialText);
    m_textView->setDelegate(this);
    m_sheet->addSubview(m_textView);

    const double foot = TweetSheetView::kHeight - TweetSheetView::kFootHeight;
    m_countLabel = std::make_shared<Label>(QRectF(TweetSheetView::kWidth - 98, foot + 7, 72, 24));
    m_countLabel->setFont(Font::boldSystemFontOfSize(15));
    m_countLabel->setShadowColor(kCountShadow);
    m_countLabel->setShadowOffset(QSizeF(0, 1));
    m_countLabel->setBackgroundColor(Qt::transparent);
    m_countLabel->setTextAlignment(TextAlignment::Right);
    m_sheet->addSubview(m_countLabel);
}

void TweetComposeViewController::placeSheet()
{
    if (!m_sheet)
        return;
    const QRectF b = view()->bounds();
    const QSizeF size = m_sheet->bounds().size();
    // Centres the sheet, rounded to whole points, and raises it by kRaise but never above the top.
    // For a view 400 high and a sheet 380 high, y is round(10 - kRaise), clamped at 0.
    m_sheet->setFrame(QRectF(QPointF(std::round(b.width() / 2 - size.width() / 2),
                                 std::max(0.0, std::round(b.height() / 2 - size.height() / 2 - kRaise))),
        size));
}

void TweetComposeViewController::refreshCount()
{
    if (!m_countLabel)
        return;
    const int left = charactersLeft(m_textView->text());
    m_countLabel->setText(QString::number(left));
    m_countLabel->setTextColor(left < 0 ? kTooLong : kCountGrey);
    // Send is enabled only when the text fits and no send is running or finished.
    m_sendButton->setEnabled(left >= 0 && !m_sending && !m_finished);
}

// --- appearance

void TweetComposeViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // From here on, setInitialText and addImage refuse changes.
    m_shown = true;
    placeSheet();
}

void TweetComposeViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Focus goes to the text only while it is still editable.
    if (!m_sending && !m_finished)
        m_textView->becomeFirstResponder();
}

void TweetComposeViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (m_textView->isFirstResponder())
        m_textView->resignFirstResponder();
}

void TweetComposeViewController::willAnimateRotationToInterfaceOrientation(int, double)
{
    placeSheet();
}

void TweetComposeViewController::textViewDidChange(TextView*)
{
    refreshCount();
}

// --- sending

void TweetComposeViewController::sendButtonAction()
{
    // A second tap, a finished sheet or text over the limit does nothing.
    if (m_sending || m_finished || charactersLeft(text()) < 0)
        return;
    if (!m_account) {
        // With no account this is reported as a failure that was not refused, so the user sees the
        // general failure alert.
        sendFinished({ false, false, QStringLiteral("no account to send through") });
        return;
    }
    // The sending state is set before the request starts, so Send is already disabled. If the
    // account refuses to start, the state is undone.
    setSending(true);
    if (!m_account->send(text(), m_images, [this](const TweetAccount::Outcome& outcome) { sendFinished(outcome); }))
        setSending(false);
}

void TweetComposeViewController::setSending(bool sending)
{
    m_sending = sending;
    m_textView->setEditable(!sending);
    m_titleLabel->setHidden(sending);
    m_messageLabel->setHidden(!sending);
    m_spinner->setHidden(!sending);
    if (sending) {
        const QString message = localized(QStringLiteral("Sending"));
        m_messageLabel->setText(message);
        const QRectF label = m_messageLabel->frame();
        const double textWidth = StringDrawing::sizeWithFont(message, m_messageLabel->font()).width();
        // The spinner's centre sits one spinner width left of where the centred text begins. With
        // a label centre of 300, text 100 wide and a spinner 20 wide, the centre is 230, leaving a
        // gap of 10 before the text at 250.
        m_spinner->setCenter(QPointF(label.center().x() - textWidth / 2 - m_spinner->bounds().width(), label.center().y()));
        m_spinner->startAnimating();
    } else {
        m_spinner->stopAnimating();
    }
    refreshCount();
}

void TweetComposeViewController::sendFinished(const TweetAccount::Outcome& outcome)
{
    // The sending state is cleared before either outcome, so after a failure the text is editable
    // again and Send is re-enabled.
    setSending(false);
    if (outcome.sent) {
        finish(Result::Done);
        return;
    }
    qWarning().noquote() << "The tweet could not be sent:" << outcome.problem;
    const QString message = localized(outcome.refused ? QStringLiteral("TweetAccountRefused") : QStringLiteral("TweetFailed"));
    auto alert = std::make_shared<AlertView>(QString(), message, nullptr, localized(QStringLiteral("OK")), QStringList());
    alert->show();
    // Focus is returned only while the text view is still in a window.
    if (m_textView->window())
        m_textView->becomeFirstResponder();
}

void TweetComposeViewController::cancelButtonAction()
{
    if (m_finished)
        return;
    // An in-flight send is cancelled before the sheet finishes as cancelled.
    if (m_sending) {
        m_account->cancel();
        setSending(false);
    }
    finish(Result::Cancelled);
}

void TweetComposeViewController::finish(Result result)
{
    // Setting m_finished before refreshCount keeps Send disabled from now on.
    m_finished = true;
    refreshCount();
    m_textView->setEditable(false);
    if (m_textView->isFirstResponder())
        m_textView->resignFirstResponder();
    if (m_completion) {
        // The handler may drop the last reference to the composer.
        const CompletionHandler completion = std::move(m_completion);
        m_completion = nullptr;
        completion(result);
    } else {
        // With no handler, the composer dismisses itself.
        dismissModalViewControllerAnimated(true);
    }
}
