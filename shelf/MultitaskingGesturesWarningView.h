#pragma once
// A dimmed full-size overlay explaining the system's multitasking gestures: a framed panel with a
// title, a text and a picture, a close button that removes the overlay, and a "do not show again"
// check box (its text toggles it too) that stores whether the warning is shown again.
#include "platform/ui/View.h"

#include <memory>

class ActionLabel;
class Button;
class ImageView;

class MultitaskingGesturesWarningView : public View {
    Q_OBJECT
public:
    static constexpr double kPanelWidth = 548;
    static constexpr double kPanelHeight = 384;

    explicit MultitaskingGesturesWarningView(const QRectF& frame);
    ~MultitaskingGesturesWarningView() override;

    void layoutSubviews() override;
    void closeButtonAction();
    void checkmarkButtonAction();

    // For tests.
    ImageView* containerImageView() const { return m_containerImageView.get(); }
    Button* closeButton() const { return m_closeButton.get(); }
    Button* checkboxButton() const { return m_checkboxButton.get(); }
    ActionLabel* checkboxLabel() const { return m_checkboxLabel.get(); }

private:
    QRectF panelFrame() const;
    QRectF closeButtonFrame() const;
    void buildPanel();

    std::shared_ptr<ImageView> m_containerImageView;
    std::shared_ptr<Button> m_closeButton;
    std::shared_ptr<Button> m_checkboxButton;
    std::shared_ptr<ActionLabel> m_checkboxLabel;
};
