/*
 * Checks the count badge and the multitasking-gestures warning by comparing frames, stored
 * settings and rendered pixels. DeskLikeScreen points the shared DataServices at its own
 * StoreStack and initializes the database. It then builds a ruled paper root in a key window and
 * lays the warning over it with tag 898, and the tests resize, tap or render that stack of views.
 * init gives each test a fresh temporary data root and the manual clock, so the stored setting
 * starts from a new database every time. stored() reads through a second StoreStack, so a check
 * sees what was committed rather than what the screen's own stack holds.
 */
#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/ui_common/ActionLabel.h"
#include "platform/services/Paths.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/Window.h"
#include "shelf/MultitaskingGesturesWarningView.h"
#include "shelf/RoundedRectMessageView.h"
#include "support/ImageFixtures.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QTemporaryDir>
#include <QTest>

namespace test_MessageOverlays {

// The count badge and the multitasking-gestures warning: the badge's radius rule, the warning's
// layout in both orientations, its check box storing the setting, and closing.
namespace {

// The desk's root view stands in for the desk: the warning goes over it.
struct DeskLikeScreen {
    // DataServices is pointed at this store and its database is initialized before the warning is
    // built, so the warning is created with the store already in place. driver(&window) works only
    // because window is declared before driver: members are constructed in declaration order.
    DeskLikeScreen() : driver(&window)
    {
        DataServices::sharedDataServices().setPaperCatalogue(&PaperThemes::sharedPaperThemes());
        DataServices::sharedDataServices().setStoreStack(&store);
        DataServices::sharedDataServices().initializeDatabase();
        window.makeKeyWindow();
        // Starts in the frame of warningLayout's portrait row; that test sets the frame again for
        // each orientation.
        root = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        root->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
        root->setBackgroundColor(QColor(226, 214, 190));
        // Draws 24 one-point rules 36 apart, starting at y 120, so the last is at 120 + 36 × 23 =
        // 948. They give the saved pictures something under the dimmed overlay.
        for (int i = 0; i < 24; ++i) {
            auto line = std::make_shared<View>(QRectF(40, 120 + 36 * i, 688, 1));
            line->setAutoresizingMask(View::FlexibleWidth);
            line->setBackgroundColor(QColor(120, 150, 200));
            root->addSubview(line);
        }
        window.addSubview(root);
        // The warning takes the root's bounds, here (0, 0, 768, 1004). Tag 898 lets
        // checkBoxStoresTheSetting confirm with viewWithTag that closing removed it.
        warning = std::make_shared<MultitaskingGesturesWarningView>(root->bounds());
        warning->setTag(898);
        root->addSubview(warning);
        // Flushes so frames and drawing are current before any test reads them.
        driver.flush();
    }
    // Opens a second StoreStack and reads the warning flag of the first ApplicationDefaults record
    // it fetches, so the result reflects only committed data.
    std::optional<bool> stored()
    {
        StoreStack reopened;
        return reopened.fetchObjects<ApplicationDefaults>(FetchRequest("ApplicationDefaults")).value(0)->multitaskingGesturesWarning();
    }
    // The destructor body runs before the members are destroyed, so the shared DataServices drops
    // its pointer to store while store still exists.
    ~DeskLikeScreen() { DataServices::sharedDataServices().setStoreStack(nullptr); }
    StoreStack store;
    Window window;
    TestDriver driver;
    std::shared_ptr<View> root;
    // Shared ownership lets checkBoxStoresTheSetting drop this reference and then watch through a
    // weak_ptr whether closing frees the view.
    std::shared_ptr<MultitaskingGesturesWarningView> warning;
};

} // namespace

class TestMessageOverlays : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

private slots:
    void init()
    {
        // Each test gets a new empty directory as data root, so the database and its defaults
        // start fresh.
        m_root = std::make_unique<QTemporaryDir>();
        Paths::setDataRoot(m_root->path());
        TestDriver::useManualClock();
    }

