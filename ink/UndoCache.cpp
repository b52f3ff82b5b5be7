#include "ink/UndoCache.h"

#include <QImageReader>
#include <QSaveFile>

namespace {
// Light compression: patch files live only until the page changes; speed matters more.
constexpr int kSpillQuality = 90;
} // namespace

QImage UndoCache::undoImage() const
{
    std::lock_guard lock(m_mutex);
    return m_image;
}

void UndoCache::setUndoImage(const QImage& image)
{
    std::lock_guard lock(m_mutex);
    m_image = image;
    m_spilled = false;
}

bool UndoCache::hasImageInMemory() const
{
    std::lock_guard lock(m_mutex);
    return !m_image.isNull();
}

void UndoCache::transferRequested()
{
    std::lock_guard lock(m_mutex);
    ++m_pendingTransfers;
}

void UndoCache::transferDone()
{
    {
        std::lock_guard lock(m_mutex);
        --m_pendingTransfers;
    }
    m_idle.notify_all();
}

void UndoCache::waitForTransfers()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_pendingTransfers == 0; });
}

void UndoCache::spillTo(const QString& file)
{
    std::lock_guard lock(m_mutex);
    if (m_image.isNull())
        return; // already in its file, or there never was a patch
    if (!writePatch(m_image, file))
        return; // kept in memory: nothing is lost
    m_image = QImage();
    m_spilled = true;
}

void UndoCache::reloadFrom(const QString& file)
{
    std::lock_guard lock(m_mutex);
    if (!m_spilled)
        return;
    m_image = readPatch(file);
    m_spilled = false;
    if (m_image.isNull())
        qWarning("undo: cannot read back %s; that step restores no pixels", qPrintable(file));
}

bool UndoCache::writePatch(const QImage& patch, const QString& file)
{
    const QImage rgba = patch.format() == QImage::Format_RGBA8888_Premultiplied
        ? patch
        : patch.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // The same bytes seen as straight alpha: PNG then stores them unchanged.
    const QImage raw(
        rgba.constBits(), rgba.width(), rgba.height(), rgba.bytesPerLine(), QImage::Format_RGBA8888);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (!raw.save(&out, "PNG", kSpillQuality)) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QImage UndoCache::readPatch(const QString& file)
{
    QImageReader reader(file, "PNG");
    reader.setAutoTransform(false);
    QImage decoded = reader.read();
    if (decoded.isNull())
        return {};
    const QImage straight = decoded.convertToFormat(QImage::Format_RGBA8888);
    // Reinterpret the bytes as the premultiplied values they were written from.
    QImage patch(straight.width(), straight.height(), QImage::Format_RGBA8888_Premultiplied);
    if (patch.isNull())
        return {};
    for (int y = 0; y < patch.height(); ++y)
        std::copy_n(straight.constScanLine(y), size_t(patch.width()) * 4, patch.scanLine(y));
    return patch;
}
