// The platform's tweet composer over a presenting screen: the card with the text, the picture and
// the characters left, typing and the limit, Send through the account (busy while it runs, a
// failure said in an alert and sent again), Cancel (also during a send), each ending in one call
// of the completion handler; pictures of the card in portrait and landscape for looking at.
#include "platform/services/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TweetComposeViewController.h"
#include "platform/ui/TweetSheetView.h"
#include "platform/ui/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/VisibleAlerts.h"
#include "tests/driver/TestDriver.h"

#include <QTest>

namespace test_TweetComposeViewController {

// An account that records what it is given and answers when the test says.
struct FakeAccount : TweetAccount {
    // One entry per accepted send, in order; a refused send adds nothing.
    QStringList texts;
    QList<QList<QImage>> images;
    // Set while a send is out. A second send is refused while it is set, and cancel and answer
    // both clear it.
    Finished pending;
    int cancels = 0;

    // Returns false, and records nothing, while an earlier send has not been answered or
    // cancelled.
    bool send(const QString& text, const QList<QImage>& pictures, Finished finished) override
    {
        if (pending)
            return false;
        texts << text;
        images << pictures;
        pending = std::move(finished);
        return true;
    }
    // Counts cancels so a test can tell whether the composer stopped a running send; dropping the
    // handler means nothing is left pending.
    void cancel() override
    {
        ++cancels;
        pending = nullptr;
    }
    // The handler is moved out and the member set to null before the call, because a moved-from
    // std::function is in an unspecified state; clearing it first also lets the handler start a
    // new send without being refused.
    void answer(const Outcome& outcome)
    {
        Finished finished = std::move(pending);
        pending = nullptr;
        finished(outcome);
    }
};

// A 184 x 231 white picture with a blue line every 24 rows from row 30, covering columns 10 to
// 173; it only needs to be recognisable when compared.
QImage pagePicture()
{
    QImage picture(184, 231, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    for (int y = 30; y < 231; y += 24)
        for (int x = 10; x < 174; ++x)
            picture.setPixel(x, y, qRgb(150, 180, 220));
    return picture;
}

// A screen that turns with the device and presents the composer, as the desk does.
struct Stage {
    Window window;
    TestDriver driver { &window };
    // The screen the composer is presented over.
    std::shared_ptr<ViewController> screen = std::make_shared<RecordingViewController>("screen", nullptr, std::set<int> { 1, 2, 3, 4 });
    std::shared_ptr<FakeAccount> account = std::make_shared<FakeAccount>();
    // The composer is built on the fake account, so every send and cancel it makes lands in
    // FakeAccount.
    std::shared_ptr<TweetComposeViewController> composer = std::make_shared<TweetComposeViewController>(account);
    QStringList results;
    QImage picture = pagePicture();

    // Order matters: the manual clock goes first, so the transitions move only when the driver
    // advances. The initial text and picture are set before presenting, because once the composer
    // shows, both setters refuse.
    explicit Stage(int orientation = 1)
    {
        TestDriver::useManualClock();
        window.makeKeyWindow();
        if (orientation != 1)
            window.setDeviceOrientation(orientation);
        window.addSubview(screen->view());
        QVERIFY(composer->setInitialText("#Inkwarden "));
        QVERIFY(composer->addImage(picture));
        // Records each completion as "done" or "cancelled" and dismisses the composer, so tests
        // can check that the handler ran exactly once.
        composer->setCompletionHandler([this](TweetComposeViewController::Result result) {
            results << (result == TweetComposeViewController::Result::Done ? "done" : "cancelled");
            screen->dismissModalViewControllerAnimated(true);
        });
        screen->presentModalViewController(composer, true);
        // Waits past the present transition so the composer is fully shown when the test starts.
        driver.advance(ViewController::kModalTransitionDuration + 0.1);
    }
    // Takes down any alert the test left up, so none outlives the stage.
    ~Stage() { VisibleAlerts::dismissAll(); }

    bool shown() const { return screen->modalViewController() == composer.get(); }
    void typeText(const QString& text) { Keyboard::forWindow(&window)->typeText(text); }
    // Taps through the driver, so a disabled button is not sent; the tests call sendButtonAction
    // directly to go around the button.
    void send() { QVERIFY(driver.tapView(composer->sendButton())); }
    void cancel() { QVERIFY(driver.tapView(composer->cancelButton())); }
    // Long enough for a dismiss transition to finish, after which shown() is false.
    void settle() { driver.advance(ViewController::kModalTransitionDuration + 0.1); }
};

class TestTweetComposeViewController : public QObject {
    Q_OBJECT
private slots:
    // Resets instant animations after each test.
    void cleanup() { TestAccess::setInstantAnimations(false); }

    // In either orientation the card stands in the middle, raised clear of the on-screen keyboard,
    // with the text ready for typing.
    void opensWithTheTextThePictureAndTheCount_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("picture");
        QTest::newRow("portrait") << 1 << "tweet-composer.png";
        QTest::newRow("landscape") << 3 << "tweet-composer-landscape.png";
    }

    void opensWithTheTextThePictureAndTheCount()
    {
        QFETCH(int, orientation);
        QFETCH(QString, picture);
        // With the on-screen keyboard on, the card must be raised clear of it.
        Keyboard::setOnScreenKeyboardEnabled(true);
        Stage s(orientation);
        // Lets the keyboard finish sliding in before its frame is read.
        s.driver.advance(Keyboard::kSlideDuration + 0.05);
        QCOMPARE(s.window.interfaceOrientation(), orientation);
        TweetComposeViewController& c = *s.composer;
        QCOMPARE(c.textView()->text(), QString("#Inkwarden "));
        QVERIFY(c.textView()->isFirstResponder());
        // "#Inkwarden " is 11 characters, counting the trailing space, so the count starts at
        // kMaxCharacters - 11.
        QCOMPARE(c.charactersLeftLabel()->text(), QString::number(TweetComposeViewController::kMaxCharacters - 11));
        QCOMPARE(c.pictureView()->image(), s.picture);
        QCOMPARE(c.titleLabel()->text(), localized("Tweet"));
        QVERIFY(c.sendButton()->isEnabled());
        // What the presenter set is the user's once it shows.
        QVERIFY(!c.setInitialText("other"));
        QVERIFY(!c.addImage(s.picture));
        QCOMPARE(c.images().size(), 1);

        const QRectF card = c.sheet()->convertRectToView(c.sheet()->bounds(), nullptr);
        const QRectF screen = c.view()->convertRectToView(c.view()->bounds(), nullptr);
        // Centred on at least one axis, within one point, since raising the card above the
        // keyboard can move it off centre vertically.
        QVERIFY(qAbs(card.center().x() - screen.center().x()) <= 1 || qAbs(card.center().y() - screen.center().y()) <= 1);
        const QRectF keyboard = Keyboard::forWindow(&s.window)->frame();
        QVERIFY(!keyboard.isEmpty());
        QVERIFY2(!card.intersects(keyboard), qPrintable(QString("card %1,%2 %3x%4").arg(card.x()).arg(card.y()).arg(card.width()).arg(card.height())));
        TestPictures::save(s.driver.renderScene(2), picture);
        // Turns the keyboard off again so later tests start without it.
        Keyboard::setOnScreenKeyboardEnabled(false);
    }

    void typingCountsWhatIsLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("left");
        // The characters left after the 11-character initial text.
        const int room = TweetComposeViewController::kMaxCharacters - 11;
        QTest::newRow("a few words") << "Trip notes" << room - 10;
        // Counted by code point: sun, variation selector and two faces make 4, although the
        // QString holds 6 UTF-16 units.
        QTest::newRow("emoji by code point") << "☀️🙂🙂" << room - 4; // the sun takes a variation selector
        QTest::newRow("up to the limit") << QString(room, 'a') << 0;
        QTest::newRow("one over the limit") << QString(room + 1, 'a') << -1;
    }

