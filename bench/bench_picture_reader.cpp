// Reading pictures the user picks: the 12,000 x 9,000 photo decoded scaled to the size handed
// over and to a grid thumbnail, and a 4,000 x 3,000 camera-sized photo to a thumbnail. These run
// on the picker's worker threads; the figures say how long a pick or a grid cell waits.
#include "platform/ui/PictureReader.h"
#include "support/BenchApp.h"
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& hugeJpeg()
{
    static const QString path
        = PictureFixtures::write(folder().path(), "huge.jpg", PictureFixtures::plainGreyJpeg(12000, 9000));
    return path;
}

const QString& cameraJpeg()
{
    static const QString path = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, QColor(70, 150, 220));
        g.setColorAt(1, QColor(230, 205, 150));
        p.fillRect(image.rect(), g);
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 90);
        return PictureFixtures::write(folder().path(), "camera.jpg", bytes);
    }();
    return path;
}

void BM_ReadHugeJpegScaled(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureReader::read(hugeJpeg()));
}
BENCHMARK(BM_ReadHugeJpegScaled)->Unit(benchmark::kMillisecond);

void BM_GridThumbnailOfHugeJpeg(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureReader::squareThumbnail(hugeJpeg(), 150));
}
BENCHMARK(BM_GridThumbnailOfHugeJpeg)->Unit(benchmark::kMillisecond);

void BM_GridThumbnailOfCameraJpeg(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureReader::squareThumbnail(cameraJpeg(), 150));
}
BENCHMARK(BM_GridThumbnailOfCameraJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv, BenchApp::RunLoopClock::System);
    return app.run();
}
