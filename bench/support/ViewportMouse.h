#pragma once
// The left mouse button as the window's graphics view receives it: a Qt mouse event sent
// straight to its viewport at a viewport point.
#include <QEvent>
#include <QPointF>

class QWidget;

namespace ViewportMouse {

void send(QWidget* viewport, QEvent::Type type, QPointF at);

} // namespace ViewportMouse
