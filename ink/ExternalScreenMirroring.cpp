/*
 * Puts a mirror of the writing surface on a second screen and keeps it there as screens come and
 * go and the device turns. startExternalScreen picks a screen and builds a window whose root view
 * holds the page view and a scaled text layer. It then lays them out and registers the page view
 * as a mirror of the surface. terminateExternalScreen unregisters the page view and deletes its
 * buffer while the surface's context is current, then releases the views. Screen signals and
 * orientationChanged drive these calls, the latter deferred through the main run loop under one
 * action name.
 */
#include "ink/ExternalScreenMirroring.h"

#include "ink/ExternalScreenGLView.h"
#include "ink/InkSurface.h"
#include "ink/WritingSurfaceViewDelegate.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Bundle.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {
const QString kExternalLayoutAction = QStringLiteral("externalScreenLayout");
} // namespace

QRectF ExternalScreenMirroring::aspectFittedRect(const QRectF& a, const QRectF& m)
{
    // A degenerate size gives an empty rectangle at m's origin instead of a division by zero.
    if (a.width() <= 0 || a.height() <= 0 || m.width() <= 0 || m.height() <= 0)
        return QRectF(m.topLeft(), QSizeF(0, 0));
    QRectF fitted;
    // Example: a 736 x 864 page in a 1920 x 1080 screen is the narrower shape (0.85 < 1.78). It
    // gets the full height and a width of 1080 * 736 / 864 = 920, with x = (1920 - 920) / 2 = 500.
    if (a.width() / a.height() > m.width() / m.height()) {
        const double h = m.width() * a.height() / a.width();
        fitted = QRectF(m.x(), m.y() + (m.height() - h) * 0.5, m.width(), h);
    } else {
        const double w = m.height() * a.width() / a.height();
        fitted = QRectF(m.x() + (m.width() - w) * 0.5, m.y(), w, m.height());
    }
    // Flooring the near edges and ceiling the far ones can only grow the rectangle, by under a
    // pixel on each side.
    const double left = std::floor(fitted.left()), top = std::floor(fitted.top());
    return QRectF(QPointF(left, top), QPointF(std::ceil(fitted.right()), std::ceil(fitted.bottom())));
}

ExternalScreenMirroring::Layout ExternalScreenMirroring::layoutForOrientation(
    const QSizeF& screenSize, bool isLandscape, bool isInverted)
{
    const QRectF screen(QPointF(), screenSize);
    Layout layout;
    // Upright, the root is the screen unturned. The page is centred in it, and textScale maps page
    // points to screen points.
    if (!isLandscape) {
        const QRectF f = aspectFittedRect(QRectF(0, 0, kPageWidth, kPageHeight), screen);
        layout.rootSize = screenSize;
        layout.glFrame = QRectF(screenSize.width() / 2 - f.width() / 2, screenSize.height() / 2 - f.height() / 2,
            f.width(), f.height());
        layout.textScale = f.width() / kPageWidth;
        return layout;
    }
    // The page's sides swapped; the root turned a quarter, so its own sides are the screen's swapped.
    const QRectF f = aspectFittedRect(QRectF(0, 0, kPageHeight, kPageWidth), screen);
    layout.rootTransform = Geometry::makeRotation(isInverted ? -M_PI / 2 : M_PI / 2);
    layout.rootSize = screenSize.transposed();
    const QSizeF b = layout.rootSize;
    layout.glFrame = QRectF(b.width() / 2 - f.height() / 2, b.height() / 2 - f.width() / 2, f.height(), f.width());
    layout.textScale = f.width() / kPageHeight;
    return layout;
}

bool ExternalScreenMirroring::mirroringAllowed()
{
    // Any other value, including an unset variable, allows mirroring.
    return qEnvironmentVariable("INKWARDEN_EXTERNAL_DISPLAY") != QLatin1String("0");
}

ExternalScreenMirroring::ExternalScreenMirroring(InkSurface& ink)
    : m_ink(ink)
{
    // Without a QGuiApplication there are no screen signals and no screens to check, so mirroring
    // never starts.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    connect(app, &QGuiApplication::screenAdded, this, &ExternalScreenMirroring::screenDidConnect);
    connect(app, &QGuiApplication::screenRemoved, this, &ExternalScreenMirroring::screenDidDisconnect);
    if (QGuiApplication::screens().size() >= 2)
        startExternalScreen();
}

ExternalScreenMirroring::~ExternalScreenMirroring()
{
    // Drops every pending perform of this object, so a deferred relayout cannot run after
    // destruction.
    RunLoop::main().cancelPerforms(this);
    terminateExternalScreen();
}

QScreen* ExternalScreenMirroring::extScreen() const
{
    return m_screen.data();
}

QScreen* ExternalScreenMirroring::applicationScreen()
{
    // The key window's screen is taken as the application's own; without one, the primary screen
    // is used.
    if (Window* key = Window::keyWindow(); key && key->graphicsView() && key->graphicsView()->screen())
        return key->graphicsView()->screen();
    return QGuiApplication::primaryScreen();
}

