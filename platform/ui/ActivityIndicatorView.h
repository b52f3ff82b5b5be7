#pragma once
// The spinning wheel: twelve spokes whose brightness turns one step every 1/12 s while animating,
// read off the run loop's clock (so a manual clock steps it). Large white is 37 x 37 points, white
// and grey 20 x 20; the wheel is drawn to fit the bounds. Stopped, it hides itself unless
// hidesWhenStopped is off (and shows again when started).
#include "platform/ui/View.h"

#include <memory>

class Timer;

class ActivityIndicatorView : public View {
    Q_OBJECT
public:
    enum class Style { WhiteLarge = 0, White = 1, Gray = 2 };
    static constexpr double kStepsPerSecond = 12;

    // Framed at (0, 0) with the style's size.
    explicit ActivityIndicatorView(Style style = Style::White);
    ActivityIndicatorView(const QRectF& frame, Style style);
    ~ActivityIndicatorView() override;

    Style activityIndicatorViewStyle() const { return m_style; }
    // Changes the look, not the frame.
    void setActivityIndicatorViewStyle(Style style);
    static QSizeF sizeForStyle(Style style);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    // The brightest spoke (0 at the top, clockwise); for tests.
    int currentStep() const;
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    Style m_style;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
    double m_startTime = 0;
    std::shared_ptr<Timer> m_timer;
};
