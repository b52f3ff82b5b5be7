#pragma once
// How the process's allocator keeps its resident size bounded. Page images, text layers and
// backing pictures are megabytes each and made and dropped on several threads. Mapping every
// large block on its own would give each one back when freed, but costs page faults, the
// kernel's zeroing and an unmap on every allocation of the hot paths (typing, turning, export).
// Instead large blocks stay in the heap for reuse, the heaps are few (kMaxArenas: a heap per
// thread would keep freed blocks where no other thread reuses them), and what lies free is given
// back to the system at quiet moments: kQuietSeconds after the last ask on the run loop's clock.
//
// Large blocks are written as soon as they are made, and on a heap of 4 KiB pages every first write
// of fresh memory is a page fault: about 150 MB of them the first time a notebook opens, a third of
// a second. The C library backs its heap with transparent huge pages when asked at start (the
// glibc.malloc.hugetlb tunable, read only from the environment), so the program starts itself
// again with it where the system gives huge pages on request.
#include <QByteArray>
#include <cstddef>
#include <optional>

class MemoryPolicy {
public:
    static constexpr int kMaxArenas = 2;
    static constexpr double kQuietSeconds = 1.0;

    // First thing in main: where the system gives huge pages on request and the heap does not ask
    // for them yet, executes the program again (same arguments, same process) with the setting;
    // the restarted process puts the environment back as it was, so what it starts is not
    // affected. Returns where there is nothing to do or the restart fails. Not in sanitizer
    // builds, whose allocator is their own.
    static void startWithHugePages(char** argv);
    // The system's transparent huge page mode (its `enabled` file): true for "[madvise]". With
    // "[always]" the heap has them already; with "[never]" there are none to ask for.
    static bool hugePagesOnRequest(const QByteArray& mode);
    // The tunables to start with: `current` (nothing when unset) with the huge-page one added;
    // nothing when `current` already sets it (someone chose).
    static std::optional<QByteArray> tunablesAskingHugePages(const std::optional<QByteArray>& current);

    // Once at start, before other threads run. False where the allocator has no such setting
    // (another C library, sanitizers).
    static bool boundHeaps();
    // Gives the free memory of every heap back to the system now; true when some went back.
    static bool giveBackFreeMemory();
    // On the main thread, after work that freed large blocks (a page turned, a screen closed):
    // gives memory back once the run loop has had no such ask for kQuietSeconds.
    static void giveBackWhenQuiet();

private:
    friend class TestAccess;
    // Times memory was given back when quiet.
    static int quietGiveBacks();
};
