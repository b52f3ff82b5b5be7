#pragma once
// The application's life on a Linux desktop:
//   - the window minimised or hidden: it goes to the background (resigning first); shown or
//     restored again: active. Losing the keyboard focus to another window changes nothing.
//   - the session locked, or the machine about to sleep (logind): it resigns; unlocked or awake
//     again: active.
//   - the window closed, quitting, SIGTERM or SIGINT: it quits, and quitting terminates the
//     application (Application hears QCoreApplication::aboutToQuit).
#include "platform/services/LifecycleSource.h"
#include "platform/services/TerminationSignals.h"

#include <QObject>
#include <QPointer>

class QWidget;

class DesktopLifecycle : public QObject, public LifecycleSource {
    Q_OBJECT
public:
    DesktopLifecycle();
    ~DesktopLifecycle() override;

    void attach(LifecycleTarget* target) override;

    // The object path logind gives the session `id` ("2" -> ".../session/_32").
    static QString sessionObjectPath(const QString& id);

    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onSessionLock();
    void onSessionUnlock();
    void onPrepareForSleep(bool sleeping);

private:
    void watchSession();

    LifecycleTarget* m_target = nullptr;
    QPointer<QWidget> m_view;
    TerminationSignals m_signals;
};
