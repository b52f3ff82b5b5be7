/*
 * Builds the reader's top bar from two image buttons and a centred title label, wiring each button
 * to one UserGuideToolbarTarget action. Button presses reach the target only through a Guard taken
 * from that target, so the bar holds no owning reference to it. layoutSubviews recomputes the
 * title and right-button frames from the current width; the left button keeps its fixed frame.
 */
#include "shelf/UserGuideToolbarView.h"

#include "core/themes/ShelfThemes.h"
#include "core/ui_common/ImageAdditions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "shelf/UserGuideToolbarTarget.h"

namespace {

// A null target gives a button with images but no action.
std::shared_ptr<Button> makeGuideBarButton(const QRectF& frame, const char* normal, const char* highlighted,
    UserGuideToolbarTarget* target, void (UserGuideToolbarTarget::*action)())
{
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    button->setImage(ImageAdditions::imageFromFile(QString::fromLatin1(normal)), ControlStateNormal);
    button->setImage(ImageAdditions::imageFromFile(QString::fromLatin1(highlighted)), ControlStateHighlighted);
    button->setShowsTouchWhenHighlighted(true);
    if (target)
        button->addTarget(target->toolbarTargetGuard(), [target, action] { (target->*action)(); }, ControlEventTouchUpInside);
    return button;
}

} // namespace

UserGuideToolbarView::UserGuideToolbarView(const QRectF& frame, UserGuideToolbarTarget* target)
    : View(frame)
{
    const double width = bounds().width();
    m_backToShelfButton = makeGuideBarButton(
        QRectF(5, 0, 55, 44), "shelf-sel.png", "shelf.png", target, &UserGuideToolbarTarget::backToShelfButtonAction);
    addSubview(m_backToShelfButton);

    ShelfThemes& themes = ShelfThemes::sharedShelfThemes();
    // The 300-point title is centred: at width 768 it spans x 234 to 534.
    m_userGuideTitleLabel = std::make_shared<Label>(QRectF(width / 2 - 150, 0, 300, 44));
    m_userGuideTitleLabel->setText(QString::fromLatin1(kTitle));
    m_userGuideTitleLabel->setBackgroundColor(Qt::transparent);
    m_userGuideTitleLabel->setTextColor(themes.titleTextColor());
    m_userGuideTitleLabel->setShadowColor(themes.titleTextShadowColor());
    m_userGuideTitleLabel->setShadowOffset(themes.titleTextShadowOffset());
    m_userGuideTitleLabel->setFont(Font::boldSystemFontOfSize(18));
    m_userGuideTitleLabel->setHighlighted(true);
    m_userGuideTitleLabel->setTextAlignment(TextAlignment::Center);
    addSubview(m_userGuideTitleLabel);

    // The list button hugs the right edge: it starts at x 713 for width 768 and at x 969 for width
    // 1024.
    m_thumbnailsButton = makeGuideBarButton(QRectF(width - 55, 0, 50, 44), "finder-sel.png", "finder.png", target,
        &UserGuideToolbarTarget::thumbnailsButtonAction);
    addSubview(m_thumbnailsButton);
}

UserGuideToolbarView::~UserGuideToolbarView() = default;

void UserGuideToolbarView::layoutSubviews()
{
    View::layoutSubviews();
    const double width = bounds().width();
    // These are the constructor's frames, recomputed so the title stays centred and the list
    // button stays at the right when the width changes.
    m_userGuideTitleLabel->setFrame(QRectF(width / 2 - 150, 0, 300, 44));
    m_thumbnailsButton->setFrame(QRectF(width - 55, 0, 50, 44));
}
