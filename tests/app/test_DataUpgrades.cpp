/*
 * Tests how the classic paper table maps stored numbers to paper and cover themes, and the
 * one-time upgrade of legacy stores. Each upgrade test writes a version 3 or 5 store file with
 * LegacyStoreFixture and starts a Session on it. It checks that the migration screen came up, that
 * the completion flags in the application defaults are set, and each item's themes, times and
 * grouping. A second Session on the same file must then start without migrating and keep any later
 * changes. Each test runs on a temporary data root with the manual clock starting at kNow.
 */
#include "app/InkwardenAppDelegate.h"
#include "core/store/ApplicationDefaults.h"
#include "core/store/ClassicPaperTable.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/Paths.h"
#include "platform/ui/Application.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "shelf/MigrationProgressViewController.h"
#include "support/LegacyStoreFixture.h"
#include "support/TestMain.h"
#include "support/TestScreens.h"

#include <QTemporaryDir>
#include <QTest>

namespace test_DataUpgrades {

// Stores of data versions 3 and 5, written by the data models of their time, started on: they
// are upgraded behind the migration screen once, and a second start leaves them alone.
namespace {

struct Session {
    // Members are built in declaration order: log exists before the screen factory writes to it,
    // and the factory before the delegate that uses it; the initializer list follows that order.
    Session() : screens(&log), delegate(&screens), app(&delegate) { }
    // Drains queued work in the destructor body, so it runs while the delegate and application
    // members still exist.
    ~Session() { RunLoop::main().runUntilIdle(); }
    StoreStack& store() { return delegate.storeStack(); }
    ApplicationDefaults* defaults() { return DataServices::sharedDataServices().appDefaultsManageObject(); }
    // Items are keyed by title, so a duplicate title would keep only the last one fetched.
    QMap<QString, ShelfItem*> items()
    {
        QMap<QString, ShelfItem*> byTitle;
        for (ShelfItem* item : store().fetchObjects<ShelfItem>(FetchRequest(ShelfItem::kEntityName)))
            byTitle.insert(item->title(), item);
        return byTitle;
    }
    QStringList log;
    TestScreenFactory screens;
    InkwardenAppDelegate delegate;
    Application app;
};

// Expected themes come from the table itself, so the tests check which row is used rather than the
// theme strings.
QString paper(int row)
{
    return ClassicPaperTable::paperThemeForNumber(row);
}

QString cover(int row)
{
    return ClassicPaperTable::coverThemeForNumber(row);
}

// The upgrade stamps this as lastUpdated on items with no recorded time, as Alpha shows.
constexpr double kNow = 1000; // the test clock at the start
} // namespace

class TestDataUpgrades : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    QString storePath() const { return QDir(Paths::documentsDirectory()).filePath(StoreStack::kStoreFileName); }

