/*
 * Wraps Qt Multimedia's camera for the rest of the program, or reports no camera when built
 * without it. start() builds a Session that wires a camera, a photo capture and a frame sink into
 * one capture session, and stop() or the destructor tears it down. The Session's existence marks a
 * started camera. Frames, photos and errors reach this object's thread through queued connections
 * and leave as its own signals. A test value can override the device check in isAvailable().
 */
#include "platform/ui/CameraCapture.h"

#ifdef INKWARDEN_HAVE_MULTIMEDIA
#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#endif

namespace {

// -1 leaves isAvailable() to the device check; 0 or more overrides it.
int s_testAvailability = -1;

} // namespace

#ifdef INKWARDEN_HAVE_MULTIMEDIA
// Members are destroyed in reverse order, so the sink, photo capture and camera go before the
// session that refers to them.
struct CameraCapture::Session {
    QMediaCaptureSession session;
    std::unique_ptr<QCamera> camera;
    QImageCapture imageCapture;
    QVideoSink sink;
};
#else
struct CameraCapture::Session { };
#endif

CameraCapture::CameraCapture() = default;

CameraCapture::~CameraCapture()
{
    stop();
}

void CameraCapture::setAvailabilityForTesting(int available)
{
    s_testAvailability = available;
}

bool CameraCapture::isAvailable()
{
    // Only 1 means available, so 0 or 2 both answer false.
    if (s_testAvailability >= 0)
        return s_testAvailability == 1;
#ifdef INKWARDEN_HAVE_MULTIMEDIA
    return !QMediaDevices::videoInputs().isEmpty();
#else
    return false;
#endif
}

bool CameraCapture::isActive() const
{
#ifdef INKWARDEN_HAVE_MULTIMEDIA
    return m_session && m_session->camera && m_session->camera->isActive();
#else
    return false;
#endif
}

bool CameraCapture::start()
{
#ifdef INKWARDEN_HAVE_MULTIMEDIA
    // A second start() keeps the existing session and still reports success, even if that camera
    // has since failed.
    if (m_session)
        return true;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    // With no default input nothing is built, so m_session stays empty and isActive() stays false.
    if (device.isNull())
        return false;
    m_session = std::make_unique<Session>();
    Session& s = *m_session;
    s.camera = std::make_unique<QCamera>(device);
    s.session.setCamera(s.camera.get());
    s.session.setImageCapture(&s.imageCapture);
    s.session.setVideoSink(&s.sink);
    // Frames and photos may be announced on Multimedia's threads: queued onto this object's.
    connect(&s.sink, &QVideoSink::videoFrameChanged, this,
        [this](const QVideoFrame& frame) { emit viewfinderFrame(frame.toImage()); }, Qt::QueuedConnection);
    // The capture id is ignored; the copy has its device pixel ratio set to 1, so its size is read
    // in pixels.
    connect(&s.imageCapture, &QImageCapture::imageCaptured, this,
        [this](int, const QImage& photo) {
            QImage upright = photo;
            upright.setDevicePixelRatio(1);
            emit photoTaken(upright);
        },
        Qt::QueuedConnection);
    connect(&s.imageCapture, &QImageCapture::errorOccurred, this,
        [this](int, QImageCapture::Error, const QString& message) { emit failed(message); }, Qt::QueuedConnection);
    connect(s.camera.get(), &QCamera::errorOccurred, this,
        [this](QCamera::Error, const QString& message) { emit failed(message); }, Qt::QueuedConnection);
    // True only means the camera was asked to start; camera errors arrive later through failed.
    s.camera->start();
    return true;
#else
    return false;
#endif
}

void CameraCapture::stop()
{
#ifdef INKWARDEN_HAVE_MULTIMEDIA
    // The camera is stopped before its Session is destroyed; reset() on an empty pointer does
    // nothing.
    if (m_session && m_session->camera)
        m_session->camera->stop();
#endif
    m_session.reset();
}

void CameraCapture::capture()
{
#ifdef INKWARDEN_HAVE_MULTIMEDIA
    // These failures are emitted directly, not queued, so a listener hears them before capture()
    // returns.
    if (m_session && m_session->imageCapture.isReadyForCapture())
        m_session->imageCapture.capture();
    else
        emit failed(QStringLiteral("camera not ready"));
#else
    emit failed(QStringLiteral("no camera support"));
#endif
}
