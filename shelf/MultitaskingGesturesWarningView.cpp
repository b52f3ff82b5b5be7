/*
 * Builds a dimming overlay with a fixed-size panel picture centred in its bounds and a close
 * button straddling the panel's top-right corner. The panel's texts, picture and check box sit in
 * the panel's own coordinates, so layoutSubviews only re-centres the panel and moves the close
 * button. The check box and its label share one action that flips the box and stores the choice in
 * the application defaults.
 */
#include "shelf/MultitaskingGesturesWarningView.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "core/ui_common/ActionLabel.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StringDrawing.h"

namespace {
const QColor kLightGray(170, 170, 170);

std::shared_ptr<Label> panelLabel(const QRectF& frame, const QString& key, const Font& font, const QColor& colour)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(font);
    label->setTextColor(colour);
    label->setNumberOfLines(0);
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(TextAlignment::Center);
    label->setText(localized(key));
    return label;
}
} // namespace

MultitaskingGesturesWarningView::MultitaskingGesturesWarningView(const QRectF& frame)
    : View(frame)
{
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    // Black at alpha 77 of 255, about 30 %, dims what lies beneath.
    setBackgroundColor(QColor(0, 0, 0, 77));

    m_containerImageView = std::make_shared<ImageView>(panelFrame());
    m_containerImageView->setImage(Bundle::imageFromFile(QStringLiteral("bg-multitasking.png")));
    // Enabled so touches reach the check box and its label, which live inside this image view.
    m_containerImageView->setUserInteractionEnabled(true);
    addSubview(m_containerImageView);

    // The button belongs to the overlay, not the panel, so its frame is computed in overlay
    // coordinates from panelFrame.
    m_closeButton = std::make_shared<Button>(closeButtonFrame());
    m_closeButton->setImage(Bundle::imageNamed(QStringLiteral("icon-check-del.png")), ControlStateNormal);
    m_closeButton->addTarget(this, &MultitaskingGesturesWarningView::closeButtonAction, ControlEventTouchUpInside);
    addSubview(m_closeButton);

    buildPanel();
}

MultitaskingGesturesWarningView::~MultitaskingGesturesWarningView() = default;

void MultitaskingGesturesWarningView::buildPanel()
{
    const double w = kPanelWidth;
    m_containerImageView->addSubview(panelLabel(QRectF(100, 10, w - 200, 60),
        QStringLiteral("MultitaskingGesturesWarningTitle"), Font::boldSystemFontOfSize(18), Qt::white));
    m_containerImageView->addSubview(panelLabel(QRectF(50, 70, w - 100, 120),
        QStringLiteral("MultitaskingGesturesWarning"), Font::systemFontOfSize(14), kLightGray));

    // 463 wide and starting 232 left of the panel's middle, so with w = 548 it spans 42..505.
    auto picture = std::make_shared<ImageView>(QRectF(w / 2 - 232, 190, 463, 145));
    picture->setImage(Bundle::imageFromFile(QStringLiteral("multi-shot.png")));
    m_containerImageView->addSubview(picture);

    const Font font = Font::systemFontOfSize(14);
    const QString text = localized(QStringLiteral("DoNotShowAgain"));
    // The label is as wide as its measured text plus 10 and centred: for a text 150 wide it is 160
    // wide at x = 274 - 80 = 194.
    const double t = StringDrawing::sizeWithFont(text, font).width();
    m_checkboxLabel = std::make_shared<ActionLabel>(Geometry::integral(QRectF(w / 2 - (t + 10) / 2, 340, t + 10, 25)));
    m_checkboxLabel->setText(text);
    m_checkboxLabel->setFont(font);
    m_checkboxLabel->setTextColor(kLightGray);
    m_checkboxLabel->setBackgroundColor(Qt::transparent);
    m_checkboxLabel->setTextAlignment(TextAlignment::Center);
    m_checkboxLabel->setUserInteractionEnabled(true);
    m_checkboxLabel->setTarget(this, &MultitaskingGesturesWarningView::checkmarkButtonAction);
    m_containerImageView->addSubview(m_checkboxLabel);

    const QRectF label = m_checkboxLabel->frame();
    // The 24-wide box sits just left of the label and grows by 5 on each side for a larger touch
    // area: with the label at 194, 340 it becomes 165, 335, 34 by 35.
    m_checkboxButton = std::make_shared<Button>(QRectF(label.x() - 24, label.y(), 24, 25).adjusted(-5, -5, 5, 5));
    m_checkboxButton->setImage(Bundle::imageNamed(QStringLiteral("multi-checkoff.png")), ControlStateNormal);
    m_checkboxButton->setImage(Bundle::imageNamed(QStringLiteral("multi-checkon.png")), ControlStateSelected);
    m_checkboxButton->addTarget(
        this, &MultitaskingGesturesWarningView::checkmarkButtonAction, ControlEventTouchUpInside);
    m_containerImageView->addSubview(m_checkboxButton);
}

QRectF MultitaskingGesturesWarningView::panelFrame() const
{
    const QSizeF size = bounds().size();
    // Centres the panel: in bounds of 1024 by 768 it lands at 238, 192.
    return QRectF(size.width() / 2 - kPanelWidth / 2, size.height() / 2 - kPanelHeight / 2, kPanelWidth, kPanelHeight);
}

QRectF MultitaskingGesturesWarningView::closeButtonFrame() const
{
    const QRectF panel = panelFrame();
    // The 44-square button reaches 15 past the panel's right edge and 15 above its top: for a
    // panel at 238, 192 it sits at 757, 177.
    return QRectF(panel.x() + panel.width() - 29, panel.y() - 15, 44, 44);
}

void MultitaskingGesturesWarningView::layoutSubviews()
{
    m_containerImageView->setFrame(panelFrame());
    m_closeButton->setFrame(closeButtonFrame());
}

void MultitaskingGesturesWarningView::closeButtonAction()
{
    // Closing stores nothing; only the check box decides whether the warning comes back.
    removeFromSuperview();
}

void MultitaskingGesturesWarningView::checkmarkButtonAction()
{
    // The box flips first, so it changes on screen even when nothing can be stored below.
    m_checkboxButton->setSelected(!m_checkboxButton->isSelected());
    DataServices& services = DataServices::sharedDataServices();
    ApplicationDefaults* defaults = services.appDefaultsManageObject();
    StoreStack* stack = services.storeStack();
    if (!defaults || !stack)
        return;
    // Checked means do not show again, so the stored flag is the opposite of the box's state; it
    // is committed at once.
    defaults->setMultitaskingGesturesWarning(!m_checkboxButton->isSelected());
    stack->commitDataChanges();
}
