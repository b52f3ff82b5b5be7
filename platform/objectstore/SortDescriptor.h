#pragma once
// One sort key of a fetch: an attribute (or a key path through to-one relationships), ascending
// or descending. Strings sort in binary (code point) order; unset values come first ascending.
#include <QString>

class SortDescriptor {
public:
    SortDescriptor(QString key, bool ascending = true)
        : m_key(std::move(key))
        , m_ascending(ascending)
    {
    }
    QString key() const { return m_key; }
    bool ascending() const { return m_ascending; }

private:
    QString m_key;
    bool m_ascending;
};
