// A paper made from a photo exists only with its pictures: a photo that gives none makes no
// record (nor folder), and does not touch a paper it was meant to replace.
#include "core/store/CustomAsset.h"
#include "core/store/CustomPaper.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "platform/foundation/Screen.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/ThemeStoreFixture.h"

#include <QDir>
#include <QTest>

namespace test_PhotoPaperFaults {

// Checks that generating or replacing a photo paper from a null image leaves no trace: no record,
// no asset, no folder, and the paper being replaced unchanged.
class TestPhotoPaperFaults : public QObject {
    Q_OBJECT

    std::unique_ptr<ThemeStoreFixture> m_store;
    PaperThemes& papers() { return PaperThemes::sharedPaperThemes(); }
    // Names of the folders under library/paper, compared before and after to catch a stray folder.
    QStringList paperFolders() const
    {
        return QDir(m_store->library() + "/paper").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

private slots:
    void init()
    {
        Screen::setMainScale(2);
        // A new store per test, so the counts taken at the start of a test belong to that test
        // alone.
        m_store = std::make_unique<ThemeStoreFixture>();
    }
    void cleanup() { m_store.reset(); }

    void aPaperWhosePicturesCannotBeMadeIsNotCreated()
    {
        // Counts are taken before the call rather than assumed to be zero, so the checks hold
        // whatever the fixture starts with.
        const qint64 papersBefore = m_store->count("CustomPaper");
        const qint64 assetsBefore = m_store->count("CustomAsset");
        const QStringList foldersBefore = paperFolders();
        // A null QImage can produce no pictures, and a null GUID is the refusal.
        const QString guid = papers().generatePaperWithImage(QImage(), "Nothing");
        QVERIFY(guid.isNull());
        QCOMPARE(m_store->count("CustomPaper"), papersBefore);
        QCOMPARE(m_store->count("CustomAsset"), assetsBefore);
        QCOMPARE(paperFolders(), foldersBefore);
        QVERIFY(papers().getPaperThemesForCategory(PaperThemes::kCustomCategory).isEmpty());
    }

    void aReplacementWithoutPicturesLeavesThePaperAsItWas()
    {
        const QString guid = papers().generatePaperWithImage(ImageFixtures::solid(40, 30, Qt::red), "Red");
        QVERIFY(!guid.isEmpty());
        // Replacing with a null image must fail and leave the title and pictures as first
        // generated.
        QVERIFY(!papers().replacePaperWithImage(QImage(), "Renamed", guid));
        // The checks follow a reopen, so they see what was stored rather than only what the open
        // context holds.
        m_store->reopen();
        papers().setCurrentPaperTheme(guid);
        QCOMPARE(papers().paperThemeTitle(), QString("Red"));
        const QImage thumbnail = papers().paperThumbnailImage();
        // The thumbnail's middle lies on the photo, so the red photo shows there; on failure the
        // colour's name is printed.
        const QColor middle = ImageFixtures::pixel(thumbnail, thumbnail.width() / 2, thumbnail.height() / 2);
        QVERIFY2(middle.red() > 200 && middle.green() < 60, qPrintable(middle.name()));
        // A real replacement under the same GUID still succeeds after the failed one.
        QVERIFY(papers().replacePaperWithImage(ImageFixtures::solid(40, 30, Qt::blue), "Blue", guid));
        QCOMPARE(papers().paperThemeTitle(), QString("Blue"));
    }
};

INKWARDEN_TEST_MAIN(TestPhotoPaperFaults)

} // namespace test_PhotoPaperFaults

#include "test_PhotoPaperFaults.moc"
