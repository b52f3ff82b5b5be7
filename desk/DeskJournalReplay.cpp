/*
 * Replays, at start, each change journal found into its notebook's pages, and fills a Report with
 * what was restored, lost, set aside or kept. replayJournals keeps every journal when the store
 * has no coordinator or is read-only. Otherwise one Replayer walks the files in the order
 * journalPaths gives, and the files share one ink surface and one stroke-path budget. For each
 * file it reads the contents and finds the notebook by URI, then groups the entries by page. It
 * draws each page's entries that the page does not yet hold over its stored image, then saves the
 * page through a DeskPageStore whose delegate is a ReplayDesk. A file whose notebook is gone is
 * deleted; any other file is deleted only when every page was saved and nothing was lost or
 * refused.
 */
#include "desk/DeskJournalReplay.h"

#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/PageJournal.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "desk/DeskPageStore.h"
#include "ink/CanvasChangeRecord.h"
#include "ink/InkSurface.h"
#include "ink/StrokeRecord.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QUrl>
#include <variant>

namespace {
// Stands in for the desk while a replayed page is saved: it only hears of failures.
class ReplayDesk : public DeskPageStoreDelegate {
public:
    // Only the first failure message is kept; later ones are ignored, so the report names the
    // first cause.
    QString failure;

    void deskPageStoreSaveDue() override { }
    void deskPageStorePageUnsaved(int) override { }
    void deskPageStoreSaveFailed(int, const QString& message) override
    {
        if (failure.isEmpty())
            failure = message;
    }
};

// The replayed page as a save takes it: the image and positions of the surface. Its mark says
// the page holds the journal's entries up to `lastSequence`.
DeskPageSnapshot replayedPage(int index, InkSurface& surface, Page* pageWithText, quint64 lastSequence)
{
    // dirty is set so that the store writes the page. inkChange is lastSequence, the highest entry
    // drawn.
    DeskPageSnapshot page;
    page.pageIndex = index;
    page.dirty = true;
    page.image = surface.getUIImage();
    page.inkChange = lastSequence;
    page.writingPositions.writingPosition = surface.writingPosition();
    page.writingPositions.writingPositionLanscape = surface.writingPositionLanscape();
    page.writingPositions.writingPositionLanscapeInverted = surface.writingPositionLanscapeInverted();
    // The text layer is rendered only when the save calls the lambda, and only for a page that has
    // text entries.
    if (pageWithText)
        page.textLayerImage = [pageWithText] { return OffscreenTextLayerView::textLayerImageForPage(pageWithText); };
    return page;
}

using ReplayedChange = std::variant<StrokeRecord, CanvasChangeRecord>;

// Holds state across files: the surface is created once on demand, and a creation failure is
// remembered. m_pathReplayed sums stroke path over the whole start. m_marks and m_refused are
// reset for each file.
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
        if (!contents.refused.isEmpty()) {
            // Not ours to read: put aside, never replayed into a notebook, never deleted.
            ++m_report.refusedFiles;
            m_report.refusedReasons << contents.refused;
            setAside(path, QString::fromLatin1(DeskJournalReplay::kRefusedSuffix));
            qWarning().noquote() << "Change journal" << path << "was not read:" << contents.refused;
            return;
        }
        // Null for an unknown URI, a null ID, a missing context or an object that is not a
        // ShelfItem.
        ShelfItem* notebook = notebookOf(contents.notebook);
        if (!notebook) {
            // The notebook was deleted: nothing of it is to be kept.
            QFile::remove(path);
            return;
        }
        ReplayDesk desk;
        DeskPageStore store(m_stack, notebook, &desk, m_services);
        // Saved pages are marked with this journal's generation, so that a later journal's
        // entries for the same page are still replayed over them.
        store.setJournal(std::make_shared<PageJournal>(contents.notebook, contents.generation));
        // Marks are cached per journal. A previous journal's replay may have saved these pages, so
        // its cached marks would be stale here.
        m_marks.clear();
        // What the damage cost, judged by the marks the pages have before this replay.
        const int damaged = contents.lostEntries([&](int page) { return heldUpTo(store, page, contents.generation); });
        // QMap orders the pages ascending, and each page keeps its entries in file order.
        QMap<int, QList<PageJournal::Entry>> pages;
        for (const PageJournal::Entry& entry : contents.entries)
            pages[entry.pageIndex] << entry;
        m_refused = 0;
        bool allStored = true;
        // The loop stops at the first page that could not be stored. The file stays for the next
        // start, where the pages saved so far are skipped by their marks.
        for (auto it = pages.cbegin(); it != pages.cend() && allStored; ++it)
            allStored = replayPage(store, desk, it.key(), it.value(), contents.generation);
        if (!allStored) {
            ++m_report.kept;
            return;
        }
        // Any loss, any refused entry or damage without loss sets the file aside. With 2 entries
        // lost to damage and 1 refused, lost grows by 3 and damagedJournals by 1.
        if (damaged > 0 || m_refused > 0 || contents.hasDamage()) {
            m_report.lost += damaged + m_refused;
            ++m_report.damagedJournals;
            setAside(path, QString::fromLatin1(DeskJournalReplay::kDamagedSuffix));
            qWarning().noquote() << "Change journal" << path << "had damage:" << damaged << "changes lost,"
                                 << m_refused << "refused";
            return;
        }
        QFile::remove(path);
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

