#pragma once
// The application's progress and notice box: a dark 147 x 147 square ("bg-smartmsg.png") a little
// above and left of the middle of the view's frame, with a spinner (style 0), a progress bar
// (style 1) or neither (style 2) above a short text. The view covers its whole frame and takes the
// touches in it. It goes away when its owner removes it, or after dismissAfterInterval().
//
// A null text counts as given (not empty): only "" gives the empty-text geometry.
#include "platform/foundation/DelegatePointer.h"
#include "core/ui_common/SmartMessageDelegate.h"
#include "platform/ui/View.h"

#include <QString>
#include <memory>

class ActivityIndicatorView;
class ImageView;
class Label;
class ProgressView;

class SmartMessageView : public View {
    Q_OBJECT
public:
    enum Style { SpinnerStyle = 0, ProgressStyle = 1, TextOnlyStyle = 2 };
    static constexpr const char* kBackgroundImage = "bg-smartmsg.png";
    static constexpr double kBoxSide = 147;

    SmartMessageView(const QRectF& frame, const QString& message, int style);
    ~SmartMessageView() override;

    // 1 and 2: spinner stopped and hidden, the bar shown for 1 and hidden for 2; 0: the spinner
    // shown (large white) and turning, the bar hidden. Other values change nothing. The text stays
    // where it was put at creation.
    void switchStyle(int style);
    // After `seconds` on the main run loop: delayedDismiss(). Sets the delegate (not owned).
    void dismissAfterInterval(float seconds, SmartMessageDelegate* delegate);
    // Tells the delegate (if any), then leaves the superview.
    void delayedDismiss();

    ActivityIndicatorView* activityIndicator() const { return m_activityIndicator.get(); }
    ProgressView* progressIndicator() const { return m_progressIndicator.get(); }
    Label* messageLabel() const { return m_messageLabel.get(); }
    // The box (the square image view holding the rest).
    ImageView* boxView() const { return m_box.get(); }
    SmartMessageDelegate* delegate() const { return m_delegate; }
    void setDelegate(SmartMessageDelegate* delegate) { m_delegate = delegate; }

private:
    std::shared_ptr<ImageView> m_box;
    std::shared_ptr<ActivityIndicatorView> m_activityIndicator;
    std::shared_ptr<ProgressView> m_progressIndicator;
    std::shared_ptr<Label> m_messageLabel;
    DelegatePointer<SmartMessageDelegate> m_delegate;
};