QScreen* ExternalScreenMirroring::candidateScreen() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2 || !mirroringAllowed())
        return nullptr;
    QScreen* own = applicationScreen();
    // Scans from the end of the screen list so the last listed screen wins.
    for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
        if (*it == own)
            continue;
        // The last other screen is the one; one that shows nothing is not used.
        return (*it)->geometry().isEmpty() ? nullptr : *it;
    }
    return nullptr;
}

void ExternalScreenMirroring::startExternalScreen()
{
    if (m_window)
        terminateExternalScreen();
    QScreen* screen = candidateScreen();
    if (!screen)
        return;
    ViewAnimation::performWithoutAnimation([&] {
        m_window = std::make_shared<Window>(screen);
        m_root = std::make_shared<View>(m_window->bounds());
        m_root->setUserInteractionEnabled(false);
        m_window->addSubview(m_root);
        // The page view makes its buffer on the current context at construction, so the surface's
        // context must be current first.
        m_ink.makeCurrent();
        const QRectF pageBounds(0, 0, kPageWidth, kPageHeight);
        m_glView = std::make_shared<ExternalScreenGLView>(pageBounds);
        m_root->addSubview(m_glView);
        // Taken from the window frame before any turn; the layout below later sets the text
        // layer's actual scale from textScale.
        m_scaleFactor = float(aspectFittedRect(pageBounds, m_window->frame()).width() / kPageWidth);
        m_window->setBackgroundPattern(Bundle::imageNamed(QStringLiteral("external-display-background.png")));
        m_window->showOnScreen();
        m_textLayer = std::make_shared<View>(pageBounds);
        m_textLayer->setClipsToBounds(true);
        m_textLayer->setBackgroundColor(Qt::transparent);
        m_textLayer->setUserInteractionEnabled(false);
        m_textLayer->setTransform(QTransform::fromScale(m_scaleFactor, m_scaleFactor));
        m_root->addSubview(m_textLayer);
    });
    // m_screen is a QPointer, so it reads null once that screen object is deleted.
    m_screen = screen;
    scaleAndRotateExternalScreenForOrientation();
    // From here on, each composite of the surface also draws into the page view.
    m_ink.addMirror(m_glView.get());
    m_active = true;
    if (WritingSurfaceViewDelegate* delegate = m_ink.delegate())
        delegate->externalScreenDetected();
}

void ExternalScreenMirroring::terminateExternalScreen()
{
    // A pending relayout would touch the views released below, so it is cancelled first.
    RunLoop::main().cancelPerforms(this, kExternalLayoutAction);
    if (m_glView) {
        // The view is unregistered before its buffer goes, so no composite draws into a deleted
        // buffer.
        m_ink.removeMirror(m_glView.get());
        // Its buffer lives on the surface's context, which may go before the view is released.
        m_ink.makeCurrent();
        m_glView->deleteFramebuffer();
    }
    m_textLayer.reset();
    m_glView.reset();
    m_root.reset();
    m_window.reset();
    m_screen = nullptr;
    m_active = false;
}

void ExternalScreenMirroring::scaleAndRotateExternalScreenForOrientation()
{
    if (!m_window)
        return;
    const Layout layout = layoutForOrientation(m_window->bounds().size(), m_ink.isLandscape(), m_ink.isInverted());
    ViewAnimation::performWithoutAnimation([&] {
        // The transform is reset first so bounds and centre are set on the unturned root before
        // the new turn is applied.
        m_root->setTransform(QTransform());
        m_root->setBounds(QRectF(QPointF(), layout.rootSize));
        m_root->setCenter(m_window->bounds().center());
        m_root->setTransform(layout.rootTransform);
        m_glView->setFrame(layout.glFrame);
        m_textLayer->setTransform(QTransform::fromScale(layout.textScale, layout.textScale));
        // Centring the scaled text layer on the page view lines its page points up with the page.
        m_textLayer->setCenter(m_glView->center());
    });
    // The page frame may have changed size, so the whole buffer is redrawn at the next composite.
    m_glView->damageAll();
}

void ExternalScreenMirroring::orientationChanged()
{
    if (!m_window)
        return;
    // Cancelling and rescheduling with delay 0 folds several turns within one run-loop pass into
    // one relayout and one composite.
    RunLoop::main().cancelPerforms(this, kExternalLayoutAction);
    RunLoop::main().performAfterDelay(
        this, 0,
        [this] {
            scaleAndRotateExternalScreenForOrientation();
            m_ink.drawFinalRenderTexture();
        },
        kExternalLayoutAction);
}

void ExternalScreenMirroring::screenDidConnect(QScreen*)
{
    // startExternalScreen tears down a running mirror first, so any connection rebuilds it on the
    // current candidate screen.
    startExternalScreen();
    if (m_active)
        m_ink.drawFinalRenderTexture();
}

void ExternalScreenMirroring::screenDidDisconnect(QScreen* screen)
{
    // Another screen going leaves the mirror where it is.
    if (m_active && screen != m_screen && m_screen)
        return;
    // Reached when mirroring is inactive, when its own screen left, or when the QPointer already
    // reads null. A remaining external screen then takes over.
    terminateExternalScreen();
    if (candidateScreen()) {
        startExternalScreen();
        if (m_active)
            m_ink.drawFinalRenderTexture();
    }
}
