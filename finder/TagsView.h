#pragma once
// The tag editor: a token field of the chosen tags and, below it, the stored tags that begin with
// what is typed (case and accents folded, the text taken literally), those chosen left out. With
// canAddNewTags a committed name that matches no stored tag becomes a new Tag (the page tags
// screen); without, only stored tags can be chosen and nothing is written (the finder's filter).
//
// A typed name is looked up by equality after folding case and accents, never as a pattern; a
// chip shows the stored spelling of the tag it found.
#include "finder/TagsInputScrollViewDelegate.h"
#include "finder/TagsViewDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

#include <QList>
#include <memory>

class DataServices;
class ImageView;
class Tag;
class TableView;
class TagsInputScrollView;

class TagsView : public View,
                 public TagsInputScrollViewDelegate,
                 public TableViewDataSource,
                 public TableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kCellFontSize = 15;

    TagsView(const QRectF& frame, DataServices& services);
    ~TagsView() override;

    TagsViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TagsViewDelegate* delegate) { m_delegate = delegate; }
    bool canAddNewTags() const { return m_canAddNewTags; }
    void setCanAddNewTags(bool canAdd);
    const QList<Tag*>& selectedTags() const { return m_selectedTags; }
    const QList<Tag*>& filteredTags() const { return m_filteredTags; }
    TagsInputScrollView* tagsInputView() const { return m_tagsInputView.get(); }
    TableView* tagsTableView() const { return m_tagsTableView.get(); }
    View* horizontalLineView() const { return m_horizontalLineView.get(); }

    void loadSelectedTags(const QList<Tag*>& tags);

    // The store: the tag a name stands for (none when no stored name folds to the same text),
    // the suggestions for a text, a new tag (committed).
    Tag* getTagFromDatabase(const QString& name) const;
    QList<Tag*> getFilteredTagsFromDatabase(const QString& text, const QList<Tag*>& exclude) const;
    Tag* addTagToDatabase(const QString& name);

    void layoutSubviews() override;
    void touchesEnded(const TouchSet& touches, Event* event) override;

    // TagsInputScrollViewDelegate.
    bool tagsInputScrollViewCanAddTagEntry(TagsInputScrollView* view, const QString& name) override;
    void tagsInputScrollViewDidAddTagEntry(TagsInputScrollView* view, const QString& name) override;
    void tagsInputScrollViewDidDeleteTagEntry(TagsInputScrollView* view, const QString& text) override;
    void tagsInputScrollViewDidResize(TagsInputScrollView* view) override;
    void tagsInputScrollViewTagInputChanged(TagsInputScrollView* view, const QString& text) override;
    QString tagsInputScrollViewGetTagNameFromDatabase(TagsInputScrollView* view, const QString& name) override;

    // Table.
    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void refreshSuggestions(const QString& text = QString());
    void placeTable(double gap, double lineHeight);

    DataServices& m_services;
    DelegatePointer<TagsViewDelegate> m_delegate;
    bool m_canAddNewTags = false;
    QList<Tag*> m_selectedTags;
    QList<Tag*> m_filteredTags;
    std::shared_ptr<ImageView> m_iconView;
    std::shared_ptr<TagsInputScrollView> m_tagsInputView;
    std::shared_ptr<TableView> m_tagsTableView;
    std::shared_ptr<View> m_horizontalLineView;
    std::shared_ptr<View> m_topLineView;
    double m_tableGap = 12, m_lineHeight = 1;
};