    void cleanup()
    {
        // The data root is cleared before the directory is deleted, so it never names a removed
        // path.
        Paths::setDataRoot({});
        m_root.reset();
    }

    void badgeRadius_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("drawn");
        // The expected values fit drawn = min(radius, half the shorter side). 30 × 20 gives
        // min(20, 10) = 10, 12 × 20 gives 6, and 80 × 60 keeps both 20 and 4.
        QTest::newRow("30 x 20, radius 20: a pill") << QSizeF(30, 20) << 20.0 << 10.0;
        QTest::newRow("narrower than high") << QSizeF(12, 20) << 20.0 << 6.0;
        QTest::newRow("large enough for the radius") << QSizeF(80, 60) << 20.0 << 20.0;
        QTest::newRow("small radius") << QSizeF(80, 60) << 4.0 << 4.0;
    }

    void badgeRadius()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, radius);
        QFETCH(double, drawn);
        RoundedRectMessageView badge(QRectF(QPointF(), size), "12");
        badge.setCornerRadius(float(radius));
        QCOMPARE(badge.effectiveCornerRadius(), drawn);
        // The label spans the whole badge, so its text is laid out across the badge's full frame.
        QCOMPARE(badge.messageLabel()->frame(), QRectF(QPointF(), size));
        QCOMPARE(badge.messageLabel()->text(), QString("12"));
    }

    void badgesAsTheyShow()
    {
        Window window;
        TestDriver driver(&window);
        window.makeKeyWindow();
        auto back = std::make_shared<View>(QRectF(0, 20, 768, 200));
        back->setBackgroundColor(Qt::white);
        window.addSubview(back);
        auto pill = std::make_shared<RoundedRectMessageView>(QRectF(40, 40, 30, 20), "7");
        pill->setRectColor(QColor(160, 160, 160));
        back->addSubview(pill);
        auto wide = std::make_shared<RoundedRectMessageView>(QRectF(100, 40, 60, 20), "128");
        wide->setRectColor(QColor(170, 60, 50));
        wide->setStrokeColor(Qt::white);
        wide->setStrokeWidth(2);
        back->addSubview(wide);
        auto plain = std::make_shared<RoundedRectMessageView>(QRectF(200, 30, 80, 40));
        back->addSubview(plain);
        // A badge made without text has no message label at all.
        QVERIFY(!plain->messageLabel());
        driver.flush();
        // The view is rendered at scale 2, so each pixel coordinate below is twice a point in
        // back's coordinates.
        const QImage shot = driver.renderView(back.get(), 2);
        QVERIFY(!TestPictures::save(shot, "badges.png").isEmpty());
        // The pill's corner is the background; its middle the fill.
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(shot, 81, 41), Qt::white, 8));
        // Pixel (84, 100) is point (42, 50), just inside the pill's left edge on its middle row.
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(shot, 84, 100), QColor(160, 160, 160), 8));
        // Pixel (201, 100) is point (100.5, 50), on the left edge of wide, where its 2-point
        // stroke lies.
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(shot, 201, 100), QColor(Qt::white), 8)); // the stroke
        // Pixel (401, 61) is point (200.5, 30.5), at plain's top-left corner, which the rounding
        // leaves unfilled.
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(shot, 401, 61), Qt::white, 8));
        // Pixel (480, 100) is point (240, 50), the middle of plain, which has no colours set and
        // is expected to be black.
        QVERIFY(ImageFixtures::near(ImageFixtures::pixel(shot, 480, 100), Qt::black, 8));
    }

    void warningLayout_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QRectF>("panel");
        // The 548 × 384 panel is centred in the root's bounds. In portrait, (768 − 548) / 2 = 110
        // and (1004 − 384) / 2 = 310. In landscape, (1024 − 548) / 2 = 238 and (748 − 384) / 2 =
        // 182.
        QTest::newRow("portrait") << 1 << QRectF(110, 310, 548, 384);
        QTest::newRow("landscape") << 3 << QRectF(238, 182, 548, 384);
    }

    void warningLayout()
    {
        QFETCH(int, orientation);
        QFETCH(QRectF, panel);
        DeskLikeScreen s;
        // The root view turns with the interface when the screen is a controller's; here it is
        // resized the way the rotation resizes the desk's root.
        s.root->setFrame(orientation == 1 ? QRectF(0, 20, 768, 1004) : QRectF(0, 20, 1024, 748));
        s.driver.flush();
        QCOMPARE(s.warning->frame(), s.root->bounds());
        QCOMPARE(s.warning->containerImageView()->frame(), panel);
        // The 44 × 44 close button overlaps the panel's top-right corner. In portrait it sits at x
        // 110 + 548 − 29 = 629 and y 310 − 15 = 295.
        QCOMPARE(s.warning->closeButton()->frame(), QRectF(panel.x() + 548 - 29, panel.y() - 15, 44, 44));
        const QRectF label = s.warning->checkboxLabel()->frame();
        // The same y in both orientations shows the label is placed within the panel, not within
        // the root.
        QCOMPARE(label.y(), 340.0);
        // 274 is half of the panel's 548 width. The fraction term makes the label's x equal to 274
        // minus half its whole-point width, so a fractional width moves the centre by half that
        // fraction.
        QCOMPARE(label.center().x(), 274.0 + (label.width() - std::floor(label.width())) / 2);
        // The 34 × 35 check box sits 29 points left of the label and 5 points above it.
        QCOMPARE(s.warning->checkboxButton()->frame(), QRectF(label.x() - 29, label.y() - 5, 34, 35));
        QCOMPARE(s.warning->backgroundColor(), QColor(0, 0, 0, 77));
        const QImage shot = s.driver.renderView(s.root.get(), 2);
        QVERIFY(!TestPictures::save(shot, QString("multitasking-warning-%1.png").arg(orientation)).isEmpty());
        // Dimmed around the panel: the paper shows darker than it is.
        QVERIFY(ImageFixtures::pixel(shot, 10, 10).lightness() < QColor(226, 214, 190).lightness() - 40);
    }

    void checkBoxStoresTheSetting()
    {
        DeskLikeScreen s;
        // A fresh database holds the setting as true.
        QCOMPARE(s.stored(), true);
        QVERIFY(s.driver.tapView(s.warning->checkboxButton()));
        QVERIFY(s.warning->checkboxButton()->isSelected());
        QCOMPARE(s.stored(), false); // committed at once
        // The text toggles it too (on touch down).
        const QPointF text = s.warning->checkboxLabel()->convertPointToView(
            s.warning->checkboxLabel()->bounds().center(), nullptr);
        s.driver.ended(s.driver.began(text));
        QVERIFY(!s.warning->checkboxButton()->isSelected());
        QCOMPARE(s.stored(), true);
        QVERIFY(s.driver.tapView(s.warning->checkboxButton()));
        QCOMPARE(s.stored(), false);
        const QImage shot = s.driver.renderView(s.root.get(), 2);
        QVERIFY(!TestPictures::save(shot, "multitasking-warning-ticked.png").isEmpty());

        // Closing keeps what was last stored and takes the overlay away.
        std::weak_ptr<MultitaskingGesturesWarningView> weak = s.warning;
        // After this, only the view tree and the temporary from weak.lock() own the warning, and
        // that temporary dies at the end of the tap statement.
        s.warning.reset();
        QVERIFY(s.driver.tapView(weak.lock()->closeButton()));
        s.driver.flush();
        // Expired after the flush means that removing the view left it with no owner.
        QVERIFY(weak.expired());
        QVERIFY(!s.root->viewWithTag(898));
        // Closing writes nothing, so the false from the last tap is still stored.
        QCOMPARE(s.stored(), false);
    }
};

INKWARDEN_TEST_MAIN(TestMessageOverlays)

} // namespace test_MessageOverlays

#include "test_MessageOverlays.moc"
