#pragma once
// The finder's filter popover: a search bar for the keyword, a hint, and the tag editor in its
// filter form (only stored tags can be chosen, nothing is written). Every change of either part
// reports the whole filter to the delegate at once; "ClearFilters" empties both and reports once.
// The finder keeps the filter; this screen only shows it.
#include "finder/SearchViewDelegate.h"
#include "finder/TagsViewDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/ViewController.h"

class DataServices;
class Font;
class Label;
class SearchBar;
class TagsView;

class SearchViewController : public ViewController, public SearchBarDelegate, public TagsViewDelegate {
    Q_OBJECT
public:
    static constexpr double kWidth = 300, kHeight = 400;

    explicit SearchViewController(DataServices& services);
    ~SearchViewController() override;

    SearchViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(SearchViewDelegate* delegate) { m_delegate = delegate; }
    SearchBar* searchBar() const { return m_searchBar.get(); }
    TagsView* tagsView() const { return m_tagsView.get(); }
    Label* hintLabel() const { return m_hintLabel.get(); }

    // Shows a filter without reporting it.
    void loadFilters(const QString& keyword, const QList<Tag*>& tags);
    void clearButtonAction();

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    // SearchBarDelegate.
    void searchBarTextDidChange(SearchBar* searchBar, const QString& searchText) override;
    // TagsViewDelegate.
    void tagAdded(Tag* tag) override;
    void tagRemoved(Tag* tag) override;

private:
    void report();
    std::shared_ptr<Label> makeLabel(const QRectF& frame, const Font& font);

    DataServices& m_services;
    DelegatePointer<SearchViewDelegate> m_delegate;
    std::shared_ptr<SearchBar> m_searchBar;
    std::shared_ptr<Label> m_hintLabel;
    std::shared_ptr<Label> m_headingLabel;
    std::shared_ptr<TagsView> m_tagsView;
};
