/*
 * Waits on the main run loop's cross-thread calls, and writes whole byte arrays to file
 * descriptors.
 */
#include "support/StreamFixtures.h"

#include "platform/foundation/RunLoop.h"

#include <unistd.h>

namespace StreamFixtures {

bool waitUntil(const std::function<bool()>& done)
{
    while (!done()) {
        // A wait that returns false ends the loop after one last check of done.
        if (!RunLoop::main().waitForCrossThreadCalls(5000))
            return done();
    }
    return true;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // A partial write continues from where it stopped, so 10 bytes might go out as 6 and then
        // 4.
        const ssize_t n = ::write(fd, bytes.constData() + sent, size_t(bytes.size() - sent));
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

} // namespace StreamFixtures
