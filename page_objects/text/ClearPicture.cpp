#include "page_objects/text/ClearPicture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace {

#if defined(__linux__)

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;

struct Mapping {
    void* start;
    size_t length;
};

void unmap(void* info)
{
    auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->start, mapping->length);
    delete mapping;
}

// Zeroed memory of at least `bytes` from a fresh mapping, every page already in place: a large
// page boundary inside, with room for the pixels after it. Where the system has no large pages
// or cannot fill a mapping ahead, the pages are written once to put them in place.
uchar* mappedZeroes(size_t bytes, Mapping** mapping)
{
    const size_t length = bytes + kLargePage;
    void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return nullptr;
    auto* pixels = reinterpret_cast<uchar*>(
        (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1));
    madvise(pixels, bytes, MADV_HUGEPAGE);
    if (madvise(pixels, bytes, MADV_POPULATE_WRITE) != 0)
        std::memset(pixels, 0, bytes);
    *mapping = new Mapping { start, length };
    return pixels;
}

#endif

} // namespace

QImage ClearPicture::make(const QSize& pixels, double devicePixelRatio)
{
    if (pixels.isEmpty())
        return QImage();
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(pixels.height());
#if defined(__linux__)
    Mapping* mapping = nullptr;
    uchar* data = mappedZeroes(bytes, &mapping);
    if (!data)
        return QImage();
    QImage image(data, pixels.width(), pixels.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied,
        unmap, mapping);
#else
    void* data = std::calloc(1, bytes);
    if (!data)
        return QImage();
    QImage image(static_cast<uchar*>(data), pixels.width(), pixels.height(), bytesPerLine,
        QImage::Format_ARGB32_Premultiplied, [](void* memory) { std::free(memory); }, data);
#endif
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}
