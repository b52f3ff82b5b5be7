// The image picker in a popover: the pictures folder as a grid read in the background, picking
// a picture (upright, any size), the file dialog entry, unreadable pictures and the camera.
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/CameraCapture.h"
#include "platform/ui/CameraViewController.h"
#include "platform/ui/DesktopFileDialog.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/PhotoGridCell.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/PhotoLibraryViewController.h"
#include "platform/ui/PictureLoader.h"
#include "platform/ui/PopoverController.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/ImageFixtures.h"
#include "support/PictureFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>

namespace test_ImagePicker {

namespace {

// A landscape-like picture to look at: sky, sun and hills in the given colours.
QImage scenery(int w, int h, QColor sky, QColor ground, QColor sun)
{
    // An opaque format, so every pixel of the scene is filled.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A vertical gradient from a lighter sky at the top to the plain sky colour at the bottom.
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, sky.lighter(130));
    g.setColorAt(1, sky);
    p.fillRect(image.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    // The sun is centred 70% across and 30% down, with a radius of 12% of the height.
    p.drawEllipse(QPointF(w * 0.7, h * 0.3), h * 0.12, h * 0.12);
    QPainterPath hills;
    hills.moveTo(0, h * 0.7);
    // The hill line runs from 70% height at the left to 60% at the right edge, and the shape is
    // filled down to the bottom.
    hills.cubicTo(w * 0.3, h * 0.5, w * 0.5, h * 0.85, w, h * 0.6);
    hills.lineTo(w, h);
    hills.lineTo(0, h);
    p.setBrush(ground);
    p.drawPath(hills);
    return image;
}

// Sets the file's modification time back by the given minutes; listing puts newer files first. A
// failing QVERIFY here returns only from this helper, though the test is still marked failed.
void age(const QString& path, int minutesAgo)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo), QFileDevice::FileModificationTime));
}

// Records every delivery, so tests can poll `picked` to learn when a background read has finished.
struct Recorder : ImagePickerControllerDelegate {
    QList<ImagePickerMediaInfo> picked;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController*, const ImagePickerMediaInfo& info) override
    {
        picked << info;
    }
};

// Builds a key window with a root view and an anchor. The picker is presented in a popover from
// the anchor without animation, and its delegate is the recorder.
struct PickerScreen {
    explicit PickerScreen(ImagePickerController::SourceType source = ImagePickerController::SourceType::PhotoLibrary)
        : driver(&window)
    {
        window.makeKeyWindow();
        root = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        root->setBackgroundColor(QColor(92, 96, 104));
        window.addSubview(root);
        anchor = std::make_shared<View>(QRectF(330, 60, 100, 40));
        anchor->setBackgroundColor(QColor(60, 62, 70));
        root->addSubview(anchor);
        picker = std::make_shared<ImagePickerController>(source);
        picker->setDelegate(&recorder);
        popover = std::make_unique<PopoverController>(picker);
        popover->presentPopoverFromRect(anchor->bounds(), anchor.get(), PopoverArrowDirectionUp, false);
        driver.flush(); // no turn: background answers are not taken yet
    }
    PhotoLibraryViewController* library() const
    {
        // The cast is only valid for the photo-library source, which is the default.
        return static_cast<PhotoLibraryViewController*>(picker->topViewController());
    }
    PhotoGridCell* cellFor(const QString& name) const
    {
        // Matching on "/" plus the name avoids hitting a longer file name with the same ending.
        // The method returns nullptr when no cell matches.
        for (const auto& cell : library()->cells())
            if (cell->path().endsWith("/" + name))
                return cell.get();
        return nullptr;
    }
    // Thumbnails count as settled once no cell is still loading and the folder listing is done;
    // placeholder and failed cells count as settled.
    bool thumbnailsSettled() const
    {
        for (const auto& cell : library()->cells())
            if (cell->thumbnailState() == PhotoGridCell::ThumbnailState::Loading)
                return false;
        return !library()->isListing();
    }
    AlertView* shownAlert() const
    {
        // The last alert found is taken as the one on show.
        const auto alerts = driver.findViews<AlertView>();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }

    // Members are built in declaration order, so the window exists before the driver receives its
    // address. On destruction the popover goes first and the window last.
    Window window;
    TestDriver driver;
    Recorder recorder;
    std::shared_ptr<View> root;
    std::shared_ptr<View> anchor;
    std::shared_ptr<ImagePickerController> picker;
    std::unique_ptr<PopoverController> popover;
};

} // namespace

