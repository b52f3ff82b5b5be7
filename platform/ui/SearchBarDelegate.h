#pragma once
// What a SearchBar tells its delegate.
#include <QString>

class SearchBar;

class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;

    // After each user edit of the text (typing, backspace, the clear button); not for text set in
    // code.
    virtual void searchBarTextDidChange(SearchBar* searchBar, const QString& searchText) { }
};
