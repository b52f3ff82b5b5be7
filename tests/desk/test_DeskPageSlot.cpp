#include "desk/DeskPageSlot.h"
#include "support/TestMain.h"

#include <QTest>
#include <future>

namespace test_DeskPageSlot {

namespace {
QImage filled(QColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// A load that starts, says so, and ends only when released.
struct HeldLoad {
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released { release.get_future().share() };
    QImage result = filled(Qt::green);

    DeskPageSlot::Loader loader()
    {
        return [this](const std::atomic<bool>&) -> std::optional<QImage> {
            started.set_value();
            released.wait();
            return result;
        };
    }
};
} // namespace

// A neighbour slot: a read waits for a started load; a replaced load's result is dropped; a load
// that brings nothing leaves no image of another page under the index.
class TestDeskPageSlot : public QObject {
    Q_OBJECT

private slots:
    void aReadDuringALoadGetsTheLoadedImage()
    {
        DeskPageSlot slot;
        slot.set(2, filled(Qt::red));
        HeldLoad load;
        slot.startLoad(3, load.loader());
        load.started.get_future().wait();
        QVERIFY(slot.isLoading());
        QCOMPARE(slot.index(), 3);
        QVERIFY(!slot.imageForIndex(2)); // the old page is no longer there
        std::thread releaser([&] { load.release.set_value(); });
        QCOMPARE(slot.image().pixelColor(0, 0), QColor(Qt::green));
        releaser.join();
        QVERIFY(!slot.isLoading());
        QCOMPARE(slot.imageForIndex(3)->pixelColor(0, 0), QColor(Qt::green));
    }

    void aReplacedLoadIsDropped()
    {
        DeskPageSlot slot;
        HeldLoad load;
        slot.startLoad(3, load.loader());
        load.started.get_future().wait();
        std::thread releaser([&] { load.release.set_value(); });
        slot.set(3, filled(Qt::blue)); // a newer image of the page (a save) wins
        releaser.join();
        QCOMPARE(slot.image().pixelColor(0, 0), QColor(Qt::blue));
    }

    void aLoadThatBringsNothingEmptiesTheSlot()
    {
        DeskPageSlot slot;
        slot.set(2, filled(Qt::red));
        slot.startLoad(3, [](const std::atomic<bool>&) { return std::optional<QImage>(); });
        QVERIFY(slot.image().isNull());
        QCOMPARE(slot.index(), -1);
    }

    void aSlotGoingAwayJoinsItsLoader()
    {
        HeldLoad load;
        {
            DeskPageSlot slot;
            slot.startLoad(1, load.loader());
            load.started.get_future().wait();
            load.release.set_value();
        } // joined here; the loader wrote only into state the slot shared with it
        QVERIFY(true);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestDeskPageSlot)

} // namespace test_DeskPageSlot

#include "test_DeskPageSlot.moc"
