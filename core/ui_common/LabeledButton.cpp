#include "core/ui_common/LabeledButton.h"

#include "platform/ui/Label.h"
#include "platform/ui/StringDrawing.h"

#include <algorithm>

namespace {
constexpr float kMinimumWidth = 51;
constexpr float kCaptionPadding = 20;
constexpr double kCaptionFontSize = 13;
} // namespace

LabeledButton::LabeledButton(const QRectF& frame)
    : Button(frame, ButtonType::Custom)
    , m_captionLabel(std::make_shared<Label>(QRectF(0, 0, frame.width(), std::max(0.0, frame.height() - 3))))
{
    m_captionLabel->setBackgroundColor(Qt::transparent);
    m_captionLabel->setTextColor(Qt::white);
    m_captionLabel->setShadowColor(QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3));
    m_captionLabel->setFont(Font::boldSystemFontOfSize(kCaptionFontSize));
    m_captionLabel->setTextAlignment(TextAlignment::Center);
    m_captionLabel->setAutoresizingMask(View::FlexibleWidth);
    addSubview(m_captionLabel);
}

LabeledButton::~LabeledButton() = default;

float LabeledButton::widthForCaption(const QString& caption)
{
    if (caption.isNull())
        return kMinimumWidth;
    const float width
        = float(StringDrawing::sizeWithFont(caption, Font::boldSystemFontOfSize(kCaptionFontSize)).width());
    return std::max(width + kCaptionPadding, kMinimumWidth);
}
