/*
 * Tests image and resource lookup in a bundle folder. imageNamed caches per screen scale,
 * imageFromFile reads the disk every time, imageAtPath works in any folder, and pathForResource
 * returns file paths. initTestCase writes fixture PNGs into two temporary folders. init points
 * Paths at the bundle and clears the cache, so no test sees images cached by another.
 * Screen::setMainScale decides whether a name resolves to the plain file or to its @2x twin. The
 * point size is the pixel size divided by the device pixel ratio.
 */
#include "platform/services/Bundle.h"
#include "platform/services/Paths.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Screen.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

namespace test_Bundle {

using namespace ImageFixtures;

class TestBundle : public QObject {
    Q_OBJECT

    QTemporaryDir m_bundle;
    // A folder outside the bundle, used only through imageAtPath and for the photo.
    QTemporaryDir m_library;

private slots:
    void initTestCase()
    {
        QVERIFY(m_bundle.isValid() && m_library.isValid());
        // "dot": 10 x 6 points, red at scale 1, blue as its @2x twin.
        QVERIFY(writePng(m_bundle.path(), "dot.png", solid(10, 6, Qt::red)));
        // The twin has twice the pixels and a different colour, so the colour alone tells which
        // file was read.
        QVERIFY(writePng(m_bundle.path(), "dot@2x.png", solid(20, 12, Qt::blue)));
        QVERIFY(writePng(m_bundle.path(), "plain.png", solid(8, 4, Qt::green)));
        // "sharp" exists only as a twin, which shows that a twin is used even at scale 1.
        QVERIFY(writePng(m_bundle.path(), "sharp@2x.png", solid(16, 8, Qt::yellow)));
        QVERIFY(writePng(m_bundle.path(), "icons/star.png", solid(5, 5, Qt::cyan)));
        QVERIFY(writePng(m_library.path(), "paper/full.png", solid(30, 40, Qt::red)));
        QVERIFY(writePng(m_library.path(), "paper/full@2x.png", solid(60, 80, Qt::blue)));
        // A non-image resource, used by pathForResource and by the "not an image" row.
        QFile pdf(m_bundle.filePath("UserGuide.pdf"));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n");
        pdf.close();
    }
    void init()
    {
        Paths::setBundleDirectory(m_bundle.path());
        // Clearing here stops an image cached under one test's scale from answering in the next
        // test.
        Bundle::clearImageCache();
    }
    void cleanupTestCase()
    {
        Paths::setBundleDirectory({});
        // Leaves the scale at 2 and the bundle folder unset for whatever runs after this class.
        Screen::setMainScale(2);
    }

    void twinChosenByScreenScale_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<double>("scale");
        QTest::newRow("scale 2 takes the twin") << 2 << "dot.png" << QColor(Qt::blue) << QSize(20, 12) << 2.0;
        QTest::newRow("scale 1 takes the plain file")
            << 1 << "dot.png" << QColor(Qt::red) << QSize(10, 6) << 1.0;
        QTest::newRow("no twin at scale 2") << 2 << "plain.png" << QColor(Qt::green) << QSize(8, 4) << 1.0;
        QTest::newRow("only a twin at scale 1")
            << 1 << "sharp.png" << QColor(Qt::yellow) << QSize(16, 8) << 2.0;
        QTest::newRow("twin named directly") << 1 << "dot@2x.png" << QColor(Qt::blue) << QSize(20, 12) << 2.0;
        // With no extension, ".png" is assumed, and the scale-2 twin is chosen as for "dot.png".
        QTest::newRow("no extension means png") << 2 << "dot" << QColor(Qt::blue) << QSize(20, 12) << 2.0;
        QTest::newRow("sub-folder") << 2 << "icons/star.png" << QColor(Qt::cyan) << QSize(5, 5) << 1.0;
    }
    void twinChosenByScreenScale()
    {
        QFETCH(int, screen);
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QFETCH(QSize, pixels);
        QFETCH(double, scale);
        Screen::setMainScale(screen);
        // The cached and uncached loaders must agree on every row.
        for (const QImage& image : { Bundle::imageNamed(name), Bundle::imageFromFile(name) }) {
            QVERIFY(!image.isNull());
            QCOMPARE(image.size(), pixels);
            QCOMPARE(image.devicePixelRatio(), scale);
            // For example, 20 x 12 pixels / 2.0 = 10 x 6 points, the same as 10 x 6 / 1.0 at scale
            // 1.
            QCOMPARE(Image::pointSize(image), QSizeF(pixels) / scale); // "dot" is 10 x 6 either way
            QVERIFY(near(pixel(image, 0, 0), colour));
        }
    }

    void cachedLoadKeepsWhatItReadUncachedSeesTheDisk()
    {
        Screen::setMainScale(1);
        QVERIFY(writePng(m_bundle.path(), "swap.png", solid(4, 4, Qt::red)));
        QVERIFY(near(pixel(Bundle::imageNamed("swap.png"), 0, 0), Qt::red));
        QVERIFY(writePng(m_bundle.path(), "swap.png", solid(4, 4, Qt::green)));
        // The cached name still gives the red it first read, while imageFromFile sees the green
        // now on disk.
        QVERIFY(near(pixel(Bundle::imageNamed("swap.png"), 0, 0), Qt::red));
        QVERIFY(near(pixel(Bundle::imageFromFile("swap.png"), 0, 0), Qt::green));
        // The cache is per scale: at scale 2 the same name is looked up again.
        QVERIFY(writePng(m_bundle.path(), "swap@2x.png", solid(8, 8, Qt::blue)));
        Screen::setMainScale(2);
        QVERIFY(near(pixel(Bundle::imageNamed("swap.png"), 0, 0), Qt::blue));
        Screen::setMainScale(1);
        Bundle::clearImageCache();
        // Only after clearing does scale 1 read the green file again.
        QVERIFY(near(pixel(Bundle::imageNamed("swap.png"), 0, 0), Qt::green));
    }

