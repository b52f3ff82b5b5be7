#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusStrip.h"
#include "platform/ui/WindowGraphicsView.h"

#include <QDateTime>
#include <QGraphicsScene>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <cmath>

namespace {
constexpr qint64 kSecondsFrom1970To2001 = 978307200;
QPointer<Window> g_keyWindow;

double orientationAngle(int orientation)
{
    switch (orientation) {
    case 2:
        return M_PI;
    case 3:
        return M_PI / 2;
    case 4:
        return -M_PI / 2;
    default:
        return 0;
    }
}
} // namespace

Window::Window()
    : View(QRectF(QPointF(0, 0), Screen::mainBounds()))
{
    m_scene = std::make_unique<QGraphicsScene>();
    m_scene->setSceneRect(QRectF(QPointF(0, 0), Screen::mainBounds()));
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_scene->addItem(this);
    setClipsToBounds(true);
    m_strip = new StatusStrip(this);
    m_touches = std::make_unique<TouchDispatcher>(this);
    m_graphicsView = std::make_unique<WindowGraphicsView>(this, m_scene.get());
    scheduleClockRefresh();
}

Window::~Window()
{
    RunLoop::main().cancelPerforms(this);
    // The views go down with the window, quietly: no hierarchy notifications and no resigning run
    // in views whose window is half gone (owners' stack objects may be gone already too).
    if (m_firstResponder) {
        m_firstResponder->m_firstResponderOf = nullptr;
        m_firstResponder = nullptr;
    }
    for (const auto& sub : subviews())
        sub->stopAnimationsInSubtree();
    m_touches.reset();
    m_graphicsView.reset();
    // The scene would delete its items; the window item is ours.
    m_scene->removeItem(this);
    m_scene.reset();
}

Window* Window::keyWindow()
{
    return g_keyWindow.data();
}

void Window::makeKeyWindow()
{
    g_keyWindow = this;
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    m_graphicsView->show();
    m_graphicsView->activateWindow();
}

QGraphicsScene* Window::graphicsScene() const
{
    return m_scene.get();
}

QGraphicsView* Window::graphicsView() const
{
    return m_graphicsView.get();
}

QSizeF Window::interfaceSize(int orientation)
{
    const QSizeF portrait = Screen::mainBounds();
    return orientation == 3 || orientation == 4 ? portrait.transposed() : portrait;
}

QTransform Window::interfaceTransform(int orientation)
{
    const QSizeF size = interfaceSize(orientation);
    const QSizeF screen = Screen::mainBounds();
    return QTransform::fromTranslate(-size.width() / 2, -size.height() / 2)
        * Geometry::makeRotation(orientationAngle(orientation))
        * QTransform::fromTranslate(screen.width() / 2, screen.height() / 2);
}

QRectF Window::statusBarFrameForOrientation(int orientation)
{
    const QRectF strip(0, 0, interfaceSize(orientation).width(), kStatusBarHeight);
    return interfaceTransform(orientation).mapRect(strip);
}

QRectF Window::statusBarFrame() const
{
    return statusBarFrameForOrientation(m_orientation);
}

void Window::setInterfaceOrientation(int orientation)
{
    if (orientation < 1 || orientation > 4) {
        qWarning("Window::setInterfaceOrientation: %d is not an orientation (1-4)", orientation);
        return;
    }
    m_orientation = orientation;
    m_strip->setOrientation(orientation);
    m_graphicsView->setDisplayRotation(-orientationAngle(orientation) * 180 / M_PI);
}

QString Window::statusBarText() const
{
    const double now = RunLoop::main().now();
    const auto ms = qint64(std::floor((now + double(kSecondsFrom1970To2001)) * 1000));
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(ms);
    // Hours and minutes in the user's style; some locales' short format carries seconds too.
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("[:.]s+")));
    return QLocale().toString(time.time(), format);
}

void Window::scheduleClockRefresh()
{
    const double now = RunLoop::main().now();
    const double toNextMinute = 60 - std::fmod(now + double(kSecondsFrom1970To2001), 60.0);
    RunLoop::main().performAfterDelay(
        this, toNextMinute + 0.01,
        [this] {
            m_strip->update();
            scheduleClockRefresh();
        },
        QStringLiteral("statusBarClock"));
}

void Window::setFirstResponder(Responder* responder)
{
    if (m_firstResponder)
        m_firstResponder->m_firstResponderOf = nullptr;
    m_firstResponder = responder;
    if (responder)
        responder->m_firstResponderOf = this;
}

void Window::clearFirstResponder(Responder* responder)
{
    if (responder && m_firstResponder == responder) {
        responder->m_firstResponderOf = nullptr;
        m_firstResponder = nullptr;
    }
}

void Window::sendTouches(const QList<TouchInput>& inputs)
{
    RunLoop::main().performTurn([&] { m_touches->dispatch(inputs); });
}

void Window::cancelAllTouches()
{
    RunLoop::main().performTurn([&] { m_touches->cancelAll(); });
}

View* Window::hitTest(const QPointF& point, Event* event)
{
    // The strip belongs to the system: touches on it reach no view.
    if (Geometry::contains(statusBarFrame(), point))
        return nullptr;
    return View::hitTest(point, event);
}

Responder* Window::nextResponder() const
{
    return Application::instance();
}

QImage Window::renderScene(double scale)
{
    const QSizeF size = Screen::mainBounds();
    QImage image(QSize(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))),
        QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_scene->render(
        &painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size), Qt::IgnoreAspectRatio);
    return image;
}
