#pragma once
// A store failure that the application cannot go on from (a store that will not open, a failed
// fetch or save of the main context, a failed compaction). It is handed to one handler: the
// application delegate installs one that shows the message and where the file is and then ends
// the process. The default handler writes both to the log and ends the process with the status
// of the failure (-1, or an abort for a compaction); the store file is never touched. Tests
// replace the handler or the way the default one ends the process. When a handler returns, the
// operation that failed returns an empty result.
#include "platform/objectstore/StoreError.h"

#include <QString>
#include <functional>

class StoreFailure {
public:
    enum Action { Exit, Abort };
    static constexpr int kExitStatus = -1;

    StoreFailure(StoreError error, QString storePath, Action action);

    const StoreError& error() const { return m_error; }
    QString storePath() const { return m_path; }
    Action action() const { return m_action; }
    // "Unresolved error <error>, <details>"
    QString message() const;

    using Handler = std::function<void(const StoreFailure&)>;
    using Terminator = std::function<void(Action action, int status)>;

    static void setHandler(Handler handler); // an empty handler restores the default
    static void setTerminator(Terminator terminator); // for the default handler; empty restores exit/abort
    static void report(const StoreFailure& failure);
    static void defaultHandler(const StoreFailure& failure);

private:
    StoreError m_error;
    QString m_path;
    Action m_action;
};
