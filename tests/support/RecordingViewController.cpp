/*
 * Each override logs its call through record() and then runs its probe if one is set. loadView
 * also runs the base loadView between logging and its probe. A log line reads like "root
 * willRotate 3 0.4".
 */
#include "support/RecordingViewController.h"

#include "platform/ui/View.h"

RecordingViewController::RecordingViewController(
    const QString& name, QStringList* log, std::set<int> accepted)
    : accepted(std::move(accepted))
    , m_name(name)
    , m_log(log)
{
}

void RecordingViewController::record(const QString& call)
{
    // With a null log, recording does nothing.
    if (m_log)
        *m_log << m_name + QLatin1Char(' ') + call;
}

void RecordingViewController::loadView()
{
    record(QStringLiteral("loadView"));
    // The base view is loaded before onLoadView runs, so the probe sees it.
    ViewController::loadView();
    if (onLoadView)
        onLoadView();
}

void RecordingViewController::viewDidLoad()
{
    record(QStringLiteral("viewDidLoad"));
}

bool RecordingViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    // This is logged only when logQuestions is set. const_cast lets this const query write to the
    // log.
    if (logQuestions)
        const_cast<RecordingViewController*>(this)->record(QStringLiteral("should %1").arg(orientation));
    // Only orientations in accepted are allowed; the default set holds only 1.
    return accepted.count(orientation) != 0;
}

void RecordingViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    record(QStringLiteral("willRotate %1 %2").arg(orientation).arg(duration));
    if (onWillRotate)
        onWillRotate();
}

void RecordingViewController::willAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    record(QStringLiteral("willAnimate %1 %2").arg(orientation).arg(duration));
    if (onWillAnimate)
        onWillAnimate();
}

void RecordingViewController::didRotateFromInterfaceOrientation(int fromOrientation)
{
    record(QStringLiteral("didRotate %1").arg(fromOrientation));
    if (onDidRotate)
        onDidRotate();
}

void RecordingViewController::viewWillAppear(bool animated)
{
    record(QStringLiteral("willAppear %1").arg(animated));
    if (onWillAppear)
        onWillAppear();
}

void RecordingViewController::viewDidAppear(bool animated)
{
    record(QStringLiteral("didAppear %1").arg(animated));
}

void RecordingViewController::viewWillDisappear(bool animated)
{
    record(QStringLiteral("willDisappear %1").arg(animated));
}

void RecordingViewController::viewDidDisappear(bool animated)
{
    record(QStringLiteral("didDisappear %1").arg(animated));
}

void RecordingViewController::didReceiveMemoryWarning()
{
    record(QStringLiteral("memoryWarning"));
}
