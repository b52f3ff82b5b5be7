#include "desk/AuxiliaryPageNavigatorView.h"

#include "core/ui_common/ImageAdditions.h"
#include "desk/AuxiliaryPageNavigatorDelegate.h"
#include "platform/services/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

AuxiliaryPageNavigatorView::AuxiliaryPageNavigatorView(const QRectF& frame)
    : View(frame)
{
    m_backgroundIImage = std::make_shared<ImageView>(QRectF(0, 0, 116, 40));
    m_backgroundIImage->setImage(Bundle::imageNamed("footer-alt-bg.png"));
    m_backgroundIImage->setUserInteractionEnabled(true);
    addSubview(m_backgroundIImage);

    m_previousButton = addArrowButton(QRectF(0, 0, 40, 34), "footer-alt-left.png");
    m_previousButton->addTarget(this, &AuxiliaryPageNavigatorView::previousPageButtonAction, ControlEventTouchUpInside);
    m_nextButton = addArrowButton(QRectF(76, 0, 40, 34), "footer-alt-right.png");
    m_nextButton->addTarget(this, &AuxiliaryPageNavigatorView::nextPageButtonAction, ControlEventTouchUpInside);

    m_pageNumberLabel = std::make_shared<Label>(QRectF(30, 0, 56, 34));
    m_pageNumberLabel->setBackgroundColor(Qt::transparent);
    m_pageNumberLabel->setTextColor(Qt::white);
    m_pageNumberLabel->setFont(Font::boldSystemFontOfSize(12));
    m_pageNumberLabel->setAdjustsFontSizeToFitWidth(true);
    m_pageNumberLabel->setTextAlignment(TextAlignment::Center);
    addSubview(m_pageNumberLabel);

    m_quickLookButton = std::make_shared<Button>(m_pageNumberLabel->frame(), ButtonType::Custom);
    m_quickLookButton->setTag(kQuickLookButtonTag);
    m_quickLookButton->addTarget(
        this, static_cast<void (AuxiliaryPageNavigatorView::*)(Control*)>(&AuxiliaryPageNavigatorView::quickLookButtonAction),
        ControlEventTouchUpInside);
    addSubview(m_quickLookButton);
}

AuxiliaryPageNavigatorView::~AuxiliaryPageNavigatorView() = default;

std::shared_ptr<Button> AuxiliaryPageNavigatorView::addArrowButton(const QRectF& frame, const QString& image)
{
    auto button = std::make_shared<Button>(frame, ButtonType::Custom);
    button->setImage(ImageAdditions::imageFromFile(image), ControlStateNormal);
    button->setShowsTouchWhenHighlighted(true);
    addSubview(button);
    return button;
}

void AuxiliaryPageNavigatorView::setPageNumberLabel(std::shared_ptr<Label> label)
{
    if (label == m_pageNumberLabel)
        return;
    if (m_pageNumberLabel)
        m_pageNumberLabel->removeFromSuperview();
    m_pageNumberLabel = std::move(label);
    if (m_pageNumberLabel)
        insertSubviewBelowSubview(m_pageNumberLabel, m_quickLookButton.get());
}

void AuxiliaryPageNavigatorView::previousPageButtonAction()
{
    if (m_delegate)
        m_delegate->auxiliaryNavigatorTurnPrevious();
}

void AuxiliaryPageNavigatorView::nextPageButtonAction()
{
    if (m_delegate)
        m_delegate->auxiliaryNavigatorTurnNext();
}

void AuxiliaryPageNavigatorView::quickLookButtonAction(Control* sender)
{
    if (m_delegate)
        m_delegate->quickLookButtonAction(sender);
}
