#pragma once
// The machine's camera through Qt Multimedia, when the program was built with it and a camera
// is connected: a live viewfinder picture and one photo on request, both on the main thread.
// Without either, isAvailable() is false and a capture never starts.
#include <QImage>
#include <QObject>
#include <memory>

class CameraCapture : public QObject {
    Q_OBJECT
public:
    CameraCapture();
    ~CameraCapture() override;

    static bool isAvailable();
    // Tests: answer isAvailable() with `available` (nullopt-like -1 restores the real answer).
    static void setAvailabilityForTesting(int available);

    // Starts the default camera; false when there is none.
    bool start();
    void stop();
    bool isActive() const;
    // Takes a photo; photoTaken follows (upright, scale 1), or failed.
    void capture();

signals:
    void viewfinderFrame(const QImage& frame);
    void photoTaken(const QImage& photo);
    void failed(const QString& message);

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};
