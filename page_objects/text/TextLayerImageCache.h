#pragma once
// The last few text-layer images, each under a key made of everything its boxes are drawn from
// (every record's text, font, size, colour, alignment, orientation, frame, and the scale). The
// desk asks for the same page's layer at the end of each turn and at each save of the page; a
// layer whose records have not changed is then drawn once. A changed record makes a new key, so
// nothing stale is returned. At most kCapacity images are kept (about 10 MB each at scale 2).
// Thread-safe.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <mutex>
#include <optional>

class Page;

class TextLayerImageCache {
public:
    static constexpr int kCapacity = 2;

    static TextLayerImageCache& shared();

    // Empty for a page without records.
    static QByteArray keyForPage(Page* page, double scale);

    std::optional<QImage> find(const QByteArray& key);
    void insert(const QByteArray& key, const QImage& image);
    void clear();

private:
    struct Entry {
        QByteArray key;
        QImage image;
    };
    std::mutex m_mutex;
    QList<Entry> m_entries; // most recently used first
};
