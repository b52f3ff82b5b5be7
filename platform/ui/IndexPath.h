#pragma once
// A row of a table: its section and its row within the section. Ordered by section, then row.
#include <QMetaType>
#include <compare>

struct IndexPath {
    int section = 0;
    int row = 0;

    static IndexPath indexPathForRow(int row, int section) { return IndexPath { section, row }; }
    auto operator<=>(const IndexPath&) const = default;
};

Q_DECLARE_METATYPE(IndexPath)
