#pragma once
// At start, before any screen: the change journals left by a program that ended without saving
// its pages (killed, a crash, a power cut) are replayed through the ink engine into the pages
// they were written on, oldest first, and each page is saved before the journal goes. Entries a
// page's stored image already holds (its journal mark) are skipped, so a replay that is itself
// cut short is simply done again.
//
// Nothing in the folder can stop the start or make it run on: what is not a journal of ours (a
// link, a FIFO, a device, a folder, a file larger than any journal, a foreign header) is refused
// unread and set aside; an entry is checked against the notebook before it is drawn (a page past
// the last page plus one, a stroke that is no stroke of a page, a change that does not fit its
// page) and refused if it does not fit, as is everything past kReplayPathBudget of stroke path;
// the rest is replayed. A journal with damage or refused entries is set aside, never deleted, and
// the window says how many changes could not be restored. A journal that cannot be replayed now
// (no GL, a store that cannot be written, a failed save) stays for the next start. Main thread
// only.
#include <QString>
#include <QStringList>

class DataServices;
class PageJournal;
class StoreStack;

class DeskJournalReplay {
public:
    // Stroke path, in points, that one start replays at most: hours of writing without a pause
    // (a handwritten word is a few hundred points), fifty strokes of the longest path.
    static constexpr double kReplayPathBudget = 5e6;
    // Suffixes of what is set aside (never a name that is read again).
    static constexpr const char* kRefusedSuffix = ".refused";
    static constexpr const char* kDamagedSuffix = ".damaged";

    struct Report {
        int strokes = 0; // changes drawn again (strokes and other changes of a canvas)
        int pages = 0; // pages saved with them
        int lost = 0; // changes cut short, damaged or refused
        int damagedJournals = 0; // journals read with damage or refused entries, set aside
        int refusedFiles = 0; // files that were not read at all, set aside
        QStringList refusedReasons; // why, one per refused file
        QStringList setAside; // the names they now have (or still have, when they could not be moved)
        int kept = 0; // journals left for the next start
        QString problem; // why a journal was kept (the first reason)
        // For the user: what was lost, refused, set aside or kept; empty when all went well.
        QString message() const;
    };

    // Replays every journal of the data root into the store of `stack`.
    static Report replayJournals(StoreStack& stack, DataServices& services);
};
