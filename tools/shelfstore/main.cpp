// make-shelf-store <data root> [items]: makes a fresh store in the data root, seeded as on a first
// start, holding `items` shelf items (500 unless given): 20 of them groups, the rest notebooks,
// covering every cover of the bundle in turn, a third of the notebooks inside the groups, every
// group label colour, a few notebooks with a passcode. The same arguments always give the same
// shelf. Refuses a data root that already holds a store.
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "platform/services/Paths.h"

#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

constexpr int kGroups = 20;

ShelfItem* insert(ManagedObjectContext* context, const QString& title, int type, ShelfItem* parent, int order)
{
    auto* item = context->insertNewObject<ShelfItem>(ShelfItem::kEntityName);
    item->setTitle(title);
    item->setType(type);
    item->setParentShelfItem(parent);
    item->setOrderOnShelf(double(order));
    item->setLastUpdated(500000000.0 + order * 3600.0);
    item->setCurrentPageIndex(0);
    return item;
}

int makeShelf(StoreStack& store, int items)
{
    ManagedObjectContext* context = store.managedObjectContext();
    QStringList covers = CoverThemes::sharedCoverThemes().coverThemes().keys();
    covers.sort();
    if (covers.isEmpty()) {
        std::fprintf(stderr, "make-shelf-store: the bundle lists no covers (INKWARDEN_BUNDLE?)\n");
        return 1;
    }
    const int groups = std::min(kGroups, items);
    const int notebooks = items - groups;
    QList<ShelfItem*> groupItems;
    int mainOrder = 1; // the sample notebook is 0
    for (int g = 0; g < groups; ++g) {
        ShelfItem* group = insert(context, QStringLiteral("Group %1").arg(g + 1), 2, nullptr, mainOrder++);
        group->setGroupNapkinColor(g % 4);
        group->setCoverTheme(QString());
        group->setPaperTheme(QString());
        groupItems << group;
    }
    QVector<int> childOrder(groups, 0);
    for (int n = 0; n < notebooks; ++n) {
        const bool inGroup = groups > 0 && n % 3 == 0;
        ShelfItem* parent = inGroup ? groupItems[(n / 3) % groups] : nullptr;
        const int order = inGroup ? childOrder[(n / 3) % groups]++ : mainOrder++;
        ShelfItem* notebook = insert(context, QStringLiteral("Notebook %1").arg(n + 1, 3, 10, QLatin1Char('0')), 0, parent, order);
        notebook->setCoverTheme(covers[n % covers.size()]);
        notebook->setPaperTheme(QString::fromLatin1(DataServices::kSamplePaperTheme));
        if (n % 37 == 5)
            notebook->setPasscode(1000 + n);
    }
    store.commitDataChanges();
    std::printf("make-shelf-store: %d groups and %d notebooks (%lld covers) in %s\n", groups, notebooks,
        static_cast<long long>(covers.size()), qPrintable(store.storePath()));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The seed measures fonts: a GUI application, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = true;
    const int items = args.size() > 2 ? args[2].toInt(&ok) : 500;
    if (args.size() < 2 || args.size() > 3 || !ok || items < 0 || items > 100000) {
        std::fprintf(stderr, "usage: make-shelf-store <data root> [items, 0-100000]\n");
        return 2;
    }
    Paths::setDataRoot(args[1]);
    StoreStack store;
    if (QFileInfo::exists(store.storePath())) {
        std::fprintf(stderr, "make-shelf-store: %s already holds a store\n", qPrintable(args[1]));
        return 1;
    }
    DataServices::sharedDataServices().setPaperCatalogue(&PaperThemes::sharedPaperThemes());
    DataServices::sharedDataServices().setStoreStack(&store);
    DataServices::sharedDataServices().initializeDatabase();
    const int status = makeShelf(store, items);
    DataServices::sharedDataServices().setStoreStack(nullptr);
    return status;
}
