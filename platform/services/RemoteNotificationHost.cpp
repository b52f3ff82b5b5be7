/*
 * Tracks the most recently constructed host in one global pointer, which only that host's
 * destructor clears.
 */
#include "platform/services/RemoteNotificationHost.h"

namespace {
RemoteNotificationHost* g_host = nullptr;
}

RemoteNotificationHost::RemoteNotificationHost()
{
    g_host = this;
}

RemoteNotificationHost::~RemoteNotificationHost()
{
    if (g_host == this)
        g_host = nullptr;
}

RemoteNotificationHost* RemoteNotificationHost::current()
{
    return g_host;
}
