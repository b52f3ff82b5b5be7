/*
 * Builds the picker's camera page: a viewfinder over the top of the page, a centred shutter button
 * below it, and a hidden message label over the viewfinder. A CameraCapture is created each time
 * the page is about to appear and destroyed when it disappears. Its signals are relayed into main
 * run-loop turns. The shutter is disabled from a press until a photo or a failure comes back.
 */
#include "platform/ui/CameraViewController.h"

#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/CameraCapture.h"
#include "platform/ui/Font.h"
#include "platform/foundation/ImageCanvas.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/foundation/RunLoop.h"

namespace {

// A 64-point shutter face: a ring of pen width 4 on a circle from 4 to 60 (stroke from 2 to 62),
// and a filled disc from 11 to 53, leaving a 5-point gap inside the ring. The pressed face fills
// the disc grey instead of white.
QImage shutterImage(bool pressed)
{
    ImageCanvas canvas(QSizeF(64, 64));
    QPainter& p = canvas.painter();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(4, 4, 56, 56));
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? QColor(200, 200, 200) : Qt::white);
    p.drawEllipse(QRectF(11, 11, 42, 42));
    return canvas.image();
}

} // namespace

CameraViewController::CameraViewController()
{
    setTitle(localized("Camera"));
    setContentSizeForViewInPopover(QSizeF(kWidth, kHeight));
}

CameraViewController::~CameraViewController() = default;

void CameraViewController::loadView()
{
    auto root = std::make_shared<View>(QRectF(0, 0, kWidth, kHeight));
    root->setBackgroundColor(QColor(20, 20, 22));
    root->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    // With kHeight 480 the viewfinder takes the top 390 points, and the bottom 90 hold the
    // shutter.
    m_viewfinder = std::make_shared<ImageView>(QRectF(0, 0, kWidth, kHeight - 90));
    m_viewfinder->setContentMode(ContentMode::ScaleAspectFit);
    root->addSubview(m_viewfinder);
    // At x (320 − 64) / 2 = 128 and y 480 − 77 = 403, the shutter spans 403 to 467, inside the
    // bottom strip.
    m_shutter = std::make_shared<Button>(QRectF((kWidth - 64) / 2, kHeight - 77, 64, 64));
    m_shutter->setImage(shutterImage(false), ControlStateNormal);
    m_shutter->setImage(shutterImage(true), ControlStateHighlighted);
    m_shutter->addTarget(this, &CameraViewController::shutterAction, ControlEventTouchUpInside);
    root->addSubview(m_shutter);
    // The label covers y 150 to 270 of the viewfinder, 20 points in from each side; it stays
    // hidden until showMessage().
    m_message = std::make_shared<Label>(QRectF(20, 150, kWidth - 40, 120));
    m_message->setFont(Font::systemFontOfSize(16));
    m_message->setTextColor(QColor(220, 220, 224));
    m_message->setTextAlignment(TextAlignment::Center);
    m_message->setNumberOfLines(0);
    m_message->setHidden(true);
    root->addSubview(m_message);
    setView(root);
}

void CameraViewController::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->setHidden(false);
}

void CameraViewController::viewWillAppear(bool)
{
    // An existing camera means the signals are already connected, so a repeat appearance connects
    // nothing twice.
    if (m_camera)
        return;
    m_camera = std::make_unique<CameraCapture>();
    // The object is made before the checks and dropped on either failure. The shutter is hidden,
    // so shutterAction() has nothing to act on.
    if (!CameraCapture::isAvailable() || !m_camera->start()) {
        m_camera.reset();
        m_shutter->setHidden(true);
        showMessage(localized("CameraUnavailable"));
        return;
    }
    // Qt Multimedia's answers arrive as Qt events: each becomes a run-loop turn here.
    connect(m_camera.get(), &CameraCapture::viewfinderFrame, this, [this](const QImage& frame) {
        // The frame goes straight to the image view, which fits it by aspect inside its bounds.
        RunLoop::main().performTurn([&] { m_viewfinder->setImage(frame); });
    });
    // The shutter is re-enabled before the picker is told. m_picker is a QPointer, so a deleted
    // picker gets nothing.
    connect(m_camera.get(), &CameraCapture::photoTaken, this, [this](const QImage& photo) {
        RunLoop::main().performTurn([&] {
            m_shutter->setEnabled(true);
            if (m_picker)
                m_picker->pickImage(photo);
        });
    });
    // Camera errors come through here as well as failed photos. The raw message is only logged;
    // the user sees the localized text, and the shutter is re-enabled for another try.
    connect(m_camera.get(), &CameraCapture::failed, this, [this](const QString& message) {
        RunLoop::main().performTurn([&] {
            qWarning() << "Camera:" << message;
            m_shutter->setEnabled(true);
            showMessage(localized("CameraFailed"));
        });
    });
}

void CameraViewController::viewDidDisappear(bool)
{
    // Destroying the capture object stops the camera and ends its connections to this page; the
    // next appearance builds a new one.
    m_camera.reset();
}

void CameraViewController::shutterAction()
{
    if (!m_camera)
        return;
    // The button is disabled before capture(), so a failure reported during capture() itself still
    // leaves it enabled afterwards.
    m_shutter->setEnabled(false);
    m_camera->capture();
}
