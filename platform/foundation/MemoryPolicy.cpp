#include "platform/foundation/MemoryPolicy.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool MemoryPolicy::returnLargeBlocksToSystem()
{
#if defined(__GLIBC__)
    // A fixed threshold also stops the allocator from raising it after each large free.
    return mallopt(M_MMAP_THRESHOLD, int(kLargeBlockBytes)) == 1;
#else
    return false;
#endif
}
