#pragma once
// The finder's filter of each open notebook, kept in memory for a day after the finder closed
// (key: the URI of the notebook's object ID). A tag deleted meanwhile does not come back. Times
// are the run loop's clock (seconds since 1 January 2001).
#include <QHash>
#include <QList>
#include <QString>

#include "platform/objectstore/ManagedObjectID.h"

class FinderFilter;
class ManagedObjectContext;

class FinderSearchCache {
public:
    static constexpr double kLifetime = 86400;

    // Fills `filter` from the entry for `key` when one younger than a day exists; an older entry
    // is removed. Reading does not renew the entry.
    bool load(const QString& key, double now, ManagedObjectContext& context, FinderFilter& filter);
    // Replaces the entry; an empty filter leaves none.
    void save(const QString& key, const FinderFilter& filter, double now);
    void remove(const QString& key) { m_entries.remove(key); }
    bool contains(const QString& key) const { return m_entries.contains(key); }
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        QString keyword;
        QList<ManagedObjectID> tags;
        double timeStamp = 0;
    };
    QHash<QString, Entry> m_entries;
};
