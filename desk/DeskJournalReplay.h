#pragma once
// At start, before any screen: the stroke journals left by a program that ended without saving
// its pages (killed, a crash, a power cut) are replayed through the ink engine into the pages
// they were written on, oldest first, and each page is saved before the journal goes. Entries a
// page's stored image already holds (its journal mark) are skipped, so a replay that is itself
// cut short is simply done again. Entries cut short or damaged are counted and left out; a
// journal that cannot be replayed now (no GL, a store that cannot be written, a failed save)
// stays for the next start. Main thread only.
#include <QString>

class DataServices;
class PageJournal;
class StoreStack;

class DeskJournalReplay {
public:
    struct Report {
        int strokes = 0; // strokes drawn again
        int pages = 0; // pages saved with them
        int dropped = 0; // entries that were cut short or damaged
        int kept = 0; // journals left for the next start
        QString problem; // why a journal was kept (the first reason)
        // For the user: what was dropped or kept; empty when all went well.
        QString message() const;
    };

    // Replays every journal of the data root into the store of `stack`.
    static Report replayJournals(StoreStack& stack, DataServices& services);
};
