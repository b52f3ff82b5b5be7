#include "desk/DeskJournalReplay.h"

#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/PageJournal.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "desk/DeskPageStore.h"
#include "ink/InkSurface.h"
#include "ink/StrokeRecord.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"

#include <QDebug>
#include <QFile>
#include <QMap>
#include <QUrl>

namespace {
// Stands in for the desk while a replayed page is saved: it only hears of failures.
class ReplayDesk : public DeskPageStoreDelegate {
public:
    QString failure;

    void deskPageStoreSaveDue() override { }
    void deskPageStorePageUnsaved(int) override { }
    void deskPageStoreSaveFailed(int, const QString& message) override
    {
        if (failure.isEmpty())
            failure = message;
    }
};

// The replayed page as a save takes it: the image and positions of the surface.
DeskPageSnapshot replayedPage(int index, InkSurface& surface, Page* pageWithText, quint64 inkChange)
{
    DeskPageSnapshot page;
    page.pageIndex = index;
    page.dirty = true;
    page.image = surface.getUIImage();
    page.inkChange = inkChange;
    page.writingPositions.writingPosition = surface.writingPosition();
    page.writingPositions.writingPositionLanscape = surface.writingPositionLanscape();
    page.writingPositions.writingPositionLanscapeInverted = surface.writingPositionLanscapeInverted();
    if (pageWithText)
        page.textLayerImage = [pageWithText] { return OffscreenTextLayerView::textLayerImageForPage(pageWithText); };
    return page;
}

class Replayer {
public:
    Replayer(StoreStack& stack, DataServices& services, DeskJournalReplay::Report& report)
        : m_stack(stack)
        , m_services(services)
        , m_report(report)
    {
    }

    void replayFile(const QString& path)
    {
        const PageJournal::Contents contents = PageJournal::read(path);
        if (!contents.headerWhole) {
            // Not ours to read: put aside, never replayed into a wrong notebook.
            ++m_report.dropped;
            QFile::rename(path, path + QStringLiteral(".damaged"));
            qWarning().noquote() << "Stroke journal" << path << "is damaged and was put aside";
            return;
        }
        m_report.dropped += contents.damaged;
        ShelfItem* notebook = notebookOf(contents.notebook);
        if (!notebook) {
            // The notebook was deleted: nothing of it is to be kept.
            QFile::remove(path);
            return;
        }
        QMap<int, QList<PageJournal::Entry>> pages;
        for (const PageJournal::Entry& entry : contents.entries)
            pages[entry.pageIndex] << entry;
        ReplayDesk desk;
        DeskPageStore store(m_stack, notebook, &desk, m_services);
        bool allStored = true;
        for (auto it = pages.cbegin(); it != pages.cend() && allStored; ++it)
            allStored = replayPage(store, desk, it.key(), it.value(), contents.generation);
        if (allStored)
            QFile::remove(path);
        else
            ++m_report.kept;
    }

private:
    ShelfItem* notebookOf(const QString& uri)
    {
        PersistentStoreCoordinator* coordinator = m_stack.persistentStoreCoordinator();
        ManagedObjectContext* context = m_stack.managedObjectContext();
        const ManagedObjectID id = coordinator->managedObjectIDForURIRepresentation(QUrl(uri));
        if (id.isNull() || !context)
            return nullptr;
        return dynamic_cast<ShelfItem*>(context->existingObjectWithID(id));
    }

    bool replayPage(DeskPageStore& store, ReplayDesk& desk, int index, const QList<PageJournal::Entry>& entries,
        qint64 generation)
    {
        if (index < 0) {
            m_report.dropped += int(entries.size());
            return true;
        }
        const QImage stored = store.getImageForPage(index);
        const std::optional<PageJournal::Mark> mark = PageJournal::markOf(stored);
        QList<StrokeRecord> strokes;
        for (const PageJournal::Entry& entry : entries) {
            if (PageJournal::holds(mark, generation, entry.sequence))
                continue;
            if (std::optional<StrokeRecord> stroke = StrokeRecord::decoded(entry.payload))
                strokes << *stroke;
            else
                ++m_report.dropped;
        }
        if (strokes.isEmpty())
            return true;
        InkSurface* surface = this->surface();
        if (!surface)
            return false;
        surface->putUIImage(stored);
        for (const StrokeRecord& stroke : strokes)
            surface->replayStroke(stroke);
        Page* page = store.getPageManagedObject(index);
        Page* pageWithText = page && !page->textEntries().isEmpty() ? page : nullptr;
        if (!store.saveImageForPage(replayedPage(index, *surface, pageWithText, store.inkChanges()), false, false).saved) {
            keep(desk.failure.isEmpty() ? QStringLiteral("the page could not be saved") : desk.failure);
            return false;
        }
        m_report.strokes += int(strokes.size());
        ++m_report.pages;
        return true;
    }

    InkSurface* surface()
    {
        if (!m_surface && !m_surfaceFailed) {
            QString error;
            m_surface = InkSurface::create(&error);
            if (!m_surface) {
                m_surfaceFailed = true;
                keep(error);
            }
        }
        return m_surface.get();
    }

    void keep(const QString& reason)
    {
        qWarning().noquote() << "Stroke journal kept for the next start:" << reason;
        if (m_report.problem.isEmpty())
            m_report.problem = reason;
    }

    StoreStack& m_stack;
    DataServices& m_services;
    DeskJournalReplay::Report& m_report;
    std::unique_ptr<InkSurface> m_surface;
    bool m_surfaceFailed = false;
};
} // namespace

DeskJournalReplay::Report DeskJournalReplay::replayJournals(StoreStack& stack, DataServices& services)
{
    Report report;
    const QStringList paths = PageJournal::journalPaths();
    if (paths.isEmpty())
        return report;
    PersistentStoreCoordinator* coordinator = stack.persistentStoreCoordinator();
    if (!coordinator || coordinator->isReadOnly()) {
        report.kept = int(paths.size());
        report.problem = coordinator ? stack.readOnlyMessage() : QStringLiteral("the store cannot be opened");
        return report;
    }
    Replayer replayer(stack, services, report);
    for (const QString& path : paths)
        replayer.replayFile(path);
    if (report.strokes > 0)
        qInfo().noquote() << "Restored" << report.strokes << "strokes on" << report.pages << "pages from the stroke journal";
    return report;
}

QString DeskJournalReplay::Report::message() const
{
    QStringList parts;
    if (dropped > 0)
        parts << StringFormat::format(localized(QStringLiteral("JournalEntriesDropped")), dropped);
    if (kept > 0)
        parts << StringFormat::format(localized(QStringLiteral("JournalReplayKept")), problem);
    return parts.join(QStringLiteral("\n\n"));
}
