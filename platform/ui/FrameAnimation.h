#pragma once
// The frame animation of an image view: a list of images shown in turn, one cycle lasting
// duration() seconds, for repeatCount() cycles (0: until stopped). The shown frame follows the
// run-loop clock; a timer tells the owner when to repaint. Stopped, it shows nothing
// (currentIndex() -1) and the owner draws its own image.
#include <QImage>
#include <QList>
#include <functional>
#include <memory>

class Timer;

class FrameAnimation {
public:
    explicit FrameAnimation(std::function<void()> frameChanged = {});
    ~FrameAnimation();
    FrameAnimation(const FrameAnimation&) = delete;
    FrameAnimation& operator=(const FrameAnimation&) = delete;

    // Changing the images or the timing of a running animation restarts it.
    void setImages(const QList<QImage>& images);
    const QList<QImage>& images() const { return m_images; }
    // One full cycle; 0 (the default) means 1/30 s per image.
    void setDuration(double seconds);
    double duration() const { return m_duration; }
    void setRepeatCount(int count);
    int repeatCount() const { return m_repeatCount; }

    // Without images, start() does nothing.
    void start();
    void stop();
    bool isAnimating() const;

    int currentIndex() const;
    QImage currentImage() const;

private:
    double cycle() const;
    void tick();

    std::function<void()> m_frameChanged;
    QList<QImage> m_images;
    double m_duration = 0;
    int m_repeatCount = 0;
    double m_start = 0;
    quint64 m_epoch = 0;
    std::shared_ptr<Timer> m_timer;
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};
