#pragma once
// A store failure (a store that will not open, a failed fetch or save of the main context, a
// value the store refused, a failed compaction), handed to one handler: the application delegate
// installs one that says it in the window. A failed fetch, save or value never ends the program:
// the operation returns an empty result, a refused value is dropped and the rest saved, changes
// that could not be saved stay for the next save. Only a store that will not open at start (the
// program cannot go on without it; nothing unsaved exists yet) or a failed compaction of an
// upgrade ends it: the default handler writes the failure and the file's path to the log and
// ends the process with the status of the failure (-1, or an abort for a compaction); the store
// file is never touched. Tests replace the handler or the way the default one ends the process.
#include "platform/objectstore/StoreError.h"

#include <QString>
#include <QStringList>
#include <functional>

class StoreFailure {
public:
    enum Action { Exit, Abort, Continue };
    // NewInReadOnlyStore: something new (a notebook) was made in a store that can only be read.
    enum Operation { Open, Fetch, Save, RefuseValue, NewInReadOnlyStore, Compact };
    static constexpr int kExitStatus = -1;

    // `refused`: the values dropped ("Entity.attribute"), for RefuseValue.
    StoreFailure(StoreError error, QString storePath, Operation operation, QStringList refused = {});

    const StoreError& error() const { return m_error; }
    QString storePath() const { return m_path; }
    Operation operation() const { return m_operation; }
    QStringList refused() const { return m_refused; }
    // Open ends the program, Compact aborts it, everything else goes on.
    Action action() const;
    // "Unresolved error <error>, <details>"
    QString message() const;
    // For the user, localised: what failed and what became of the changes.
    QString userMessage() const;

    using Handler = std::function<void(const StoreFailure&)>;
    using Terminator = std::function<void(Action action, int status)>;

    static void setHandler(Handler handler); // an empty handler restores the default
    static void setTerminator(Terminator terminator); // for the default handler; empty restores exit/abort
    static void report(const StoreFailure& failure);
    static void defaultHandler(const StoreFailure& failure);

private:
    StoreError m_error;
    QString m_path;
    Operation m_operation;
    QStringList m_refused;
};
