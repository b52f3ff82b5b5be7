#include "ink/PatchBufferPool.h"
#include "support/TestMain.h"

#include <QTest>
#include <thread>

namespace test_PatchBufferPool {

// Memory of undo patches is handed out again once its image is gone, from whatever thread let
// go of it, and an image stays whole when the pool's owner goes first.
class TestPatchBufferPool : public QObject {
    Q_OBJECT

private slots:
    void aBufferGivenBackIsHandedOutAgain()
    {
        auto pool = PatchBufferPool::create(size_t(4) << 20);
        QImage first = pool->image(300, 200);
        QCOMPARE(first.format(), QImage::Format_RGBA8888_Premultiplied);
        QCOMPARE(first.size(), QSize(300, 200));
        const uchar* memory = first.constBits();
        // Given back by the thread that writes patches out.
        std::thread([image = std::move(first)]() mutable { image = QImage(); }).join();
        QVERIFY(pool->keptBytes() >= size_t(300 * 200 * 4));
        const QImage second = pool->image(290, 210);
        QCOMPARE(second.constBits(), memory);
        QCOMPARE(pool->keptBytes(), size_t(0));
    }

    // Warmed buffers are what the first patches of that size get; warming again, or past the
    // limit, makes no more.
    void warmedBuffersServeTheFirstPatches()
    {
        const size_t page = size_t(1472) * 1728 * 4;
        auto pool = PatchBufferPool::create(3 * (page + (size_t(1) << 20)));
        pool->warm(page, 2);
        const size_t warmed = pool->keptBytes();
        QVERIFY(warmed >= 2 * page);
        pool->warm(page, 2);
        QCOMPARE(pool->keptBytes(), warmed);
        {
            const QImage first = pool->image(1472, 1728);
            const QImage second = pool->image(1400, 1700);
            QVERIFY(!first.isNull() && !second.isNull());
            QCOMPARE(pool->keptBytes(), size_t(0));
        }
        QCOMPARE(pool->keptBytes(), warmed);

        auto small = PatchBufferPool::create(page);
        small->warm(page, 2);
        QVERIFY(small->keptBytes() <= page);

        auto stopped = PatchBufferPool::create(3 * (page + (size_t(1) << 20)));
        stopped->stopWarming();
        stopped->warm(page, 2);
        QCOMPARE(stopped->keptBytes(), size_t(0));
    }

    void buffersBeyondTheLimitAreFreed()
    {
        auto pool = PatchBufferPool::create(size_t(1) << 20);
        {
            const QImage big = pool->image(1000, 1000); // 4 MB, more than the pool keeps
            const QImage small = pool->image(100, 100);
        }
        QVERIFY(pool->keptBytes() > 0);
        QVERIFY(pool->keptBytes() <= size_t(1) << 20);
    }

    void anImageOutlivesThePoolsOwner()
    {
        QImage image;
        {
            auto pool = PatchBufferPool::create(size_t(4) << 20);
            image = pool->image(64, 32);
            image.fill(QColor(10, 20, 30, 255));
        }
        QCOMPARE(image.pixelColor(63, 31), QColor(10, 20, 30, 255));
        QImage copy = image;
        copy.setPixelColor(0, 0, Qt::transparent); // a copy that writes gets memory of its own
        QCOMPARE(image.pixelColor(0, 0), QColor(10, 20, 30, 255));
    }

    void impossibleSizesGiveNoImage()
    {
        auto pool = PatchBufferPool::create(0);
        QVERIFY(pool->image(0, 10).isNull());
        QVERIFY(pool->image(-5, 10).isNull());
        QVERIFY(pool->image(1 << 30, 1 << 30).isNull());
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestPatchBufferPool)

} // namespace test_PatchBufferPool

#include "test_PatchBufferPool.moc"
