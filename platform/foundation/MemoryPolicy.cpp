#include "platform/foundation/MemoryPolicy.h"

#include "platform/foundation/RunLoop.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

struct QuietGiveBack {
    RunLoop::CallId call = 0;
    int count = 0;
};

QuietGiveBack& quietGiveBack()
{
    static QuietGiveBack state;
    return state;
}

} // namespace

bool MemoryPolicy::boundHeaps()
{
#if defined(__GLIBC__)
    return mallopt(M_ARENA_MAX, kMaxArenas) == 1;
#else
    return false;
#endif
}

bool MemoryPolicy::giveBackFreeMemory()
{
#if defined(__GLIBC__)
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}

void MemoryPolicy::giveBackWhenQuiet()
{
    RunLoop& loop = RunLoop::main();
    QuietGiveBack& state = quietGiveBack();
    loop.cancel(state.call);
    state.call = loop.performAfterDelay(Guard(), kQuietSeconds, [] {
        QuietGiveBack& done = quietGiveBack();
        done.call = 0;
        ++done.count;
        giveBackFreeMemory();
    });
}

int MemoryPolicy::quietGiveBacks()
{
    return quietGiveBack().count;
}
