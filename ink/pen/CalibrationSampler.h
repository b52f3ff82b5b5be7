#pragma once
// What the calibration screen measures: nine targets in rows from the top left, 50 points in
// from the edges of the screen's bounds, and at each the average of 100 consecutive pen reports
// (the down and 99 moves) that stay within 25 points of it on both axes. Straying or lifting the
// pen starts the target over. Points come in already oriented like the targets.
#include <QPointF>
#include <QSizeF>
#include <array>

class CalibrationSampler {
public:
    static constexpr int kTargetCount = 9;
    static constexpr int kSamplesPerTarget = 100;
    static constexpr double kVicinity = 25;

    // What the screen has to show after a report.
    enum class Step {
        None,
        Started, // sampling began at the target: show the ripple
        Restarted, // the target starts over: hide the ripple
        TargetCompleted, // hide the ripple, move the crosshair to curPoint()
        Finished, // the ninth target is done: hide the ripple and store the calibration
    };

    // Places the targets for the bounds and starts again at target 0.
    void generateDisplaySamples(QSizeF bounds);
    void restart();
    // Moves on without sampling; false (nothing changes) on the last target or when finished.
    bool skipToNextTarget();

    static bool pointInVicinity(QPointF point, QPointF target);

    Step penDown(QPointF point);
    Step penMove(QPointF point);
    Step penUp();

    int curPoint() const { return m_curPoint; }
    int currentSample() const { return m_currentSample; }
    bool stopProcessingPoints() const { return m_stopProcessingPoints; }
    bool isFinished() const { return m_finished; }
    QPointF currentTarget() const { return m_perfectDisplaySample[size_t(m_curPoint)]; }
    const std::array<QPointF, kTargetCount>& perfectDisplaySample() const { return m_perfectDisplaySample; }
    const std::array<QPointF, kTargetCount>& perfectPenSample() const { return m_perfectPenSample; }

private:
    int m_curPoint = 0;
    int m_currentSample = 0;
    std::array<QPointF, kSamplesPerTarget> m_sessionSamples {};
    std::array<QPointF, kTargetCount> m_perfectDisplaySample {};
    std::array<QPointF, kTargetCount> m_perfectPenSample {};
    bool m_stopProcessingPoints = false;
    bool m_finished = false;
};
