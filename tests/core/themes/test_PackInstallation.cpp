/*
 * Checks PackInstallation::contextFor, the gate that cover, paper and shelf packs all pass before
 * anything is installed. For each kind it must refuse a GUID that is not a UUID, refuse when no
 * store is open, and otherwise return the open store's managed object context. Each refusal
 * returns null and appends one sentence to the caller's problem list, with the pack kind's word
 * spliced in. A success leaves the list empty. The three kinds run through the same rows from
 * kinds_data.
 */
#include "core/store/StoreStack.h"
#include "core/themes/PackInstallation.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QDir>
#include <QTest>

namespace test_PackInstallation {

// The refusals every kind of theme pack shares, in the words the installing screens show.
class TestPackInstallation : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a pack kind with the lowercase word the refusal sentences use for it, so
    // every test below runs once per kind.
    void kinds_data()
    {
        QTest::addColumn<ThemeFolders::Kind>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("cover") << ThemeFolders::Kind::Cover << "cover";
        QTest::newRow("paper") << ThemeFolders::Kind::Paper << "paper";
        QTest::newRow("shelf") << ThemeFolders::Kind::Shelf << "shelf";
    }

    void aGuidThatIsNotAUuidIsRefused_data() { kinds_data(); }
    void aGuidThatIsNotAUuidIsRefused()
    {
        QFETCH(ThemeFolders::Kind, kind);
        QFETCH(QString, name);
        // The fixture opens a store, so the refusal here can come only from the GUID check.
        ThemeStoreFixture store;
        QStringList problems;
        QCOMPARE(PackInstallation::contextFor(kind, "../escape", &problems), nullptr);
        QCOMPARE(problems,
            QStringList {
                QString("\"../escape\" is not a theme GUID: the %1 pack was not installed").arg(name) });
        // No folder named after the kind appears in the library, so the refusal happens before
        // anything is written.
        QVERIFY(!QDir(store.library()).exists(name));
    }

    void withoutAStoreNothingIsInstalled_data() { kinds_data(); }
    void withoutAStoreNothingIsInstalled()
    {
        QFETCH(ThemeFolders::Kind, kind);
        QFETCH(QString, name);
        // No fixture is made here, so no store is open, and the GUID is well formed, so only the
        // store check can refuse.
        QStringList problems;
        QCOMPARE(
            PackInstallation::contextFor(kind, "6d1f3b0e-2c4a-4e8b-9f6d-0a1b2c3d4e5f", &problems), nullptr);
        QCOMPARE(problems,
            QStringList { QString("the store is not open: the %1 pack was not installed").arg(name) });
    }

    void aUuidWithAnOpenStoreGetsTheStoresContext_data() { kinds_data(); }
    void aUuidWithAnOpenStoreGetsTheStoresContext()
    {
        QFETCH(ThemeFolders::Kind, kind);
        ThemeStoreFixture store;
        QStringList problems;
        // The GUID is in upper case while the other tests use lower case, so the UUID check must
        // accept either case.
        QCOMPARE(PackInstallation::contextFor(kind, "6D1F3B0E-2C4A-4E8B-9F6D-0A1B2C3D4E5F", &problems),
            store.store().managedObjectContext());
        QVERIFY(problems.isEmpty());
    }
};

INKWARDEN_TEST_MAIN(TestPackInstallation)

} // namespace test_PackInstallation

#include "test_PackInstallation.moc"
