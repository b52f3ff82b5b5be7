#include "core/ui_common/SmartMessageView.h"

#include "platform/services/Bundle.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>

SmartMessageView::SmartMessageView(const QRectF& frame, const QString& message, int style)
    : View(frame)
    , m_box(std::make_shared<ImageView>(Bundle::imageNamed(kBackgroundImage)))
    , m_activityIndicator(std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::WhiteLarge))
    , m_progressIndicator(std::make_shared<ProgressView>())
    , m_messageLabel(std::make_shared<Label>())
{
    const double w = frame.width(), h = frame.height();
    // 75, not half the side: the box sits 1.5 points up and left of the exact middle.
    m_box->setFrame(QRectF(w / 2 - 75, h / 2 - 75, kBoxSide, kBoxSide));
    addSubview(m_box);

    const bool empty = !message.isNull() && message.isEmpty();
    m_activityIndicator->setFrame(empty ? QRectF(56, 56, 37, 37) : QRectF(56, 40, 37, 37));
    m_progressIndicator->setFrame(empty ? QRectF(10, 69, 127, 10) : QRectF(20, 60, 107, 20));
    m_messageLabel->setFrame(style == TextOnlyStyle ? QRectF(20, 20, 107, 107) : QRectF(20, 77, 107, 50));
    m_messageLabel->setFont(Font::boldSystemFontOfSize(14));
    m_messageLabel->setTextColor(Qt::white);
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setAdjustsFontSizeToFitWidth(true);
    m_messageLabel->setMinimumFontSize(8);
    m_messageLabel->setBaselineAdjustment(Label::BaselineAdjustment::AlignCenters);
    m_messageLabel->setBackgroundColor(Qt::transparent);
    m_messageLabel->setText(message);
    m_box->addSubview(m_activityIndicator);
    m_box->addSubview(m_progressIndicator);
    m_box->addSubview(m_messageLabel);
    switchStyle(style);
}

SmartMessageView::~SmartMessageView() = default;

void SmartMessageView::switchStyle(int style)
{
    switch (style) {
    case SpinnerStyle:
        m_activityIndicator->setHidden(false);
        m_activityIndicator->setActivityIndicatorViewStyle(ActivityIndicatorView::Style::WhiteLarge);
        m_activityIndicator->startAnimating();
        m_progressIndicator->setHidden(true);
        break;
    case ProgressStyle:
    case TextOnlyStyle:
        m_activityIndicator->stopAnimating();
        m_activityIndicator->setHidden(true);
        m_progressIndicator->setHidden(style == TextOnlyStyle);
        break;
    default:
        break;
    }
}

void SmartMessageView::dismissAfterInterval(float seconds, SmartMessageDelegate* delegate)
{
    m_delegate = delegate;
    RunLoop::main().performAfterDelay(
        Guard(this), std::max(0.0, double(seconds)), [this] { delayedDismiss(); }, "delayedDismiss");
}

void SmartMessageView::delayedDismiss()
{
    const std::shared_ptr<View> self = weak_from_this().lock();
    if (m_delegate)
        m_delegate->smartMessageDismissed(this);
    removeFromSuperview();
}