class TestImagePicker : public QObject {
    Q_OBJECT
    QTemporaryDir m_pictures;

private slots:
    void initTestCase()
    {
        const QString dir = m_pictures.path();
        const struct {
            const char* name;
            QColor sky, ground, sun;
        } scenes[] = {
            { "beach.jpg", QColor(70, 150, 220), QColor(230, 205, 150), QColor(255, 240, 120) },
            { "meadow.png", QColor(110, 170, 230), QColor(90, 160, 70), QColor(255, 250, 200) },
            { "dusk.jpg", QColor(200, 90, 80), QColor(60, 40, 70), QColor(255, 190, 90) },
            { "trip/lake.jpg", QColor(60, 110, 170), QColor(40, 90, 80), QColor(240, 240, 240) },
            { "trip/desert.jpg", QColor(240, 170, 90), QColor(200, 120, 60), QColor(255, 250, 220) },
            { "snow.png", QColor(170, 200, 230), QColor(245, 248, 252), QColor(255, 255, 255) },
        };
        // The scenes get ages 10 to 15 minutes in array order, while the special files below get 1
        // to 3, so the special files list first.
        int minutes = 10;
        for (const auto& s : scenes) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // The format follows the extension; the quality of 85 is passed with it.
            scenery(400, 300, s.sky, s.ground, s.sun).save(&buffer, QString(s.name).endsWith(".png") ? "PNG" : "JPEG", 85);
            // The folder part of the name ("trip") becomes a subfolder of the pictures folder.
            const QString path = PictureFixtures::write(dir + "/" + QFileInfo(s.name).path(), QFileInfo(s.name).fileName(), bytes);
            QVERIFY(!path.isEmpty());
            age(path, minutes++);
        }
        const QString damaged = PictureFixtures::write(dir, "damaged.jpg", PictureFixtures::jpegWithGarbage());
        age(damaged, 1);
        const QString turned = PictureFixtures::write(dir, "turned.jpg",
            ImageFixtures::jpegWithExifOrientation(PictureFixtures::twoColours(300, 200, Qt::red, Qt::blue), 6));
        age(turned, 2);
        const QString huge = PictureFixtures::write(dir, "huge.jpg", PictureFixtures::plainGreyJpeg(12000, 9000));
        age(huge, 3);
        // The hidden folder and the text file are written so the listing can be seen to leave them
        // out.
        PictureFixtures::write(dir + "/.cache", "hidden.png", QByteArray());
        PictureFixtures::write(dir, "notes.txt", "not a picture");
        // Every picker built from here on reads this folder.
        PhotoLibrary::setPicturesFolderForTesting(dir);
    }
    // Undoes the overrides the tests set, so nothing leaks past this suite.
    void cleanupTestCase()
    {
        PhotoLibrary::setPicturesFolderForTesting({});
        DesktopFileDialog::setChooserForTesting({});
        CameraCapture::setAvailabilityForTesting(-1);
    }
    void init()
    {
        // Each test starts on a manual clock with animations enabled, so driver.advance runs the
        // animations.
        TestDriver::useManualClock();
        ViewAnimation::setAnimationsEnabled(true);
    }

    void theFolderIsListedNewestFirstWithSubFolders()
    {
        const QStringList pictures = PhotoLibrary::listPictures(m_pictures.path());
        QStringList names;
        for (const QString& p : pictures)
            names << QDir(m_pictures.path()).relativeFilePath(p);
        // Files follow age alone: the subfolder's pictures fall between the others rather than
        // being grouped, and the hidden folder and the text file are absent.
        QCOMPARE(names,
            QStringList({ "damaged.jpg", "turned.jpg", "huge.jpg", "beach.jpg", "meadow.png", "dusk.jpg",
                "trip/lake.jpg", "trip/desert.jpg", "snow.png" }));
        // The second argument caps how many pictures are returned.
        QCOMPARE(PhotoLibrary::listPictures(m_pictures.path(), 2).size(), 2);
    }

    // The grid shows the file entry, then a cell per picture; placeholders until the thumbnails
    // arrive from the workers, a mark for the one that cannot be read.
    void theGridFillsInTheBackground()
    {
        PickerScreen s;
        auto* library = s.library();
        QVERIFY(library->isListing()); // nothing was read on the main thread
        // At first only the file entry cell exists.
        QCOMPARE(int(library->cells().size()), 1);
        QVERIFY(PictureFixtures::waitUntil([&] { return s.thumbnailsSettled() && library->cells().size() > 1; }));
        // The file entry plus the nine pictures make 10 cells.
        QCOMPARE(int(library->cells().size()), 10);
        QCOMPARE(library->cells()[0]->kind(), PhotoGridCell::Kind::FileEntry);
        QCOMPARE(s.cellFor("damaged.jpg")->thumbnailState(), PhotoGridCell::ThumbnailState::Failed);
        QCOMPARE(s.cellFor("beach.jpg")->thumbnailState(), PhotoGridCell::ThumbnailState::Loaded);
        QCOMPARE(s.cellFor("huge.jpg")->thumbnailState(), PhotoGridCell::ThumbnailState::Loaded);
        // Thumbnails are squares of the cell's pixels cut from the upright picture: the rotated
        // photo shows red above blue.
        const QImage turned = s.cellFor("turned.jpg")->thumbnail();
        QCOMPARE(turned.size(), QSize(150, 150));
        QVERIFY(ImageFixtures::near(turned.pixelColor(75, 5), Qt::red, 40));
        QVERIFY(ImageFixtures::near(turned.pixelColor(75, 145), Qt::blue, 40));

        // Lets the popover's presentation finish before the scene is rendered.
        s.driver.advance(0.5);
        const QImage scene = s.driver.renderScene(2);
        QVERIFY(!TestPictures::save(scene, "image-picker-library.png").isEmpty());
        const QRectF content = s.popover->contentFrame();
        // The beach thumbnail's sky shows in its cell.
        const QPointF beach = s.cellFor("beach.jpg")->convertPointToView(QPointF(37, 8), nullptr);
        QVERIFY(content.contains(beach));
        const QColor sky = ImageFixtures::pixel(scene, int(beach.x() * 2), int(beach.y() * 2));
        QVERIFY2(sky.blue() > 180 && sky.red() < 160, qPrintable(sky.name()));
    }

    // Only what shows (and a screenful more) is read; scrolling reads on, and what lies far
    // behind is dropped again.
    void aLargeFolderIsReadAsItScrolls()
    {
        QTemporaryDir many;
        for (int i = 0; i < 120; ++i)
            QVERIFY(ImageFixtures::writePng(many.path(), QString("p%1.png").arg(i, 3, 10, QChar('0')),
                ImageFixtures::solid(8, 6, QColor::fromHsv(i * 3, 160, 220))));
        // The override applies only while the screen is built and is then restored, so this picker
        // keeps the folder it read at construction.
        PhotoLibrary::setPicturesFolderForTesting(many.path());
        PickerScreen s;
        PhotoLibrary::setPicturesFolderForTesting(m_pictures.path());
        auto* library = s.library();
        QVERIFY(PictureFixtures::waitUntil([&] { return s.thumbnailsSettled() && library->cells().size() > 1; }));
        auto count = [&](PhotoGridCell::ThumbnailState state) {
            return std::count_if(library->cells().begin() + 1, library->cells().end(),
                [&](const auto& c) { return c->thumbnailState() == state; });
        };
        // Rows of 79 points: 480 shown + 480 ahead reach row 12, cells up to 52.
        QCOMPARE(count(PhotoGridCell::ThumbnailState::Loaded), 51);
        QVERIFY(library->cells().back()->thumbnailState() == PhotoGridCell::ThumbnailState::Placeholder);
        // Scrolling to the end must load the last thumbnails.
        library->scrollView()->setContentOffset(library->scrollView()->maximumContentOffset());
        QVERIFY(PictureFixtures::waitUntil([&] { return s.thumbnailsSettled(); }));
        QCOMPARE(library->cells().back()->thumbnailState(), PhotoGridCell::ThumbnailState::Loaded);
        // Back at the top, the first cell is loaded again and the last one has been dropped to a
        // placeholder with a null thumbnail.
        library->scrollView()->setContentOffset(QPointF(0, 0));
        QVERIFY(PictureFixtures::waitUntil([&] { return s.thumbnailsSettled(); }));
        QCOMPARE(library->cells()[1]->thumbnailState(), PhotoGridCell::ThumbnailState::Loaded);
        QCOMPARE(library->cells().back()->thumbnailState(), PhotoGridCell::ThumbnailState::Placeholder);
        QVERIFY(library->cells().back()->thumbnail().isNull());
    }

    void pickingDeliversTheUprightPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // EXIF orientation 6 swaps the sides, so the 300×200 photo arrives as 200×300.
        QTest::newRow("photo with EXIF 6") << "turned.jpg" << QSize(200, 300);
        // The 12,000×9,000 photo arrives at a quarter of each side, keeping its 4:3 shape.
        QTest::newRow("12,000 x 9,000 photo") << "huge.jpg" << QSize(3000, 2250);
        QTest::newRow("PNG") << "meadow.png" << QSize(400, 300);
    }
    void pickingDeliversTheUprightPicture()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        PickerScreen s;
        QVERIFY(PictureFixtures::waitUntil([&] { return s.thumbnailsSettled() && s.library()->cells().size() > 1; }));
        PhotoGridCell* cell = s.cellFor(name);
        // The cell is scrolled into view without animation and the scene flushed, so the tap lands
        // on it.
        s.library()->scrollView()->scrollRectToVisible(cell->frame(), false);
        s.driver.flush();
        QVERIFY(s.driver.tapView(cell));
        // The tap only starts the read. The cell shows busy and nothing is delivered until the
        // worker answers.
        QVERIFY(s.picker->isReadingPicture());
        QVERIFY(cell->isBusy());
        QVERIFY(s.recorder.picked.isEmpty()); // read in the background, never in the tap
        QVERIFY(PictureFixtures::waitUntil([&] { return !s.recorder.picked.isEmpty(); }));
        QVERIFY(!cell->isBusy());
        const ImagePickerMediaInfo info = s.recorder.picked.first();
        QVERIFY(info.isImage());
        QCOMPARE(info.originalImage.size(), size);
        QVERIFY(info.editedImage.isNull());
        QVERIFY(info.sourcePath.endsWith(name));
        if (name == "turned.jpg")
            QVERIFY(ImageFixtures::near(info.originalImage.pixelColor(100, 10), Qt::red, 40));
    }

    // A damaged picture says so; nothing is handed over and the picker stays up for another try.
    void aDamagedPictureShowsAMessage()
    {
        PickerScreen s;
        QVERIFY(PictureFixtures::waitUntil([&] { return s.thumbnailsSettled() && s.library()->cells().size() > 1; }));
        QVERIFY(s.driver.tapView(s.cellFor("damaged.jpg")));
        // The driver waits for the read to end, then advances so the alert's appearance animation
        // completes.
        QVERIFY(PictureFixtures::waitUntil([&] { return !s.picker->isReadingPicture(); }));
        s.driver.advance(0.5);
        AlertView* alert = s.shownAlert();
        QVERIFY(alert);
        QCOMPARE(alert->message(), localized("PictureDamaged"));
        QCOMPARE(alert->title(), localized("PictureCannotBeUsed"));
        QVERIFY(s.recorder.picked.isEmpty());
        QVERIFY(s.popover->isPopoverVisible());
        QVERIFY(!TestPictures::save(s.driver.renderScene(2), "image-picker-damaged.png").isEmpty());
        // Button 0 closes the alert, and picking another picture then succeeds.
        QVERIFY(s.driver.tapAlertButton(alert, 0));
        s.driver.advance(0.5);
        QVERIFY(s.driver.tapView(s.cellFor("beach.jpg")));
        QVERIFY(PictureFixtures::waitUntil([&] { return !s.recorder.picked.isEmpty(); }));
    }

    // The entry opens the desktop's file dialog in the pictures folder; what it answers is read
    // like a picture of the grid (here a rotated photo from elsewhere, and a file that is none).
    void theFileEntryOpensTheDesktopDialog()
    {
        QTemporaryDir elsewhere;
        // A photo outside the pictures folder with EXIF orientation 8, so its 60×40 pixels arrive
        // as 40×60.
        const QString outside = PictureFixtures::write(elsewhere.path(), "scan.jpg",
            ImageFixtures::jpegWithExifOrientation(PictureFixtures::twoColours(60, 40, Qt::red, Qt::blue), 8));
        const QString text = PictureFixtures::write(elsewhere.path(), "readme.jpg", "hello");
        QString answerWith = outside;
        QString openedIn;
        // The stub answers at once with whatever `answerWith` holds at the time of the call, and
        // records the folder the dialog was opened in.
        DesktopFileDialog::setChooserForTesting([&](const QString& folder, DesktopFileDialog::Answer answer) {
            openedIn = folder;
            answer(answerWith);
        });
        PickerScreen s;
        QVERIFY(s.driver.tapView(s.library()->cells()[0].get()));
        QCOMPARE(openedIn, m_pictures.path());
        QVERIFY(PictureFixtures::waitUntil([&] { return !s.recorder.picked.isEmpty(); }));
        QCOMPARE(s.recorder.picked.first().originalImage.size(), QSize(40, 60));
        QVERIFY(ImageFixtures::near(s.recorder.picked.first().originalImage.pixelColor(20, 55), Qt::red, 40));

        // A non-picture file named .jpg produces the error message and no delivery, so `picked`
        // keeps one entry.
        answerWith = text;
        QVERIFY(s.driver.tapView(s.library()->cells()[0].get()));
        QVERIFY(PictureFixtures::waitUntil([&] { return !s.picker->isReadingPicture(); }));
        QCOMPARE(s.picker->lastErrorMessage(), localized("PictureNotAPicture"));
        QCOMPARE(s.recorder.picked.size(), 1);
        // Cleared here because the stub refers to locals that are about to go out of scope.
        DesktopFileDialog::setChooserForTesting({});
    }

    // Answers still on their way when the picker goes are dropped, not delivered to a dead one.
    void closingThePickerDropsPendingAnswers()
    {
        int delivered = 0;
        {
            // Four slow loads are queued and the loader is destroyed at once; the receiver then
            // goes out of scope too.
            auto loader = std::make_unique<PictureLoader>();
            QObject receiver;
            for (int i = 0; i < 4; ++i)
                loader->loadPicture(m_pictures.filePath("huge.jpg"), &receiver, [&](PictureReader::Result) { ++delivered; });
            loader.reset();
        }
        // Pending events are processed, then up to 40 waits of 50 ms give the workers' answers
        // time to arrive if any were still queued.
        QTest::qWait(0);
        for (int i = 0; i < 40; ++i)
            RunLoop::main().waitForCrossThreadCalls(50);
        QCOMPARE(delivered, 0);
    }

    // Each cell state drawn: the placeholder while waiting, the mark of an unreadable picture,
    // a thumbnail, the same while it is being read, and the file entry.
    void theCellStates()
    {
        Window window;
        TestDriver driver(&window);
        window.makeKeyWindow();
        // Five 75-point cells on a 79-point pitch with a 4-point margin: 5 × 79 + 4 = 399 wide.
        auto strip = std::make_shared<View>(QRectF(0, 20, 5 * 79 + 4, 83));
        strip->setBackgroundColor(Qt::white);
        window.addSubview(strip);
        std::vector<std::shared_ptr<PhotoGridCell>> cells;
        for (int i = 0; i < 5; ++i) {
            cells.push_back(std::make_shared<PhotoGridCell>(QRectF(4 + 79 * i, 4, 75, 75),
                i == 4 ? PhotoGridCell::Kind::FileEntry : PhotoGridCell::Kind::Picture));
            strip->addSubview(cells.back());
        }
        // An empty thumbnail marks the cell as failed, while cells[0] gets none and stays a
        // placeholder.
        cells[1]->setThumbnail(QImage());
        cells[2]->setThumbnail(scenery(150, 150, QColor(70, 150, 220), QColor(230, 205, 150), Qt::yellow));
        cells[3]->setThumbnail(scenery(150, 150, QColor(200, 90, 80), QColor(60, 40, 70), Qt::white));
        cells[3]->setBusy(true);
        driver.flush();
        const QImage image = driver.renderView(strip.get(), 2);
        QVERIFY(!TestPictures::save(image, "image-picker-cells.png").isEmpty());
        QCOMPARE(cells[0]->thumbnailState(), PhotoGridCell::ThumbnailState::Placeholder);
        // Point (10, 10) is inside cells[0], which starts at 4; at scale 2 it is pixel (20, 20),
        // which must show the placeholder colour within 3.
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(image, 2 * 10, 2 * 10), QColor(232, 233, 237), 3));
        QCOMPARE(cells[1]->thumbnailState(), PhotoGridCell::ThumbnailState::Failed);
    }

    void theCameraIsOfferedOnlyWhenThereIsOne()
    {
        CameraCapture::setAvailabilityForTesting(-1);
        // With the override reset, the picker's answer must match CameraCapture's own detection,
        // whatever that finds.
        QCOMPARE(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera),
            CameraCapture::isAvailable());
        QVERIFY(ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::PhotoLibrary));
        // Availability 0 forces "no camera".
        CameraCapture::setAvailabilityForTesting(0);
        QVERIFY(!ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera));
        // Without a camera the camera screen shows the message and hides the shutter button.
        PickerScreen s(ImagePickerController::SourceType::Camera);
        auto* camera = static_cast<CameraViewController*>(s.picker->topViewController());
        QVERIFY(!camera->messageLabel()->isHidden());
        QCOMPARE(camera->messageLabel()->text(), localized("CameraUnavailable"));
        QVERIFY(camera->shutterButton()->isHidden());
        QVERIFY(!TestPictures::save(s.driver.renderScene(2), "image-picker-no-camera.png").isEmpty());
        CameraCapture::setAvailabilityForTesting(-1);
    }
};

INKWARDEN_TEST_MAIN(TestImagePicker)

} // namespace test_ImagePicker

#include "test_ImagePicker.moc"
