// Sending the current page: the send menu's rows with and without a desktop mail client and a
// microblog account, the notebook settings' way into the menu, the page mailed as a PNG named
// after the notebook and the page, the tweet composer over the desk with the page (sent or
// cancelled, back to the desk), and the posting sheet handed the page.
#include "DeskScene.h"
#include "core/store/ShelfItem.h"
#include "desk/DeskPageMail.h"
#include "desk/NotebookSettingsViewController.h"
#include "desk/SendViewController.h"
#include "platform/services/MailComposer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TweetComposeViewController.h"
#include "support/FakeDesktopTools.h"
#include "support/NotebookTitles.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"
#include "support/VisibleAlerts.h"

#include <QFileInfo>

namespace test_DeskSendPage {

// Records which send action the menu asked for, one short name per call ("mail", "tweet",
// "social"), so menuRows can compare the order of calls with the expected list.
struct RecordingSendDelegate : SendViewControllerDelegate {
    QStringList calls;
    void sendPageViaTwitter() override { calls << "tweet"; }
    void sendPageViaFacebook() override { calls << "social"; }
    void sendPageViaEmail() override { calls << "mail"; }
};

// A microblog account that records the tweets it is given and answers when told.
struct RecordingTweetAccount : TweetAccount {
    // Every send appends its text and all of its images, flattened into one list, so a test can
    // inspect what each tweet carried.
    QStringList texts;
    QList<QImage> pictures;
    // Completion of the latest send, kept so the test decides when and how the send is answered; a
    // later send replaces it and cancel clears it.
    Finished pending;
    // Accepts every tweet at once and returns true, but gives no answer until the test calls
    // pending.
    bool send(const QString& text, const QList<QImage>& images, Finished finished) override
    {
        texts << text;
        pictures << images;
        pending = std::move(finished);
        return true;
    }
    void cancel() override { pending = nullptr; }
};

// Taps 60 points in and 22 down inside the cell, converted out of the cell's coordinates with no
// target view, then runs the clock a second so the row's action, an alert or a pushed controller
// has settled before the caller looks.
void tapCell(TestDriver& driver, TableViewCell* cell)
{
    driver.tap(cell->convertPointToView(QPointF(60, 22), nullptr));
    driver.advance(1);
}

// Pages 1..count written on and stored; the desk left on page `current` (0-based).
void writePages(DeskScene& scene, int count, int current)
{
    // Each pass writes a stroke 40 points lower than the last and turns forward, so the turn
    // stores the page; with count 3 the desk ends on index 3, a fresh page.
    for (int i = 0; i < count; ++i) {
        scene.write(QPointF(100, 200 + 40 * i), QPointF(500, 260 + 40 * i));
        scene.turnPage(true);
    }
    // Turns back count - current times: writePages(scene, 3, 2) turns back once, from index 3 to
    // index 2.
    for (int i = count; i > current; --i)
        scene.turnPage(false);
}

class TestDeskSendPage : public QObject {
    Q_OBJECT
private slots:
    // Instant animations let one-second advances finish every transition the tests wait on.
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup()
    {
        // Alerts left open by a test are dismissed here so the next test's lastMessage starts
        // without them.
        VisibleAlerts::dismissAll();
        TestAccess::setInstantAnimations(false);
    }

    // The menu always has three rows; what changes is whether a row reaches the delegate or raises
    // an alert. Without a mail client and an account only the Facebook row calls the delegate.
    void menuRows_data()
    {
        QTest::addColumn<QString>("mailHandler");
        QTest::addColumn<bool>("tweetAccount");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("mail client and microblog account") << "mail-client.desktop" << true
                                                           << QStringList { "mail", "tweet", "social" } << QStringList();
        QTest::newRow("neither") << "" << false << QStringList { "social" }
                                 << QStringList { "EmailNotSetup", "TwitterNotConfigured" };
    }

    void menuRows()
    {
        QFETCH(QString, mailHandler);
        QFETCH(bool, tweetAccount);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, alerts);
        // An empty mailto handler stands for a desktop with no mail client.
        FakeDesktopTools tools;
        tools.setMailtoHandler(mailHandler);
        Window window;
        window.makeKeyWindow();
        TestDriver driver(&window);
        TestDriver::useManualClock();
        RecordingSendDelegate delegate;
        // The third argument is asked whether a microblog account exists; it captures the row's
        // flag by reference.
        SendViewController menu(TableViewStyle::Grouped, {}, [&] { return tweetAccount; });
        menu.setContentSizeForViewInPopover(QSizeF(400, 600));
        menu.setDelegate(&delegate);
        window.addSubview(menu.view());
        driver.flush();
        QCOMPARE(menu.title(), localized("SendPage"));
        // Three rows in both data rows, even when two of them can only show an alert.
        QCOMPARE(menu.tableView()->numberOfRowsInSection(0), 3);
        QCOMPARE(menu.cells()[0]->textLabel()->text(), localized("Email"));
        QCOMPARE(menu.cells()[1]->textLabel()->text(), localized("Tweet"));
        QCOMPARE(menu.cells()[2]->textLabel()->text(), QString("Facebook"));

