#pragma once
// What the tag entry field asks and tells its owner: whether a name may become a chip, how a
// name is spelt once stored, chips added and removed, its new size, the text being typed.
#include <QString>

class TagsInputScrollView;

class TagsInputScrollViewDelegate {
public:
    virtual ~TagsInputScrollViewDelegate() = default;
    virtual bool tagsInputScrollViewCanAddTagEntry(TagsInputScrollView* view, const QString& name) = 0;
    virtual void tagsInputScrollViewDidAddTagEntry(TagsInputScrollView* view, const QString& name) = 0;
    virtual void tagsInputScrollViewDidDeleteTagEntry(TagsInputScrollView* view, const QString& text) = 0;
    virtual void tagsInputScrollViewDidResize(TagsInputScrollView* view) = 0;
    virtual void tagsInputScrollViewTagInputChanged(TagsInputScrollView* view, const QString& text) = 0;
    virtual QString tagsInputScrollViewGetTagNameFromDatabase(TagsInputScrollView* view, const QString& name) = 0;
};
