#include "platform/ui/WindowGraphicsView.h"

#include "platform/ui/Window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScreen>
#include <QTabletEvent>
#include <QTouchEvent>

namespace {
constexpr int kTouchScreenIdBase = 1000;

bool fromMouse(const QMouseEvent* event)
{
    // Mouse events Qt makes up from touches or the pen are not a second touch.
    const QPointingDevice* device = event->pointingDevice();
    return !device || device->type() == QInputDevice::DeviceType::Mouse
        || device->type() == QInputDevice::DeviceType::TouchPad;
}
} // namespace

void WindowGraphicsView::closeEvent(QCloseEvent* event)
{
    if (m_window && !m_window->mayClose()) {
        event->ignore();
        return;
    }
    QGraphicsView::closeEvent(event);
}

WindowGraphicsView::WindowGraphicsView(Window* window, QGraphicsScene* scene)
    : QGraphicsView(scene)
    , m_window(window)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setBackgroundBrush(Qt::black);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setWindowTitle(QStringLiteral("Inkwarden"));
    resize(preferredSize());
    fit();
}

void WindowGraphicsView::setDisplayRotation(double degrees)
{
    const bool turnedSides = std::fmod(std::abs(degrees - m_rotation), 180.0) == 90.0;
    m_rotation = degrees;
    // A monitor shows landscape in a landscape window: swap the widget's sides when the picture
    // turns by a quarter, unless the window manager fixed its size.
    if (turnedSides && !isMaximized() && !isFullScreen())
        resize(size().transposed());
    fit();
}

QSize WindowGraphicsView::preferredSize() const
{
    QTransform rotation;
    rotation.rotate(m_rotation);
    const QSizeF shown = rotation.mapRect(scene()->sceneRect()).size();
    QSizeF available(shown);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        available = QSizeF(screen->availableGeometry().size()) * 0.9;
    const double s
        = std::min({ 1.0, available.width() / shown.width(), available.height() / shown.height() });
    return (shown * s).toSize();
}

void WindowGraphicsView::fit()
{
    const QRectF scene = this->scene()->sceneRect();
    QTransform rotation;
    rotation.rotate(m_rotation);
    const QRectF shown = rotation.mapRect(scene);
    const QSizeF area = viewport()->size();
    if (shown.isEmpty() || area.isEmpty())
        return;
    // The aspect is kept, except that a picture within a pixel of the widget's sides fills them:
    // a fraction of a pixel left over would show as a thin dark line of the background.
    const double s = std::min(area.width() / shown.width(), area.height() / shown.height());
    const double sx = std::abs(area.width() - shown.width() * s) < 1 ? area.width() / shown.width() : s;
    const double sy = std::abs(area.height() - shown.height() * s) < 1 ? area.height() / shown.height() : s;
    const QTransform turned = rotation * QTransform::fromScale(sx, sy);
    // QGraphicsView centres with whole-pixel halves of the widget and truncates its offsets, which
    // moves the picture a pixel off (up or left when turned). So the view is handed a scene area
    // exactly the widget's size whose corner the transform puts at (0, 0), placed at the top left.
    const QPointF middle = turned.map(scene.center());
    const QRectF visible = turned.inverted().mapRect(
        QRectF(middle - QPointF(area.width() / 2, area.height() / 2), area));
    const QRectF placed = turned.mapRect(visible);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSceneRect(visible);
    setTransform(turned * QTransform::fromTranslate(-placed.left(), -placed.top()));
}

void WindowGraphicsView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    fit();
}

QPointF WindowGraphicsView::toWindow(const QPointF& viewportPoint) const
{
    const QPointF scenePoint = viewportTransform().inverted().map(viewportPoint);
    return m_window ? m_window->mapFromScene(scenePoint) : scenePoint;
}

void WindowGraphicsView::send(int id, int phase, const QPointF& viewportPoint)
{
    if (m_window)
        m_window->sendTouches({ TouchInput { id, TouchPhase(phase), toWindow(viewportPoint) } });
}

void WindowGraphicsView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (!fromMouse(event) || event->button() != Qt::LeftButton || m_mouseDown)
        return;
    m_mouseDown = true;
    send(kMouseTouchId, int(TouchPhase::Began), event->position());
}

void WindowGraphicsView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!fromMouse(event) || !m_mouseDown)
        return;
    send(kMouseTouchId, int(TouchPhase::Moved), event->position());
}

void WindowGraphicsView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!fromMouse(event) || event->button() != Qt::LeftButton || !m_mouseDown)
        return;
    m_mouseDown = false;
    send(kMouseTouchId, int(TouchPhase::Ended), event->position());
}

void WindowGraphicsView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a double-click as this event only; tap counts come from
    // the touches.
    mousePressEvent(event);
}

void WindowGraphicsView::wheelEvent(QWheelEvent* event)
{
    event->accept();
    if (!m_window)
        return;
    // Touchpads report pixels; wheels report eighths of a degree, 120 to a notch.
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 120.0 * kPointsPerWheelNotch;
    if (delta.isNull())
        return;
    // The picture may be turned on screen: the content follows the wheel as seen.
    QTransform unturn;
    unturn.rotate(-m_rotation);
    m_window->sendScrollWheel(toWindow(event->position()), unturn.map(delta));
}

void WindowGraphicsView::keyPressEvent(QKeyEvent* event)
{
    const bool turn = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier
        && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right);
    if (!turn) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    event->accept();
    if (m_window)
        m_window->turnDevice(event->key() == Qt::Key_Right);
}

bool WindowGraphicsView::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return handleTablet(event);
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return handleTouch(event);
    default:
        return QGraphicsView::viewportEvent(event);
    }
}

bool WindowGraphicsView::handleTablet(QEvent* e)
{
    auto* event = static_cast<QTabletEvent*>(e);
    event->accept();
    switch (event->type()) {
    case QEvent::TabletPress:
        if (!m_penDown) {
            m_penDown = true;
            send(kPenTouchId, int(TouchPhase::Began), event->position());
        }
        break;
    case QEvent::TabletMove:
        if (m_penDown) // hovering pens are no touch
            send(kPenTouchId, int(TouchPhase::Moved), event->position());
        break;
    default:
        if (m_penDown) {
            m_penDown = false;
            send(kPenTouchId, int(TouchPhase::Ended), event->position());
        }
        break;
    }
    return true;
}

bool WindowGraphicsView::handleTouch(QEvent* e)
{
    auto* event = static_cast<QTouchEvent*>(e);
    event->accept();
    if (!m_window)
        return true;
    QList<TouchInput> inputs;
    if (event->type() == QEvent::TouchCancel) {
        for (const QEventPoint& point : event->points())
            inputs << TouchInput { kTouchScreenIdBase + point.id(), TouchPhase::Cancelled,
                toWindow(point.position()) };
        if (inputs.isEmpty()) {
            m_window->cancelAllTouches();
            return true;
        }
    } else {
        for (const QEventPoint& point : event->points()) {
            TouchPhase phase;
            switch (point.state()) {
            case QEventPoint::Pressed:
                phase = TouchPhase::Began;
                break;
            case QEventPoint::Updated:
                phase = TouchPhase::Moved;
                break;
            case QEventPoint::Released:
                phase = TouchPhase::Ended;
                break;
            default:
                continue; // stationary points change nothing
            }
            inputs << TouchInput { kTouchScreenIdBase + point.id(), phase, toWindow(point.position()) };
        }
    }
    if (!inputs.isEmpty())
        m_window->sendTouches(inputs);
    return true;
}
