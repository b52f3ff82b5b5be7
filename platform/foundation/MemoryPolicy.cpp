/*
 * Applies the allocator policy through glibc. It can start the process again with the huge-page
 * tunable, caps the number of malloc arenas and trims free memory. Requests to trim when quiet
 * collapse into one pending run-loop call, which each new request pushes back. Other C libraries
 * and sanitizer builds get no-ops or false.
 */
#include "platform/foundation/MemoryPolicy.h"

#include "platform/foundation/RunLoop.h"

#include <QFile>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizer builds set this, and startWithHugePages then does nothing.
#define INKWARDEN_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define INKWARDEN_OWN_ALLOCATOR 1
#endif
#endif

namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kHugePageTunable[] = "glibc.malloc.hugetlb";
// Only in the restarted process: "=" and what GLIBC_TUNABLES held before, or "-" when it was unset.
constexpr char kTunablesBefore[] = "INKWARDEN_TUNABLES_BEFORE";

// "=value" sets GLIBC_TUNABLES back to that value, and anything else unsets it. The marker is
// removed either way.
[[maybe_unused]] void putTunablesBack(const char* before)
{
    if (before && before[0] == '=')
        setenv(kTunables, before + 1, 1);
    else
        unsetenv(kTunables);
    unsetenv(kTunablesBefore);
}

// The pending delayed call (0 when none) and how many quiet trims have run.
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

void MemoryPolicy::startWithHugePages(char** argv)
{
#if defined(__GLIBC__) && !defined(INKWARDEN_OWN_ALLOCATOR)
    // The marker is present only after the re-exec. Restoring the environment and returning here
    // keeps the program from starting itself again.
    if (const char* before = std::getenv(kTunablesBefore)) {
        putTunablesBack(before);
        return;
    }
    QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    // Any missing argv, unreadable mode file or mode other than madvise leaves the process as it
    // is.
    if (!argv || !argv[0] || !mode.open(QIODevice::ReadOnly) || !hugePagesOnRequest(mode.readAll()))
        return;
    const char* current = std::getenv(kTunables);
    const std::optional<QByteArray> asked
        = tunablesAskingHugePages(current ? std::optional<QByteArray>(current) : std::nullopt);
    // No value means GLIBC_TUNABLES already sets the huge-page tunable, and that choice is kept.
    if (!asked)
        return;
    // The program's own file by its name (through /proc/self/exe the process would be called "exe").
    char program[4096];
    // readlink does not write a terminating NUL, so one byte is kept free for it.
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return;
    program[length] = '\0';
    const QByteArray before = current ? QByteArray("=") + current : QByteArray("-");
    // The marker is set before execv so the new process sees it and takes the early return above.
    setenv(kTunablesBefore, before.constData(), 1);
    setenv(kTunables, asked->constData(), 1);
    // On success execv does not return. Reaching the next line means it failed, and the
    // environment is put back.
    execv(program, argv);
    putTunablesBack(before.constData());
#else
    Q_UNUSED(argv);
#endif
}

bool MemoryPolicy::hugePagesOnRequest(const QByteArray& mode)
{
    // The file marks the active mode in brackets, as in "always [madvise] never".
    return mode.contains("[madvise]");
}

std::optional<QByteArray> MemoryPolicy::tunablesAskingHugePages(const std::optional<QByteArray>& current)
{
    const QByteArray setting = QByteArray(kHugePageTunable) + "=1";
    // Unset or blank gives "glibc.malloc.hugetlb=1". "glibc.malloc.arena_max=2" gives
    // "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1". Any entry already naming
    // glibc.malloc.hugetlb= gives nothing.
    if (!current || current->trimmed().isEmpty())
        return setting;
    for (const QByteArray& entry : current->split(':')) {
        if (entry.trimmed().startsWith(QByteArray(kHugePageTunable) + '='))
            return std::nullopt;
    }
    return *current + ':' + setting;
}

bool MemoryPolicy::boundHeaps()
{
#if defined(__GLIBC__)
    // mallopt returns 1 when it accepted the setting.
    return mallopt(M_ARENA_MAX, kMaxArenas) == 1;
#else
    return false;
#endif
}

bool MemoryPolicy::giveBackFreeMemory()
{
#if defined(__GLIBC__)
    // malloc_trim returns 1 when some memory was released.
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}

void MemoryPolicy::giveBackWhenQuiet()
{
    RunLoop& loop = RunLoop::main();
    QuietGiveBack& state = quietGiveBack();
    // Dropping the earlier pending call means each new ask restarts the kQuietSeconds countdown,
    // so several asks in a row trim only once.
    loop.cancel(state.call);
    state.call = loop.performAfterDelay(Guard(), kQuietSeconds, [] {
        QuietGiveBack& done = quietGiveBack();
        // The id is cleared first, so the next giveBackWhenQuiet does not cancel a call that has
        // already run.
        done.call = 0;
        ++done.count;
        giveBackFreeMemory();
    });
}

int MemoryPolicy::quietGiveBacks()
{
    // Counts only trims done through giveBackWhenQuiet.
    return quietGiveBack().count;
}