    // Starts on the store; true when the migration screen came up first.
    bool start(Session& s)
    {
        s.app.launch();
        // Read straight after launch, before the run loop drains, while the migration screen can
        // still be up.
        const bool migrating = s.delegate.migrationProgressViewController() != nullptr;
        RunLoop::main().runUntilIdle();
        return migrating;
    }

private slots:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        TestDriver::useManualClock(kNow);
    }

    void cleanup()
    {
        Paths::setDataRoot({});
        m_root.reset();
    }

    void classicNumbersOutsideTheTableUseRowZero_data()
    {
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<int>("row");
        QTest::newRow("0") << QVariant(0) << 0;
        // Row 17 is kept as itself; 18, -1 and an unset number all fall back to row 0.
        QTest::newRow("17") << QVariant(17) << 17;
        QTest::newRow("18") << QVariant(18) << 0;
        QTest::newRow("-1") << QVariant(-1) << 0;
        QTest::newRow("unset") << QVariant() << 0;
    }

    void classicNumbersOutsideTheTableUseRowZero()
    {
        QFETCH(QVariant, number);
        QFETCH(int, row);
        // An invalid QVariant stands for a number never stored, passed on as nullopt.
        const std::optional<int> n = number.isValid() ? std::optional<int>(number.toInt()) : std::nullopt;
        QCOMPARE(ClassicPaperTable::rowForNumber(n), row);
        QCOMPARE(ClassicPaperTable::paperThemeForNumber(n), paper(row));
        // The reverse lookup gives 17 back from its paper theme, and nullopt for an unknown theme.
        QCOMPARE(ClassicPaperTable::numberForPaperTheme(paper(17)), 17);
        QCOMPARE(ClassicPaperTable::numberForPaperTheme("no such paper"), std::nullopt);
    }

    void version3IsUpgradedOnce()
    {
        QString error;
        QVERIFY2(LegacyStoreFixture::write(3, storePath(), &error), qPrintable(error));
        {
            Session s;
            QVERIFY(start(s));
            QVERIFY(s.delegate.shelfViewController()); // the active guide went with the upgrade
            QCOMPARE(s.defaults()->dataMigrationVersion3To4Complete(), true);
            QCOMPARE(s.defaults()->dataMigrationVersion5To6Complete(), true);
            QCOMPARE(s.defaults()->activeShelfItem(), nullptr);
            QCOMPARE(s.defaults()->currentPenColor(), 4);

            const QMap<QString, ShelfItem*> items = s.items();
            QCOMPARE(items.keys(), (QStringList { "Alpha", "Beta", "Gamma" }));
            ShelfItem* alpha = items["Alpha"];
            // Alpha's classic number maps to row 5 for both paper and cover, and each of its pages
            // gets the same paper.
            QCOMPARE(alpha->paperTheme(), paper(5));
            QCOMPARE(alpha->coverTheme(), cover(5));
            QCOMPARE(alpha->lastUpdated(), kNow); // never recorded: now
            QVERIFY(alpha->zoomLineHeight().value_or(0) > 0);
            const QList<Page*> pages = alpha->pages();
            QCOMPARE(pages.size(), 2);
            for (Page* page : pages) {
                QCOMPARE(page->paperTheme(), paper(5));
                // Each page's creation date equals its update time, one of the two times the
                // fixture stores.
                QCOMPARE(page->creationDate(), page->lastUpdated());
                QVERIFY(page->lastUpdated() == 100.0 || page->lastUpdated() == 200.0);
            }
            // A number outside the table, and none at all, get row 0; a stored time stays.
            QCOMPARE(items["Beta"]->paperTheme(), paper(0));
            QCOMPARE(items["Beta"]->coverTheme(), cover(0));
            QCOMPARE(items["Beta"]->lastUpdated(), LegacyStoreFixture::kBetaLastUpdated);
            QCOMPARE(items["Gamma"]->paperTheme(), paper(0));

            // Changes made after the upgrade must survive the next start.
            alpha->setPaperTheme("chosen later");
            alpha->setLastUpdated(2000.0);
            // Committed before the Session closes, so the second start reads these values from the
            // file.
            s.store().commitDataChanges();
        }
        // Fifty seconds pass on the manual clock between the two starts.
        RunLoop::main().advance(50);
        Session again;
        // No migration screen this time; the theme and time set after the upgrade are kept, and
        // there are still three items.
        QVERIFY(!start(again));
        QCOMPARE(again.items()["Alpha"]->paperTheme(), QString("chosen later"));
        QCOMPARE(again.items()["Alpha"]->lastUpdated(), 2000.0);
        QCOMPARE(again.items().size(), 3);
    }

    void version5RemovesOnlyTheGuide()
    {
        QString error;
        QVERIFY2(LegacyStoreFixture::write(5, storePath(), &error), qPrintable(error));
        {
            Session s;
            QVERIFY(start(s));
            QVERIFY(s.delegate.shelfViewController());
            QCOMPARE(s.defaults()->activeShelfItem(), nullptr);
            QCOMPARE(s.defaults()->dataMigrationVersion5To6Complete(), true);
            const QMap<QString, ShelfItem*> items = s.items();
            // Only Delta and Mixed remain after the upgrade.
            QCOMPARE(items.keys(), (QStringList { "Delta", "Mixed" }));
            // The group keeps its other member; the 3-to-4 upgrade did not run again.
            QCOMPARE(items["Delta"]->parentShelfItem(), items["Mixed"]);
            QCOMPARE(items["Mixed"]->childShelfItems().size(), 1);
            QCOMPARE(items["Mixed"]->lastUpdated(), 0.0);
            QCOMPARE(items["Delta"]->paperTheme(), paper(2));
            QCOMPARE(items["Delta"]->pages().size(), 1);
        }
        Session again;
        QVERIFY(!start(again));
        QCOMPARE(again.items().size(), 2);
        // The first "make" entry in the screen log shows that the second start built the shelf
        // screen directly.
        QCOMPARE(again.log.filter("make").value(0), QString("make shelf"));
    }
};

INKWARDEN_TEST_MAIN(TestDataUpgrades)

} // namespace test_DataUpgrades

#include "test_DataUpgrades.moc"
