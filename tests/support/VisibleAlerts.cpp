/*
 * Reads AlertView's list of visible alerts, treats its last entry as the newest, and dismisses
 * each one with button 0, unanimated.
 */
#include "support/VisibleAlerts.h"

#include "platform/ui/AlertView.h"

namespace VisibleAlerts {

QString lastMessage()
{
    const QList<AlertView*> alerts = AlertView::visibleAlerts();
    return alerts.isEmpty() ? QString() : alerts.last()->message();
}

void dismissAll()
{
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
}

} // namespace VisibleAlerts
