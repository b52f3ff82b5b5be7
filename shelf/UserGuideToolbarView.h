#pragma once
// The user-guide reader's top bar: back to the shelf at the left, the title in the middle and the
// page list button at the right, kept in place when the bar's width changes. The title takes the
// shelf theme's title colours.
#include "platform/ui/View.h"

#include <memory>

class Button;
class Label;
class UserGuideToolbarTarget;

class UserGuideToolbarView : public View {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Inkwarden";

    UserGuideToolbarView(const QRectF& frame, UserGuideToolbarTarget* target);
    ~UserGuideToolbarView() override;

    Button* backToShelfButton() const { return m_backToShelfButton.get(); }
    Label* userGuideTitleLabel() const { return m_userGuideTitleLabel.get(); }
    Button* thumbnailsButton() const { return m_thumbnailsButton.get(); }

    void layoutSubviews() override;

private:
    std::shared_ptr<Button> m_backToShelfButton;
    std::shared_ptr<Label> m_userGuideTitleLabel;
    std::shared_ptr<Button> m_thumbnailsButton;
};
