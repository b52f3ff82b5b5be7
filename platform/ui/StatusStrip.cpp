#include "platform/ui/StatusStrip.h"

#include "platform/ui/Window.h"

#include <QFont>
#include <QPainter>

StatusStrip::StatusStrip(Window* window)
    : QGraphicsItem(window)
    , m_window(window)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setZValue(1e9);
    setOrientation(1);
}

void StatusStrip::setOrientation(int orientation)
{
    prepareGeometryChange();
    m_orientation = orientation;
    setTransform(Window::interfaceTransform(orientation));
}

QRectF StatusStrip::boundingRect() const
{
    return QRectF(0, 0, Window::interfaceSize(m_orientation).width(), Window::kStatusBarHeight);
}

void StatusStrip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r = boundingRect();
    painter->fillRect(r, Qt::black);
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(14);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(r, Qt::AlignCenter, m_window->statusBarText());
}
