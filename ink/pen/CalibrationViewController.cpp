#include "ink/pen/CalibrationViewController.h"

#include "ink/pen/CalibrationStore.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace {

const QColor kTextColor(43, 52, 64);
const QColor kSuccessColor(30, 128, 62);
const QColor kFailureColor(172, 38, 30);

// Text labels stay centred across the width and keep their distance from the top.
std::shared_ptr<Label> makeLabel(const QRectF& frame, const Font& font, const QColor& color)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(TextAlignment::Center);
    label->setAutoresizingMask(
        View::FlexibleLeftMargin | View::FlexibleRightMargin | View::FlexibleBottomMargin);
    return label;
}

void makeMultiline(Label& label)
{
    label.setNumberOfLines(0);
    label.setLineBreakMode(LineBreakMode::WordWrap);
}

} // namespace

CalibrationViewController::CalibrationViewController()
    : CalibrationViewController(SmartPenEngine::sharedSmartPenEngine())
{
}

CalibrationViewController::CalibrationViewController(SmartPenEngine& engine)
    : m_engine(&engine)
{
    m_engine->setCalibrationDelegate(this);
    m_engine->setDelegate(nullptr);
}

CalibrationViewController::~CalibrationViewController()
{
    if (m_engine->calibrationDelegate() == this)
        m_engine->setCalibrationDelegate(nullptr);
}

void CalibrationViewController::loadView()
{
    // Laid out for portrait below the status strip; the views follow the root into landscape by
    // their autoresizing, the background and the help text by adjustForOrientation.
    auto root = std::make_shared<View>(QRectF(0, Window::kStatusBarHeight, 768, 1004));
    root->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->setBackgroundColor(QColor(244, 242, 236));
    root->setClipsToBounds(true);

    m_bgImageView = std::make_shared<ImageView>(QRectF(0, 0, 768, 1024));
    m_bgImageView->setImage(Bundle::imageNamed(QStringLiteral("calibration-background.png")));
    root->addSubview(m_bgImageView);

    m_smartPenLabel = makeLabel(QRectF(84, 112, 600, 50), Font::boldSystemFontOfSize(40), kTextColor);
    m_calibrationLabel = makeLabel(QRectF(84, 164, 600, 34), Font::systemFontOfSize(28), kTextColor);
    m_helpMessageLabel = makeLabel(QRectF(134, 228, 500, 66), Font::systemFontOfSize(17), kTextColor);
    makeMultiline(*m_helpMessageLabel);
    m_successLabel = makeLabel(QRectF(84, 576, 600, 60), Font::boldSystemFontOfSize(20), kSuccessColor);
    makeMultiline(*m_successLabel);
    m_successLabel->setHidden(true);
    m_failureLabel = makeLabel(QRectF(84, 576, 600, 60), Font::boldSystemFontOfSize(18), kFailureColor);
    makeMultiline(*m_failureLabel);
    m_failureLabel->setHidden(true);
    for (const auto& label :
        { m_smartPenLabel, m_calibrationLabel, m_helpMessageLabel, m_successLabel, m_failureLabel })
        root->addSubview(label);

    m_ripple = std::make_shared<ImageView>(QRectF(0, 0, 120, 120));
    m_ripple->setHidden(true);
    root->addSubview(m_ripple);
    m_crosshair
        = std::make_shared<ImageView>(Bundle::imageNamed(QStringLiteral("calibration-crosshair.png")));
    root->addSubview(m_crosshair);

    // Between the targets of the bottom row in either orientation.
    m_closeButton = std::make_shared<Button>(QRectF(484, 930, 134, 44), ButtonType::RoundedRect);
    m_closeButton->setTitle(localized(QStringLiteral("CalibrationClose")), ControlStateNormal);
    m_closeButton->setAutoresizingMask(
        View::FlexibleLeftMargin | View::FlexibleRightMargin | View::FlexibleTopMargin);
    m_closeButton->addTarget(this, &CalibrationViewController::closeAction, ControlEventTouchUpInside);
    root->addSubview(m_closeButton);

    setView(std::move(root));
}

void CalibrationViewController::viewWillAppear(bool animated)
{
    m_ripple->setAnimationImages({ Bundle::imageNamed(QStringLiteral("ripple1.png")),
        Bundle::imageNamed(QStringLiteral("ripple2.png")) });
    m_ripple->setAnimationDuration(kRippleCycle);
    hideRipple();
    m_smartPenLabel->setText(localized(QStringLiteral("SmartPen")));
    m_calibrationLabel->setText(localized(QStringLiteral("Calibration")));
    m_successLabel->setText(localized(QStringLiteral("CalibrationComplete")));
    m_helpMessageLabel->setText(localized(QStringLiteral("CalibrationHelp")));
    adjustForOrientation();
}

