/*
 * Keeps the process-wide screen scale atomically, starting at 2.
 */
#include "platform/foundation/Screen.h"

#include <atomic>

namespace {
std::atomic<int> g_scale { 2 };
}

int Screen::mainScale()
{
    return g_scale.load();
}

void Screen::setMainScale(int scale)
{
    g_scale.store(scale == 1 ? 1 : 2);
}
