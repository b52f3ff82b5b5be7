#include "core/store/StoreFailure.h"

#include <QDebug>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_failureMutex;
StoreFailure::Handler g_handler;
StoreFailure::Terminator g_terminator;
} // namespace

StoreFailure::StoreFailure(StoreError error, QString storePath, Action action)
    : m_error(std::move(error))
    , m_path(std::move(storePath))
    , m_action(action)
{
}

QString StoreFailure::message() const
{
    return QString("Unresolved error %1, %2").arg(m_error.message(), m_error.details());
}

void StoreFailure::setHandler(Handler handler)
{
    std::lock_guard lock(g_failureMutex);
    g_handler = std::move(handler);
}

void StoreFailure::setTerminator(Terminator terminator)
{
    std::lock_guard lock(g_failureMutex);
    g_terminator = std::move(terminator);
}

void StoreFailure::report(const StoreFailure& failure)
{
    Handler handler;
    {
        std::lock_guard lock(g_failureMutex);
        handler = g_handler;
    }
    if (handler)
        handler(failure);
    else
        defaultHandler(failure);
}

void StoreFailure::defaultHandler(const StoreFailure& failure)
{
    qCritical().noquote() << failure.message();
    qCritical().noquote()
        << QString("The store file is %1; it has been left as it was.").arg(failure.storePath());
    Terminator terminator;
    {
        std::lock_guard lock(g_failureMutex);
        terminator = g_terminator;
    }
    if (terminator) {
        terminator(failure.action(), kExitStatus);
        return;
    }
    if (failure.action() == Abort)
        std::abort();
    std::exit(kExitStatus);
}
