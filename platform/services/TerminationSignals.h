#pragma once
// SIGTERM and SIGINT end the application the orderly way: the handler only writes the signal's
// number into a pipe; the main loop reads it and quits, so the state is saved and the pending page
// saves are waited for before the process ends. One per process.
#include <QObject>
#include <memory>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    TerminationSignals();
    ~TerminationSignals() override;
    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    // By default QCoreApplication::quit() follows.
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    int m_fds[2] = { -1, -1 };
    std::unique_ptr<QSocketNotifier> m_notifier;
};
