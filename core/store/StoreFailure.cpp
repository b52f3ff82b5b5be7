/*
 * Keeps one process-wide failure handler and one terminator behind a mutex. Each is copied out
 * under the lock and called after the lock is released, so a handler may call setHandler or report
 * again without blocking on that mutex. report() passes a failure to the installed handler or to
 * defaultHandler; the default handler logs the failure and, for Exit or Abort, ends the process
 * through the terminator or through std::exit or std::abort.
 */
#include "core/store/StoreFailure.h"

#include "core/store/StorePassphrase.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"

#include <QDebug>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex g_failureMutex;
StoreFailure::Handler g_handler;
StoreFailure::Terminator g_terminator;
} // namespace

StoreFailure::StoreFailure(StoreError error, QString storePath, Operation operation, QStringList refused)
    : m_error(std::move(error))
    , m_path(std::move(storePath))
    , m_operation(operation)
    , m_refused(std::move(refused))
{
}

// Only Open and Compact stop the program; every other operation, including any enumerator added
// later without a case here, falls to Continue.
StoreFailure::Action StoreFailure::action() const
{
    switch (m_operation) {
    case Open:
        return Exit;
    case Compact:
        return Abort;
    default:
        return Continue;
    }
}

QString StoreFailure::userMessage() const
{
    switch (m_operation) {
    case Open:
        return StringFormat::format(localized("StoreOpenFailed"), m_error.message(), m_path);
    case Fetch:
        return StringFormat::format(localized("StoreReadFailed"), m_error.message());
    case Save:
        return StringFormat::format(localized("StoreSaveFailed"), m_error.message());
    case RefuseValue: {
        QString text = StringFormat::format(localized("StoreValueRefused"), m_refused.join(QStringLiteral(", ")));
        // A secret cannot be stored without the key file: the user is told which file is missing.
        if (StorePassphrase::status() != StorePassphrase::Status::Ready)
            text += QStringLiteral("\n\n") + StorePassphrase::problemMessage();
        return text;
    }
    case NewInReadOnlyStore:
        return StringFormat::format(localized("StoreCannotSaveNew"), m_path);
    case Compact:
        return StringFormat::format(localized("StoreCompactFailed"), m_error.message());
    }
    // Reached only for a value outside the enumerators, since every named case above returns.
    return message();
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
    if (failure.action() == Continue) {
        qWarning().noquote() << failure.message();
        return;
    }
    qCritical().noquote() << failure.message();
    qCritical().noquote()
        << QString("The store file is %1; it has been left as it was.").arg(failure.storePath());
    Terminator terminator;
    {
        std::lock_guard lock(g_failureMutex);
        terminator = g_terminator;
    }
    if (terminator) {
        // The terminator receives the action and kExitStatus and decides how to end; the return
        // keeps the built-in exit and abort from running when it does not end the process, as with
        // a test's terminator.
        terminator(failure.action(), kExitStatus);
        return;
    }
    // Abort ends the process through std::abort; Exit passes kExitStatus (-1) to std::exit, which
    // a POSIX shell sees as status 255.
    if (failure.action() == Abort)
        std::abort();
    std::exit(kExitStatus);
}
