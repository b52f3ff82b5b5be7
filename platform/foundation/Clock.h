#pragma once
// Time as seconds since 1 January 2001. The run loop reads one clock; tests replace it
// with a ManualClock and step it, so nothing waits on the wall.
#include <QElapsedTimer>

class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double now() const override;

private:
    double m_start;
    QElapsedTimer m_elapsed;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0) : m_now(start) {}
    double now() const override { return m_now; }
    void setNow(double t) { m_now = t; }

private:
    double m_now;
};
