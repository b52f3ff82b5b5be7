/*
 * Counts paint events as they pass the filter without consuming them, and spins the event loop
 * until the count moves or 1000 rounds pass.
 */
#include "support/ViewportPaints.h"

#include <QCoreApplication>
#include <QEvent>

bool ViewportPaints::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    return false;
}

bool ViewportPaints::waitForPaintAfter(int before)
{
    for (int spin = 0; paints == before && spin < 1000; ++spin)
        QCoreApplication::processEvents();
    return paints != before;
}
