/*
 * Builds the tag editor in its writing form and fills its chips from the page's tags. The two
 * delegate calls then change the links between the page and its tags through the store stack, and
 * each change is committed.
 */
#include "finder/TagsViewController.h"

#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/StoreStack.h"
#include "core/store/Tag.h"
#include "finder/TagsView.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/StringTable.h"

TagsViewController::TagsViewController(DataServices& services)
    : m_services(services)
{
    setTitle(localized(QStringLiteral("PageTags")));
}

TagsViewController::~TagsViewController()
{
    // setView shares ownership of the view, so the view can outlive this controller; clearing its
    // delegate stops it calling back here.
    if (m_tagsView)
        m_tagsView->setDelegate(nullptr);
}

void TagsViewController::loadView()
{
    m_tagsView = std::make_shared<TagsView>(QRectF(QPointF(), contentSizeForViewInPopover()), m_services);
    m_tagsView->setDelegate(this);
    m_tagsView->setCanAddNewTags(true);
    m_tagsView->loadSelectedTags(m_page ? m_page->tags() : QList<Tag*>());
    setView(m_tagsView);
}

void TagsViewController::tagAdded(Tag* tag)
{
    StoreStack* store = m_services.storeStack();
    // With no page or no store, the change is neither linked nor saved.
    if (!m_page || !store)
        return;
    tag->addPagesObject(m_page);
    store->commitDataChanges();
}

void TagsViewController::tagRemoved(Tag* tag)
{
    StoreStack* store = m_services.storeStack();
    if (!m_page || !store)
        return;
    tag->removePagesObject(m_page);
    // This runs after the page is unlinked, so a tag that only this page carried is deleted in the
    // same commit.
    if (tag->pages().isEmpty())
        store->managedObjectContext()->deleteObject(tag);
    store->commitDataChanges();
}