    void typingCountsWhatIsLeft()
    {
        QFETCH(QString, typed);
        QFETCH(int, left);
        // With no on-screen keyboard, typing cannot be hidden by it and the card does not move.
        Keyboard::setOnScreenKeyboardEnabled(false);
        Stage s;
        s.typeText(typed);
        QCOMPARE(s.composer->text(), "#Inkwarden " + typed);
        QCOMPARE(s.composer->charactersLeftLabel()->text(), QString::number(left));
        // Send is enabled from 0 left up, and disabled only once the count goes negative.
        QCOMPARE(s.composer->sendButton()->isEnabled(), left >= 0);
        s.composer->sendButtonAction(); // refused when too long
        // One send reaches the account within the limit, none over it.
        QCOMPARE(s.account->texts.size(), left >= 0 ? 1 : 0);
    }

    void sendPostsThroughTheAccountAndEndsDone()
    {
        Stage s;
        s.typeText("Trip notes");
        s.send();
        // The text sent is the initial text followed by what was typed.
        QCOMPARE(s.account->texts, QStringList { "#Inkwarden Trip notes" });
        QCOMPARE(s.account->images.value(0), QList<QImage> { s.picture });
        TweetComposeViewController& c = *s.composer;
        // While sending, the composer is busy: Send off, the text read-only, the spinner running
        // and "Sending" shown.
        QVERIFY(c.isSending());
        QVERIFY(!c.sendButton()->isEnabled());
        QVERIFY(!c.textView()->isEditable());
        QVERIFY(c.spinner()->isAnimating());
        QVERIFY(!c.messageLabel()->isHidden());
        QCOMPARE(c.messageLabel()->text(), localized("Sending"));
        c.sendButtonAction(); // nothing more while it runs
        QCOMPARE(s.account->texts.size(), 1);
        TestPictures::save(s.driver.renderScene(2), "tweet-composer-sending.png");

        // An answer of success, not refused, no detail; the failure test passes false, its refused
        // flag and a detail in the same places.
        s.account->answer({ true, false, {} });
        // The completion runs as soon as the account answers, before any time passes.
        QCOMPARE(s.results, QStringList { "done" });
        // Lets the dismissal transition run out.
        s.settle();
        QVERIFY(!s.shown());
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    void aFailureIsSaidAndSendingAgainWorks_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("message");
        QTest::newRow("connection") << false << "TweetFailed";
        QTest::newRow("token refused") << true << "TweetAccountRefused";
    }

