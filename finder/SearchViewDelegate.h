#pragma once
// What the filter popover reports to the finder: the whole filter, after every change.
#include <QList>
#include <QString>

class Tag;

class SearchViewDelegate {
public:
    virtual ~SearchViewDelegate() = default;
    // The keyword ("" for none) and the chosen tags (empty for none).
    virtual void searchViewFilterChanged(const QString& keyword, const QList<Tag*>& tags) = 0;
};
