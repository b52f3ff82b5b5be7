#include "core/ui_common/AdjustableLabel.h"

#include "platform/ui/StringDrawing.h"

#include <cmath>

namespace {
// A font needs a size of at least one point; smaller sizes count as below any minimum.
constexpr int kSmallestSize = 1;
} // namespace

AdjustableLabel::AdjustableLabel(const QRectF& frame)
    : Label(frame)
{
}

AdjustableLabel::~AdjustableLabel() = default;

void AdjustableLabel::setText(const QString& text)
{
    if (!std::isfinite(m_defaultFontSize)) {
        Label::setText(text);
        return;
    }
    const QString name = font().isNull() ? Font::systemFontOfSize(17).fontName() : font().fontName();
    Font chosen = Font::fontWithName(name, m_defaultFontSize);
    const double width = bounds().width();
    const double height = bounds().height();
    for (int n = int(std::min(m_defaultFontSize, 100000.0f)); n >= minimumFontSize() && n >= kSmallestSize;
         n -= 2) {
        chosen = Font::fontWithName(name, n);
        // Unlimited height: every wrapped line counts.
        const QSizeF size
            = StringDrawing::sizeWithFont(text, chosen, QSizeF(width, 0), LineBreakMode::WordWrap);
        if (size.height() <= height)
            break;
    }
    if (!chosen.isNull())
        setFont(chosen);
    Label::setText(text);
}
