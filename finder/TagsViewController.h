#pragma once
// The tags of one page, pushed by the desk's notebook settings: the tag editor in its writing
// form. Every tag chosen gets the page at once, every tag removed loses it, and a tag left
// without pages is deleted; each change is committed at once, so closing needs no save.
#include "finder/TagsViewDelegate.h"
#include "platform/ui/ViewController.h"

class DataServices;
class Page;
class TagsView;

class TagsViewController : public ViewController, public TagsViewDelegate {
    Q_OBJECT
public:
    explicit TagsViewController(DataServices& services);
    ~TagsViewController() override;

    Page* pageManagedObject() const { return m_page; }
    void setPageManagedObject(Page* page) { m_page = page; }
    TagsView* tagsView() const { return m_tagsView.get(); }

    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    // TagsViewDelegate.
    void tagAdded(Tag* tag) override;
    void tagRemoved(Tag* tag) override;

private:
    DataServices& m_services;
    Page* m_page = nullptr;
    std::shared_ptr<TagsView> m_tagsView;
};
