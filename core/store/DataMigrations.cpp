#include "core/store/DataMigrations.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/ClassicPaperTable.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/PaperCatalogue.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/foundation/RunLoop.h"

#include <QDebug>

namespace {
ApplicationDefaults* settings()
{
    return DataServices::sharedDataServices().appDefaultsManageObject();
}
} // namespace

DataMigrations::DataMigrations(StoreStack& stack)
    : m_stack(stack)
{
}

PaperCatalogue* DataMigrations::papers() const
{
    return m_papers ? m_papers : DataServices::sharedDataServices().paperCatalogue();
}

bool DataMigrations::isPending()
{
    ApplicationDefaults* defaults = settings();
    if (!defaults)
        return false;
    return !defaults->dataMigrationVersion3To4Complete().value_or(false)
        || !defaults->dataMigrationVersion5To6Complete().value_or(false);
}

void DataMigrations::startManualDataMigration(const std::function<void()>& startApp)
{
    if (ApplicationDefaults* defaults = settings()) {
        if (!defaults->dataMigrationVersion3To4Complete().value_or(false))
            dataVersion3To4Migration();
        if (!defaults->dataMigrationVersion5To6Complete().value_or(false))
            dataVersion5To6Migration();
    }
    if (startApp)
        startApp();
}

void DataMigrations::dataVersion3To4Migration()
{
    ManagedObjectContext* context = m_stack.managedObjectContext();
    ApplicationDefaults* defaults = settings();
    if (!context || !defaults)
        return;
    if (!papers())
        qWarning() << "No paper catalogue handed to the store: the upgraded notebooks keep their line heights";
    const QList<ShelfItem*> items = m_stack.fetchObjects<ShelfItem>(FetchRequest(ShelfItem::kEntityName));
    for (ShelfItem* item : items) {
        if (item->lastUpdated().value_or(0.0) == 0.0)
            item->setLastUpdated(RunLoop::main().now());
        // A number outside the table has no row of its own: it gets row 0 like an unset one.
        const QString paper = ClassicPaperTable::paperThemeForNumber(item->theme());
        item->setPaperTheme(paper);
        item->setCoverTheme(ClassicPaperTable::coverThemeForNumber(item->theme()));
        if (PaperCatalogue* catalogue = papers()) {
            catalogue->setCurrentPaperTheme(paper);
            item->setZoomLineHeight(double(catalogue->defaultLineHeight()));
        }
        m_stack.commitDataChanges();

        for (Page* page : item->pages()) {
            page->setPaperTheme(paper);
            page->setCreationDate(page->lastUpdated());
            m_stack.commitDataChanges();
            context->refreshObject(page, false);
        }
        if (item->type() == 1) {
            defaults->setActiveShelfItem(item);
            item->setCurrentPageIndex(1);
            m_stack.commitDataChanges();
        }
        context->refreshObject(item, false);
    }
    defaults->setDataMigrationVersion3To4Complete(true);
    m_stack.commitDataChanges();
}

void DataMigrations::deleteUserGuide()
{
    ManagedObjectContext* context = m_stack.managedObjectContext();
    if (!context)
        return;
    FetchRequest request(ShelfItem::kEntityName);
    request.setPredicate(Predicate::key("type") == 1);
    const QList<ShelfItem*> guides = m_stack.fetchObjects<ShelfItem>(request);
    if (guides.isEmpty())
        return;
    ShelfItem* guide = guides.first();
    ShelfItem* group = guide->parentShelfItem();
    if (group && group->childShelfItems().size() == 1)
        context->deleteObject(group);
    context->deleteObject(guide);
    m_stack.commitDataChanges();
}

void DataMigrations::dataVersion5To6Migration()
{
    ApplicationDefaults* defaults = settings();
    if (!defaults)
        return;
    deleteUserGuide();
    defaults->setActiveShelfItem(nullptr);
    defaults->setDataMigrationVersion5To6Complete(true);
    m_stack.commitDataChanges();
    m_stack.compactDatabaseAtPath(m_stack.storePath());
}
