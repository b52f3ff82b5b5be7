// Sending the current page: the send menu's rows with and without a desktop mail client, the
// tweet row this platform cannot offer, the notebook settings' way into the menu, the page mailed
// as a PNG named after the notebook and the page, and the posting sheet handed the page.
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
#include "support/FakeDesktopTools.h"
#include "support/NotebookTitles.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QFileInfo>

namespace test_DeskSendPage {

struct RecordingSendDelegate : SendViewControllerDelegate {
    QStringList calls;
    void sendPageViaTwitter() override { calls << "tweet"; }
    void sendPageViaFacebook() override { calls << "social"; }
    void sendPageViaEmail() override { calls << "mail"; }
};

void tapCell(TestDriver& driver, TableViewCell* cell)
{
    driver.tap(cell->convertPointToView(QPointF(60, 22), nullptr));
    driver.advance(1);
}

QString alertMessage()
{
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    return alerts.isEmpty() ? QString() : alerts.last()->message();
}

void dismissAlerts()
{
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
}

// Pages 1..count written on and stored; the desk left on page `current` (0-based).
void writePages(DeskScene& scene, int count, int current)
{
    for (int i = 0; i < count; ++i) {
        scene.write(QPointF(100, 200 + 40 * i), QPointF(500, 260 + 40 * i));
        scene.turnPage(true);
    }
    for (int i = count; i > current; --i)
        scene.turnPage(false);
}

class TestDeskSendPage : public QObject {
    Q_OBJECT
private slots:
    void init() { TestAccess::setInstantAnimations(true); }
    void cleanup()
    {
        dismissAlerts();
        TestAccess::setInstantAnimations(false);
    }

    void menuRows_data()
    {
        QTest::addColumn<QString>("mailHandler");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("alert");
        QTest::newRow("with a mail client") << "mail-client.desktop" << QStringList { "mail", "social" } << QString();
        QTest::newRow("without one") << "" << QStringList { "social" } << "EmailNotSetup";
    }

    void menuRows()
    {
        QFETCH(QString, mailHandler);
        QFETCH(QStringList, calls);
        QFETCH(QString, alert);
        FakeDesktopTools tools;
        tools.setMailtoHandler(mailHandler);
        Window window;
        window.makeKeyWindow();
        TestDriver driver(&window);
        TestDriver::useManualClock();
        RecordingSendDelegate delegate;
        SendViewController menu(TableViewStyle::Grouped);
        menu.setContentSizeForViewInPopover(QSizeF(400, 600));
        menu.setDelegate(&delegate);
        window.addSubview(menu.view());
        driver.flush();
        QCOMPARE(menu.title(), localized("SendPage"));
        QCOMPARE(menu.tableView()->numberOfRowsInSection(0), 3);
        QCOMPARE(menu.cells()[0]->textLabel()->text(), localized("Email"));
        QCOMPARE(menu.cells()[2]->textLabel()->text(), QString("Facebook"));

        // The tweet row: no composer here, so it says so and a tap does nothing.
        TableViewCell* tweet = menu.cells()[SendViewController::TweetRow].get();
        QCOMPARE(tweet->textLabel()->text(), localized("TweetRequiresiOS5"));
        QVERIFY(!tweet->isUserInteractionEnabled());
        tapCell(driver, tweet);
        QVERIFY(delegate.calls.isEmpty());
        QVERIFY(AlertView::visibleAlerts().isEmpty());

        tapCell(driver, menu.cells()[SendViewController::EmailRow].get());
        QCOMPARE(alertMessage(), alert.isEmpty() ? QString() : localized(alert));
        dismissAlerts();
        driver.advance(1);
        tapCell(driver, menu.cells()[SendViewController::FacebookRow].get());
        QCOMPARE(delegate.calls, calls);
        QVERIFY(tools.calls("xdg-email").isEmpty()); // the menu only asks
    }

    void settingsOfferTheMenuForAStoredPageOnly()
    {
        DeskScene scene(1);
        scene.desk->settingsButtonAction();
        scene.driver->advance(1);
        NotebookSettingsViewController* settings = scene.desk->notebookSettings();
        QVERIFY(settings);
        settings->showSendPage();
        QCOMPARE(alertMessage(), localized("PageIsEmpty"));
        dismissAlerts();
        scene.desk->dismissSettingsPopover();
        scene.driver->advance(1);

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
        DeskScene scene(2, [](ShelfItem* notebook, ApplicationDefaults*) { notebook->setTitle("Trip/Plans"); });
        writePages(scene, 3, 2);
        scene.desk->settingsButtonAction();
        scene.driver->advance(1);
        scene.desk->notebookSettingsSendPageViaEmail();
        scene.driver->advance(1);
        QVERIFY(!scene.desk->settingsPopover());
        QVERIFY(FakeDesktopTools::spinUntil([&] { return !scene.desk->pageMail() || !alertMessage().isEmpty(); }));
        const QList<QStringList> calls = tools.calls("xdg-email");
        QCOMPARE(calls.size(), 1);
        const QStringList arguments = calls.first();
        QVERIFY(!arguments.contains("--subject"));
        QVERIFY(!arguments.contains("--body"));
        QVERIFY(!arguments.contains("--to"));
        const QString attached = arguments.value(arguments.indexOf("--attach") + 1);
        QCOMPARE(QFileInfo(attached).fileName(), QString("Trip-Plans P3.png"));
        const QImage picture(attached);
        QCOMPARE(picture.size(), QSize(736 * 2, 924 * 2));
        QImage expected = scene.desk->getCurrentPageImageForSending().convertToFormat(QImage::Format_ARGB32);
        expected.setDevicePixelRatio(1);
        QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32), expected);
        QCOMPARE(alertMessage(), exitStatus ? localized("EmailHandOffFailed") : QString());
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
        scene.desk->notebookSettingsSendPageViaEmail();
        QVERIFY(FakeDesktopTools::spinUntil([&] { return !scene.desk->pageMail() || !alertMessage().isEmpty(); }));
        QCOMPARE(alertMessage(), QString());
        const QList<QStringList> calls = tools.calls("xdg-email");
        QCOMPARE(calls.size(), 1);
        const QString attached = calls.first().value(calls.first().indexOf("--attach") + 1);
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
        QVERIFY(scene.host.log.contains(QString("posting sheet %1x%2").arg(bounds.width()).arg(bounds.height())));
        QCOMPARE(scene.host.postedPicture.size(), QSize(736 * 2, 924 * 2));
        // The stroke (written from (100, 200) to (500, 260)) is on the picture, over the paper.
        const QImage picture = scene.host.postedPicture;
        QVERIFY(qGray(picture.pixel(300 * 2, 230 * 2)) + 60 < qGray(picture.pixel(300 * 2, 600 * 2)));
    }
};

INKWARDEN_TEST_MAIN(TestDeskSendPage)

} // namespace test_DeskSendPage
#include "test_DeskSendPage.moc"
