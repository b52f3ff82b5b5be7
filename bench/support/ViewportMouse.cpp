/*
 * Builds one left-button mouse event and delivers it synchronously to the viewport; on release no
 * button is held, and otherwise the left button is.
 */
#include "support/ViewportMouse.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

void ViewportMouse::send(QWidget* viewport, QEvent::Type type, QPointF at)
{
    const QPointF global = viewport->mapToGlobal(at);
    QMouseEvent event(type, at, at, global, Qt::LeftButton,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}
