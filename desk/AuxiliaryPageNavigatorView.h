#pragma once
// The 116 x 40 page navigator the desk shows when pages cannot be turned by dragging: a
// previous-page button (x 0-30 answers), the page-number label over which an invisible quick-look
// button lies (x 30-86), and a next-page button (x 86-116). Its background takes every other touch.
#include "desk/AuxiliaryPageNavigatorDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/View.h"

#include <memory>

class Button;
class Control;
class ImageView;
class Label;

class AuxiliaryPageNavigatorView : public View {
    Q_OBJECT
public:
    static constexpr int kQuickLookButtonTag = 222;

    explicit AuxiliaryPageNavigatorView(const QRectF& frame);
    ~AuxiliaryPageNavigatorView() override;

    // Not owned (null once a QObject delegate is gone; others clear themselves). Without one,
    // taps do nothing.
    AuxiliaryPageNavigatorDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(AuxiliaryPageNavigatorDelegate* delegate) { m_delegate = delegate; }

    Label* pageNumberLabel() const { return m_pageNumberLabel.get(); }
    void setPageNumberLabel(std::shared_ptr<Label> label);
    ImageView* backgroundIImage() const { return m_backgroundIImage.get(); }
    Button* previousButton() const { return m_previousButton.get(); }
    Button* nextButton() const { return m_nextButton.get(); }
    Button* quickLookButton() const { return m_quickLookButton.get(); }

    void previousPageButtonAction();
    void nextPageButtonAction();
    void quickLookButtonAction(Control* sender);

private:
    std::shared_ptr<Button> addArrowButton(const QRectF& frame, const QString& image);

    std::shared_ptr<ImageView> m_backgroundIImage;
    std::shared_ptr<Button> m_previousButton;
    std::shared_ptr<Button> m_nextButton;
    std::shared_ptr<Label> m_pageNumberLabel;
    std::shared_ptr<Button> m_quickLookButton;
    DelegatePointer<AuxiliaryPageNavigatorDelegate> m_delegate;
};
