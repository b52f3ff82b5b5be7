#pragma once
// A view that records the touches it receives: each phase, where the touch was (in window
// coordinates) and, when given a shared log, "<name> touched" for each touch that begins on it.
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointF>
#include <QStringList>

class TouchLog : public View {
public:
    explicit TouchLog(const QRectF& frame = QRectF(), QStringList* log = nullptr,
        const QString& name = QStringLiteral("screen"));

    void touchesBegan(const TouchSet& touches, Event*) override;
    void touchesMoved(const TouchSet& touches, Event*) override;
    void touchesEnded(const TouchSet& touches, Event*) override;
    void touchesCancelled(const TouchSet& touches, Event*) override;

    QStringList phases;
    QList<QPointF> locations;

private:
    void record(const QString& phase, const TouchSet& touches);

    QStringList* m_log;
    QString m_name;
};