        QStringList said;
        // Rows are tapped in a fixed order (email, tweet, Facebook), so the collected alerts and
        // delegate calls come out in that order; each alert is dismissed before the next tap.
        for (int row : { SendViewController::EmailRow, SendViewController::TweetRow, SendViewController::FacebookRow }) {
            tapCell(driver, menu.cells()[size_t(row)].get());
            if (!VisibleAlerts::lastMessage().isEmpty())
                said << VisibleAlerts::lastMessage();
            VisibleAlerts::dismissAll();
            driver.advance(1);
        }
        QStringList expected;
        for (const QString& key : alerts)
            expected << localized(key);
        QCOMPARE(said, expected);
        QCOMPARE(delegate.calls, calls);
        // No mail client is launched here: sending happens only when the desk handles the
        // delegate's call.
        QVERIFY(tools.calls("xdg-email").isEmpty()); // the menu only asks
    }

    // An unwritten page makes showSendPage answer with the PageIsEmpty alert; once a page has been
    // written and stored, the row is enabled and pushes the send menu with the settings as its
    // delegate.
    void settingsOfferTheMenuForAStoredPageOnly()
    {
        DeskScene scene(1);
        scene.desk->settingsButtonAction();
        scene.driver->advance(1);
        NotebookSettingsViewController* settings = scene.desk->notebookSettings();
        QVERIFY(settings);
        settings->showSendPage();
        QCOMPARE(VisibleAlerts::lastMessage(), localized("PageIsEmpty"));
        VisibleAlerts::dismissAll();
        scene.desk->dismissSettingsPopover();
        scene.driver->advance(1);

        // Writes page 0 and turns forward and back, so the page is stored and the desk is on it
        // again.
        writePages(scene, 1, 0);
        scene.desk->settingsButtonAction();
        scene.driver->advance(1);
        settings = scene.desk->notebookSettings();
        QVERIFY(settings->rowEnabled(NotebookSettingsViewController::PageSection, NotebookSettingsViewController::SendPageRow));
        settings->tableViewDidSelectRowAtIndexPath(settings->tableView(),
            IndexPath::indexPathForRow(NotebookSettingsViewController::SendPageRow, NotebookSettingsViewController::PageSection));
        scene.driver->advance(1);
        auto* menu = dynamic_cast<SendViewController*>(settings->navigationController()->visibleViewController());
        QVERIFY(menu);
        QCOMPARE(menu->delegate(), static_cast<SendViewControllerDelegate*>(settings));
        TestPictures::save(scene.driver->renderScene(2), "send-page-menu.png");
        // The choice goes through the settings to the desk, which closes the popover.
        menu->delegate()->sendPageViaTwitter();
        scene.driver->advance(1);
        QVERIFY(!scene.desk->settingsPopover());
    }

