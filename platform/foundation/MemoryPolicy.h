#pragma once
// How the process's allocator treats large blocks. Page images, text layers and thumbnails are
// megabytes each and made and dropped on many threads; with the allocator's own choice such
// blocks, once freed, stay in the heaps of the threads that freed them and the resident size only
// grows. Blocks from kLargeBlockBytes up are mapped on their own instead, and go back to the
// system when freed.
#include <cstddef>

class MemoryPolicy {
public:
    static constexpr std::size_t kLargeBlockBytes = 1024 * 1024;

    // Once at start, before other threads run. False where the allocator has no such setting
    // (another C library, sanitizers).
    static bool returnLargeBlocksToSystem();
};
