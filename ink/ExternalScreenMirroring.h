#pragma once
// The writing surface's mirror on an external display. While a second screen is connected, a
// window of its own fills that screen: the page (an ExternalScreenGLView the surface fills at
// every composite), fitted with its proportions kept and turned as the device is held, over a
// textured background, and above it a text layer in which the desk shows the live text boxes in
// text mode. The window takes no input and never takes the focus: touches stay on the device.
//
// Mirroring starts when the surface is made with a second screen present (not reported: the
// surface has no delegate yet) and when a screen connects (reported to the surface's delegate);
// it ends when its screen goes (another external screen left takes over) and with the surface.
// Main thread only.
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <memory>

class ExternalScreenGLView;
class InkSurface;
class QScreen;
class View;
class Window;

class ExternalScreenMirroring : public QObject {
    Q_OBJECT
public:
    static constexpr double kPageWidth = 736, kPageHeight = 864;

    // Where the parts go on a screen of `screenSize` points: a root view of `rootSize` turned by
    // `rootTransform` about the screen's centre holds the page at `glFrame` and the text layer,
    // the page's bounds scaled by `textScale` about the page's centre.
    struct Layout {
        QSizeF rootSize;
        QTransform rootTransform;
        QRectF glFrame;
        double textScale = 1;
    };
    static Layout layoutForOrientation(const QSizeF& screenSize, bool isLandscape, bool isInverted);
    // The largest rectangle of a's proportions centred in m, made whole (origin down, far edges
    // up); a's origin is not used.
    static QRectF aspectFittedRect(const QRectF& a, const QRectF& m);
    // False when INKWARDEN_EXTERNAL_DISPLAY is 0: a desktop's second monitor is left alone.
    static bool mirroringAllowed();

    // Starts at once when a second screen is there.
    explicit ExternalScreenMirroring(InkSurface& ink);
    ~ExternalScreenMirroring() override;

    // Ends mirroring first if it runs; then starts on the last screen other than the
    // application's own, when there is one with a size.
    void startExternalScreen();
    void terminateExternalScreen();
    // Fits and turns the page for the surface's orientation.
    void scaleAndRotateExternalScreenForOrientation();
    // The device turned: the page is fitted again and composited on the next run-loop turn, once.
    void orientationChanged();
    void screenDidConnect(QScreen* screen);
    void screenDidDisconnect(QScreen* screen);

    bool extScreenActive() const { return m_active; }
    Window* extWindow() const { return m_window.get(); }
    ExternalScreenGLView* extGLView() const { return m_glView.get(); }
    // Holds what the desk shows over the page (the live text boxes); the page's own points.
    View* extTextLayerView() const { return m_textLayer.get(); }
    float extDisplayScaleFactor() const { return m_scaleFactor; }
    QScreen* extScreen() const;

private:
    static QScreen* applicationScreen();
    QScreen* candidateScreen() const;

    InkSurface& m_ink;
    std::shared_ptr<Window> m_window;
    std::shared_ptr<View> m_root;
    std::shared_ptr<ExternalScreenGLView> m_glView;
    std::shared_ptr<View> m_textLayer;
    QPointer<QScreen> m_screen;
    float m_scaleFactor = 1;
    bool m_active = false;
};