    // The page index is 0-based and the name 1-based: index 2 gives "P3". A slash in the title
    // becomes a hyphen, and an empty title falls back to the localized Untitled.
    void attachmentNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::newRow("first page") << "Notes" << 0 << "Notes P1.png";
        QTest::newRow("third page") << "Notes" << 2 << "Notes P3.png";
        QTest::newRow("a slash") << "2026/12 plans" << 0 << "2026-12 plans P1.png";
        QTest::newRow("a hidden name") << "../.." << 4 << "-.. P5.png";
        QTest::newRow("no title") << "" << 0 << localized("Untitled") + " P1.png";
    }

    void attachmentNames()
    {
        QFETCH(QString, title);
        QFETCH(int, page);
        QFETCH(QString, name);
        QCOMPARE(DeskPageMail::attachmentName(title, page), name);
    }

    // Any non-zero exit status of xdg-email must surface the EmailHandOffFailed alert; zero must
    // leave no alert.
    void pageGoesByMailAsAPng_data()
    {
        QTest::addColumn<int>("exitStatus");
        QTest::newRow("handed over") << 0;
        QTest::newRow("mail client failed") << 3;
    }

    void pageGoesByMailAsAPng()
    {
        QFETCH(int, exitStatus);
        FakeDesktopTools tools;
        tools.setMailtoHandler("mail-client.desktop");
        tools.setExitStatus("xdg-email", exitStatus);
        // With title "Trip/Plans" and writePages(scene, 3, 2) the desk sits on index 2, so the
        // attachment is expected as "Trip-Plans P3.png".
        DeskScene scene(2, [](ShelfItem* notebook, ApplicationDefaults*) { notebook->setTitle("Trip/Plans"); });
        writePages(scene, 3, 2);
        scene.desk->settingsButtonAction();
        scene.driver->advance(1);
        scene.desk->notebookSettingsSendPageViaEmail();
        scene.driver->advance(1);
        QVERIFY(!scene.desk->settingsPopover());
        // The hand-off runs a real process, so the event loop spins until the desk drops its
        // pageMail or an alert appears.
        QVERIFY(FakeDesktopTools::spinUntil([&] { return !scene.desk->pageMail() || !VisibleAlerts::lastMessage().isEmpty(); }));
        const QList<QStringList> calls = tools.calls("xdg-email");
        QCOMPARE(calls.size(), 1);
        const QStringList arguments = calls.first();
        // Only the attachment is handed to xdg-email: no subject, body or recipient.
        QVERIFY(!arguments.contains("--subject"));
        QVERIFY(!arguments.contains("--body"));
        QVERIFY(!arguments.contains("--to"));
        // The path follows the --attach flag in the argument list.
        const QString attached = arguments.value(arguments.indexOf("--attach") + 1);
        QCOMPARE(QFileInfo(attached).fileName(), QString("Trip-Plans P3.png"));
        const QImage picture(attached);
        // The PNG holds the page at twice its 736 by 924 point size.
        QCOMPARE(picture.size(), QSize(736 * 2, 924 * 2));
        // Both images are brought to ARGB32 so the comparison is pixel by pixel in one format.
        QImage expected = scene.desk->getCurrentPageImageForSending().convertToFormat(QImage::Format_ARGB32);
        expected.setDevicePixelRatio(1);
        QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32), expected);
        QCOMPARE(VisibleAlerts::lastMessage(), exitStatus ? localized("EmailHandOffFailed") : QString());
    }

    // Through the settings as a user goes: the menu's tweet row opens the composer over the desk
    // with the page and the popover closed, or says that no account is set up.
    void tweetRowOfTheSettings_data()
    {
        QTest::addColumn<bool>("account");
        QTest::newRow("account set up") << true;
        QTest::newRow("no account") << false;
    }

    void tweetRowOfTheSettings()
    {
        QFETCH(bool, account);
        DeskScene scene(2);
        writePages(scene, 2, 1);
        if (account)
            scene.host.tweetAccount = std::make_shared<RecordingTweetAccount>();
        scene.desk->settingsButtonAction();
        scene.driver->advance(1);
        NotebookSettingsViewController* settings = scene.desk->notebookSettings();
        // Tapping the settings' send row pushes the send menu onto the settings' navigation
        // controller.
        tapCell(*scene.driver, settings->cellAt(NotebookSettingsViewController::PageSection, NotebookSettingsViewController::SendPageRow));
        auto* menu = dynamic_cast<SendViewController*>(settings->navigationController()->visibleViewController());
        QVERIFY(menu);
        tapCell(*scene.driver, menu->cells()[SendViewController::TweetRow].get());
        scene.driver->advance(1);
        // Without an account the tweet row only shows TwitterNotConfigured: the settings popover
        // stays open and no composer is asked for.
        if (!account) {
            QCOMPARE(VisibleAlerts::lastMessage(), localized("TwitterNotConfigured"));
            QVERIFY(scene.desk->settingsPopover());
            QVERIFY(!scene.desk->modalViewController());
            QVERIFY(!scene.host.log.contains("tweet composer"));
            return;
        }
        QVERIFY(!scene.desk->settingsPopover());
        auto* composer = dynamic_cast<TweetComposeViewController*>(scene.desk->modalViewController());
        QVERIFY(composer);
        // The composer is the one the host created, prefilled with "#Inkwarden " (trailing space
        // kept) and exactly one picture equal to the page image used for sending.
        QCOMPARE(composer, scene.host.tweetComposer.get());
        QCOMPARE(composer->text(), QString("#Inkwarden "));
        QCOMPARE(composer->images().size(), 1);
        QCOMPARE(composer->images().first(), scene.desk->getCurrentPageImageForSending());
        TestPictures::save(scene.driver->renderScene(2), "tweet-composer-over-the-desk.png");
    }

    // Sent or cancelled, the composer goes and the desk is back as it was, on the same page.
    void composerEndsOnTheDesk_data()
    {
        QTest::addColumn<bool>("sent");
        QTest::newRow("sent") << true;
        QTest::newRow("cancelled") << false;
    }

    void composerEndsOnTheDesk()
    {
        QFETCH(bool, sent);
        DeskScene scene(2);
        writePages(scene, 2, 1);
        // The test keeps the account so it can read the sent text and answer the pending send
        // itself.
        auto account = std::make_shared<RecordingTweetAccount>();
        scene.host.tweetAccount = account;
        scene.desk->settingsButtonAction();
        scene.driver->advance(1);
        scene.desk->notebookSettingsSendPageViaTwitter();
        scene.driver->advance(1);
        TweetComposeViewController* composer = scene.host.tweetComposer.get();
        QVERIFY(composer && scene.desk->modalViewController() == composer);
        if (sent) {
            QVERIFY(scene.driver->tapView(composer->sendButton()));
            QCOMPARE(account->texts, QStringList { "#Inkwarden " });
            // The account answers the send here; the composer leaves only after this answer and
            // the advance below.
            account->pending({ true, false, {} });
        } else {
            QVERIFY(scene.driver->tapView(composer->cancelButton()));
            QVERIFY(account->texts.isEmpty());
        }
        scene.driver->advance(1);
        QVERIFY(!scene.desk->modalViewController());
        QVERIFY(!scene.desk->settingsPopover());
        // Still on index 1, where writePages(scene, 2, 1) left the desk: neither ending turns the
        // page.
        QCOMPARE(scene.desk->pageCurlView()->currentPageIndex(), 1u);
        QVERIFY(AlertView::visibleAlerts().isEmpty());
    }

    // Whatever the notebook's title, the page goes to the mail client, attached under a safe name.
    void anyTitleCanBeMailed_data() { NotebookTitles::addRows(); }
    void anyTitleCanBeMailed()
    {
        QFETCH(QString, title);
        FakeDesktopTools tools;
        tools.setMailtoHandler("mail-client.desktop");
        DeskScene scene(2, [&title](ShelfItem* notebook, ApplicationDefaults*) { notebook->setTitle(title); });
        writePages(scene, 1, 0);
        // The email path is called directly, without opening the settings first.
        scene.desk->notebookSettingsSendPageViaEmail();
        QVERIFY(FakeDesktopTools::spinUntil([&] { return !scene.desk->pageMail() || !VisibleAlerts::lastMessage().isEmpty(); }));
        QCOMPARE(VisibleAlerts::lastMessage(), QString());
        const QList<QStringList> calls = tools.calls("xdg-email");
        QCOMPARE(calls.size(), 1);
        const QString attached = calls.first().value(calls.first().indexOf("--attach") + 1);
        // The name on disk must be exactly what attachmentName gives for the title and page index
        // 0, and the file must load as an image.
        QCOMPARE(QFileInfo(attached).fileName(), DeskPageMail::attachmentName(title, 0));
        QVERIFY(!QImage(attached).isNull());
    }

    void pageGoesToThePostingSheet()
    {
        DeskScene scene(2);
        writePages(scene, 1, 0);
        scene.desk->settingsButtonAction();
        scene.driver->advance(1);
        scene.desk->notebookSettingsSendPageViaFacebook();
        scene.driver->advance(1);
        QVERIFY(!scene.desk->settingsPopover());
        const QRectF bounds = scene.desk->view()->bounds();
        // The host logs the posting sheet with the desk view's size, so the sheet is checked to
        // cover the desk.
        QVERIFY(scene.host.log.contains(QString("posting sheet %1x%2").arg(bounds.width()).arg(bounds.height())));
        QCOMPARE(scene.host.postedPicture.size(), QSize(736 * 2, 924 * 2));
        // The stroke (written from (100, 200) to (500, 260)) is on the picture, over the paper.
        const QImage picture = scene.host.postedPicture;
        // At (300, 230), the middle of the stroke and doubled for the picture's scale, the picture
        // must be at least 60 grey levels darker than at (300, 600), where nothing was written.
        QVERIFY(qGray(picture.pixel(300 * 2, 230 * 2)) + 60 < qGray(picture.pixel(300 * 2, 600 * 2)));
    }
};

INKWARDEN_TEST_MAIN(TestDeskSendPage)

} // namespace test_DeskSendPage
#include "test_DeskSendPage.moc"
