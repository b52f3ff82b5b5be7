#pragma once
// How the process's allocator keeps its resident size bounded. Page images, text layers and
// backing pictures are megabytes each and made and dropped on several threads. Mapping every
// large block on its own would give each one back when freed, but costs page faults, the
// kernel's zeroing and an unmap on every allocation of the hot paths (typing, turning, export).
// Instead large blocks stay in the heap for reuse, the heaps are few (kMaxArenas: a heap per
// thread would keep freed blocks where no other thread reuses them), and what lies free is given
// back to the system at quiet moments: kQuietSeconds after the last ask on the run loop's clock.
#include <cstddef>

class MemoryPolicy {
public:
    static constexpr int kMaxArenas = 2;
    static constexpr double kQuietSeconds = 1.0;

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
