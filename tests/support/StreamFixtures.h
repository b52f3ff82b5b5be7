#pragma once
// Helpers for tests that feed byte streams to worker threads.
#include <QByteArray>

#include <functional>

namespace StreamFixtures {

// Runs cross-thread calls until `done` holds; false if nothing arrived for five seconds.
bool waitUntil(const std::function<bool()>& done);
// Writes all of `bytes` to `fd`; false on an error or a closed peer.
bool writeAll(int fd, const QByteArray& bytes);

} // namespace StreamFixtures