void CalibrationViewController::willAnimateRotationToInterfaceOrientation(int orientation, double duration)
{
    // The root already has the new orientation's bounds here.
    adjustForOrientation();
}

void CalibrationViewController::adjustForOrientation()
{
    m_sampler.generateDisplaySamples(view()->bounds().size());
    m_targetsPlaced = true;
    hideRipple();
    moveCursorToPoint(0, false);
    const int orientation = interfaceOrientation();
    if (orientation == 3 || orientation == 4) {
        m_bgImageView->setTransform(QTransform().rotate(90));
        m_bgImageView->setFrame(QRectF(0, 0, 1024, 768));
    } else {
        m_bgImageView->setTransform(QTransform());
        m_bgImageView->setFrame(QRectF(0, 0, 768, 1024));
    }
    adjustHelpLabelFrame();
}

void CalibrationViewController::adjustHelpLabelFrame()
{
    Label& help = *m_helpMessageLabel;
    const QRectF frame = help.frame();
    const QSizeF size = StringDrawing::sizeWithFont(
        help.text(), help.font(), QSizeF(frame.width(), 9999), help.lineBreakMode());
    help.setFrame(QRectF(frame.x(), m_calibrationLabel->frame().bottom() + 30, frame.width(), size.height()));
}

void CalibrationViewController::moveCursorToPoint(int index, bool animated)
{
    m_successLabel->setHidden(true);
    m_failureLabel->setHidden(true);
    m_crosshair->setAlpha(1);
    const QPointF target = m_sampler.perfectDisplaySample()[size_t(index)];
    if (animated) {
        const QPointF distance = target - m_crosshair->center();
        ViewAnimation::beginAnimations();
        ViewAnimation::setAnimationDuration(std::hypot(distance.x(), distance.y()) * kCursorSecondsPerPoint);
    }
    m_crosshair->setCenter(target);
    if (animated)
        ViewAnimation::commitAnimations();
    m_crosshair->setHidden(false);
}

QPointF CalibrationViewController::orientedPoint(QPointF point) const
{
    return SmartPenEngine::fixPointOrientation(point, interfaceOrientation());
}

void CalibrationViewController::penDownEventForCalibration(QPointF point)
{
    if (m_targetsPlaced)
        apply(m_sampler.penDown(orientedPoint(point)));
}

void CalibrationViewController::penMoveEventForCalibration(QPointF point)
{
    if (m_targetsPlaced)
        apply(m_sampler.penMove(orientedPoint(point)));
}

void CalibrationViewController::penUpEventForCalibration(QPointF)
{
    if (m_targetsPlaced)
        apply(m_sampler.penUp());
}

void CalibrationViewController::apply(CalibrationSampler::Step step)
{
    using Step = CalibrationSampler::Step;
    switch (step) {
    case Step::None:
        break;
    case Step::Started:
        showRipple();
        break;
    case Step::Restarted:
        hideRipple();
        break;
    case Step::TargetCompleted:
        hideRipple();
        moveCursorToPoint(m_sampler.curPoint(), true);
        break;
    case Step::Finished:
        hideRipple();
        finishCalibration();
        break;
    }
}

void CalibrationViewController::showRipple()
{
    if (!m_ripple->isHidden())
        return;
    m_ripple->setCenter(m_crosshair->center());
    m_ripple->setHidden(false);
    m_ripple->startAnimating();
}

void CalibrationViewController::hideRipple()
{
    m_ripple->setHidden(true);
    m_ripple->stopAnimating();
}

void CalibrationViewController::finishCalibration()
{
    const auto result = m_engine->calibrationStore().save(m_engine->protocolString(), interfaceOrientation(),
        m_sampler.perfectDisplaySample(), m_sampler.perfectPenSample());
    if (result == CalibrationStore::Result::Saved) {
        closeWithSuccess();
        return;
    }
    // Nothing stored: say why and start over, so the user can try again without leaving.
    m_sampler.restart();
    moveCursorToPoint(0, true);
    m_failureLabel->setText(
        localized(result == CalibrationStore::Result::NoPenProtocol ? QStringLiteral("CalibrationNoPen")
                                                                    : QStringLiteral("CalibrationFailed")));
    m_failureLabel->setHidden(false);
}

void CalibrationViewController::closeWithSuccess()
{
    m_successLabel->setHidden(false);
    ViewAnimation::beginAnimations();
    m_crosshair->setAlpha(0);
    ViewAnimation::commitAnimations();
    // Without a delegate the engine has no orientation and keeps its matrix; the desk reloads
    // it when it is back on screen.
    m_engine->reloadCalibrationData();
}

void CalibrationViewController::closeAction(Control*)
{
    dismissModalViewControllerAnimated(true);
}

void CalibrationViewController::testAction(Control*)
{
    if (!m_targetsPlaced || !m_sampler.skipToNextTarget())
        return;
    hideRipple();
    moveCursorToPoint(m_sampler.curPoint(), true);
}