    void setAside(const QString& path, const QString& suffix)
    {
        const QString moved = PageJournal::setAside(path, suffix);
        // When the move fails, setAside is empty and the file's current name is reported instead.
        m_report.setAside << QFileInfo(moved.isEmpty() ? path : moved).fileName();
    }

    // The last entry of journal `generation` that page `index` holds, as stored before this
    // journal's replay.
    quint64 heldUpTo(DeskPageStore& store, int index, qint64 generation)
    {
        // A negative page index counts as holding nothing.
        if (index < 0)
            return 0;
        // The mark is read once per page from the image stored before this journal's saves, and is
        // then reused.
        if (!m_marks.contains(index))
            m_marks.insert(index, PageJournal::markOf(store.getImageForPage(index)));
        return PageJournal::heldUpTo(m_marks.value(index), generation);
    }

    // The entry as something to draw, or nothing when it does not fit the page (counted).
    std::optional<ReplayedChange> checked(const PageJournal::Entry& entry)
    {
        // This default reason stands when decoding fails.
        QString why = QStringLiteral("it cannot be read");
        if (entry.kind == PageJournal::Kind::Stroke) {
            std::optional<StrokeRecord> stroke = StrokeRecord::decoded(entry.payload);
            if (stroke && stroke->fitsPage(&why)) {
                const double path = stroke->pathLength();
                // The check is made per stroke, so a stroke over the budget is refused while a
                // later, shorter one may still fit. With 4,999,900 points drawn, a 200-point
                // stroke is refused and a 100-point one is drawn. Canvas changes do not count
                // against the budget.
                if (m_pathReplayed + path <= DeskJournalReplay::kReplayPathBudget) {
                    m_pathReplayed += path;
                    return ReplayedChange(std::move(*stroke));
                }
                why = QStringLiteral("more strokes than one start replays");
            }
        } else if (entry.kind == PageJournal::Kind::CanvasChange) {
            if (std::optional<CanvasChangeRecord> change = CanvasChangeRecord::decoded(entry.payload))
                return ReplayedChange(std::move(*change));
        } else {
            why = QStringLiteral("an unknown kind of change");
        }
        refuseEntry(entry, why);
        return std::nullopt;
    }

    void refuseEntry(const PageJournal::Entry& entry, const QString& why)
    {
        ++m_refused;
        // The page is shown 1-based. Widening to qint64 keeps the + 1 from overflowing at the
        // largest int.
        qWarning().noquote() << "Change journal entry" << entry.sequence << "for page" << qint64(entry.pageIndex) + 1
                             << "refused:" << why;
    }

