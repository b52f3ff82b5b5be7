/*
 * Serializes a page's records and the scale into a byte-array key, and keeps drawn layer images in
 * a short most-recently-used list guarded by one mutex. find moves a hit to the front. insert puts
 * a new image at the front and drops images from the back once there are more than kCapacity.
 */
#include "page_objects/text/TextLayerImageCache.h"

#include "core/store/Page.h"
#include "core/store/TextEntry.h"

#include <QDataStream>

namespace {

template <typename T>
void writeOptional(QDataStream& out, const std::optional<T>& value)
{
    // The presence flag goes first, so an empty optional and one holding the default value still
    // give different keys.
    out << value.has_value() << (value ? *value : T());
}

} // namespace

TextLayerImageCache& TextLayerImageCache::shared()
{
    static TextLayerImageCache cache;
    return cache;
}

QByteArray TextLayerImageCache::keyForPage(Page* page, double scale)
{
    if (!page)
        return {};
    const QList<TextEntry*> entries = page->textEntries();
    if (entries.isEmpty())
        return {};
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    // Scale leads the key, so the same page drawn at two scales is cached twice.
    out << scale << qint32(entries.size());
    for (TextEntry* entry : entries) {
        out << entry->text() << entry->font();
        writeOptional(out, entry->pointSize());
        writeOptional(out, entry->textColor());
        writeOptional(out, entry->textAlignment());
        writeOptional(out, entry->isLandscape());
        writeOptional(out, entry->isInverted());
        writeOptional(out, entry->x());
        writeOptional(out, entry->y());
        writeOptional(out, entry->width());
        writeOptional(out, entry->height());
    }
    return key;
}

std::optional<QImage> TextLayerImageCache::find(const QByteArray& key)
{
    std::lock_guard lock(m_mutex);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].key == key) {
            // Moving the hit to index 0 keeps the list in order of use, so insert's removeLast
            // drops the least recently used image.
            m_entries.move(i, 0);
            return m_entries.first().image;
        }
    }
    return std::nullopt;
}

void TextLayerImageCache::insert(const QByteArray& key, const QImage& image)
{
    std::lock_guard lock(m_mutex);
    // An existing entry with the same key is not removed; find returns this newer one because it
    // comes first.
    m_entries.prepend({ key, image });
    while (m_entries.size() > kCapacity)
        m_entries.removeLast();
}

void TextLayerImageCache::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}
