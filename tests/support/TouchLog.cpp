/*
 * Each touch override records its phase name and the first touch's location in window coordinates;
 * touchesBegan also adds "<name> touched" to the shared log when one was given.
 */
#include "support/TouchLog.h"

TouchLog::TouchLog(const QRectF& frame, QStringList* log, const QString& name)
    : View(frame)
    , m_log(log)
    , m_name(name)
{
}

void TouchLog::touchesBegan(const TouchSet& touches, Event*)
{
    record(QStringLiteral("began"), touches);
    if (m_log)
        *m_log << m_name + QStringLiteral(" touched");
}

void TouchLog::touchesMoved(const TouchSet& touches, Event*)
{
    record(QStringLiteral("moved"), touches);
}

void TouchLog::touchesEnded(const TouchSet& touches, Event*)
{
    record(QStringLiteral("ended"), touches);
}

void TouchLog::touchesCancelled(const TouchSet& touches, Event*)
{
    record(QStringLiteral("cancelled"), touches);
}

void TouchLog::record(const QString& phase, const TouchSet& touches)
{
    phases << phase;
    // A set of several touches adds one phase and one location, taken from its first touch.
    locations << touches.first()->locationInView(nullptr);
}