    void missingOrOutsideGivesNoImage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "nothing.png";
        QTest::newRow("empty") << "";
        // outside.png really exists in the parent folder, so this row is refused for escaping the
        // bundle, not because the file is missing.
        QTest::newRow("up and out") << "../outside.png";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("not an image") << "UserGuide.pdf";
    }
    void missingOrOutsideGivesNoImage()
    {
        QFETCH(QString, name);
        // The parent of the bundle folder, i.e. just outside it.
        QVERIFY(writePng(QFileInfo(m_bundle.path()).absolutePath(), "outside.png", solid(2, 2, Qt::red)));
        QVERIFY(Bundle::imageNamed(name).isNull());
        QVERIFY(Bundle::imageFromFile(name).isNull());
        QFile::remove(QFileInfo(m_bundle.path()).absolutePath() + "/outside.png");
    }

    void missingImageIsFoundOnceItExists()
    {
        QVERIFY(Bundle::imageNamed("late.png").isNull());
        QVERIFY(writePng(m_bundle.path(), "late.png", solid(2, 2, Qt::red)));
        // A miss is not remembered: once the file exists, the same name loads.
        QVERIFY(!Bundle::imageNamed("late.png").isNull());
    }

    void filesInAnyFolderTakeTheirTwinToo()
    {
        const QString path = m_library.filePath("paper/full.png");
        Screen::setMainScale(2);
        QImage image = Bundle::imageAtPath(path);
        QCOMPARE(image.size(), QSize(60, 80));
        QCOMPARE(Image::pointSize(image), QSizeF(30, 40));
        Screen::setMainScale(1);
        image = Bundle::imageAtPath(path);
        QCOMPARE(image.size(), QSize(30, 40));
        // A missing file at an explicit path gives a null image.
        QVERIFY(Bundle::imageAtPath(m_library.filePath("paper/none.png")).isNull());
    }

    void photoFilesKeepTheirOrientation()
    {
        QFile file(m_library.filePath("photo.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // EXIF orientation 6 leaves the stored pixels at 40 x 30 but reads as Right, so the point
        // size comes out swapped as 30 x 40.
        file.write(jpegWithExifOrientation(solid(40, 30, Qt::gray), 6));
        file.close();
        const QImage photo = Bundle::imageAtPath(file.fileName());
        QCOMPARE(photo.size(), QSize(40, 30));
        QCOMPARE(Image::orientation(photo), ImageOrientation::Right);
        QCOMPARE(Image::pointSize(photo), QSizeF(30, 40));
    }

    void resourcePaths()
    {
        const QString expected = QDir(m_bundle.path()).filePath("UserGuide.pdf");
        // The extension may be given with or without a dot, or inside the name. Missing names,
        // names that climb out of the bundle and folders all give an empty path.
        QCOMPARE(Bundle::pathForResource("UserGuide", "pdf"), expected);
        QCOMPARE(Bundle::pathForResource("UserGuide", ".pdf"), expected);
        QCOMPARE(Bundle::pathForResource("UserGuide.pdf", ""), expected);
        QCOMPARE(Bundle::pathForResource("zoom", "wav"), QString());
        QCOMPARE(Bundle::pathForResource("../UserGuide", "pdf"), QString());
        QCOMPARE(Bundle::pathForResource("icons", ""), QString()); // a folder is no resource
    }

    // The generated bundle of the build.
    void builtBundleHasThePageCornerMask()
    {
        // Clears the folder set in init. The test runs only when INKWARDEN_BUNDLE is set.
        Paths::setBundleDirectory({});
        const QString built = qEnvironmentVariable("INKWARDEN_BUNDLE");
        if (built.isEmpty())
            QSKIP("INKWARDEN_BUNDLE is not set");
        for (int scale : { 1, 2 }) {
            Screen::setMainScale(scale);
            const QImage mask = Bundle::imageNamed("paper-corner-clipping-mask.png");
            QVERIFY(!mask.isNull());
            // At both scales the mask must be 736 x 924 points. Its corners are transparent, while
            // its edge midpoints and a point 8 points in from the corner are opaque white.
            QCOMPARE(Image::pointSize(mask), QSizeF(736, 924));
            QCOMPARE(pixel(mask, 0, 0).alpha(), 0);
            QCOMPARE(pixel(mask, mask.width() - 1, mask.height() - 1).alpha(), 0);
            QCOMPARE(pixel(mask, mask.width() / 2, 0), QColor(Qt::white));
            QCOMPARE(pixel(mask, 0, mask.height() / 2), QColor(Qt::white));
            QCOMPARE(pixel(mask, 8 * scale, 8 * scale), QColor(Qt::white));
        }
    }
};

// Uses the GUI-capable main, unlike the GUI-less tests.
INKWARDEN_TEST_MAIN(TestBundle)

} // namespace test_Bundle

#include "test_Bundle.moc"
