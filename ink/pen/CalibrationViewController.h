#pragma once
// The screen on which the user calibrates the smart pen, presented modally and full screen. Nine
// targets come one at a time, in rows from the top left, 50 points in from the edges; the user
// holds the pen tip on each until 100 consecutive reports lie within 25 points of it, while a
// ripple pulses around it. After the ninth, the targets and the pen's average position at each
// are stored for the pen's protocol and this screen's orientation, and the engine reloads its
// matrix. When the averages give no calibration matrix, or there is no pen protocol to store
// them under, nothing is stored: the screen says so and starts the targets again. Every rotation
// starts them again too. The close button is the only way out.
//
// While it exists the controller is the engine's calibration delegate, and the engine has no
// delegate, so the desk hears nothing of the pen meanwhile.
#include "ink/pen/CalibrationSampler.h"
#include "ink/pen/SmartPenCalibrationDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>

class Button;
class Control;
class ImageView;
class Label;
class SmartPenEngine;

class CalibrationViewController : public ViewController, public SmartPenCalibrationDelegate {
    Q_OBJECT
public:
    // On the process's pen engine.
    CalibrationViewController();
    // `engine` must outlive the controller.
    explicit CalibrationViewController(SmartPenEngine& engine);
    ~CalibrationViewController() override;

    static constexpr double kRippleCycle = 0.1;
    // The crosshair travels to the next target in this many seconds per point of distance.
    static constexpr double kCursorSecondsPerPoint = 0.0005;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;

    // SmartPenCalibrationDelegate: down and move carry the engine's uncalibrated, unturned point;
    // the point of an up is not used.
    void penDownEventForCalibration(QPointF point) override;
    void penMoveEventForCalibration(QPointF point) override;
    void penUpEventForCalibration(QPointF point) override;

    // Dismisses the screen, animated.
    void closeAction(Control* sender = nullptr);
    // Moves on to the next target without sampling; nothing on the last one or once finished.
    // No control on the screen sends it: a skipped target keeps no sample of its own.
    void testAction(Control* sender = nullptr);

    // State and views, for tests. The views exist once the view has loaded.
    const CalibrationSampler& sampler() const { return m_sampler; }
    int curPoint() const { return m_sampler.curPoint(); }
    int currentSample() const { return m_sampler.currentSample(); }
    bool stopProcessingPoints() const { return m_sampler.stopProcessingPoints(); }
    Label* smartPenLabel() const { return m_smartPenLabel.get(); }
    Label* calibrationLabel() const { return m_calibrationLabel.get(); }
    Label* helpMessageLabel() const { return m_helpMessageLabel.get(); }
    Label* successLabel() const { return m_successLabel.get(); }
    // Says why nothing was stored.
    Label* failureLabel() const { return m_failureLabel.get(); }
    ImageView* bgImageView() const { return m_bgImageView.get(); }
    ImageView* crosshair() const { return m_crosshair.get(); }
    ImageView* ripple() const { return m_ripple.get(); }
    Button* closeButton() const { return m_closeButton.get(); }

private:
    void moveCursorToPoint(int index, bool animated);
    void adjustForOrientation();
    void adjustHelpLabelFrame();
    QPointF orientedPoint(QPointF point) const;
    void apply(CalibrationSampler::Step step);
    void showRipple();
    void hideRipple();
    // After the ninth target: stores the calibration, or says why it cannot.
    void finishCalibration();
    void closeWithSuccess();

    SmartPenEngine* m_engine;
    CalibrationSampler m_sampler;
    bool m_targetsPlaced = false;

    std::shared_ptr<Label> m_smartPenLabel;
    std::shared_ptr<Label> m_calibrationLabel;
    std::shared_ptr<Label> m_helpMessageLabel;
    std::shared_ptr<Label> m_successLabel;
    std::shared_ptr<Label> m_failureLabel;
    std::shared_ptr<ImageView> m_bgImageView;
    std::shared_ptr<ImageView> m_crosshair;
    std::shared_ptr<ImageView> m_ripple;
    std::shared_ptr<Button> m_closeButton;
};