    bool replayPage(DeskPageStore& store, ReplayDesk& desk, int index, const QList<PageJournal::Entry>& entries,
        qint64 generation)
    {
        // A page that does not exist and is not the one past the last is no page of this notebook.
        const int pageCount = store.numberOfPages();
        // index == pageCount is allowed, which is the page one past the last. Out-of-range entries
        // are refused and return true, so the other pages still replay, while m_refused makes the
        // file be set aside.
        if (index < 0 || index > pageCount) {
            for (const PageJournal::Entry& entry : entries)
                refuseEntry(entry, QStringLiteral("the notebook has %1 pages").arg(pageCount));
            return true;
        }
        const QImage stored = store.getImageForPage(index);
        const std::optional<PageJournal::Mark> mark = PageJournal::markOf(stored);
        QList<ReplayedChange> changes;
        quint64 lastSequence = 0;
        for (const PageJournal::Entry& entry : entries) {
            // Entries the stored page already holds are skipped. This is what makes a second
            // replay of the same file harmless.
            if (PageJournal::holds(mark, generation, entry.sequence))
                continue;
            if (std::optional<ReplayedChange> change = checked(entry)) {
                changes << std::move(*change);
                // The highest sequence drawn becomes the saved page's mark.
                lastSequence = std::max(lastSequence, entry.sequence);
            }
        }
        // A page with nothing new is not redrawn or saved, and counts as stored.
        if (changes.isEmpty())
            return true;
        // Without a surface the page cannot be drawn, so the file is kept for the next start.
        InkSurface* surface = this->surface();
        if (!surface)
            return false;
        // Replay starts from the stored image, so the changes land over what the page already
        // holds.
        surface->putUIImage(stored);
        for (const ReplayedChange& change : changes) {
            if (const auto* stroke = std::get_if<StrokeRecord>(&change))
                surface->replayStroke(*stroke);
            else
                surface->replayCanvasChange(std::get<CanvasChangeRecord>(change));
        }
        Page* page = store.getPageManagedObject(index);
        Page* pageWithText = page && !page->textEntries().isEmpty() ? page : nullptr;
        // When the save fails, the ReplayDesk's message is preferred as the reason; returning
        // false stops this file and keeps it.
        if (!store.saveImageForPage(replayedPage(index, *surface, pageWithText, lastSequence), false, false).saved) {
            keep(desk.failure.isEmpty() ? QStringLiteral("the page could not be saved") : desk.failure);
            return false;
        }
        // strokes counts every change drawn, canvas changes included.
        m_report.strokes += int(changes.size());
        ++m_report.pages;
        return true;
    }

    InkSurface* surface()
    {
        // Creation is tried once per start. After a failure each later page gets null without a
        // retry, and only the first error is reported.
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
        qWarning().noquote() << "Change journal kept for the next start:" << reason;
        // The report keeps only the first reason.
        if (m_report.problem.isEmpty())
            m_report.problem = reason;
    }

    StoreStack& m_stack;
    DataServices& m_services;
    DeskJournalReplay::Report& m_report;
    std::unique_ptr<InkSurface> m_surface;
    bool m_surfaceFailed = false;
    QHash<int, std::optional<PageJournal::Mark>> m_marks; // of the journal being replayed
    int m_refused = 0; // entries of the journal being replayed that did not fit
    double m_pathReplayed = 0; // stroke path drawn in this start, in points
};
} // namespace

DeskJournalReplay::Report DeskJournalReplay::replayJournals(StoreStack& stack, DataServices& services)
{
    Report report;
    const QStringList paths = PageJournal::journalPaths();
    if (paths.isEmpty())
        return report;
    PersistentStoreCoordinator* coordinator = stack.persistentStoreCoordinator();
    // A store that cannot be written keeps every journal, with the read-only message or a fixed
    // text as the reason.
    if (!coordinator || coordinator->isReadOnly()) {
        report.kept = int(paths.size());
        report.problem = coordinator ? stack.readOnlyMessage() : QStringLiteral("the store cannot be opened");
        return report;
    }
    Replayer replayer(stack, services, report);
    for (const QString& path : paths)
        replayer.replayFile(path);
    if (report.strokes > 0)
        qInfo().noquote() << "Restored" << report.strokes << "changes on" << report.pages << "pages from the change journal";
    return report;
}

QString DeskJournalReplay::Report::message() const
{
    // Each part of the message is separated by a blank line. A count of lost changes takes the
    // place of the "nothing lost" note, and the message is empty when no counter or list is set.
    const QString folder = QDir::toNativeSeparators(PageJournal::defaultFolder());
    const QString names = setAside.join(QStringLiteral(", "));
    QStringList parts;
    if (lost > 0)
        parts << StringFormat::format(localized(QStringLiteral("JournalEntriesDropped")), lost);
    else if (damagedJournals > 0)
        parts << localized(QStringLiteral("JournalDamageNothingLost"));
    if (refusedFiles > 0)
        parts << StringFormat::format(localized(QStringLiteral("JournalFileRefused")), refusedReasons.join(QStringLiteral("; ")));
    if (!setAside.isEmpty())
        parts << StringFormat::format(localized(QStringLiteral("JournalSetAside")), names, folder);
    if (kept > 0)
        parts << StringFormat::format(localized(QStringLiteral("JournalReplayKept")), problem);
    return parts.join(QStringLiteral("\n\n"));
}