    void aFailureIsSaidAndSendingAgainWorks()
    {
        QFETCH(bool, refused);
        QFETCH(QString, message);
        Stage s;
        s.send();
        // The detail text is not what the alert shows; the refused flag picks which localized
        // message appears.
        s.account->answer({ false, refused, "the service answered with status 500" });
        // Gives the alert time to appear.
        s.driver.advance(1);
        QCOMPARE(VisibleAlerts::lastMessage(), localized(message));
        // A failure neither completes nor dismisses: the composer stays up and is usable again.
        QVERIFY(s.results.isEmpty());
        QVERIFY(s.shown());
        TweetComposeViewController& c = *s.composer;
        QVERIFY(!c.isSending());
        QVERIFY(c.sendButton()->isEnabled());
        QVERIFY(c.textView()->isEditable());
        QVERIFY(!c.spinner()->isAnimating());
        TestPictures::save(s.driver.renderScene(2), QString("tweet-composer-failed-%1.png").arg(refused ? "token" : "connection"));
        // Takes the alert down before sending again.
        VisibleAlerts::dismissAll();
        s.driver.advance(1);

        s.send();
        // Nothing was typed, so both sends carry only the initial text.
        QCOMPARE(s.account->texts, (QStringList { "#Inkwarden ", "#Inkwarden " }));
        s.account->answer({ true, false, {} });
        // One "done" in total: the failure added no completion.
        QCOMPARE(s.results, QStringList { "done" });
    }

    void cancelEndsCancelled_data()
    {
        QTest::addColumn<bool>("whileSending");
        QTest::newRow("before sending") << false;
        QTest::newRow("while sending") << true;
    }

    void cancelEndsCancelled()
    {
        QFETCH(bool, whileSending);
        Stage s;
        if (whileSending)
            s.send();
        // Cancel works during a send as well, and the account is told to stop only when a send is
        // out.
        s.cancel();
        QCOMPARE(s.results, QStringList { "cancelled" });
        QCOMPARE(s.account->cancels, whileSending ? 1 : 0);
        QVERIFY(!s.account->pending);
        // After the completion, both actions do nothing: there is no second result and no new
        // send.
        s.composer->cancelButtonAction(); // it ended: nothing more
        s.composer->sendButtonAction();
        s.settle();
        QCOMPARE(s.results, QStringList { "cancelled" });
        QVERIFY(!s.shown());
        QCOMPARE(s.account->texts.size(), whileSending ? 1 : 0);
    }
};

INKWARDEN_TEST_MAIN(TestTweetComposeViewController)

} // namespace test_TweetComposeViewController
#include "test_TweetComposeViewController.moc"
